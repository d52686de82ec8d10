/*
 * Tests the day's appointment list on two levels: first the functions that pick patients from the
 * table and word the dates and notes, then the main window's panel that shows the result. Each
 * test puts patients with visits straight into the shared patient table under a fixed clock. The
 * panel tests first log in on a demo practice, empty its table, add their own patients and call
 * Refresh_App, since the rows change only with a refresh. Clicks are followed through the launcher
 * callbacks, which are shared state and are cleared again at the end of a test.
 */
#include <QLabel>
#include <QTest>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "main_window/module_appointments.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "start_fixture.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/window_launchers.h"

namespace {

const QDate Day(2026, 3, 14);
// The same day as Day in the table's text form; the two must be changed together.
const QString Today = "2026/03/14";

struct Visit {
    QString Date, Next, Note;
};

// A patient in a new slot of the table; its slot.
int Add_Patient(const QString& pin, const QString& name, const QList<Visit>& visits) {
    // Returns the slot number, counted from 0 on an empty table, which the listing later reports
    // as Index.
    const int slot = Module_Profile::Add_Patient_Slot();
    Class_Patient_Info* p = Module_Profile::Patient(slot);
    p->Patient_PIN = pin;
    p->Patient_ID_First_Name = name;
    for (const Visit& v : visits) {
        const int i = p->Add_Visit();
        p->Set_Visit_IN(i, pin + "_" + QString::number(i));
        p->Set_Visit_Date(i, v.Date);
        p->Set_Visit_Next(i, v.Next);
        p->Set_Visit_Next_Note(i, v.Note);
    }
    return slot;
}

// A patient expected on the day, with the note.
int Add_Expected(const QString& pin, const QString& name, const QString& day,
                 const QString& note = "note") {
    // The only visit lies before the fixed day, so the patient counts as booked and not as already
    // seen.
    return Add_Patient(pin, name, {{"2026/02/01", day, note}});
}

void Set_Clock(const QDate& day) {
    // The day is captured by value, so the clock goes on answering 10:00 on that day after this
    // function has returned.
    Module_DB::DB_State().Now = [day] { return QDateTime(day, QTime(10, 0)); };
}

QStringList Names(const QList<Module_Appointments::App_Entry>& listed) {
    QStringList names;
    for (const auto& e : listed) names << e.Name;
    return names;
}

}  // namespace

// A demo practice logged in, its table then replaced by each test's patients, on a fixed day.
class Appointments : public Start_Test {
  protected:
    // Covers the tests that call the listing functions without opening a window.
    void SetUp() override { Set_Clock(Day); }

    Form_Main* Logged_In_Window() {
        Put_Demo_Practice(3);
        Form_Main* main = Start_Logged_In();
        EXPECT_NE(main, nullptr);
        // The demo patients were needed only for the login. With the table emptied, the first
        // patient a test adds is in slot 0, and the slot numbers expected below count from there.
        Module_Profile::Erase_Patient_Array();
        // Set once more, so that the fixed day holds whatever the build and the login did to the
        // shared state.
        Set_Clock(Day);
        return main;
    }

    // The panel's rows as "name|note", as many as it filled.
    QStringList Rows(Form_Main* main) const {
        QStringList rows;
        for (int r = 0; r < main->App_Count_Shown(); ++r)
            rows << main->Label_App_Patient[r]->text() + "|" +
                        main->Label_App_Patient_Note[r]->text();
        return rows;
    }

    // One entry for each patient file opened, as "pin|visit|" followed by the two flags as 0 or 1.
    QStringList Opened;
};

