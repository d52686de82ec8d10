/*
 * Exercises the patient profile operations from creating and removing a patient to tags, pictures,
 * health values and the exported contact card. A typical test adds records by PIN, stores them
 * where a file is needed, calls Module_Profile, then compares the record in memory, the file text,
 * the message boxes and the change log. A refused or failed change has to leave both record and
 * file as they were. The signed-in user, the boxes and the log carry on through a test, so the
 * steps inside one depend on their order. The contact card text is built from plain strings and
 * needs no patient.
 */
#include <QDir>
#include <QFile>

#include "core/app_state.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_file/module_profile_ops.h"
#include "patient_file/module_qr_card.h"
#include "patient_file/patient_editors.h"
#include "patient_file_fixture.h"

using Module_Profile::Change_Result;

// A link file is recognised by its first 12 bytes, "target_path=", and what follows, less the
// trailing line breaks, is the answer. Other content resolves to the file's own path, so an
// ordinary attachment passes through. The picture bytes are exactly 12 long, enough to be compared
// with the whole marker and still differ, while "target_pat" stops at 10.
TEST_F(Patient_File_Test, Link_Files_Resolve_To_Their_Target) {
    const struct {
        const char* Bytes;
        const char* Result;  // "=" the path itself
    } cases[] = {
        {"target_path=/data/x-ray 1.jpg\r\n", "/data/x-ray 1.jpg"},
        {"target_path=/data/scan.png", "/data/scan.png"},
        {"target_path=/a\r\n\r\n", "/a"},
        {"target_path=", ""},
        {"  target_path=/data/scan.png", "="},  // its first 12 bytes end before the "="
        {"target_pat", "="},
        {"\x89PNG\r\n\x1a\n....", "="},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString name = QString("att/%1.lnk").arg(n++);
        Root.Put(name, c.Bytes);
        // The table cannot spell out these paths, because they depend on where the root lies.
        const QString expected =
            QString(c.Result) == "=" ? Root.File(name) : QString::fromUtf8(c.Result);
        EXPECT_EQ(Module_Profile::Resolve_Link_File(Root.File(name)), expected) << c.Bytes;
    }
    // A path without a readable file gives an empty string, the same answer as a link with nothing
    // behind its marker.
    EXPECT_EQ(Module_Profile::Resolve_Link_File(Root.File("att/missing.jpg")), QString());
    EXPECT_EQ(Module_Profile::Resolve_Link_File(Root.File("att")), QString());  // a folder
}

// Patients are addressed here by slot number as text, "0" to "3", in the order they were added. A
// bare name such as face.png is found in the img folder and a full path is used as it is. A name
// whose file does not exist counts as the default picture, just like no name at all.
TEST_F(Patient_File_Test, Default_Picture_Unless_A_File_Of_Its_Own_Exists) {
    Root.Put("img/face.png", "x");
    Root.Put("pictures/me.png", "x");
    Add("7001", "A");
    Add("7002", "B").Patient_ID_IMG = "face.png";
    Add("7003", "C").Patient_ID_IMG = Root.File("pictures/me.png");
    Add("7004", "D").Patient_ID_IMG = "gone.png";
    EXPECT_TRUE(Module_Profile::Is_Default_Picture("0"));
    EXPECT_FALSE(Module_Profile::Is_Default_Picture("1"));
    EXPECT_FALSE(Module_Profile::Is_Default_Picture("2"));
    EXPECT_TRUE(Module_Profile::Is_Default_Picture("3"));
}

