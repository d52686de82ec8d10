// The address book's rows over patients, laboratories and payers, its search and the
// choice one click makes.
#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "messaging/address_book.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "temp_data_root.h"
#include "ui_test_support.h"

using namespace Module_Address_Book;

namespace {

// Fills the patient array and the laboratory and payer lists with contacts that have no, one or
// several details. The tests count on the order of adding: P3 has no details and gets no row, so
// P4 in slot 3 is row 2.
class Address_Book_Test : public ::testing::Test {
  protected:
    Address_Book_Test() {
        Add(QStringLiteral("P1"), QStringLiteral("Sami"), QStringLiteral("Abu"),
            QStringLiteral("0944111"), QString(), QString());
        Add(QStringLiteral("P2"), QStringLiteral("Rana"), QString(), QStringLiteral("0944222"),
            QStringLiteral("011555"), QStringLiteral("rana@x.test"));
        Add(QStringLiteral("P3"), QStringLiteral("Nobody"), QString(), QString(), QString(),
            QString());
        Add(QStringLiteral("P4"), QStringLiteral("Lina"), QString(), QString(), QString(),
            QStringLiteral("lina@x.test"));
        Practice_Settings& s = State().Settings;
        // The three lists belong together by index, so each pass adds one item to each, even an
        // empty one. "unknown" takes index 0, which leaves index 1 to "Lab One".
        for (const auto& l : {std::array<const char*, 3>{"unknown", "", ""},
                              std::array<const char*, 3>{"Lab One", "0933", "lab1@x.test"},
                              std::array<const char*, 3>{"Lab Two", "", "lab2@x.test"}}) {
            (void)s.LAB_Name_List.AddItem(QString::fromLatin1(l[0]));
            (void)s.LAB_Phone_List.AddItem(QString::fromLatin1(l[1]));
            (void)s.LAB_Email_List.AddItem(QString::fromLatin1(l[2]));
        }
        // Five lists joined by index in the same way. "Empty Payer" has a name but no number or
        // address, so it must not show up as a row.
        for (const auto& p : {std::array<const char*, 4>{"Insurer", "0999", "", ""},
                              std::array<const char*, 4>{"Empty Payer", "", "", ""}}) {
            (void)s.Payer_ID_List.AddItem(QStringLiteral("1"));
            (void)s.Payer_Name_List.AddItem(QString::fromLatin1(p[0]));
            (void)s.Payer_Mobile_List.AddItem(QString::fromLatin1(p[1]));
            (void)s.Payer_Telephone_List.AddItem(QString::fromLatin1(p[2]));
            (void)s.Payer_Email_List.AddItem(QString::fromLatin1(p[3]));
        }
    }
    // The patient array is not a member and would outlive the fixture; without this the next test
    // would start with these patients still in it.
    ~Address_Book_Test() override { Module_Profile::Erase_Patient_Array(); }

    // Takes a new slot and fills it in place through the reference. An empty string stands for a
    // detail the patient does not have.
    void Add(const QString& pin, const QString& first, const QString& nick, const QString& mobile,
             const QString& phone, const QString& email) {
        Class_Patient_Info& p = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
        p.Patient_PIN = pin;
        p.Patient_ID_First_Name = first;
        p.Patient_ID_Nick_Name = nick;
        p.Patient_ID_Mobile = mobile;
        p.Patient_ID_Telephone = phone;
        p.Patient_ID_Email = email;
    }
    static QStringList Names(const std::vector<Row>& rows) {
        QStringList out;
        for (const Row& r : rows) out += r.Name;
        return out;
    }
    // As a member it is constructed before the constructor's body adds the contacts, and destroyed
    // after the destructor has emptied the patient array.
    Temp_Data_Root Root;
};

}  // namespace

TEST_F(Address_Book_Test, RowsListOnlyContactsWithDetails) {
    const auto patients = Build_Rows(Patients, QString());
    EXPECT_EQ(Names(patients), (QStringList{"Sami", "Rana", "Lina"}));
    EXPECT_EQ(patients[1].PIN, QStringLiteral("P2"));
    // A patient's numbers share the first line and the email follows after CR LF, while a
    // laboratory's phone and email stand on one line, as the check of labs[0] shows.
    EXPECT_EQ(patients[1].Details, QStringLiteral("0944222 | 011555\r\nrana@x.test"));
    EXPECT_EQ(patients[2].Details, QStringLiteral("lina@x.test"));
    const auto labs = Build_Rows(Labs, QString());
    EXPECT_EQ(Names(labs), (QStringList{"Lab One", "Lab Two"}));
    EXPECT_EQ(labs[0].Details, QStringLiteral("0933 | lab1@x.test"));
    // Source is the index in the settings lists, not the place among the rows: "Lab One" is row 0
    // but item 1, behind the unlisted "unknown".
    EXPECT_EQ(labs[0].Source, 1);
    EXPECT_EQ(Names(Build_Rows(Payers, QString())), QStringList{"Insurer"});
}

