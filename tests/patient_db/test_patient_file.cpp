/*
 * Saves patient records to files and reads them back, comparing record dumps, file text and the
 * messages shown. The fixture gives each test a temporary data root, and records live in the
 * shared patient table, where Write_Patient_File is given the PIN and not the record itself.
 * Reading goes through a new slot in most tests, so the written record and the one read stand side
 * by side. Files the tests write by hand come from Sealed, which adds matching hashes, and some
 * are then damaged. The loader's number, Messages and Hash_Error together tell a clean read from a
 * read with a complaint and from a refusal.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_hash.h"
#include "core/module_in.h"
#include "core/module_io.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_fixture.h"
#include "temp_data_root.h"

using Module_DB::Save_Result;
using R = Class_Patient_Info;
namespace F = Patient_Fixture;

namespace {

// The line feeds are taken out of the encoder's result because a patient file is one long line:
// the tests expect a single line feed in it, the one that ends the file.
QString B64(const QString& text) {
    return Module_Base64::Base64_Encode(text, false).remove(QLatin1Char('\n'));
}

// A prepared data root that records the plain messages shown.
class Patient_File_Test : public ::testing::Test {
  protected:
    // F::Prepare runs first with the path of this fixture's root, then the number range is
    // claimed. The numbers taken from that range end up in the change ids, so the golden file
    // depends on the value 100000 given here.
    void SetUp() override {
        F::Prepare(Root.Path());
        // A range of its own for the data root, so the golden file's numbers are the same.
        ASSERT_TRUE(Module_Fun::Use_IN_Range(100000));
        State().Plain_Message = [this](const QString& m) { Messages << m; };
    }
    // 5502 is the database number and 5503 the patient's PIN. The same two numbers stand in the
    // header that Sealed builds.
    QString Patient_File() const { return Root.File("DB/5502/5503.kv1"); }
    QString Read() const { return QString::fromUtf8(Root.Get("DB/5502/5503.kv1")); }
    // Loads a file into a new slot; the loader's result.
    int Load(const QString& path, int* slot = nullptr) {
        // A new slot is added at each call, so records loaded earlier stay in the table for
        // comparison. The slot number is handed back before the read, and is therefore set even
        // when the file is refused.
        const int s = Module_Profile::Add_Patient_Slot();
        if (slot) *slot = s;
        return Module_DB::Read_Patient_File(QString::number(s), path, QString());
    }
    // The text goes into x.kv1, which is overwritten at each call, so the patient's own 5503.kv1
    // is left alone.
    int Load_Text(const QString& text, int* slot = nullptr) {
        Root.Put("DB/5502/x.kv1", text.toUtf8());
        return Load(Root.File("DB/5502/x.kv1"), slot);
    }
    Temp_Data_Root Root;
    QStringList Messages;
};

// A sealed patient file around the given contents elements.
QString Sealed(const QString& contents, const QString& db = QStringLiteral("5502"),
               const QString& version = QStringLiteral("1")) {
    // Two hashes are nested here. The header hash covers the text between the header tags, without
    // the tags; the closing hash covers everything from the opening header tag up to and including
    // the end_of_file mark, so it cannot cover itself. A change made to the contents afterwards
    // breaks the closing hash alone, while a change in the header breaks both.
    const QString header = QStringLiteral("<file_type>patient_info</file_type><file_version>") +
                           version + QStringLiteral("</file_version><pin>5503</pin><db_in>") + db +
                           QStringLiteral("</db_in>");
    QString text = QStringLiteral("<header>") + header + QStringLiteral("</header><header_hash>") +
                   Module_Hash::Hash_Text(header, {}) + QStringLiteral("</header_hash><contents>") +
                   contents + QStringLiteral("</contents><end_of_file>");
    return text + QStringLiteral("<hash>") + Module_Hash::Hash_Text(text, {}) +
           QStringLiteral("</hash>\r\n");
}

}  // namespace

TEST_F(Patient_File_Test, Full_Patient_Reads_Back_Field_For_Field) {
    const int slot = Module_Profile::Add_Patient_Slot();
    // The reference is still used after Load has added another slot, so this test relies on a
    // record staying in place while the table grows.
    R& r = *Module_Profile::Patient(slot);
    F::Fill_Full_Patient(r, F::PIN);
    // The stored flag is brought in line with what the agreements give before the dump is taken,
    // so the comparison does not start from a flag that contradicts them.
    r.Get_Deal_Finished_All = r.Get_Deal_Finished_All_Must();
    const QString before = F::Dump(r);
    ASSERT_EQ(Module_DB::Write_Patient_File(F::PIN, false, QStringLiteral("visit_change")),
              Save_Result::Stored);
    EXPECT_EQ(F::Dump(r), before);  // writing changes nothing stored in the record

    const QString text = Read();
    EXPECT_TRUE(text.endsWith("</hash>\r\n"));
    // One line feed in all, and the text ends with one, so the contents hold none. Verify_Seal is
    // then given the text without its line end, which lies outside the seal.
    EXPECT_EQ(text.count('\n'), 1);
    EXPECT_TRUE(Module_Fun::Verify_Seal(text.trimmed(), QString()));
    // Stamp flag clear: the record's own last-change stamp, without e-mail and change id.
    EXPECT_TRUE(text.contains("<last_changeuin>5509</last_changeuin>"));
    EXPECT_FALSE(text.contains("last_changeemail"));
    EXPECT_FALSE(text.contains("last_changed_id"));
    EXPECT_TRUE(text.contains("<complete_name>" + B64("Nour Sami Khoury") + "</complete_name>"));
    EXPECT_TRUE(text.contains("<age>38</age>"));
    EXPECT_TRUE(text.contains("<deal_total>1120</deal_total>"));  // 270 + 850.5, halves to even
    EXPECT_TRUE(text.contains("<deal_payed>124</deal_payed>"));   // 40.5 + 41.5 + 42.5 = 124.5
    EXPECT_TRUE(text.contains("<album_peri_18>-1</album_peri_18>"));
    EXPECT_FALSE(text.contains("album_peri_25"));

    int back = -1;
    // The result 0 alone does not prove that anything was loaded, since a removed profile gives 0
    // as well; the dump comparison below does that.
    ASSERT_EQ(Load(Patient_File(), &back), 0);
    const R& read = *Module_Profile::Patient(back);
    EXPECT_EQ(F::Dump(read), before);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
    // File_Data holds the file's text without the closing carriage return and line feed, the two
    // characters chopped off here.
    EXPECT_TRUE(read.File_Data == text.chopped(2));
    EXPECT_EQ(read.Patient_FN, Patient_File());
    EXPECT_FALSE(read.Hash_Error);
    // Writing adds the new entry to the log in memory too, although the dump taken before and
    // after is the same. Record and file therefore agree without a reload.
    EXPECT_EQ(read.Change_Log, r.Change_Log);
}

TEST_F(Patient_File_Test, Golden_File_Of_A_Small_Patient) {
    F::Add_Small_Patient();
    ASSERT_EQ(Module_DB::Write_Patient_File(F::PIN, true, QStringLiteral("visit_change")),
              Save_Result::Stored);
    // PATIENT_DB_FIXTURES has to be a string literal set by the build, because it is joined to the
    // file name by placing the two literals side by side.
    QFile golden(QStringLiteral(PATIENT_DB_FIXTURES "/small_patient.kv1"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
    const QByteArray expected = golden.readAll();
    // The comparison is byte for byte, so it holds only while the clock, the user and the number
    // range are the ones set up by the fixture. Any change to the order of elements, the encoding
    // or the stamp shows up here.
    EXPECT_EQ(Root.Get("DB/5502/5503.kv1"), expected);

    // The stamp goes into the file only; the record keeps its own until read again.
    R& read = *Module_Profile::Patient(0);
    EXPECT_EQ(read.Patient_ID_Last_Changeun, "");
    EXPECT_EQ(read.Patient_FN, Patient_File());  // a new patient now has its file
    // The reload fills the same slot, and the reference taken above then shows the stamp that so
    // far was in the file alone: empty before, "Dana Rivers" after.
    Module_DB::Reload_Patient(QStringLiteral("0"));
    EXPECT_EQ(read.Patient_ID_Last_Changeun, "Dana Rivers");
    EXPECT_EQ(read.Patient_ID_Last_Changeuin, "5501");
    EXPECT_EQ(read.Patient_ID_Last_Changedate, "2026/03/14 09:26:53");
    EXPECT_EQ(read.Get_Visit_Proc_Name(0, 0), "Filling");
    EXPECT_EQ(read.Get_Deal_Total().Text(), "108");
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(Patient_File_Test, Change_Log_Grows_One_Entry_Per_Write) {
    F::Add_Small_Patient();
    ASSERT_EQ(Module_DB::Write_Patient_File(F::PIN, true, {}), Save_Result::Stored);
    // The reason holds the entry's own field separator as well as angle brackets. A semicolon may
    // stay because the reason is the last of the eight fields; the brackets must go because the
    // log is stored inside an element of the header.
    ASSERT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "att_add_5507_/tmp/a;b#c <x>.jpg"),
              Save_Result::Stored);
    const R& r = *Module_Profile::Patient(0);
    const QStringList entries = Module_DB::Split_Change_Log(r.Change_Log, F::PIN);
    ASSERT_EQ(entries.size(), 2);
    const QStringList first = entries[0].split(';');
    ASSERT_EQ(first.size(), 8);
    // The id is made of the PIN, the time as 14 digits (2026/03/14 09:26:53 gives 20260314092653)
    // and a unique number. The clock stands still in the tests, so the number alone tells two
    // entries apart.
    EXPECT_EQ(first[0], "5503_20260314092653_55010000000000001");
    EXPECT_EQ(first[7], "");  // an empty reason still adds an entry
    EXPECT_TRUE(entries[1].startsWith("5503_20260314092653_"));
    EXPECT_NE(entries[1].section(';', 0, 0), first[0]);  // same second, another change
    // The reason is kept, separators and all, but cannot break the header.
    EXPECT_TRUE(entries[1].endsWith(";att_add_5507_/tmp/a;b#c x.jpg"));
    int back = -1;
    ASSERT_EQ(Load(Patient_File(), &back), 0);
    EXPECT_EQ(Module_Profile::Patient(back)->Change_Log, r.Change_Log);

    // Entries written back to back, with no separator, are split at each entry id.
    const QString legacy = entries[0] + entries[1];
    EXPECT_EQ(Module_DB::Split_Change_Log(legacy, F::PIN), entries);
}

TEST_F(Patient_File_Test, Present_Empty_Elements_Take_Their_Defaults) {
    // The default note title comes from the user's settings, so it is set to a recognisable text
    // before the file is read.
    State().User.Title_Note = QStringLiteral("Remark:");
    const QString contents =
        QStringLiteral(
            "<mobile_show></mobile_show><adress_show></adress_show><gender></gender>"
            "<birthday></birthday><note_title></note_title><First_name>") +
        B64("x") + QStringLiteral("</First_name>");
    int slot = -1;
    // The element First_name starts with a capital and is not taken for first_name, so the field
    // stays empty although the value itself is valid.
    ASSERT_EQ(Load_Text(Sealed(contents), &slot), 0);
    const R& r = *Module_Profile::Patient(slot);
    EXPECT_EQ(r.Patient_ID_Mobile_Show, "1");
    EXPECT_EQ(r.Patient_ID_Adress_Show, "");
    EXPECT_EQ(r.Patient_ID_Gender, "male");
    EXPECT_EQ(r.Patient_ID_Birthday, "1992");
    EXPECT_EQ(r.Patient_ID_Note_Title, "Remark:");
    EXPECT_EQ(r.Patient_ID_First_Name, "");  // names match case-sensitively
    // The contents hold no PIN and the file is called x.kv1, so this value can only have come from
    // the header.
    EXPECT_EQ(r.Patient_PIN, "5503");
    // Absent elements stay empty.
    ASSERT_EQ(Load_Text(Sealed(QString()), &slot), 0);
    EXPECT_EQ(Module_Profile::Patient(slot)->Patient_ID_Gender, "");
    EXPECT_EQ(Module_Profile::Patient(slot)->Patient_ID_Birthday, "");
    EXPECT_EQ(Module_Profile::Patient(slot)->Patient_ID_Mobile_Show, "");
}

TEST_F(Patient_File_Test, A_Name_Stored_Without_Its_Blank_Opens_And_Is_Saved_Whole) {
    // As the service or another writer may store a name: the Base64 of its bytes alone,
    // "TGluYQ==" for Lina; in Arabic the last letter is two bytes.
    for (const QString& name : {QStringLiteral("Lina"), QStringLiteral("لينا")}) {
        SCOPED_TRACE(name.toStdString());
        // Qt's own encoder is used in place of B64, so the stored value holds the bytes of the
        // name and nothing more. Lina is four bytes and ends in two padding signs; the Arabic name
        // is eight bytes and ends in one.
        const QString bare = QString::fromLatin1(name.toUtf8().toBase64());
        Root.Put("DB/5502/5503.kv1",
                 Sealed("<first_name>" + bare + "</first_name><sur_name>" + bare + "</sur_name>")
                     .toUtf8());
        // Both passes use PIN 5503, and the write below finds its record by PIN. Without emptying
        // the table, the records of the first name would still be there in the second pass.
        Module_Profile::Erase_Patient_Array();
        int slot = -1;
        ASSERT_EQ(Load(Patient_File(), &slot), 0);
        R& r = *Module_Profile::Patient(slot);
        EXPECT_EQ(r.Patient_ID_First_Name, name);
        EXPECT_EQ(r.Patient_ID_Sur_Name, name);
        // The next save keeps it whole.
        r.Patient_ID_Father_Name = QStringLiteral("Sami");
        ASSERT_EQ(Module_DB::Write_Patient_File(F::PIN, true, QStringLiteral("id_change")),
                  Save_Result::Stored);
        const QString saved = Read();
        // The name is decoded from the saved text first and loaded through the reader afterwards,
        // so an error in writing cannot be hidden by a matching one in reading.
        EXPECT_EQ(Module_Base64::Base64_Decode(Module_IO::Get_Tag_Value(saved, "first_name", "")),
                  name);
        EXPECT_EQ(Module_Base64::Base64_Decode(Module_IO::Get_Tag_Value(saved, "sur_name", "")),
                  name);
        ASSERT_EQ(Load(Patient_File(), &slot), 0);
        EXPECT_EQ(Module_Profile::Patient(slot)->Patient_ID_First_Name, name);
        EXPECT_EQ(Module_Profile::Patient(slot)->Patient_ID_Sur_Name, name);
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
}

TEST_F(Patient_File_Test, Bad_Files_Are_Reported_Or_Refused_Never_Crash) {
    const QString good = Sealed(QStringLiteral("<first_name>") + B64("Amal") +
                                QStringLiteral("</first_name><mobile>050</mobile>"));
    QString no_seal = good;
    // Without the hash element the file still loads, with a message, and Hash_Error stays false: a
    // missing seal is treated differently from a wrong one.
    no_seal.replace(QRegularExpression("<hash>[0-9a-f]+</hash>"), QString());
    QString broken_seal = good;
    // The contents are changed after the hashes were made, so the closing hash no longer fits
    // while the header hash does. The changed value 051 is loaded all the same, and Hash_Error is
    // set.
    broken_seal.replace("<mobile>050</mobile>", "<mobile>051</mobile>");
    // A result of 1 stands for a file that is empty, missing or of another type, 2 for one of
    // another database. For mobile, "" means the record was read and the element gave no value,
    // which nullptr does not. A misspelled closing tag on the name leaves the mobile number after
    // it readable, but a missing one costs that number too. Version 2 gives the same outcome as
    // version 1.
    struct Case {
        const char* name;
        QString text;
        int result;
        QStringList messages;
        const char* mobile;  // nullptr: the slot is left untouched
        bool hash_error;
    } cases[] = {
        {"good", good, 0, {}, "050", false},
        {"no seal", no_seal, 0, {"empty patient hash"}, "050", false},
        {"broken seal", broken_seal, 0, {"error patient hash"}, "051", true},
        {"wrong type", QString(good).replace("patient_info", "user_info"), 1, {}, nullptr, false},
        {"empty file", QString(), 1, {}, nullptr, false},
        {"other database", Sealed("<mobile>050</mobile>", "9999"), 2, {}, nullptr, false},
        {"removed profile",
         "removed<removed_profile_info></removed_profile_info>" + good,
         0,
         {},
         nullptr,
         false},
        {"version 2 is not read", Sealed("<mobile>050</mobile>", "5502", "2"), 0, {}, "050", false},
        {"broken closing tag",
         Sealed("<first_name>" + B64("Amal") + "</first_nam><mobile>050</mobile>"),
         0,
         {},
         "050",
         false},
        {"no closing tag",
         Sealed("<first_name>" + B64("Amal") + "<mobile>050</mobile>"),
         0,
         {},
         "",
         false},
        {"value holding >", Sealed("<mobile>05>0</mobile>"), 0, {}, "", false},
        {"invalid stored text",
         Sealed("<first_name>!!not base64!!</first_name><mobile>050</mobile>"),
         0,
         {},
         "050",
         false},
    };
    for (const Case& c : cases) {
        Messages.clear();
        int slot = -1;
        Root.Put("DB/5502/x.kv1", c.text.toUtf8());
        // Load is not used here because the slot must carry a marker before the read. The marker
        // is what tells a record that was left alone from one that was emptied.
        slot = Module_Profile::Add_Patient_Slot();
        R& r = *Module_Profile::Patient(slot);
        r.Patient_ID_Mobile = "untouched";
        EXPECT_EQ(
            Module_DB::Read_Patient_File(QString::number(slot), Root.File("DB/5502/x.kv1"), {}),
            c.result)
            << c.name;
        EXPECT_EQ(Messages, c.messages) << c.name;
        EXPECT_EQ(r.Patient_ID_Mobile, c.mobile ? QString(c.mobile) : QString("untouched"))
            << c.name;
        EXPECT_EQ(r.Hash_Error, c.hash_error) << c.name;
    }
    // The administrator loads another database's file.
    State().User.PIN = "0";
    EXPECT_EQ(Load_Text(Sealed("<mobile>050</mobile>", " 5502 ")), 0);
    EXPECT_EQ(Load_Text(Sealed("<mobile>050</mobile>", "9999")), 0);
    // A missing file, a slot outside the table or not a number.
    EXPECT_EQ(Load(Root.File("DB/5502/none.kv1")), 1);
    // Fewer than 99 slots have been added by now, so the number is outside the table. Both calls
    // give 0, the same as a successful read, and callers cannot tell the two apart by the result.
    EXPECT_EQ(Module_DB::Read_Patient_File("99", Root.File("DB/5502/x.kv1"), {}), 0);
    EXPECT_EQ(Module_DB::Read_Patient_File("x", Root.File("DB/5502/x.kv1"), {}), 0);
}

TEST_F(Patient_File_Test, Truncated_Files_Load_Or_Refuse_Without_Crashing) {
    R& r = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
    F::Fill_Full_Patient(r, F::PIN);
    ASSERT_EQ(Module_DB::Write_Patient_File(F::PIN, true, {}), Save_Result::Stored);
    const QByteArray whole = Root.Get("DB/5502/5503.kv1");
    const int slot = Module_Profile::Add_Patient_Slot();
    // The cut moves on by 97 bytes without regard to tags or characters, starting from an empty
    // file. The cut text goes to x.kv1, so the whole file remains as the source, and one slot is
    // read into again and again.
    for (int cut = 0; cut < whole.size(); cut += 97) {
        Root.Put("DB/5502/x.kv1", whole.left(cut));
        const int result =
            Module_DB::Read_Patient_File(QString::number(slot), Root.File("DB/5502/x.kv1"), {});
        EXPECT_TRUE(result >= 0 && result <= 2) << cut;  // 2 once the database id is cut off
    }
}

TEST_F(Patient_File_Test, Server_Note_Is_Found_Beside_The_File) {
    // The extension is in capitals while the note's is not: the note's name is built from the file
    // name without its extension, in whatever case that is written.
    Root.Put("DB/5502/5503.KV1", Sealed("<mobile>1</mobile>").toUtf8());
    Root.Put("DB/5502/5503_server_note.kv1", "call the lab\r\n");
    int slot = -1;
    ASSERT_EQ(Load(Root.File("DB/5502/5503.KV1"), &slot), 0);
    R& r = *Module_Profile::Patient(slot);
    EXPECT_EQ(r.Cloud_Server_Note, "call the lab");
    EXPECT_EQ(r.Cloud_Server_Note_Show, "");
    // The field is filled so that the reload can be seen to clear it. Once the note file is gone,
    // both the note and its show field must become empty and not keep their earlier values.
    r.Cloud_Server_Note_Show = "1";
    QFile::remove(Root.File("DB/5502/5503_server_note.kv1"));
    Module_DB::Reload_Patient(QString::number(slot));
    EXPECT_EQ(r.Cloud_Server_Note, "");
    EXPECT_EQ(r.Cloud_Server_Note_Show, "");
}

TEST_F(Patient_File_Test, Visits_Beyond_101_Keep_Their_Procedures) {
    R& r = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
    r.Patient_PIN = F::PIN;
    for (int v = 0; v < 150; ++v) {
        const int i = r.Add_Visit();
        // The number is padded to three digits, so visit 120 gets 56120, its procedures 561200 and
        // 561201, and its attachment a56120. Each item can thus be traced back to its visit.
        const QString in = QStringLiteral("56%1").arg(v, 3, 10, QLatin1Char('0'));
        r.Set_Visit_IN(i, in);
        r.Set_Visit_Date(i, QStringLiteral("2025/01/01"));
        for (int p = 0; p < 2; ++p)
            ASSERT_TRUE(r.Add_Visit_Proc(i, QStringLiteral("proc %1.%2").arg(v).arg(p), "11", {},
                                         {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                         in + QString::number(p)));
        ASSERT_TRUE(r.Add_Visit_Att(i, "a" + in));
    }
    const QString before = F::Dump(r);
    ASSERT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "visit_change"), Save_Result::Stored);
    int back = -1;
    ASSERT_EQ(Load(Patient_File(), &back), 0);
    const R& read = *Module_Profile::Patient(back);
    EXPECT_EQ(F::Dump(read), before);
    // Visit 149 is the last one and procedure 1 its second, well past the first 101 visits. A list
    // kept for those alone would lose them.
    EXPECT_EQ(read.Get_Visit_Proc_Name(149, 1), "proc 149.1");
    EXPECT_EQ(read.Get_Visit_Att_IN(120, 0), "a56120");
}

TEST_F(Patient_File_Test, A_File_Listing_More_Than_The_Record_Holds_Is_Never_Saved_Over) {
    QStringList ins;
    // The numbers run from 7000 to 7301, which makes 302 visits where a record holds 301.
    for (int i = 0; i < 302; ++i) ins << QString::number(7000 + i);
    const QString text = Sealed("<visit_date_7301>2025/01/01</visit_date_7301><visit_in>" +
                                ins.join(';') + "</visit_in>");
    Root.Put("DB/5502/5503.kv1", text.toUtf8());
    int slot = -1;
    ASSERT_EQ(Load(Patient_File(), &slot), 0);
    const R& r = *Module_Profile::Patient(slot);
    // The load itself still returns 0, and this flag is the sign that part of the file did not
    // fit. Writing must be refused while it is set, because the file would be replaced by a record
    // that lacks a visit.
    EXPECT_TRUE(r.Load_Overflow);
    EXPECT_EQ(r.Get_Visit_Count(), "301");
    EXPECT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "visit_change"),
              Save_Result::Load_Overflow);
    // The refusal must come before anything is written: the file is still the same, byte for byte.
    EXPECT_EQ(Root.Get("DB/5502/5503.kv1"), text.toUtf8());
    EXPECT_FALSE(Module_DB::Save_Failure_Text(Save_Result::Load_Overflow).isEmpty());
}

TEST_F(Patient_File_Test, Removed_Profile_Keeps_A_Sealed_File_Behind_Its_Prefix) {
    F::Add_Small_Patient();
    ASSERT_EQ(Module_DB::Write_Patient_File(F::PIN, true, "visit_change"), Save_Result::Stored);
    const QString live = Read();
    const QString prefix = Module_DB::Removed_Profile_Record();
    EXPECT_EQ(prefix,
              "removed<removed_profile_info><removed_profile_vostid>55</removed_profile_vostid>"
              "<removed_profile_email>desk@smile.example</removed_profile_email>"
              "<removed_profile_user_name>Dana Rivers</removed_profile_user_name>"
              "<removed_profile_user_in>5501</removed_profile_user_in>"
              "<removed_profile_date>2026/03/14 09:26:53</removed_profile_date>"
              "</removed_profile_info>");
    // The first write had a reason; its log file is removed so that one found later could only
    // come from the second write.
    QFile::remove(Root.File("files/change_log.kv1"));
    ASSERT_EQ(Module_DB::Write_Patient_File(F::PIN, false, {}, prefix), Save_Result::Stored);
    const QString removed = Read();
    ASSERT_TRUE(removed.startsWith(prefix));
    // The prefix stands outside the seal. What follows it is a complete sealed file, which
    // verifies once the prefix is cut off.
    const QString rest = removed.mid(prefix.size()).trimmed();
    EXPECT_TRUE(Module_Fun::Verify_Seal(rest, QString()));
    EXPECT_FALSE(QFile::exists(Root.File("files/change_log.kv1")));  // empty reason
    // An empty reason keeps the separate log file from being written, but the log inside the
    // patient file still grows by one entry.
    EXPECT_EQ(Module_DB::Split_Change_Log(Module_IO::Get_Tag_Value(rest, "change_log", {}), F::PIN)
                  .size(),
              Module_DB::Split_Change_Log(Module_IO::Get_Tag_Value(live, "change_log", {}), F::PIN)
                      .size() +
                  1);
    // The loader leaves a removed profile's slot as it was.
    int slot = -1;
    EXPECT_EQ(Load(Patient_File(), &slot), 0);
    EXPECT_EQ(Module_Profile::Patient(slot)->Patient_PIN, "");
}