TEST_F(Patient_File_Test, New_Record_Is_Stamped_And_Dropped_By_Its_PIN) {
    State().User.Title_Mobile = "Cell:";
    Add("7001", "A");
    const QString pin = Module_Profile::Add_New_Patient_Record();
    // Has to stop the test on failure, since the record found by this PIN is dereferenced below.
    ASSERT_FALSE(pin.isEmpty());
    EXPECT_TRUE(Module_IO::Read_File(Root.File("IN_Info.KV1"), true, true).contains("new patient"));
    Class_Patient_Info& p = *Record(pin);
    EXPECT_EQ(p.Patient_ID_Create_UIN, "5501");
    EXPECT_EQ(p.Patient_ID_Create_VostID, "55");
    EXPECT_EQ(p.Patient_ID_Create_VostID_Name, "Smile Clinic");
    EXPECT_EQ(p.Patient_ID_Create_UserName, "Dana Rivers");
    EXPECT_EQ(p.Patient_ID_Create_date, "2026/03/14 09:26:53");
    EXPECT_EQ(p.Patient_ID_Mobile_Title, "Cell:");
    EXPECT_EQ(p.Patient_ID_Note_Title, "Note:");
    EXPECT_TRUE(Module_Profile::Is_Empty_New_Patient(pin));
    EXPECT_TRUE(Module_Profile::Is_Unsaved_New_Patient(pin));
    // Another patient arrives after it: the new record, not the last slot, is dropped.
    Add("7009", "Late");
    // The slots hold 7001, the new record and 7009. Dropping the middle one closes the gap, so
    // 7009 moves from slot 2 to slot 1; a slot number kept from before a drop may then point at
    // another patient.
    ASSERT_TRUE(Module_Profile::Drop_Patient(pin));
    EXPECT_EQ(Module_Profile::Patient_Count(), 2);
    EXPECT_EQ(Module_Profile::Patient_Index_By_PIN("7009"), "1");
    // The PIN is gone by now, so a second drop finds nothing and reports false.
    EXPECT_FALSE(Module_Profile::Drop_Patient(pin));
}

TEST_F(Patient_File_Test, Removal_Writes_The_Prefix_And_Reopens_Without_The_Patient) {
    Add("7001", "Stays");
    Add("7002", "Goes");
    Store("7001");
    Store("7002");
    // Taken before the removal, because the same file is overwritten with the removed version.
    const QString sealed = File_Text("7002");
    // Any value other than 0 will do here: the removal must reset it, which is checked further
    // down.
    Root.Put("server/Last_Check.KV1", "1234");
    ASSERT_TRUE(Module_Profile::Remove_Patient_Profile("7002", true));
    const QString text = File_Text("7002");
    EXPECT_TRUE(
        text.startsWith("removed<removed_profile_info><removed_profile_vostid>55"
                        "</removed_profile_vostid><removed_profile_email>"
                        "desk@smile.example</removed_profile_email>"
                        "<removed_profile_user_name>Dana Rivers"
                        "</removed_profile_user_name><removed_profile_user_in>5501"
                        "</removed_profile_user_in><removed_profile_date>2026/03/14 "
                        "09:26:53</removed_profile_date></removed_profile_info>"))
        << text;
    // Behind the prefix: a whole sealed patient file of the same patient.
    const QString tail = text.section("</removed_profile_info>", 1);
    // Only the first 20 characters are compared with the earlier file. That the rest is whole is
    // shown by reading it back below.
    ASSERT_TRUE(tail.startsWith(sealed.left(20))) << tail.left(40);
    // The tail is read into a borrowed slot at the end of the list. It is popped again before the
    // PIN lookups, which would otherwise find 7002 in it.
    const int slot = Module_Profile::Add_Patient_Slot();
    ASSERT_EQ(Module_DB::Read_Patient_Text(slot, Root.File("DB/5502/7002.kv1"), QString(), tail),
              0);
    // The reader returning 0 is not enough: the hash flag tells separately whether the content
    // matches its seal.
    EXPECT_FALSE(Module_Profile::Patient(slot)->Hash_Error);
    EXPECT_EQ(Module_Profile::Patient(slot)->Patient_ID_First_Name, "Goes");
    Module_DB::DB_State().Patient_Array.Pop_Back();
    EXPECT_EQ(Root.Get("server/Last_Check.KV1"), "0\r\n");
    EXPECT_EQ(Module_Profile::Patient_Index_By_PIN("7002"), "-1");
    EXPECT_NE(Module_Profile::Patient_Index_By_PIN("7001"), "-1");
    // The two entries stem from the two Store calls above.
    EXPECT_EQ(Change_Log().size(), 2);  // a removal writes no reason
}

