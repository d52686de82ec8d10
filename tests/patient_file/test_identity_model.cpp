/*
 * Drives an Identity_Model directly, with no editor window, through the rules that tie its boxes
 * together: birth date and age, first name and gender, duplicate marks against the other patients,
 * the creator's lock, and saving. Each test prepares records in the shared patient table, builds a
 * model on a PIN, calls Load to fill the boxes and then changes them through Set_Box, whose last
 * argument names the box with the focus, or through Apply_Prefill. Results are read from the
 * model, the table and the patient's file. A record has to be set up before Load, so a test that
 * needs another start builds a new model.
 */
#include <QDate>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_tables.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_file/identity_model.h"
#include "patient_file_fixture.h"

namespace {

// Read when a test runs, not when the program starts: one year throughout each test.
int Year() {
    return QDate::currentDate().year();
}

// The birth date expected when only an age is known. An age of 30 typed in 2024 gives 01/01/1994.
// With 1 January the difference of the years is the full age on whatever day the test runs.
QString Jan_First(int years_ago) {
    return QStringLiteral("01/01/") + QString::number(Year() - years_ago);
}

// 7001 is the patient to collide with: it has all three name parts, a nick name, a mobile and an
// email. 7002 has nothing but a first name, so what its boxes show beyond that comes from the
// test.
class Identity_Rules : public Patient_File_Test {
  protected:
    Identity_Rules() {
        // Add hands back the new record, so one more field can be set in the same statement; the
        // later fields find the record again by its PIN.
        Add("7001", "Ali", "Reza", "Karimi").Patient_ID_Nick_Name = "Ali";
        Record("7001")->Patient_ID_Mobile = "0912 555";
        Record("7001")->Patient_ID_Email = "Ali@Example.com";
        Add("7002", "Sara");
        // Sam goes into both lists on purpose: the gender test uses it to see which list wins.
        Tables_State& t = State().Slot<Tables_State>();
        (void)t.Names_Male_List.AddItem("Omar");
        (void)t.Names_Female_List.AddItem("Maryam");
        (void)t.Names_Male_List.AddItem("Sam");
        (void)t.Names_Female_List.AddItem("Sam");
    }
};

}  // namespace

// An age that can be read sets the birth date to 1 January of the matching year, even over a full
// date, as the row with 15/06/1980 shows. A birth date sets the age, and a year alone is enough
// for that. An empty or impossible date gives age 0, while an unreadable or negative age leaves
// the birth date alone and stays in its box as typed.
TEST_F(Identity_Rules, Age_And_Birth_Follow_Each_Other_Only_For_Known_Values) {
    const struct {
        const char* Start_Birth;
        Id_Box Box;  // typed into, with the focus there
        const char* Typed;
        QString Birth;
        QString Age;
    } cases[] = {
        {"", Id_Box::Age, "30", Jan_First(30), "30"},
        {"", Id_Box::Age, "", "", ""},              // an unknown age leaves it unknown
        {"", Id_Box::Age, "4a", "", "4a"},          // no number: no birth date
        {"1990", Id_Box::Age, "-3", "1990", "-3"},  // no birth in the future
        {"", Id_Box::Age, "200", Jan_First(200), "200"},
        {"15/06/1980", Id_Box::Age, "0", Jan_First(0), "0"},
        {"", Id_Box::Birth, "1990", "1990", QString::number(Year() - 1990)},
        {"1990", Id_Box::Birth, "", "", "0"},
        {"", Id_Box::Birth, "31/02/1990", "31/02/1990", "0"},  // not a date
    };
    for (const auto& c : cases) {
        // Written for each row, also when empty, because the record outlives the model and would
        // otherwise still hold the start value of an earlier row.
        Record("7002")->Patient_ID_Birthday = QString::fromUtf8(c.Start_Birth);
        Identity_Model m("7002");
        m.Load();
        m.Set_Visible(true);
        m.Set_Box(c.Box, QString::fromUtf8(c.Typed), c.Box);
        EXPECT_EQ(m.Box(Id_Box::Birth), c.Birth) << c.Start_Birth << " / " << c.Typed;
        EXPECT_EQ(m.Box(Id_Box::Age), c.Age) << c.Start_Birth << " / " << c.Typed;
    }
}