TEST_F(Address_Book_Test, SearchTable) {
    const struct {
        Category cat;
        const char* search;
        QStringList names;
    } cases[] = {
        {Patients, "0944", {"Sami", "Rana"}},
        {Patients, "Abu", {"Sami"}},       // nick name
        {Patients, "sami", {}},            // case-sensitive
        {Patients, "testLina", {"Lina"}},  // details and name joined without a gap
        {Patients, "x.test", {"Rana", "Lina"}},
        {Labs, "Two", {"Lab Two"}},
        {Labs, "unknown", {}},  // no details, never listed
        {Payers, "Empty", {}},
        {Payers, "nothing", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(Build_Rows(c.cat, QString::fromUtf8(c.search))), c.names) << c.search;
}

TEST_F(Address_Book_Test, OneDetailIsTakenTwoNeedAChoice) {
    Contact c;
    const auto rows = Build_Rows(Patients, QString());
    ASSERT_TRUE(Contact_Of(Patients, rows[0], c));
    Pick p = Single_Detail(Patients, c);
    EXPECT_EQ(p.Present, 1);
    EXPECT_EQ(p.Value, QStringLiteral("0944111"));
    EXPECT_EQ(p.Kind, QStringLiteral("mobile"));
    ASSERT_TRUE(Contact_Of(Patients, rows[2], c));
    EXPECT_EQ(Single_Detail(Patients, c).Kind, QStringLiteral("email"));
    ASSERT_TRUE(Contact_Of(Patients, rows[1], c));
    p = Single_Detail(Patients, c);
    // Rana has a mobile, a telephone and an email, so Present is 3 and Value stays empty: with
    // more than one detail, none is picked for the user.
    EXPECT_EQ(p.Present, 3);
    EXPECT_TRUE(p.Value.isEmpty());

    const auto labs = Build_Rows(Labs, QString());
    ASSERT_TRUE(Contact_Of(Labs, labs[0], c));
    EXPECT_EQ(Single_Detail(Labs, c).Present, 2);
    // c still held Rana's 011555 before this lookup, so the empty telephone also shows that
    // Contact_Of leaves nothing of the previous contact behind.
    EXPECT_TRUE(c.Telephone.isEmpty());
}

TEST_F(Address_Book_Test, ClickReadsTheContactAsItIsNow) {
    const auto rows = Build_Rows(Patients, QString());
    // The record changes under the open list: the click sees its new number.
    Module_Profile::Patient(0)->Patient_ID_Mobile = QStringLiteral("0944999");
    Contact c;
    ASSERT_TRUE(Contact_Of(Patients, rows[0], c));
    EXPECT_EQ(c.Mobile, QStringLiteral("0944999"));
    // A patient gone gives nothing.
    Module_Profile::Patient(0)->Patient_PIN = QStringLiteral("OTHER");
    // The slot and its number are still there; the PIN no longer being the row's "P1" is enough
    // for the lookup to fail.
    EXPECT_FALSE(Contact_Of(Patients, rows[0], c));
    State().Settings.Payer_Name_List.Clear();
    // Just the name list was emptied. The other payer lists keep their items, yet index 0 no
    // longer gives a contact.
    EXPECT_FALSE(Contact_Of(Payers, Row{0, QString(), QString(), QString()}, c));
}

// A row's numbers and addresses read left to right on their lines in an Arabic window; what
// is searched stays the numbers as stored.
TEST_F(Address_Book_Test, Shown_Numbers_Read_Left_To_Right_Under_Arabic) {
    const Row rana = Build_Rows(Patients, QString())[1];
    EXPECT_EQ(Shown_Text(rana), "Rana\n0944222 | 011555\nrana@x.test");
    Install_Shipped(Root, "lng");
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    // Each line of details gets its own pair of marks, U+2066 to open a left-to-right isolate and
    // U+2069 to close it. The name gets none, and under the first language, checked above, there
    // are no marks at all.
    EXPECT_EQ(Shown_Text(rana), QString::fromUtf8("Rana\n\u20660944222 | 011555\u2069\n"
                                                  "\u2066rana@x.test\u2069"));
    // Searched while Arabic is still loaded: the text runs across the separator and matches
    // because the marks are added for showing and are not part of what is searched.
    EXPECT_EQ(Names(Build_Rows(Patients, "0944222 | 011")), QStringList{"Rana"});
    Module_LNG::LNG_Load("en");
}