// Makes the write fail by putting a plain file in the place of the folder, then checks that the
// steps which follow a successful write did not run. The order matters to the user: closing
// windows or reloading before the file is safely written would lose the patient from view while
// the file still holds it.
TEST_F(Patient_File_Test, A_Removal_Whose_File_Is_Not_Written_Changes_Nothing) {
    Add("7001", "Stays");
    Add("7002", "Goes");
    Store("7001");
    Store("7002");
    const QString sealed = File_Text("7002");
    const QStringList log = Change_Log();
    bool unloaded = false;
    // Replaces the closing of windows by a flag, so the test can tell whether the removal got that
    // far.
    Module_Profile::Window_Hooks().Unload_Active_Forms = [&unloaded] { unloaded = true; };
    // A plain file where the database folder should be: the removed file cannot be written.
    ASSERT_TRUE(QDir().rename(Root.File("DB/5502"), Root.File("DB/5502.aside")));
    Root.Put("DB/5502", "not a folder");
    // Cleared so that the count below covers the removal alone.
    Boxes.clear();
    EXPECT_FALSE(Module_Profile::Remove_Patient_Profile("7002", true));
    // The plain file has to go first, since a rename does not replace an existing target. The
    // folder must be back before File_Text can read the patient again.
    ASSERT_TRUE(QFile::remove(Root.File("DB/5502")));
    ASSERT_TRUE(QDir().rename(Root.File("DB/5502.aside"), Root.File("DB/5502")));
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith("Error,|The patient file could not be saved."))
        << Boxes[0].toStdString();
    // Nothing after the write: no windows closed, no reload, no check asked of the agent.
    EXPECT_FALSE(unloaded);
    EXPECT_FALSE(QFile::exists(Root.File("server/Last_Check.KV1")));
    EXPECT_NE(Module_Profile::Patient_Index_By_PIN("7002"), "-1");
    EXPECT_EQ(File_Text("7002"), sealed);
    EXPECT_EQ(Change_Log(), log);
}

// The lock is judged by comparing the signed-in user's PIN with the record's creator, here 5501
// against 6000. Each refused call must show its own box and change neither the file nor the record
// in memory.
TEST_F(Patient_File_Test, Locked_Patient_Refuses_Every_Change_But_The_Creators) {
    Class_Patient_Info& p = Add("7002", "Locked");
    p.Patient_ID_Create_UIN = "6000";
    p.Patient_ID_Lock_Changesid = "1";
    Store("7002");
    const QString stored = File_Text("7002");
    Module_Profile::Tag_Edit tags;
    // Loading and editing the tags is allowed on a locked patient; the lock takes effect at Save.
    ASSERT_TRUE(tags.Load("7002"));
    ASSERT_TRUE(tags.Add("VIP"));
    EXPECT_EQ(tags.Save(), Change_Result::Locked);
    EXPECT_EQ(Module_Profile::Store_Picture_Choice(
                  "7002", Module_Profile::Icon_Picture_Choice("96_baby.png")),
              Change_Result::Locked);
    EXPECT_EQ(Module_Profile::Save_Weight_Height("7002", "170", false, "70", false),
              Change_Result::Locked);
    EXPECT_FALSE(Module_Profile::Remove_Patient_Profile("7002", true));
    // One box for each refusal: tags, picture, weight and height, removal.
    EXPECT_EQ(Boxes.size(), 4);
    for (const QString& b : Boxes) EXPECT_TRUE(b.startsWith("Access denied,|")) << b;
    EXPECT_EQ(File_Text("7002"), stored);
    EXPECT_EQ(Record("7002")->Get_Tag_Count(), 0);
    EXPECT_EQ(Record("7002")->Patient_ID_IMG, QString());
    EXPECT_TRUE(Record("7002")->Health_Height.isEmpty());
    // The creator may.
    State().User.PIN = "6000";
    // The same edit object is saved again, so a refused Save must leave it usable and must check
    // the lock anew instead of remembering the refusal.
    EXPECT_EQ(tags.Save(), Change_Result::Saved);
}