TEST_F(Identity_Rules, Gender_Over_A_Full_Date_Only_Redraws_The_Picture) {
    Record("7002")->Patient_ID_Birthday = "15/06/1980";
    Identity_Model m("7002");
    m.Load();
    // The comparison counts as 1 before this year's birthday and as 0 from that day on. In 2024
    // that gives 43 up to 14 June and 44 from 15 June.
    EXPECT_EQ(m.Box(Id_Box::Age),
              QString::number(Year() - 1980 - (QDate::currentDate() < QDate(Year(), 6, 15))));
    m.Set_Visible(true);
    m.Set_Male(true, Id_Box::Other);
    EXPECT_EQ(m.Box(Id_Box::Birth), "15/06/1980");
    EXPECT_TRUE(m.Picture_File().endsWith("img/96_adult_male.png")) << m.Picture_File();
    m.Set_Male(false, Id_Box::Other);
    EXPECT_TRUE(m.Picture_File().endsWith("img/96_adult_female.png")) << m.Picture_File();

    // A picture of its own stays, whatever the age or gender.
    Root.Put("faces/own.png", "x");
    // The record changes, so a new model is built to load it. Neither a new age nor a new gender
    // may replace this picture with an icon.
    Record("7002")->Patient_ID_IMG = Root.File("faces/own.png");
    Identity_Model own("7002");
    own.Load();
    own.Set_Visible(true);
    own.Set_Box(Id_Box::Age, "8", Id_Box::Age);
    own.Set_Male(true, Id_Box::Other);
    EXPECT_EQ(own.Picture_File(), Root.File("faces/own.png"));
    // An age of 0 or of 100 and more keeps the picture as it was.
    Record("7002")->Patient_ID_IMG.clear();
    Identity_Model old("7002");
    old.Load();
    old.Set_Visible(true);
    // The record still has its 1980 birthday. The picture is compared with whatever Load chose, so
    // the check does not depend on which icon that is.
    const QString before = old.Picture_File();
    // The ages follow each other on one model, so each of them must leave the picture from before
    // the loop in place.
    for (const char* age : {"0", "100", "130"}) {
        old.Set_Box(Id_Box::Age, age, Id_Box::Age);
        EXPECT_EQ(old.Picture_File(), before) << age;
    }
    // The counter-check: 10 lies inside the range and does redraw, so the unchanged picture above
    // is due to the ages and not to a model that never redraws.
    old.Set_Box(Id_Box::Age, "10", Id_Box::Age);
    EXPECT_TRUE(old.Picture_File().endsWith("img/96_teen_female.png")) << old.Picture_File();
}

// A name found in one list sets that gender, and Sam, found in both, ends up female. Zed is in
// neither, so the gender stays as it was. The lookup minds upper and lower case: "omar" is not
// "Omar" and changes nothing.
TEST_F(Identity_Rules, First_Name_Guesses_The_Gender) {
    const struct {
        const char* Name;
        bool Male_Before;
        bool Male_After;
    } cases[] = {
        {"Omar", false, true}, {"Maryam", true, false}, {"Sam", true, false},
        {"Zed", true, true},   {"Zed", false, false},   {"omar", false, false},
    };
    for (const auto& c : cases) {
        Identity_Model m("7002");
        m.Load();
        // Set after Load, which chooses a gender itself, and before the name is entered, which
        // sets off the guess.
        m.Set_Male(c.Male_Before, Id_Box::Other);
        m.Set_Box(Id_Box::First_Name, c.Name, Id_Box::First_Name);
        EXPECT_EQ(m.Male(), c.Male_After) << c.Name;
        EXPECT_EQ(m.Box(Id_Box::Birth), QString()) << c.Name;  // no birth date made up
    }
    // The stored gender wins over the guess at load.
    Record("7002")->Patient_ID_First_Name = "Maryam";
    // The name alone would give female, so a male result can only come from the stored gender.
    Record("7002")->Patient_ID_Gender = "male";
    Identity_Model m("7002");
    m.Load();
    EXPECT_TRUE(m.Male());
}

