#include <gtest/gtest.h>

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "keyboard.h"
#include "main_window/main_window_state.h"
#include "main_window/module_patient_search.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_db/patient_table.h"
#include "start_fixture.h"
#include "temp_data_root.h"
#include "typed_digits.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"

using Module_Patient_Search::Patient_Search;
using Module_Patient_Search::Rank_Group;

namespace {

struct Person {
    const char* First;
    const char* Sur;
    const char* Mobile;
    const char* Telephone;
    const char* Note;  // only in the quick-search text
};

// A new slot with these values and its quick-search text; its index.
int Add(const Person& p, const QString& pin = QString()) {
    const int slot = Module_Profile::Add_Patient_Slot();
    Class_Patient_Info& r = *Module_Profile::Patient(slot);
    r.Patient_PIN = pin.isEmpty() ? QString::number(5000 + slot) : pin;
    r.Patient_ID_First_Name = QString::fromUtf8(p.First);
    r.Patient_ID_Sur_Name = QString::fromUtf8(p.Sur);
    r.Patient_ID_Mobile = QString::fromUtf8(p.Mobile);
    r.Patient_ID_Telephone = QString::fromUtf8(p.Telephone);
    r.Patient_ID_Note = QString::fromUtf8(p.Note);
    r.Fast_Search_Srtring_Create();
    return slot;
}

std::vector<int> Found(Patient_Search& s, const char* key, bool force = false) {
    return s.Search(QString::fromUtf8(key), force);
}

// The text with its digits 0-9 written in the script whose zero is given (U+0660 Arabic, U+06F0
// Persian, U+1D7CE a digit beyond the first plane).
QString In_Script(const char* latin, char32_t zero) {
    QString out;
    for (const char* c = latin; *c; ++c) {
        const char32_t digit = *c >= '0' && *c <= '9' ? zero + char32_t(*c - '0') : char32_t(*c);
        out += QString::fromUcs4(&digit, 1);
    }
    return out;
}

}  // namespace

TEST(Patient_List_Ranking, Groups_Of_The_Ranking_Table) {
    const struct {
        const char *Name, *Mobile, *Telephone, *Fast, *Key;
        int Group;
    } cases[] = {
        {"sam", "", "", "sam", "sam", 1},
        {"samuel", "", "", "samuel", "sam", 2},
        {"adam sam", "", "", "adam sam", "sam", 3},
        {"lina", "0501", "", "lina 0501", "0501", 4},
        {"lina", "05012", "", "", "0501", 5},
        {"lina", "90501", "", "", "0501", 6},
        {"lina", "", "0501", "", "0501", 4},
        {"lina", "", "05019", "", "0501", 5},
        {"lina", "", "10501", "", "0501", 6},
        // The mobile's tests come first: starting with the key beats a telephone equal to it.
        {"lina", "05011", "0501", "", "0501", 5},
        // A name that contains the key beats a mobile equal to it.
        {"a0501", "0501", "", "", "0501", 3},
        {"lina", "", "", "lina allergic", "allergic", 7},
        {"lina", "", "", "lina", "omar", 0},
        // The key is one needle, its blanks included.
        {"adam sam", "", "", "", " sam", 3},
        {"samuel", "", "", "samuel", " sam", 0},
        {"samuel", "", "", "x samuel", " sam", 7},
        {"sam", "", "", "", "sam ", 0},
        // Empty phones take part in no test.
        {"lina", "", "", "", "0", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Rank_Group(QString::fromUtf8(c.Name), QString::fromUtf8(c.Mobile),
                             QString::fromUtf8(c.Telephone), QString::fromUtf8(c.Fast),
                             QString::fromUtf8(c.Key)),
                  c.Group)
            << c.Name << " / " << c.Mobile << " / " << c.Telephone << " / \"" << c.Key << "\"";
    }
}

TEST(Patient_List_Ranking, Order_Over_A_Table) {
    Temp_Data_Root root;
    const int contains_old = Add({"Adam", "Samara", "", "", ""});     // 0: group 3
    const int phone_start = Add({"Lina", "Haddad", "0555", "", ""});  // 1: no match
    const int note = Add({"Omar", "Aziz", "", "", "Sam's brother"});  // 2: group 7
    const int starts = Add({"Samuel", "Levi", "", "", ""});           // 3: group 2
    const int equals = Add({"Sam", "", "", "", ""});                  // 4: group 1
    const int contains_new = Add({"Hadi", "Bassam", "", "", ""});     // 5: group 3
    const int starts_new = Add({"samira", "Nasser", "", "", ""});     // 6: group 2
    (void)phone_start;
    Patient_Search s;
    EXPECT_EQ(Found(s, "sam"),
              (std::vector<int>{equals, starts_new, starts, contains_new, contains_old, note}));

    // Phones rank below names, mobile before telephone, in the order visited inside a group.
    Module_Profile::Erase_Patient_Array();
    const int tel_equal = Add({"Nour", "", "", "0555", ""});
    const int mob_equal = Add({"Rana", "", "0555", "", ""});
    const int mob_start = Add({"Maya", "", "05551", "0555", ""});
    const int name_has = Add({"Nour 0555", "", "0555", "", ""});
    const int tel_in = Add({"Sara", "", "", "10555", ""});
    Patient_Search p;
    EXPECT_EQ(Found(p, "0555"),
              (std::vector<int>{name_has, mob_equal, tel_equal, mob_start, tel_in}));
}