TEST_F(Patient_File_Test, Picture_Choices_And_Their_Reasons) {
    Root.Put("pictures/me.png", "x");
    Add("7002", "Pic");
    // A path whose file has vanished opens the form on Choose and not on Custom; an existing file
    // outside the icons gives Custom, as checked after the loop.
    const struct {
        const char* Value;
        Module_Profile::Picture_Form Form;
    } forms[] = {
        {"", Module_Profile::Picture_Form::Default},
        {"96_baby.png", Module_Profile::Picture_Form::Choose},
        {"/nowhere/vanished.png", Module_Profile::Picture_Form::Choose},
    };
    for (const auto& f : forms)
        EXPECT_EQ(Module_Profile::Picture_Form_Of(f.Value), f.Form) << f.Value;
    EXPECT_EQ(Module_Profile::Picture_Form_Of(Root.File("pictures/me.png")),
              Module_Profile::Picture_Form::Custom);

    const Module_Profile::Picture_Choice choices[] = {
        Module_Profile::Custom_Picture_Choice(Root.File("pictures/me.png")),
        Module_Profile::Icon_Picture_Choice("96_old_male.png"),
        Module_Profile::Default_Picture_Choice(),
    };
    for (const auto& c : choices) {
        ASSERT_EQ(Module_Profile::Store_Picture_Choice("7002", c), Change_Result::Saved);
        EXPECT_EQ(Record("7002")->Patient_ID_IMG, c.Value);
        // The reason is the fourth field of a log line. Without an end index, section returns
        // everything from there on, so a "#" inside a reason is kept.
        EXPECT_EQ(Change_Log().last().section('#', 3), c.Reason);
    }
    EXPECT_EQ(Change_Log().value(0).section('#', 3),
              "id_img_change_custom_" + Root.File("pictures/me.png"));
    EXPECT_EQ(Change_Log().value(1).section('#', 3), "id_img_change_icon_96_old_male.png");
    EXPECT_EQ(Change_Log().value(2).section('#', 3), "id_img_change_default");
}

// Starts with three tags and reaches the limit with two more. After the renames and the removal of
// "Kids" four rows are left: "Gold", "Late", "A long title #1" and "<b>". The second "Late" takes
// the free fifth row, which gives the order expected at the end.
TEST_F(Patient_File_Test, Five_Tags_At_Most_Then_Saved_As_Listed) {
    Class_Patient_Info& p = Add("7002", "Tagged");
    for (const char* t : {"VIP", "Late", "Kids"}) ASSERT_TRUE(p.Add_Tag(t));
    Module_Profile::Tag_Edit tags;
    ASSERT_TRUE(tags.Load("7002"));
    EXPECT_EQ(tags.Rows(), QStringList({"VIP", "Late", "Kids"}));
    EXPECT_FALSE(tags.Add(QString()));  // Cancel or an empty answer
    EXPECT_TRUE(tags.Add("A long title #1"));
    EXPECT_TRUE(tags.Add("<b>"));
    EXPECT_TRUE(tags.Is_Full());
    EXPECT_FALSE(tags.Add("Sixth"));
    // Exactly one box: the empty title before was turned down silently, and only the sixth tag
    // brings a message.
    EXPECT_EQ(Boxes, QStringList({"Sorry,|You cannot add more than 5 tags."}));
    // Renaming to an empty title is ignored, so row 1 stays "Late".
    tags.Rename(1, QString());
    tags.Rename(0, "Gold");
    EXPECT_EQ(tags.Remove(2), 0);
    EXPECT_TRUE(tags.Add("Late"));  // a free row again; equal titles are kept
    ASSERT_EQ(tags.Save(), Change_Result::Saved);
    EXPECT_EQ(Change_Log().value(0).section('#', 3), "tag_edit");
    // Reloads from the file, so that the comparison tests what was written and not what is still
    // in memory.
    Module_DB::Reload_Patient(Module_Profile::Patient_Index_By_PIN("7002"));
    EXPECT_EQ(Record("7002")->Get_Tag_String("|"), "Gold|Late|A long title #1|<b>|Late");

    // An edit whose Load failed has no patient behind it, and Save must say so instead of writing.
    Module_Profile::Tag_Edit unknown;
    EXPECT_FALSE(unknown.Load("4040"));
    EXPECT_EQ(Boxes.last(), "Error,|Cann't find patient profile!");
    EXPECT_EQ(unknown.Save(), Change_Result::No_Patient);
}