TEST_F(Identity_Rules, Duplicate_Marks_Ignore_Case_On_Both_Sides) {
    Identity_Model m("7002");
    m.Load();
    EXPECT_EQ(m.Mark(Id_Box::First_Name), Id_Mark::Ok);  // "Sara" is only itself
    // The first name box carries the mark for the whole name. It turns to Error only when first
    // name, father name and surname together equal those of another patient; with two of three
    // equal it is still Ok.
    m.Set_Box(Id_Box::First_Name, "ali", Id_Box::First_Name);
    m.Set_Box(Id_Box::Father_Name, "REZA", Id_Box::Father_Name);
    EXPECT_EQ(m.Mark(Id_Box::First_Name), Id_Mark::Ok);
    m.Set_Box(Id_Box::Sur_Name, "karimi", Id_Box::Sur_Name);
    EXPECT_EQ(m.Mark(Id_Box::First_Name), Id_Mark::Error);
    m.Set_Box(Id_Box::Father_Name, "", Id_Box::Father_Name);
    EXPECT_EQ(m.Mark(Id_Box::First_Name), Id_Mark::Ok);  // "ali karimi" is nobody

    // Nick name, mobile, telephone and email are each compared on their own. Spaces count, so
    // "0912555" is not "0912 555". An empty box hides its mark instead of matching other empty
    // fields.
    const struct {
        Id_Box Box;
        const char* Typed;
        Id_Mark Mark;
    } cases[] = {
        {Id_Box::Nick_Name, "Ali", Id_Mark::Error},
        {Id_Box::Nick_Name, "ali", Id_Mark::Error},
        {Id_Box::Nick_Name, "ALI", Id_Mark::Error},
        {Id_Box::Nick_Name, "Alex", Id_Mark::Ok},
        {Id_Box::Nick_Name, "", Id_Mark::Hidden},
        {Id_Box::Mobile, "0912 555", Id_Mark::Error},
        {Id_Box::Mobile, "0912555", Id_Mark::Ok},
        {Id_Box::Email, "ali@EXAMPLE.com", Id_Mark::Error},
        {Id_Box::Telephone, "", Id_Mark::Hidden},
    };
    for (const auto& c : cases) {
        // Other text goes in first so that each row is a real change, even a row that types
        // nothing into a box that was empty.
        m.Set_Box(c.Box, "seed", c.Box);
        m.Set_Box(c.Box, c.Typed, c.Box);
        EXPECT_EQ(m.Mark(c.Box), c.Mark) << c.Typed;
    }

    // The patient never matches itself.
    Identity_Model self("7001");
    // 7001 holds the very values that gave Error above, so its own record has to be left out of
    // the comparison.
    self.Load();
    EXPECT_EQ(self.Mark(Id_Box::First_Name), Id_Mark::Ok);
    EXPECT_EQ(self.Mark(Id_Box::Nick_Name), Id_Mark::Ok);
    EXPECT_EQ(self.Mark(Id_Box::Email), Id_Mark::Ok);
}