// Every piece of every record's texts as a key: the table's search ranks each record as
// Rank_Group does on the record's own lower-cased texts, keys running over the end of the
// name or of a phone included.
TEST(Patient_List_Ranking, Search_Agrees_With_The_Groups_Of_Each_Record) {
    Temp_Data_Root root;
    const Person people[] = {
        {"Sam", "Haddad", "0555", "", "Allergic"},
        {"Adam", "Sam", "05551", "0555", ""},
        {"Lina", "", "", "90555", "call 0555 first"},
        {"ÉLISE", "Nour", "0123", "0123", "Sam Haddad's sister"},
        {"Omar", "Aziz 0555", "", "", ""},
        {"", "", "5", "", "m h"},
    };
    for (const Person& p : people) Add(p);
    // One record whose quick-search text was made before its name and mobile changed.
    Module_Profile::Patient(1)->Patient_ID_First_Name = QStringLiteral("Adama");
    Module_Profile::Patient(1)->Patient_ID_Mobile = QStringLiteral("0777");
    (void)Module_Profile::Add_Patient_Slot();  // an empty slot is never found

    QStringList keys;
    for (int i = 0; i < Module_Profile::Patient_Count(); ++i) {
        const QString fast = Module_Profile::Patient(i)->Fast_Search_String.toLower();
        for (qsizetype from = 0; from < fast.size() && from < 24; ++from)
            for (qsizetype n = 1; n <= 7 && from + n <= fast.size(); ++n) keys << fast.mid(from, n);
    }
    keys.removeDuplicates();
    Patient_Search s;
    for (const QString& key : keys) {
        std::vector<int> groups[7];
        for (int i = Module_Profile::Patient_Count() - 1; i >= 0; --i) {
            const Class_Patient_Info* r = Module_Profile::Patient(i);
            const int g = Rank_Group(
                r->Patient_ID_Complete_Name().toLower(), r->Patient_ID_Mobile.Get().toLower(),
                r->Patient_ID_Telephone.Get().toLower(), r->Fast_Search_String.toLower(), key);
            if (g > 0) groups[g - 1].push_back(i);
        }
        std::vector<int> expected;
        for (const std::vector<int>& g : groups)
            expected.insert(expected.end(), g.begin(), g.end());
        EXPECT_EQ(s.Search(key, true), expected) << "\"" << key.toStdString() << "\"";
    }
}

// Phones typed on the Arabic keyboard before the boxes took its digits as Latin ones are stored
// so: a key in any script finds a record in any script, ranked as the same table and key in
// Latin digits rank it.
TEST(Patient_List_Ranking, Digits_Of_Any_Script_Find_Each_Other_With_The_Same_Ranking) {
    Temp_Data_Root root;
    constexpr char32_t Latin = U'0', Arabic = U'\u0660', Persian = U'\u06F0',
                       Beyond = U'\U0001D7CE';
    const struct {
        Person Latin_Form;
        char32_t Script;
    } people[] = {
        {{"Ann", "Haddad", "0501234567", "", ""}, Arabic},
        {{"Ben", "Saleh", "0501239999", "011 4567", ""}, Latin},
        {{"Dana", "0501", "", "", ""}, Persian},
        {{"Lina", "", "", "90501234", "room 12"}, Beyond},
        // The name's digit takes two units here and one in the copy searched: the mobile after
        // it is still found where it stands.
        {{"Sam", "2", "0501", "", "call 0501"}, Beyond},
        {{"Omar", "", "", "", ""}, Latin},
    };
    const char* const keys[] = {"0",    "05",   "050",     "0501",    "050123", "0501234567",
                                "1234", "4567", "011 4",   "12",      "2",      "sam 2",
                                "sam",  "omar", "room 12", "call 05", "9"};
    std::map<std::string, std::vector<int>> latin_found;
    for (const auto& p : people) Add(p.Latin_Form);
    {
        Patient_Search latin;
        for (const char* key : keys) latin_found[key] = Found(latin, key, true);
    }
    Module_Profile::Erase_Patient_Array();
    std::vector<QByteArray> texts;
    for (const auto& p : people) {
        const Person& l = p.Latin_Form;
        for (const char* t : {l.First, l.Sur, l.Mobile, l.Telephone, l.Note})
            texts.push_back(In_Script(t, p.Script).toUtf8());
        const size_t at = texts.size() - 5;
        Add({texts[at].constData(), texts[at + 1].constData(), texts[at + 2].constData(),
             texts[at + 3].constData(), texts[at + 4].constData()});
    }

    Patient_Search s;
    // Names before phones, the mobile equal before those starting with the key, the telephone
    // that holds it last, in whichever script each is stored.
    EXPECT_EQ(s.Search(In_Script("0501", Arabic), true), (std::vector<int>{2, 4, 1, 0, 3}));
    EXPECT_EQ(latin_found["0501"], (std::vector<int>{2, 4, 1, 0, 3}));
    // Typed key after key, each longer one searching the last results, in every script and in
    // one mixing them.
    for (const char32_t script : {Latin, Arabic, Persian, Beyond}) {
        for (const char* key : keys) {
            const QString typed = In_Script(key, script);
            EXPECT_EQ(s.Search(typed, false), latin_found[key]) << typed.toStdString();
        }
    }
    EXPECT_EQ(s.Search(QString::fromUtf16(u"05\u0660\u06F1"), false), latin_found["0501"]);
}