TEST_F(Appointments, Listing_Follows_The_Table_And_The_Last_Visit) {
    // Booked for the day by the older visit, but the newer one is dated that day, so the patient
    // has been seen and is left out.
    Add_Patient("1", "Visited", {{"2026/02/01", Today, "old"}, {Today, "2026/04/01", "later"}});
    Add_Patient("2", "Twice", {{"2026/01/01", Today, "first"}, {"2026/02/01", Today, "second"}});
    // An older visit's booking is enough to be listed even though the last visit points to May;
    // the note still comes from the last visit.
    Add_Patient("3", "Moved",
                {{"2026/01/01", Today, "booked today"}, {"2026/02/01", "2026/05/01", "last note"}});
    Add_Patient("4", "Tomorrow", {{"2026/02/01", "2026/03/15", "x"}});
    Add_Patient("5", "Blank", {{"2026/02/01", Today, "   "}});
    Module_Profile::Add_Patient_Slot();  // an empty slot is passed over
    Add_Patient("6", "Zed", {{"2026/03/01", Today, ""}});

    const auto listed = Module_Appointments::Listed_For_Day(Today, 101);
    // Table order, not time: a recorded visit of the day drops the patient, two bookings
    // list once, and the note is the one of the last visit.
    EXPECT_EQ(Names(listed), QStringList({"Twice", "Moved", "Blank", "Zed"}));
    ASSERT_EQ(listed.size(), 4);
    EXPECT_EQ(listed[0].Note, "second");
    EXPECT_EQ(listed[1].Note, "last note");
    // Index is the slot in the table, not the place in the list: "Moved" is second in the list but
    // in slot 2.
    EXPECT_EQ(listed[1].Index, 2);
    EXPECT_EQ(listed[1].PIN, "3");
    // "Tomorrow" in slot 3 and the empty slot 5 are passed over but still count, which puts "Zed"
    // in slot 6.
    EXPECT_EQ(listed[3].Index, 6);
    // The second argument caps the list, and the cut keeps the first matches in table order.
    EXPECT_EQ(Names(Module_Appointments::Listed_For_Day(Today, 2)),
              QStringList({"Twice", "Moved"}));
    EXPECT_TRUE(Module_Appointments::Listed_For_Day("", 101).isEmpty());
}

// Under Arabic a note that is one of the program's texts reads in Arabic; one typed by the
// practice stays as typed.
TEST_F(Appointments, A_Note_Of_The_Program_Reads_In_The_Users_Language) {
    Add_Expected("1", "Demo", Today, "Follow-up");
    Add_Expected("2", "Own", Today, "crown try-in");
    // Loaded after the patients were added, so the Arabic text can only come from translating at
    // listing time; the table keeps the English one.
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    const auto listed = Module_Appointments::Listed_For_Day(Today, 101);
    // English is put back before the checks, because a failing ASSERT leaves the test at once and
    // would leave Arabic loaded for the tests after it.
    Module_LNG::LNG_Load("en");
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].Note, QString::fromUtf8("مراجعة"));
    EXPECT_EQ(listed[1].Note, "crown try-in");
}

TEST_F(Appointments, Shown_Date_Empty_Text_And_Blank_Notes) {
    namespace A = Module_Appointments;
    // An empty or unreadable date falls back to today, and a month without its leading zero is
    // padded. The empty text says "today" only when the shown date equals today's, so an explicit
    // date of today reads the same as an empty one.
    const struct {
        QString App_Date, Shown, Empty;
    } cases[] = {
        {"", Today, "no appointments today"},
        {"2026/3/20", "2026/03/20", "no appointments on 2026/03/20"},
        {Today, Today, "no appointments today"},
        {"no date", Today, "no appointments today"},
    };
    for (const auto& c : cases) {
        const QString shown = A::Shown_Date(c.App_Date, Today);
        EXPECT_EQ(shown, c.Shown) << c.App_Date.toStdString();
        EXPECT_EQ(A::Empty_Text(shown, Today), c.Empty) << c.App_Date.toStdString();
    }
    EXPECT_TRUE(A::Note_Is_Blank(""));
    EXPECT_TRUE(A::Note_Is_Blank(" \t "));
    EXPECT_FALSE(A::Note_Is_Blank(" x "));
}