// Phones stored in Arabic digits before the boxes took them as Latin ones, and typed in either
// script: the phones compare by their digits, the nick name as it is written.
TEST_F(Identity_Rules, Phone_Duplicates_Compare_By_Their_Digits) {
    Class_Patient_Info& arabic = Add("7003", "Huda");
    // This is 011 456 in Arabic-Indic digits, put straight into the record so that no box can turn
    // it into Latin digits first.
    arabic.Patient_ID_Telephone = QString::fromUtf16(u"\u0660\u0661\u0661 \u0664\u0665\u0666");
    arabic.Patient_ID_Nick_Name = QString::fromUtf16(u"Lulu\u0665");
    // A mobile without a single digit, to show that such text is still compared, whatever its
    // case, and not taken for an empty number.
    Add("7004", "Omar").Patient_ID_Mobile = "Ask Huda";
    Identity_Model m("7002");
    m.Load();
    // The mobile rows write 7001's 0912 555 in Arabic-Indic, Persian, mixed and mathematical bold
    // digits; the bold ones take two UTF-16 units each, so reading unit by unit would miss them.
    // The space still counts. In a nick name the script counts too: "Lulu5" with a Latin digit is
    // another name.
    const struct {
        Id_Box Box;
        const char16_t* Typed;
        Id_Mark Mark;
    } cases[] = {
        {Id_Box::Mobile, u"\u0660\u0669\u0661\u0662 \u0665\u0665\u0665", Id_Mark::Error},
        {Id_Box::Mobile, u"\u06F0\u06F9\u06F1\u06F2 555", Id_Mark::Error},
        {Id_Box::Mobile, u"09\u0661\u0662 \u0665\u0665\u0665", Id_Mark::Error},  // mixed
        {Id_Box::Mobile, u"\U0001D7CE\U0001D7D7\U0001D7CF\U0001D7D0 555", Id_Mark::Error},
        {Id_Box::Mobile, u"\u0660\u0669\u0661\u0662\u0665\u0665\u0665", Id_Mark::Ok},
        {Id_Box::Mobile, u"ask huda", Id_Mark::Error},  // no digits: as any text
        {Id_Box::Telephone, u"011 456", Id_Mark::Error},
        {Id_Box::Telephone, u"\u06F0\u06F1\u06F1 \u06F4\u06F5\u06F6", Id_Mark::Error},
        {Id_Box::Telephone, u"011 457", Id_Mark::Ok},
        {Id_Box::Nick_Name, u"Lulu5", Id_Mark::Ok},
        {Id_Box::Nick_Name, u"lulu\u0665", Id_Mark::Error},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.Typed);
        m.Set_Box(c.Box, "seed", c.Box);
        m.Set_Box(c.Box, typed, c.Box);
        EXPECT_EQ(m.Mark(c.Box), c.Mark) << typed.toStdString();
    }

    // A number stored so is marked as it loads, against the others' in Latin digits.
    Identity_Model loaded("7003");
    Record("7001")->Patient_ID_Telephone = "011 456";
    loaded.Load();
    EXPECT_EQ(loaded.Mark(Id_Box::Telephone), Id_Mark::Error);
}

// Saved and Lock_Box_Enabled are separate rules. The last row shows it: anyone may save an
// unlocked record, but the lock box stays disabled for a user who did not create it.
TEST_F(Identity_Rules, Lock_Keeps_Changes_To_The_Creator) {
    const struct {
        const char* Creator;
        const char* User;
        const char* Lock;
        bool Saved;
        bool Lock_Box_Enabled;
    } cases[] = {
        {"6000", "5501", "1", false, false},  // another user
        {"6000", "0", "1", false, false},     // the administrator too
        {"5501", "5501", "1", true, true},    // the creator
        {"6000", "5501", "0", true, false},   // not locked
    };
    for (const auto& c : cases) {
        // Emptied for each row, so that the first message box found below belongs to this row's
        // save.
        Boxes.clear();
        Class_Patient_Info& p = *Record("7002");
        p.Patient_ID_Create_UIN = QString::fromUtf8(c.Creator);
        p.Patient_ID_Lock_Changesid = QString::fromUtf8(c.Lock);
        p.Patient_ID_Sur_Name = "Old";
        State().User.PIN = QString::fromUtf8(c.User);
        Identity_Model m("7002");
        m.Load();
        EXPECT_EQ(m.Lock_Enabled(), c.Lock_Box_Enabled) << c.Creator << c.User;
        EXPECT_EQ(m.Lock_Checked, QString(c.Lock) == "1");
        m.Set_Box(Id_Box::Sur_Name, "New", Id_Box::Sur_Name);
        // Unticked in each row, also where the box is disabled. The refusal must go by the lock
        // stored in the record; if it went by this box, any user could untick it and save.
        m.Lock_Checked = false;
        const auto outcome = m.Save();
        EXPECT_EQ(outcome == Identity_Model::Save_Outcome::Saved, c.Saved) << c.Creator << c.User;
        EXPECT_EQ(Record("7002")->Patient_ID_Sur_Name, c.Saved ? "New" : "Old");
        if (!c.Saved) {
            EXPECT_EQ(Boxes.value(0),
                      "Access denied,|The patient data is locked by the user who created this "
                      "profile.\r\nTherefore, you cannot change or delete the data.");
            EXPECT_EQ(Record("7002")->Patient_ID_Lock_Changesid, "1");
            // There is no file yet because the refused rows stand first in the table. A row that
            // saves would leave a file behind, so new refused rows belong before those.
            EXPECT_EQ(File_Text("7002"), QString());
        } else {
            // Only the creator may take the lock off.
            EXPECT_EQ(Record("7002")->Patient_ID_Lock_Changesid,
                      c.Lock_Box_Enabled ? "0" : QString(c.Lock));
        }
    }
}