TEST_F(Patient_File_Test, Weight_And_Height_Lists_Keep_Stored_Values) {
    const QStringList heights = Module_Profile::Height_Entries();
    QStringList weights = Module_Profile::Weight_Entries();
    // "Auto" and the whole numbers from 40 to 250, which are 211.
    ASSERT_EQ(heights.size(), 212);
    // From 3 to 200 in steps of 0.2 there are 197 / 0.2 = 985 steps, hence 986 weights.
    ASSERT_EQ(weights.size(), 987);  // "Auto" and 986 weights
    EXPECT_EQ(weights.mid(0, 4), QStringList({"Auto", "3", "3.2", "3.4"}));
    EXPECT_EQ(weights.mid(985), QStringList({"199.8", "200"}));
    EXPECT_EQ(heights.value(1), "40");
    EXPECT_EQ(heights.last(), "250");

    const struct {
        const char* Stored;
        const char* Shown;  // "" for "Auto"
        bool Added;
    } cases[] = {
        {"75.2", "75.2", false}, {"75", "75", false},  {"75.5", "75.5", true},
        {"", "", false},         {"70 kg", "", false}, {"250.5", "250.5", true},
    };
    for (const auto& c : cases) {
        QStringList list = Module_Profile::Weight_Entries();
        // Index 0 is "Auto" and is chosen for empty or non-numeric text. 75.5 lies between the
        // steps 75.4 and 75.6 and 250.5 lies above the last entry, so each is inserted in sorted
        // place and the list grows by one. That way a stored value is not replaced by a neighbour.
        const int at = Module_Profile::Select_Stored_Value(list, c.Stored);
        EXPECT_EQ(at == 0 ? QString() : list[at], QString(c.Shown)) << c.Stored;
        EXPECT_EQ(list.size(), 987 + (c.Added ? 1 : 0)) << c.Stored;
        if (c.Added) {
            EXPECT_LT(list[at - 1].toDouble(), list[at].toDouble());
        }
    }
    QStringList h = Module_Profile::Height_Entries();
    // Below the smallest entry, 40, the value goes to index 1, right behind "Auto".
    EXPECT_EQ(h[Module_Profile::Select_Stored_Value(h, "30")], "30");
    EXPECT_EQ(h.value(1), "30");

    Add("7002", "Tall");
    // A weight of "Auto" is stored as empty text, not as the word, so the record reads as having
    // no weight of its own.
    ASSERT_EQ(Module_Profile::Save_Weight_Height("7002", "172", false, "Auto", true),
              Change_Result::Saved);
    EXPECT_EQ(Record("7002")->Health_Height, "172");
    EXPECT_TRUE(Record("7002")->Health_Weight.isEmpty());
    EXPECT_EQ(Change_Log().value(0).section('#', 3), "health_weight_height_changed");
}

// Icons and conditions may come in as a key or as the translated text on screen, and both must
// lead back to the same untranslated key. Unknown or empty icon names fall back to "alert", so the
// index is usable in each case.
TEST_F(Patient_File_Test, Health_Keys_Whatever_The_Language) {
    Use_Arabic();
    Class_My_List& diseases = State().Settings.Disease_List;
    (void)diseases.AddItem("Diabetes");
    (void)diseases.AddItem("Asthma");
    const QStringList& icons = Module_Profile::Health_Icon_Names();
    ASSERT_EQ(icons.size(), 26);
    EXPECT_EQ(icons[Module_Profile::Health_Icon_Index("HEART")], "heart");
    EXPECT_EQ(icons[Module_Profile::Health_Icon_Index("no such icon")], "alert");
    EXPECT_EQ(icons[Module_Profile::Health_Icon_Index("")], "alert");
    EXPECT_EQ(icons[Module_Profile::Health_Icon_Index(Module_LNG::Translate("heart"))], "heart");
    // The error icon is shown by its own text, not by the interface's "Error", and the file
    // keeps its name; a condition shown before under "Error" still finds it.
    const QString error_mark = Module_LNG::Translate(Module_Profile::Health_Icon_Caption("error"));
    EXPECT_EQ(error_mark, QString::fromUtf8("علامة خطأ"));
    EXPECT_NE(error_mark, Module_LNG::Translate("Error"));
    for (const QString& shown : {error_mark, QStringLiteral("error"), QStringLiteral("error mark"),
                                 Module_LNG::Translate("Error")})
        EXPECT_EQ(icons[Module_Profile::Health_Icon_Index(shown)], "error") << shown.toStdString();
    EXPECT_EQ(Module_Profile::Health_Name_Key(Module_LNG::Translate("Diabetes")), "Diabetes");
    EXPECT_EQ(Module_Profile::Health_Name_Key("Asthma"), "Asthma");
    // Free text that matches no listed condition is returned untouched, blanks included.
    EXPECT_EQ(Module_Profile::Health_Name_Key("  typed freely "), "  typed freely ");
}