TEST_F(Appointments, Rows_Show_Names_Notes_And_Keep_The_PIN) {
    Form_Main* main = Logged_In_Window();
    ASSERT_NE(main, nullptr);
    // The row widgets exist from the start, and a refresh only fills as many as it needs; 101 is
    // also the limit the listing tests pass.
    ASSERT_EQ(main->Image_App_Patient.size(), 101);
    Add_Expected("11", "<b>Lina</b>", Today, "");
    // Seen on the day, so no row is filled, but slot 1 is taken: Omar stands in row 1 and in slot
    // 2.
    Add_Patient("12", "Recorded", {{Today, "", ""}});
    Add_Expected("13", "Omar", Today, "bring x-ray");
    Add_Expected("14", "Sami", Today, "  ");
    main->Refresh_App("");

    EXPECT_EQ(Rows(main), QStringList({"<b>Lina</b>|", "Omar|bring x-ray", "Sami|  "}));
    // As plain text, a name that looks like markup is shown letter by letter and not rendered.
    EXPECT_EQ(main->Label_App_Patient[0]->textFormat(), Qt::PlainText);
    EXPECT_EQ(main->Label_App_Patient_Note[1]->textFormat(), Qt::PlainText);
    // Without a note the name moves 8 px down.
    for (int r : {0, 2})
        EXPECT_EQ(main->Label_App_Patient[r]->y(), main->Image_App_Patient[r]->y() + 8) << r;
    EXPECT_EQ(main->Label_App_Patient[1]->y(), main->Image_App_Patient[1]->y());
    // Tag carries the slot and pin the patient's PIN, so a row can be traced back to its patient
    // although row and slot numbers differ.
    EXPECT_EQ(main->Label_App_Patient[1]->property("Tag").toString(), "2");
    EXPECT_EQ(main->Label_App_Patient[1]->property("pin").toString(), "13");
    // Rows are stacked from the top and the list ends 8 px under the last filled one.
    EXPECT_EQ(main->Image_App_Patient[0]->y(), 0);
    EXPECT_EQ(main->Image_App_Patient[1]->y(),
              main->Label_App_Patient_Note[0]->y() + main->Label_App_Patient_Note[0]->height() + 8);
    EXPECT_EQ(main->Picture_App_Frame->height(),
              main->Image_App_Patient[2]->y() + main->Image_App_Patient[2]->height() + 8);
    EXPECT_TRUE(main->Label_App_Title->isVisible());
    EXPECT_TRUE(main->Picture_App_Back->isVisible());
    EXPECT_FALSE(main->Label_App_No->isVisible());
    EXPECT_FALSE(main->Image_App_No->isVisible());
    EXPECT_FALSE(main->Scroll_App->isVisible());
}

TEST_F(Appointments, A_Change_Of_Count_Scrolls_To_The_Top) {
    Form_Main* main = Logged_In_Window();
    ASSERT_NE(main, nullptr);
    for (int i = 0; i < 14; ++i)
        Add_Expected(QString::number(100 + i), "Patient " + QString::number(i), Today);
    main->Refresh_App("");
    ASSERT_TRUE(main->Scroll_App->isVisible());
    // The furthest scroll is the part of the list that does not fit: frame height less the height
    // of the visible area behind it.
    EXPECT_EQ(main->Scroll_App->Max(),
              main->Picture_App_Frame->height() - main->Picture_App_Back->height());
    main->Scroll_App->Set_Value(60);
    // Scrolling moves the frame up by the bar's value, so 60 gives y = -60.
    EXPECT_EQ(main->Picture_App_Frame->y(), -60);

    // The same number of rows keeps the place.
    main->Refresh_App("");
    EXPECT_EQ(main->Scroll_App->Value(), 60);
    EXPECT_EQ(main->Picture_App_Frame->y(), -60);

    // Goes from 14 rows to 15 and back to 14, since growing and shrinking must both reset the
    // place.
    for (const bool add : {true, false}) {
        if (add)
            Add_Expected("200", "One more", Today);
        else
            Module_DB::DB_State().Patient_Array.Pop_Back();
        main->Refresh_App("");
        EXPECT_EQ(main->Picture_App_Frame->y(), 0) << add;
        EXPECT_EQ(main->Scroll_App->Value(), 0) << add;
        // Moves off the top again, so that the second pass has something to reset.
        main->Scroll_App->Set_Value(30);
    }
}

TEST_F(Appointments, Empty_Panel_And_The_Next_Day) {
    Form_Main* main = Logged_In_Window();
    ASSERT_NE(main, nullptr);
    main->Refresh_App("");
    EXPECT_FALSE(main->Label_App_Title->isVisible());
    EXPECT_FALSE(main->Picture_App_Back->isVisible());
    EXPECT_FALSE(main->Scroll_App->isVisible());
    EXPECT_TRUE(main->Label_App_No->isVisible());
    EXPECT_TRUE(main->Image_App_No->isVisible());
    EXPECT_EQ(main->Label_App_No->text(), "no appointments today");
    EXPECT_EQ(main->Picture_App_Frame->height(), 0);

    main->Refresh_App("2026/3/20");
    EXPECT_EQ(main->App_Date_Shown(), "2026/03/20");
    EXPECT_EQ(main->Label_App_No->text(), "no appointments on 2026/03/20");

    // After midnight an empty date is the new day, not the day first shown.
    Add_Expected("31", "Early bird", "2026/03/15");
    // Only the clock moves on; the window stays open, so the empty date has to be worked out anew
    // at each refresh.
    Set_Clock(Day.addDays(1));
    main->Refresh_App("");
    EXPECT_EQ(main->App_Date_Shown(), "2026/03/15");
    EXPECT_EQ(Rows(main), QStringList({"Early bird|note"}));
}