TEST(Patient_List_Ranking, Empty_Key_Lists_Every_Slot_Newest_First) {
    Temp_Data_Root root;
    Patient_Search s;
    EXPECT_TRUE(Found(s, "").empty());
    EXPECT_TRUE(Found(s, "a").empty());
    for (int i = 0; i < 4; ++i) Add({"Ann", "", "", "", ""});
    (void)Module_Profile::Add_Patient_Slot();  // an empty slot is listed, never found
    EXPECT_EQ(Found(s, ""), (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(Found(s, "ann"), (std::vector<int>{3, 2, 1, 0}));
}

TEST(Patient_List_Ranking, A_Longer_Key_Searches_The_Last_Results_Until_The_Table_Changes) {
    Temp_Data_Root root;
    for (int i = 0; i < 10; ++i) Add({i % 2 ? "Sara" : "Omar", "Haddad", "", "", ""});
    Patient_Search s;
    EXPECT_EQ(Found(s, "sa").size(), 5u);
    EXPECT_FALSE(s.Last_Narrowed());
    EXPECT_EQ(s.Last_Visited(), 10);
    EXPECT_EQ(Found(s, "sar").size(), 5u);
    EXPECT_TRUE(s.Last_Narrowed());
    EXPECT_EQ(s.Last_Visited(), 5);
    // Typing before the text still holds it ("haddad sara" in the quick-search text).
    EXPECT_EQ(Found(s, " sar").size(), 5u);
    EXPECT_TRUE(s.Last_Narrowed());

    // A changed name is lower-cased again and found: no narrowing over a changed table.
    Found(s, "sar");
    Module_Profile::Patient(0)->Patient_ID_First_Name = QStringLiteral("SARAH");
    const std::vector<int> sara = Found(s, "sara");
    EXPECT_FALSE(s.Last_Narrowed());
    EXPECT_EQ(sara, (std::vector<int>{9, 7, 5, 3, 1, 0}));
    // The same for a quick-search text changed in place, and for a replaced record.
    Module_Profile::Patient(2)->Patient_ID_Note = QStringLiteral("Allergic");
    Module_Profile::Patient(2)->Fast_Search_Srtring_Create();
    Found(s, "al");
    EXPECT_EQ(Found(s, "allergic"), std::vector<int>{2});
    Module_DB::DB_State().Patient_Array.Renew(4);
    Module_Profile::Patient(4)->Patient_ID_First_Name = QStringLiteral("Allegra");
    EXPECT_EQ(Found(s, "alle"), (std::vector<int>{4, 2}));
    // A forced search visits everything.
    Found(s, "alle", true);
    EXPECT_FALSE(s.Last_Narrowed());
    EXPECT_EQ(s.Last_Visited(), 10);
    // A name the quick-search text does not hold (made before the name changed) is still
    // searched on its own.
    Module_Profile::Patient(6)->Patient_ID_Sur_Name = QStringLiteral("Quill");
    EXPECT_EQ(Found(s, "quill"), std::vector<int>{6});
}

// A search skips looking at the records while the table's change count stands still; each
// way a searched text or a slot can change must move it, or the search answers from copies
// gone stale. Every change is checked against a search made afresh.
TEST(Patient_List_Ranking, Every_Change_Of_A_Searched_Text_Or_Slot_Is_Seen) {
    Temp_Data_Root root;
    auto& table = Module_DB::DB_State().Patient_Array;
    using Change = void (*)(Patient_Table&);
    const struct {
        const char* What;
        const char* Key;
        Change Apply;
    } cases[] = {
        {"first name", "zed",
         [](Patient_Table& t) { t.Record(1)->Patient_ID_First_Name = QStringLiteral("Zed"); }},
        {"father's name", "zed",
         [](Patient_Table& t) { t[2]->Patient_ID_Father_Name = QStringLiteral("zed"); }},
        {"surname", "zed", [](Patient_Table& t) { t[0]->Patient_ID_Sur_Name = "ZEDD"; }},
        {"name emptied", "sara", [](Patient_Table& t) { t[1]->Patient_ID_First_Name.clear(); }},
        {"mobile", "0777", [](Patient_Table& t) { t[3]->Patient_ID_Mobile = "0777"; }},
        {"telephone", "0777", [](Patient_Table& t) { t[2]->Patient_ID_Telephone = "10777"; }},
        {"quick-search text", "zed", [](Patient_Table& t) { t[3]->Fast_Search_String = "zed"; }},
        {"quick-search text made again", "allergic",
         [](Patient_Table& t) {
             t[0]->Patient_ID_Note = QStringLiteral("Allergic");
             t[0]->Fast_Search_Srtring_Create();
         }},
        {"record copied over", "omar", [](Patient_Table& t) { *t[1] = *t[0]; }},
        {"record reset", "sara", [](Patient_Table& t) { t[1]->Reset_All(); }},
        {"slot renewed", "haddad", [](Patient_Table& t) { t.Renew(2); }},
        {"slot erased", "haddad", [](Patient_Table& t) { t.Erase(0); }},
        {"slot added", "haddad", [](Patient_Table& t) { *t.Record(t.Append()) = *t[0]; }},
        {"last slot removed", "aziz", [](Patient_Table& t) { t.Pop_Back(); }},
        {"slots taken out and one put back", "haddad",
         [](Patient_Table& t) {
             std::vector<Patient_Table::Slot_Record> all = t.Take_All();
             all.resize(1);
             t.Put_All(std::move(all));
         }},
        {"table cleared", "haddad", [](Patient_Table& t) { t.Clear(); }},
    };
    for (const auto& c : cases) {
        Module_Profile::Erase_Patient_Array();
        Add({"Omar", "Haddad", "0555", "", ""});
        Add({"Sara", "Haddad", "0556", "", ""});
        Add({"Lina", "Haddad", "", "0557", ""});
        Add({"Nour", "Aziz", "0558", "", "Sara's friend"});
        Patient_Search s;
        const QString key = QString::fromUtf8(c.Key);
        const std::vector<int> before = s.Search(key, false);
        // Reading the records, as the list's rows do, is no change.
        const quint64 count = Patient_Table::Changes();
        for (int i = 0; i < Module_Profile::Patient_Count(); ++i) {
            const Class_Patient_Info* r = Module_Profile::Patient(i);
            (void)r->Patient_ID_Complete_Name();
            (void)r->Get_Tag_String(QStringLiteral(", "));
        }
        EXPECT_EQ(Patient_Table::Changes(), count) << c.What;
        c.Apply(table);
        EXPECT_NE(Patient_Table::Changes(), count) << c.What;
        const std::vector<int> after = s.Search(key, false);
        Patient_Search fresh;
        EXPECT_EQ(after, fresh.Search(key, false)) << c.What;
        EXPECT_NE(after, before) << c.What << ": the change should alter what is found";
        // The longer key that follows narrows again over the new results.
        (void)s.Search(key + key.back(), false);
        EXPECT_TRUE(s.Last_Narrowed()) << c.What;
    }
}

TEST(Patient_List_Ranking, Results_Stop_At_The_Capacity_Without_Losing_Later_Ones) {
    Temp_Data_Root root;
    const int total = Module_Patient_Search::Max_Results + 20;
    auto& table = Module_DB::DB_State().Patient_Array;
    for (int i = 0; i < total; ++i) {
        Class_Patient_Info& r = *table.Record(table.Append());
        r.Patient_ID_First_Name = QStringLiteral("Ann %1").arg(i);
        r.Fast_Search_String = r.Patient_ID_First_Name;
    }
    Patient_Search s;
    const std::vector<int> all = Found(s, "");
    ASSERT_EQ(int(all.size()), Module_Patient_Search::Max_Results);
    EXPECT_EQ(all.front(), total - 1);
    EXPECT_EQ(int(Found(s, "a").size()), Module_Patient_Search::Max_Results);
    // The oldest patients fell past the cap of "a"; a longer key still finds them.
    const std::vector<int> narrowed = Found(s, "ann 1");
    EXPECT_TRUE(s.Last_Narrowed());
    Patient_Search fresh;
    EXPECT_EQ(narrowed, Found(fresh, "ann 1"));
    EXPECT_EQ(narrowed.front(), 1);
    // "ann 19" itself, then 19999 down to 19000, 1999 down to 1900, 199 down to 190.
    const std::vector<int> nineteen = Found(s, "ann 19");
    ASSERT_EQ(nineteen.size(), 1111u);
    EXPECT_EQ(nineteen[0], 19);
    EXPECT_EQ(nineteen[1], 19999);
    EXPECT_EQ(nineteen.back(), 190);
}

// ---- The window ----

class Patient_List_Window : public Start_Test {
  protected:
    void SetUp() override {
        Main_State().Look_For_Timer_Delay = 1;
        Launchers().Open_Patient_Profile = [this](const QString& pin, const QString& visit,
                                                  bool agreement, bool new_visit) {
            Opened << pin;
            EXPECT_EQ(visit, "-1");
            EXPECT_FALSE(agreement);
            EXPECT_FALSE(new_visit);
        };
        Write_Settings();
        W = Start_Program();
        ASSERT_NE(W, nullptr);
        ASSERT_TRUE(Wait_Until([this] { return At_Login(W); }));
        W->Splash_End();
        Module_DB::Current_DB().DB_Pin = "10";  // laid out as with a database open
        W->Form_Resize_Fun();
    }

    // Patients "Patient 0" (PIN P0) ... in the table, listed through a forced refresh.
    void Fill(int count) {
        for (int i = 0; i < count; ++i) {
            const QByteArray name = QByteArray("Patient ") + QByteArray::number(i);
            Add({name.constData(), "", "", "", ""}, QStringLiteral("P%1").arg(i));
        }
        W->Refresh_Patients_All(W->Text_LookFor->text(), true);
    }

    int Rows() const { return int(W->Image_All.size()); }
    int Fit() const { return W->Picture_All_Frame->height() / (W->Image_All[0]->height() + 8); }
    QString Row_PIN(int row) const { return W->Label_All_Name[row]->property("Tag").toString(); }
    bool Highlight_On(int row) const {
        return W->Label_All_Sel->isVisibleTo(W->Picture_All_Frame) &&
               W->Label_All_Sel->y() == W->Image_All[row]->y();
    }
    // Types into the box and waits for the search after the pause.
    void Type(const QString& text) {
        W->Text_LookFor->clear();
        ASSERT_TRUE(Keyboard::Focus(W->Text_LookFor));
        Keyboard::Type(text);
        ASSERT_TRUE(Wait_Until([this] { return !W->Timer_Text_LookFor->isActive(); }));
    }
    void Key(Qt::Key key) {
        ASSERT_TRUE(Keyboard::Focus(W->Text_LookFor));
        Keyboard::Press(key);
    }

    Form_Main* W = nullptr;
    QStringList Opened;
};

TEST_F(Patient_List_Window, Count_Rows_And_Info_Lines) {
    EXPECT_EQ(W->Label_All_Count->text(), "0 patients");
    EXPECT_TRUE(W->Label_All_No->isVisibleTo(W->Picture_All));
    EXPECT_FALSE(W->Image_All[0]->isVisibleTo(W->Picture_All_Frame));

    Class_Patient_Info* tagged = Module_Profile::Patient(Add({"<b>Rana</b>", "Aziz", "", "", ""}));
    ASSERT_TRUE(tagged->Add_Tag("VIP"));
    ASSERT_TRUE(tagged->Add_Tag("Child"));
    const int v = tagged->Add_Visit();
    const QString next = QDate::currentDate().addDays(3).toString("yyyy/MM/dd");
    tagged->Set_Visit_Next(v, next);
    Class_Patient_Info* tags_only = Module_Profile::Patient(Add({"Huda", "", "", "", ""}));
    ASSERT_TRUE(tags_only->Add_Tag("Recall"));
    Add({"Sami", "", "", "", ""});
    W->Refresh_Patients_All("", true);

    EXPECT_EQ(W->Label_All_Count->text(), "3 patients");
    EXPECT_FALSE(W->Label_All_No->isVisibleTo(W->Picture_All));
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(W->Label_All_Name[0]->text(), "Sami");
    EXPECT_EQ(W->Label_All_Desc[0]->text(), "");
    EXPECT_EQ(W->Label_All_Desc[1]->text(), "Recall");
    EXPECT_EQ(W->Label_All_Name[2]->text(), "<b>Rana</b> Aziz");
    EXPECT_EQ(W->Label_All_Name[2]->textFormat(), Qt::PlainText);
    EXPECT_EQ(W->Label_All_Desc[2]->text(),
              "VIP, Child | " + Module_Fun::Relative_Date_Text(next, false));
    EXPECT_EQ(Row_PIN(2), tagged->Patient_PIN.Get());
    EXPECT_FALSE(W->Scroll_All->isVisibleTo(W->Picture_All_Back));
    // Rows stand one under the other, every control of a row named and numbered.
    for (int i = 1; i < Rows(); ++i) {
        EXPECT_EQ(W->Image_All[i]->y(), W->Image_All[i - 1]->y() + W->Image_All[0]->height() + 8);
        EXPECT_EQ(W->Label_All_Name[i]->x(), W->Label_All_Name[0]->x());
        EXPECT_EQ(W->Label_All_Over[i]->objectName(), "Label_All_Over");
        EXPECT_EQ(W->Label_All_Over[i]->property("index").toInt(), i);
        EXPECT_EQ(W->Label_All_Over[i]->width(), W->Picture_All_Frame->width());
    }
}

TEST_F(Patient_List_Window, Rows_Fit_The_Area_And_Scroll_By_Results) {
    Fill(40);
    EXPECT_EQ(W->Label_All_Count->text(), "40 patients");
    ASSERT_LT(Fit(), 40);
    EXPECT_EQ(Rows(), Fit());
    EXPECT_TRUE(W->Scroll_All->isVisibleTo(W->Picture_All_Back));
    EXPECT_EQ(W->Scroll_All->Max(), 40 - Fit());
    EXPECT_EQ(Row_PIN(0), "P39");
    W->Scroll_All->Set_Value(3);
    EXPECT_EQ(Row_PIN(0), "P36");
    EXPECT_EQ(W->Label_All_Name[1]->text(), "Patient 35");

    // A smaller area holds fewer rows.
    W->Picture_All_Frame->resize(W->Picture_All_Frame->width(), 3 * 56 + 20);
    W->Refresh_Patients_All_Number(false);
    W->Refresh_Patients_All_Info();
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(W->Scroll_All->Max(), 37);
    EXPECT_EQ(Row_PIN(0), "P36");
}

TEST_F(Patient_List_Window, Keys_Move_The_Highlight_Open_And_Empty_The_Box) {
    Fill(40);
    Type("patient");
    ASSERT_EQ(W->Search_Res.ListCount(), 40);
    const int last = Rows() - 1;
    EXPECT_FALSE(W->Label_All_Sel->isVisibleTo(W->Picture_All_Frame));
    Key(Qt::Key_Down);
    EXPECT_TRUE(Highlight_On(0));
    Key(Qt::Key_Up);  // on row 0 at the top: nothing moves
    EXPECT_TRUE(Highlight_On(0));
    EXPECT_EQ(W->Scroll_All->Value(), 0);
    for (int i = 0; i < last; ++i) Key(Qt::Key_Down);
    EXPECT_TRUE(Highlight_On(last));
    // On the last row the list moves one result up under the highlight.
    Key(Qt::Key_Down);
    EXPECT_TRUE(Highlight_On(last));
    EXPECT_EQ(W->Scroll_All->Value(), 1);
    EXPECT_EQ(Row_PIN(0), "P38");
    Key(Qt::Key_Up);
    EXPECT_TRUE(Highlight_On(last - 1));
    Key(Qt::Key_Return);
    EXPECT_EQ(Opened, QStringList{QStringLiteral("P%1").arg(39 - 1 - (last - 1))});

    // Escape empties the box: the highlight goes, and after the pause every patient shows.
    Key(Qt::Key_Escape);
    EXPECT_EQ(W->Text_LookFor->text(), "");
    EXPECT_FALSE(W->Label_All_Sel->isVisibleTo(W->Picture_All_Frame));
    ASSERT_TRUE(Wait_Until([this] { return !W->Timer_Text_LookFor->isActive(); }));
    EXPECT_EQ(W->Search_Res.ListCount(), 40);
    // Never a highlight over the unfiltered list.
    Key(Qt::Key_Down);
    EXPECT_FALSE(W->Label_All_Sel->isVisibleTo(W->Picture_All_Frame));
}

TEST_F(Patient_List_Window, Enter_Opens_A_Single_Result_And_Nothing_Without_One) {
    Fill(5);
    Type("patient 3");
    ASSERT_EQ(W->Search_Res.ListCount(), 1);
    EXPECT_EQ(W->Label_All_Count->text(), "1 patient");
    Key(Qt::Key_Enter);
    EXPECT_EQ(Opened, QStringList{"P3"});

    Opened.clear();
    Type("patient 33");
    EXPECT_EQ(W->Search_Res.ListCount(), 0);
    EXPECT_EQ(W->Label_All_Count->text(), "0 patients");
    EXPECT_FALSE(W->Image_All[0]->isVisibleTo(W->Picture_All_Frame));
    Key(Qt::Key_Return);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    Key(Qt::Key_Up);
    Key(Qt::Key_Return);
    EXPECT_TRUE(Opened.isEmpty());

    // Several results and no highlight: Enter opens nothing.
    Type("patient");
    Key(Qt::Key_Return);
    EXPECT_TRUE(Opened.isEmpty());
    // With no patient window in this build nothing happens either.
    Launchers().Open_Patient_Profile = nullptr;
    Type("patient 2");
    Key(Qt::Key_Return);
}

TEST_F(Patient_List_Window, A_Click_Opens_The_Row_Patient_And_A_Removed_One_Never_Another) {
    Fill(6);
    ASSERT_EQ(Rows(), 6);
    QTest::mouseClick(W->Label_All_Over[1], Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_EQ(Opened, QStringList{"P4"});

    // P4 leaves the table while its row is shown (the indexes after it move down one):
    // its row opens nothing, the others still open the patients they show.
    Opened.clear();
    auto& table = Module_DB::DB_State().Patient_Array;
    table.Erase(4);
    for (int row : {1, 0, 2}) QTest::mouseClick(W->Label_All_Over[row], Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_EQ(Opened, (QStringList{"P5", "P3"}));
    Opened.clear();
    Main_State().Look_For_Timer_Delay = 60000;  // no search while the keys go in
    W->Text_LookFor->setText("patient");
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_TRUE(Highlight_On(1));
    Key(Qt::Key_Return);
    EXPECT_TRUE(Opened.isEmpty());

    // Searched again, row 1 shows P3 and opens it.
    Main_State().Look_For_Timer_Delay = 1;
    Type("patient");
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_EQ(Opened, QStringList{"P3"});
}

TEST_F(Patient_List_Window, Typing_Waits_For_The_Pause_And_Case_Alone_Searches_Nothing) {
    Fill(5);
    Main_State().Look_For_Timer_Delay = 150;
    W->Text_LookFor->clear();
    ASSERT_TRUE(Keyboard::Focus(W->Text_LookFor));
    Keyboard::Type("patient 1");
    // Still the whole list until the pause has passed.
    EXPECT_EQ(W->Search_Res.ListCount(), 5);
    EXPECT_TRUE(W->Timer_Text_LookFor->isActive());
    EXPECT_EQ(W->Timer_Text_LookFor->interval(), 150);
    ASSERT_TRUE(Wait_Until([this] { return !W->Timer_Text_LookFor->isActive(); }));
    EXPECT_EQ(W->Search_Res.ListCount(), 1);

    // A patient added meanwhile shows only once a search really runs.
    Add({"PATIENT 10", "", "", "", ""}, "P10");
    W->Text_LookFor->setText("Patient 1");
    ASSERT_TRUE(Wait_Until([this] { return !W->Timer_Text_LookFor->isActive(); }));
    EXPECT_EQ(W->Search_Res.ListCount(), 1);
    W->Refresh_Patients_All(W->Text_LookFor->text(), true);
    EXPECT_EQ(W->Search_Res.ListCount(), 2);
    EXPECT_EQ(Row_PIN(0), "P1");
    EXPECT_EQ(Row_PIN(1), "P10");
}

// On the display: "٠٥٠١٢٣" typed on the Arabic keyboard finds Ben's mobile stored in Latin
// digits and Ann's stored in Arabic ones, as "050123" does.
TEST_F(Patient_List_Window, A_Mobile_Typed_In_Either_Script_Finds_Both_Scripts) {
    const QByteArray arabic = Digits_Of(Keyboard::Layout::Arabic_Digits, "0501234567").toUtf8();
    Add({"Ann", "", arabic.constData(), "", ""}, "P-ANN");
    Add({"Ben", "", "0501239999", "", ""}, "P-BEN");
    Add({"Omar", "", "0551234567", "", ""}, "P-OMAR");
    for (const Keyboard::Layout layout : {Keyboard::Layout::Arabic_Digits, Keyboard::Layout::US}) {
        Keyboard::Use_Layout(layout);
        const QString typed = Digits_Of(layout, "050123");
        Type(typed);
        EXPECT_EQ(W->Text_LookFor->text(), typed);
        ASSERT_EQ(W->Search_Res.ListCount(), 2) << typed.toStdString();
        EXPECT_EQ(W->Label_All_Count->text(), "2 patients");
        EXPECT_EQ(Row_PIN(0), "P-BEN");
        EXPECT_EQ(Row_PIN(1), "P-ANN");
    }
}

TEST_F(Patient_List_Window, Rows_Stand_From_The_Right_Edge_For_Right_To_Left) {
    Fill(3);
    const int width = W->Picture_All_Frame->width();
    EXPECT_EQ(W->Image_All[1]->x(), 16);
    EXPECT_EQ(W->Label_All_Name[1]->x(), 72);
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    ASSERT_TRUE(Module_LNG::LNG_Right_To_Left());
    W->Refresh_Patients_All_Number(false);
    for (int i = 0; i < Rows(); ++i) {
        EXPECT_EQ(W->Image_All[i]->x(), width - W->Image_All[i]->width() - 16);
        EXPECT_EQ(W->Label_All_Name[i]->x(), width - W->Label_All_Name[i]->width() - 72);
        EXPECT_EQ(W->Label_All_Desc[i]->x(), W->Label_All_Name[i]->x());
        EXPECT_EQ(W->Label_All_Over[i]->x(), 0);
    }
    // The search bar is mirrored too: its picture at the right edge, the box left of it.
    const int bar = W->Picture_Search->width();
    EXPECT_EQ(W->Image_Search->x(), bar - W->Image_Search->width() - 16);
    EXPECT_LT(W->Text_LookFor->geometry().right(), W->Image_Search->x());
    Module_LNG::Translation_Off(true);
    W->Refresh_Patients_All_Number(false);
    EXPECT_EQ(W->Image_All[2]->x(), 16);
    EXPECT_EQ(W->Label_All_Name[2]->x(), 72);
    EXPECT_EQ(W->Image_Search->x(), 16);
    EXPECT_GT(W->Text_LookFor->x(), W->Image_Search->geometry().right());
}

TEST_F(Patient_List_Window, Tags_Join_With_The_Comma_Of_The_Language) {
    Class_Patient_Info* p = Module_Profile::Patient(Add({"Rana", "", "", "", ""}));
    ASSERT_TRUE(p->Add_Tag("VIP"));
    ASSERT_TRUE(p->Add_Tag("Child"));
    W->Refresh_Patients_All("", true);
    EXPECT_EQ(W->Label_All_Desc[0]->text(), "VIP, Child");
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    W->Refresh_Patients_All("", true);
    EXPECT_EQ(W->Label_All_Desc[0]->text(), QString::fromUtf8("مميز، طفل"));
    Module_LNG::LNG_Load("en");
    W->Refresh_Patients_All("", true);
    EXPECT_EQ(W->Label_All_Desc[0]->text(), "VIP, Child");
}

TEST_F(Patient_List_Window, Long_Names_Keep_Their_Rows_And_Show_Whole_In_Their_Tips) {
    // Names as typed: too long for the row, or holding a code or markup.
    const QStringList names = {"Sami", Long_Names::Sixty_Name(), Long_Names::Two_Hundred(),
                               "%PatientFirstName%", "<b>x</b>"};
    for (const QString& name : names) {
        Class_Patient_Info* p = Module_Profile::Patient(Add({"", "", "", "", ""}));
        p->Patient_ID_First_Name = name;
        ASSERT_TRUE(p->Add_Tag("Insurance company patient"));
        ASSERT_TRUE(p->Add_Tag(name.left(40)));
    }
    W->Refresh_Patients_All("", true);
    const auto check = [&] {
        ASSERT_EQ(Rows(), int(names.size()));
        const int room = W->Picture_All_Frame->width() - 72 - 8;
        int cut = 0;
        for (int i = 0; i < Rows(); ++i) {
            // The newest first.
            const QString name = names[names.size() - 1 - i];
            QLabel* label = W->Label_All_Name[i];
            EXPECT_EQ(label->width(), room) << i;
            EXPECT_EQ(Fitted_Fault(label, name), "") << i;
            EXPECT_EQ(Fitted_Fault(W->Label_All_Desc[i], "Insurance company patient" +
                                                             Module_LNG::List_Separator() +
                                                             name.left(40)),
                      "")
                << i;
            if (label->text() != name) ++cut;
        }
        // The two long names do not fit.
        EXPECT_EQ(cut, 2);
    };
    check();
    // The tip of the 60-character name, over its row.
    const QPoint sixty = W->Label_All_Name[3]->mapTo(W, W->Label_All_Name[3]->rect().center());
    Save_Screenshot_With_Tip(W, sixty, "main_patient_list_long_names_en");
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    W->Translate_Form();
    W->Form_Resize_Fun();
    W->Refresh_Patients_All_Number(true);
    W->Refresh_Patients_All_Info();
    check();
    const QPoint arabic = W->Label_All_Name[2]->mapTo(W, W->Label_All_Name[2]->rect().center());
    Save_Screenshot_With_Tip(W, arabic, "main_patient_list_long_names_rtl");
    W->Reset_Default_LNG();
}

// The count and a next visit 1, 2, 3 and 11 days ahead, each in the form its number takes,
// in English and in Arabic.
TEST_F(Patient_List_Window, Counts_Take_The_Form_Of_Their_Number) {
    const struct {
        int count;
        const char *patients_en, *patients_ar, *after_en, *after_ar;
    } cases[] = {
        {1, "1 patient", "مريض واحد", "After 1 day", "بعد يوم واحد"},
        {2, "2 patients", "مريضان", "After 2 days", "بعد يومين"},
        {3, "3 patients", "3 مرضى", "After 3 days", "بعد 3 أيام"},
        {11, "11 patients", "11 مريضًا", "After 11 days", "بعد 11 يومًا"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        while (Module_Profile::Patient_Count() < c.count) {
            Class_Patient_Info* p = Module_Profile::Patient(Add({"Patient", "", "", "", ""}));
            const int v = p->Add_Visit();
            p->Set_Visit_Next(v, QDate::currentDate().addDays(c.count).toString("yyyy/MM/dd"));
        }
        for (const char* language : {"en", "ar"}) {
            const bool arabic = language == QString("ar");
            ASSERT_EQ(Module_LNG::LNG_Load(language), 0);
            W->Refresh_Patients_All("", true);
            EXPECT_EQ(W->Label_All_Count->text(),
                      QString::fromUtf8(arabic ? c.patients_ar : c.patients_en));
            // The newest patient first: its next visit is c.count days ahead.
            EXPECT_EQ(W->Label_All_Desc[0]->text(),
                      QString::fromUtf8(arabic ? c.after_ar : c.after_en));
        }
    }
    Module_LNG::LNG_Load("en");
}