TEST_F(Identity_Rules, Save_Writes_The_Boxes_With_Id_Change) {
    Class_Patient_Info& p = *Record("7002");
    // The titles go into the record and not through the model, to check that a save carries along
    // what the boxes do not show.
    p.Patient_ID_Mobile_Title = "Mobile:";
    p.Patient_ID_Nick_Name_Title = "NickName:";
    Identity_Model m("7002");
    m.Load();
    m.Set_Box(Id_Box::First_Name, "Omar", Id_Box::First_Name);  // a male name
    // These characters have a meaning in the file's elements and between the parts of a log entry.
    // The nick name may hold them and must read back unchanged, while the mobile in the next test
    // is refused for them.
    m.Set_Box(Id_Box::Nick_Name, "O <b> #1", Id_Box::Nick_Name);
    m.Set_Box(Id_Box::Mobile, "0933", Id_Box::Mobile);
    m.Set_Box(Id_Box::Age, "40", Id_Box::Age);
    m.Set_Shown(Id_Field::Mobile, false);
    ASSERT_EQ(m.Save(), Identity_Model::Save_Outcome::Saved);

    // A log entry is parted by #, and its last part tells the kind of change.
    EXPECT_EQ(Change_Log().value(0).section('#', -1), "id_change");
    ASSERT_TRUE(File_Text("7002").contains("<file_type>"));
    // What the file holds reads back as saved.
    Module_DB::Reload_Patient(Module_Profile::Patient_Index_By_PIN("7002"));
    // Fetched anew after the reload, so the values come from the file and not from what Save left
    // in memory.
    const Class_Patient_Info& r = *Record("7002");
    EXPECT_EQ(r.Patient_ID_First_Name, "Omar");
    EXPECT_EQ(r.Patient_ID_Nick_Name, "O <b> #1");
    // Never set by hand here: it follows from the name Omar, which is in the male list.
    EXPECT_EQ(r.Patient_ID_Gender, "male");
    EXPECT_EQ(r.Patient_ID_Birthday, Jan_First(40));
    EXPECT_EQ(r.Patient_ID_Mobile_Show, "0");
    EXPECT_EQ(r.Patient_ID_Nick_Name_Show, "1");
    EXPECT_EQ(r.Patient_ID_Mobile_Title, "Mobile:");
    EXPECT_TRUE(Module_Profile::Name_In_List("Omar", true));
}