TEST_F(Appointments, A_Row_Opens_Its_Own_Patient_Or_Nothing) {
    Form_Main* main = Logged_In_Window();
    ASSERT_NE(main, nullptr);
    Window_Launchers& l = Launchers();
    // Without a patient file window nothing opens.
    l.Open_Patient_Profile = nullptr;
    Add_Expected("41", "Ana", Today);
    Add_Expected("42", "Ben", Today);
    Add_Expected("43", "Cyd", Today);
    main->Refresh_App("");
    // Leaves no entry in Opened, which the later comparison with exactly two entries confirms.
    QTest::mouseClick(main->Label_App_Over[0], Qt::LeftButton);

    l.Open_Patient_Profile = [this](const QString& pin, const QString& visit, bool agreement,
                                    bool new_visit) {
        Opened << pin + "|" + visit + "|" + QString::number(agreement) + QString::number(new_visit);
    };
    QTest::mouseClick(main->Label_App_Over[1], Qt::LeftButton);
    // The note label reacts like the overlay. A visit of -1 and two false flags are handed over,
    // giving "43|-1|00".
    QTest::mouseClick(main->Label_App_Patient_Note[2], Qt::LeftButton);
    EXPECT_EQ(Opened, QStringList({"42|-1|00", "43|-1|00"}));

    // The first patient goes and the others move up a slot while the rows are shown; a row
    // past the list holds nothing.
    auto& table = Module_DB::DB_State().Patient_Array;
    // No refresh follows, so the rows still show Ana, Ben and Cyd while Ben is now in slot 0 and
    // Cyd in slot 1. Going by slot alone, row 1 would open Cyd; the expected result is Ben.
    table.Erase(0);
    // By row: Ana is gone from the table and opens nothing, Ben and Cyd open by their PIN, and row
    // 3 was not filled.
    const QStringList expected[] = {{}, {"42|-1|00"}, {"43|-1|00"}, {}};
    for (int row = 0; row < 4; ++row) {
        Opened.clear();
        QTest::mouseClick(main->Label_App_Over[row], Qt::LeftButton);
        EXPECT_EQ(Opened, expected[row]) << row;
    }
    // The callback holds this test object, which is destroyed after the test, while the launchers
    // live on.
    l.Open_Patient_Profile = nullptr;
}

TEST_F(Appointments, Title_And_Empty_State_Open_The_Diary_On_Today) {
    Form_Main* main = Logged_In_Window();
    ASSERT_NE(main, nullptr);
    Window_Launchers& l = Launchers();
    main->Refresh_App("");
    QTest::mouseClick(main->Label_App_No, Qt::LeftButton);  // no diary yet: nothing

    QList<QWidget*> owners;
    l.Form_Diaries2 = [&owners](QWidget* owner) { owners << owner; };
    main->Refresh_App("2026/3/20");
    // Emptied first, so that the date checked at the end must have been set by a click.
    l.Diary_Start_Date.clear();
    QTest::mouseClick(main->Label_App_No, Qt::LeftButton);
    QTest::mouseClick(main->Image_App_No, Qt::LeftButton);
    Add_Expected("51", "Dana", Today);
    main->Refresh_App("");
    QTest::mouseClick(main->Label_App_Title, Qt::LeftButton);
    // All three clicks hand over the main window as the diary's owner, whether they hit the empty
    // text, its picture or the title.
    EXPECT_EQ(owners, QList<QWidget*>({main, main, main}));
    EXPECT_EQ(l.Diary_Start_Date, Today);
    // The callback refers to the local list, which ends with this function.
    l.Form_Diaries2 = nullptr;
}