TEST(Contact_Card, Lines_And_Quoted_Printable_Values) {
    // Every byte is escaped, plain letters too, so no character needs a special case.
    EXPECT_EQ(Module_QR::Quoted_Printable_UTF8("abc"), "=61=62=63");
    EXPECT_EQ(Module_QR::Quoted_Printable_UTF8(QString(QChar(0x0628))), "=D8=A8");
    EXPECT_EQ(Module_QR::Quoted_Printable_UTF8(QString(QChar(0x20AC))), "=E2=82=AC");
    // QString holds this character as two surrogate units. They must be joined into one code point
    // to give four UTF-8 bytes; encoding each unit alone would give six invalid ones.
    EXPECT_EQ(Module_QR::Quoted_Printable_UTF8(QString::fromUcs4(U"\U0001F600")), "=F0=9F=98=80");
    EXPECT_EQ(Module_QR::Quoted_Printable_UTF8(""), "");

    // Empty fields leave out their whole line, and the card ends without a line break.
    EXPECT_EQ(Module_QR::Patient_VCard_Text("abc", "", "", "", "", "", "", ""),
              "BEGIN:VCARD\r\nVERSION:2.1\r\n"
              "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=61=62=63;;;\r\n"
              "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=61=62=63\r\nEND:VCARD");
    // The phone numbers go in unescaped. The line break in the note becomes =0D=0A, which is why
    // splitting the card at line breaks still yields whole lines.
    const QString card = Module_QR::Patient_VCard_Text(QString(QChar(0x0628)), "N", "+98 (912)",
                                                       "021-5", "e", "A", "W", "a\r\nb");
    EXPECT_EQ(
        card.split("\r\n"),
        QStringList(
            {"BEGIN:VCARD", "VERSION:2.1", "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D8=A8;;;",
             "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D8=A8",
             "NICKNAME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=4E",
             "ORG:", "TITLE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=57", "TEL;CELL:+98 (912)",
             "TEL;HOME:021-5", "EMAIL;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=65",
             "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;=41;;;;",
             "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=61=0D=0A=62", "END:VCARD"}));
}

TEST_F(Patient_File_Test, Card_File_Gets_Its_Suffix_And_One_Line_Break) {
    // The suffix is recognised in any case and then kept; a different suffix is not replaced but
    // extended.
    EXPECT_EQ(Module_Profile::VCard_Path("/t/card"), "/t/card.vcf");
    EXPECT_EQ(Module_Profile::VCard_Path("/t/card.VCF"), "/t/card.VCF");
    EXPECT_EQ(Module_Profile::VCard_Path("/t/card.txt"), "/t/card.txt.vcf");
    const QString card = Module_QR::Patient_VCard_Text("a", "", "", "", "", "", "", "");
    // The folder does not exist yet, and the writer reports an error instead of creating it. An
    // empty return means success.
    EXPECT_NE(Module_Profile::Write_VCard_File(Root.File("out/card.vcf"), card), "");
    QDir().mkpath(Root.File("out"));
    // An empty card is refused before a file comes into being.
    EXPECT_EQ(Module_Profile::Write_VCard_File(Root.File("out/card.vcf"), ""), "Error");
    EXPECT_FALSE(QFile::exists(Root.File("out/card.vcf")));
    EXPECT_EQ(Module_Profile::Write_VCard_File(Root.File("out/card.vcf"), card), "");
    // The writer adds the final line break that the card text lacks.
    EXPECT_EQ(Root.Get("out/card.vcf"), card.toUtf8() + "\r\n");
}