TEST_F(Identity_Rules, Refused_And_Failed_Saves_Leave_The_Record) {
    // Writes the file first, so there is a stored state that both kinds of failed save must leave
    // untouched.
    Store("7002");
    const QString stored = File_Text("7002");
    Identity_Model m("7002");
    m.Load();
    // A plain field that would open an element is refused where it is entered.
    m.Set_Box(Id_Box::Mobile, "09<12>", Id_Box::Mobile);
    EXPECT_EQ(m.Save(), Identity_Model::Save_Outcome::Refused);
    EXPECT_TRUE(Boxes.value(0).startsWith("Error,|")) << Boxes.value(0).toStdString();
    EXPECT_EQ(Record("7002")->Patient_ID_Mobile, QString());

    // A write that fails: the record is read back from its file, the boxes keep the text.
    m.Set_Box(Id_Box::Mobile, "0912", Id_Box::Mobile);
    m.Set_Box(Id_Box::First_Name, "Changed", Id_Box::First_Name);
    // A folder that does not exist makes the write fail. The real one is put back below, before
    // the stored file is compared.
    Module_DB::Current_DB().DB_Folder = Root.File("missing/");
    EXPECT_EQ(m.Save(), Identity_Model::Save_Outcome::Failed);
    // Record and box differ here on purpose: the record must not keep values that never reached
    // the file, but the user's typing is not lost.
    EXPECT_EQ(Record("7002")->Patient_ID_First_Name, "Sara");
    EXPECT_EQ(m.Box(Id_Box::First_Name), "Changed");
    Module_DB::Current_DB().DB_Folder = Root.File("DB/5502/");
    EXPECT_EQ(File_Text("7002"), stored);
}

TEST_F(Identity_Rules, Prefill_Fills_The_Boxes_It_Can_Read) {
    // A prefill is a row of base64 fields joined by @, told apart by position alone: the names
    // come first, gender is fifth, age sixth and the address last. Base64 has no @ of its own, so
    // the one in the email cannot split a field.
    const auto b64 = [](const char* t) { return Module_Base64::Base64_Encode(t, false); };
    const QString full = QStringList{b64("Omar"),    b64("Hadi"),    b64("Nasser"), b64("Omi"),
                                     b64("male"),    b64("25"),      b64("0999"),   b64("021 5"),
                                     b64("o@x.org"), b64("Teacher"), b64("Main St")}
                             .join('@');
    Identity_Model m("7002");
    m.Load();
    m.Set_Visible(true);
    m.Apply_Prefill(full, Id_Box::Other);
    EXPECT_EQ(m.Box(Id_Box::First_Name), "Omar");
    EXPECT_EQ(m.Box(Id_Box::Sur_Name), "Nasser");
    EXPECT_TRUE(m.Male());
    EXPECT_EQ(m.Box(Id_Box::Age), "25");
    EXPECT_EQ(m.Box(Id_Box::Birth), Jan_First(25));
    EXPECT_EQ(m.Box(Id_Box::Adress), "Main St");
    EXPECT_TRUE(m.Picture_File().endsWith("96_adult_male.png"));

    // Fewer fields, and one that is no stored text: those boxes stay as they were.
    Identity_Model short_one("7002");
    short_one.Load();
    // The doubled @ leaves the fourth field empty, so "female" still lands in fifth place. The
    // text ends there, so age and birth date keep what Load gave them.
    short_one.Apply_Prefill(b64("Lea") + "@!!not base64!!@" + b64("Stone") + "@@" + b64("female"),
                            Id_Box::Other);
    EXPECT_EQ(short_one.Box(Id_Box::First_Name), "Lea");
    EXPECT_EQ(short_one.Box(Id_Box::Father_Name), QString());
    EXPECT_EQ(short_one.Box(Id_Box::Sur_Name), "Stone");
    EXPECT_FALSE(short_one.Male());
    EXPECT_EQ(short_one.Box(Id_Box::Age), "0");
    EXPECT_EQ(short_one.Box(Id_Box::Birth), QString());
    // A gender field of any other text selects male.
    Identity_Model other("7002");
    other.Load();
    // Four separators leave the name fields empty and bring the text to fifth place. The capital F
    // makes it differ from "female", so it counts as male.
    other.Apply_Prefill("@@@@" + b64("Female"), Id_Box::Other);
    EXPECT_TRUE(other.Male());
}
