// The advanced search window: over the started demo practice from the main window, and on
// its own over a large table while the search runs.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/app_state.h"
#include "core/class_my_list.h"
#include "keyboard.h"
#include "main_window/form_main.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/module_server_change.h"
#include "patient_db/patient_db_state.h"
#include "platform/settings_store.h"
#include "qt_print.h"
#include "search/form_advsearch.h"
#include "search/form_advsearch_add.h"
#include "search/module_advsearch.h"
#include "search/search_windows.h"
#include "search_fixture.h"
#include "search_oracle.h"
#include "start_fixture.h"
#include "ui_common/main_list_hooks.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "users_settings/module_users.h"

namespace {

const QString Store = "Vostrika2";

// The default "unset" keeps a setting that was never written apart from a saved empty list, which
// reads as "".
QString Saved() {
    return Settings_Store::Get_Setting(Store, Store, "advsearch", "unset");
}

// A failed ASSERT leaves this helper only; the calling test is marked as failed but goes on.
void Save(const QString& value) {
    ASSERT_TRUE(Settings_Store::Save_Setting(Store, Store, "advsearch", value));
}

// These are the worded rows that the user sees. The tests compare them with the codes, since row n
// must describe code n after every change.
QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

QStringList Items(const Class_My_List& list) {
    return list.ListArray().mid(0, list.ListCount());
}

// What the codes find in the open table, by the direct evaluation.
QStringList Expected_Slots(const QStringList& codes) {
    Class_My_List found;
    Plain_Bar bar;
    const Search_Host host(found, bar);
    Search_Oracle::Direct_Search(host, codes, found, bar);
    return Items(found);
}

// Opens the window with Ctrl+A in the main window and runs the action on it; false when it
// never showed.
bool With_Window(Form_Main* main, const std::function<void(Form_AdvSearch&)>& action) {
    // The flag is captured by reference and read right after the key press, so the action has to
    // run while Press is still under way. A window that never opened gives false, and so does one
    // that stays modal after the action.
    bool ran = false;
    When_Modal(
        [&](QWidget* w) {
            ran = true;
            action(*static_cast<Form_AdvSearch*>(w));
        },
        "Form_AdvSearch");
    if (!Keyboard::Activate(main)) return false;
    Keyboard::Press(Qt::Key_A, Qt::ControlModifier);
    return ran && Wait_Until([] { return QApplication::activeModalWidget() == nullptr; });
}

// The editor that the action opens gets the kind and its "Add", or Escape.
void Next_Editor(int kind, bool add) {
    // This has to be called before the click or key that opens the editor. It returns at once, so
    // the lambda holds its own copies of kind and add. No values are filled in, which suits kinds
    // such as 12 and 15 that need none.
    When_Modal(
        [kind, add](QWidget* w) {
            auto* e = static_cast<Form_AdvSearch_Add*>(w);
            if (!add) {
                EXPECT_TRUE(Keyboard::Activate(e));
                Keyboard::Press(Qt::Key_Escape);
                return;
            }
            e->Combo1->setCurrentIndex(kind);
            QTest::mouseClick(e->Label_Empty_Save, Qt::LeftButton);
        },
        "Form_AdvSearch_Add");
}

// A double click on a row: the row is selected, then the list reports the double click.
void Double_Click(QListWidget* list, int row) {
    // The signal is emitted directly, without mouse events, so the row must be made current first
    // as a real double click would do.
    list->setCurrentRow(row);
    emit list->itemDoubleClicked(list->item(row));
}

class Search_From_Main : public Start_Test {
  protected:
    // The search window is installed before the main window starts, so that Ctrl+A has something
    // to open. A fatal failure here keeps the test body from running, so the tests may use
    // Main_Window without checking it for null.
    void SetUp() override {
        Search_Windows::Install();
        ASSERT_NO_FATAL_FAILURE(Put_Demo_Practice(36));
        Main_Window = Start_Logged_In();
        ASSERT_NE(Main_Window, nullptr);
    }
    Form_Main* Main_Window = nullptr;
};

}  // namespace

TEST_F(Search_From_Main, Changes_Live_In_The_Window_Until_A_Search_Saves_Them) {
    // The empty line between the codes is skipped on loading, which gives two rows. It also serves
    // as a mark: it is still there at the end only if nothing wrote the list back.
    Save("gender#female\r\n\r\nvisitcount#0#0#1");
    const QStringList before = Items(Main_Window->Search_Res);
    ASSERT_EQ(before.size(), 36);
    ASSERT_TRUE(With_Window(Main_Window, [](Form_AdvSearch& w) {
        EXPECT_EQ(w.windowTitle(), "Advanced search");
        EXPECT_EQ(w.size(), QSize(576, 335));
        EXPECT_EQ(
            Rows(w.List_Show),
            QStringList({"Gender: female", "The total number of visits within range (0 - 0)"}));
        EXPECT_EQ(w.Codes(), QStringList({"gender#female", "visitcount#0#0#1"}));
        // Added through the editor; an editor closed by Escape adds nothing.
        Next_Editor(15, true);
        QTest::mouseClick(w.Image_Add, Qt::LeftButton);
        Next_Editor(15, false);
        ASSERT_TRUE(Keyboard::Focus(w.List_Show));
        // The plus key of the keypad opens the same editor as the picture does.
        Keyboard::Press(Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(w.Codes(), QStringList({"gender#female", "visitcount#0#0#1", "dealfinished#1"}));
        EXPECT_EQ(Rows(w.List_Show).last(), "All agreements completed");
        // Changed by a double click: Escape keeps the code, "Add" replaces it.
        Next_Editor(0, false);
        Double_Click(w.List_Show, 0);
        EXPECT_EQ(w.Codes()[0], "gender#female");
        EXPECT_EQ(Rows(w.List_Show)[0], "Gender: female");
        // The double click leaves no row selected, and the Delete test below relies on that: a
        // selection left over would make the first Delete remove a row.
        EXPECT_TRUE(w.List_Show->selectedItems().isEmpty());
        Next_Editor(12, true);
        Double_Click(w.List_Show, 0);
        EXPECT_EQ(w.Codes()[0], "gender#male");
        // Delete with no row selected does nothing; with one it goes from both lists.
        ASSERT_TRUE(Keyboard::Focus(w.List_Show));
        Keyboard::Press(Qt::Key_Delete);
        EXPECT_EQ(w.Codes().size(), 3);
        w.List_Show->setCurrentRow(1);
        Keyboard::Press(Qt::Key_Delete);
        EXPECT_EQ(w.Codes(), QStringList({"gender#male", "dealfinished#1"}));
        EXPECT_EQ(Rows(w.List_Show), QStringList({"Gender: male", "All agreements completed"}));
        w.List_Show->setCurrentRow(0);
        QTest::mouseClick(w.Image_Remove, Qt::LeftButton);
        EXPECT_EQ(w.Codes(), QStringList({"dealfinished#1"}));
        QApplication::processEvents();  // the list lays its rows out
        Save_Screenshot(&w, "advanced_search");
        ASSERT_TRUE(Keyboard::Focus(w.List_Show));
        Keyboard::Press(Qt::Key_Escape);
    }));
    EXPECT_EQ(Saved(), "gender#female\r\n\r\nvisitcount#0#0#1");
    EXPECT_EQ(Items(Main_Window->Search_Res), before);
    // The next opening shows the saved list; its close box saves nothing either.
    ASSERT_TRUE(With_Window(Main_Window, [](Form_AdvSearch& w) {
        EXPECT_EQ(w.Codes(), QStringList({"gender#female", "visitcount#0#0#1"}));
        // The code goes straight into the list of codes, so the window now holds a change that
        // would appear in the setting if closing saved it.
        w.List_Con->addItem("dealfinished#1");
        w.close();
    }));
    EXPECT_EQ(Saved(), "gender#female\r\n\r\nvisitcount#0#0#1");
}

TEST_F(Search_From_Main, Search_Saves_The_List_Fills_The_Main_List_And_Closes) {
    const QStringList codes = {"gender#female", "visitcount#1#100#1"};
    const QStringList expected = Expected_Slots(codes);
    // The expected result must be neither empty nor the whole table of 36; otherwise a search that
    // found nothing, or left the main list as it was, could pass.
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_LT(expected.size(), 36);
    Save(codes[0]);
    ASSERT_TRUE(With_Window(Main_Window, [](Form_AdvSearch& w) {
        When_Modal(
            [](QWidget* e) {
                auto* editor = static_cast<Form_AdvSearch_Add*>(e);
                // Kind 20 gives the visit count but takes its bounds from the DealTotal boxes: 1
                // and 100 become visitcount#1#100#1.
                editor->Combo1->setCurrentIndex(20);
                editor->Text_DealTotal_From->setText("1");
                editor->Text_DealTotal_To->setText("100");
                QTest::mouseClick(editor->Label_MoneyRange_Save, Qt::LeftButton);
            },
            "Form_AdvSearch_Add");
        QTest::mouseClick(w.Image_Add, Qt::LeftButton);
        QTest::mouseClick(w.Label_Ok, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
        // Text1 keeps the generated program after the window has closed. The line is matched to
        // the letter, uneven spaces included, so a change in the generator's spacing fails here.
        EXPECT_TRUE(
            w.Text1->toPlainText().contains("if numbetween( visitscount(pi) ,  1 , 100) = 1 then"));
    }));
    EXPECT_EQ(Saved(), "gender#female\r\nvisitcount#1#100#1");
    EXPECT_EQ(Items(Main_Window->Search_Res), expected);
    EXPECT_EQ(Main_Window->Label_All_Count->text(),
              QString(expected.size() == 1 ? "%1 patient" : "%1 patients").arg(expected.size()));
    const Class_Patient_Info* first = Module_Profile::Patient(expected[0].toInt());
    EXPECT_EQ(Main_Window->Label_All_Name[0]->text(), first->Patient_ID_Complete_Name());
    EXPECT_EQ(Module_DB::DB_State().Loading, false);

    // The main window forgot its last search text: the same text searches again.
    Main_Window->Refresh_Patients_All(Main_Window->Text_LookFor->text(), false);
    EXPECT_EQ(Main_Window->Search_Res.ListCount(), 36);

    // An empty list finds every patient; a login empties the saved list.
    ASSERT_TRUE(With_Window(Main_Window, [](Form_AdvSearch& w) {
        // Clearing the codes does not touch the shown rows; TranslateList builds them again from
        // the codes.
        w.List_Con->clear();
        w.TranslateList();
        ASSERT_TRUE(Keyboard::Activate(&w));
        Keyboard::Press(Qt::Key_Return);
    }));
    EXPECT_EQ(Saved(), "");
    EXPECT_EQ(Main_Window->Search_Res.ListCount(), 36);
    Save("gender#female");
    // Load_User returns an empty text on success. The "gender#female" saved just before must be
    // gone after it.
    ASSERT_EQ(Module_Users::Load_User(Demo.User_PIN, false, false, false), "");
    EXPECT_EQ(Saved(), "");
    ASSERT_TRUE(With_Window(Main_Window, [](Form_AdvSearch& w) {
        EXPECT_EQ(w.List_Show->count(), 0);
        w.reject();
    }));
}

TEST_F(Search_From_Main, A_Broken_Saved_Code_Is_Shown_And_Never_Run) {
    const QStringList before = Items(Main_Window->Search_Res);
    // Three ways to be broken: a bound with a statement in it, a code of another form, and a
    // visitdate with two parts where the tests above use five.
    for (const QString broken : {"visitcount#1) : AddToResults(1#2#1", "Text#x", "visitdate#1"}) {
        // Plain collects the messages shown, so it is emptied for each code; exactly one "Invalid
        // value" is then expected per round.
        Plain.clear();
        Save("gender#female\r\n" + broken);
        ASSERT_TRUE(With_Window(Main_Window, [&broken](Form_AdvSearch& w) {
            EXPECT_EQ(w.Codes().last(), broken);
            QTest::mouseClick(w.Label_Ok, Qt::LeftButton);
            EXPECT_TRUE(w.isVisible());
            // The window selects the row at fault: the good code is row 0, the broken one row 1.
            // Text1 stays empty because the codes are checked before a program is made.
            EXPECT_EQ(w.List_Show->currentRow(), 1);
            EXPECT_EQ(w.Text1->toPlainText(), "");
            w.reject();
        }));
        EXPECT_EQ(Plain, QStringList({"Invalid value"})) << broken;
        EXPECT_EQ(Saved(), "gender#female\r\n" + broken);
        EXPECT_EQ(Items(Main_Window->Search_Res), before);
    }
}

TEST_F(Search_Test, A_Long_Search_Lets_Events_In_And_Escape_Ends_It_Keeping_Its_Results) {
    // 50,000 patients; every seventh has a visit in 2024, the others are empty records.
    constexpr int Patients = 50000;
    for (int i = 0; i < Patients; ++i) {
        const int slot = Module_Profile::Add_Patient_Slot();
        if (slot % 7 != 0) continue;
        Class_Patient_Info& r = *Module_Profile::Patient(slot);
        // Slot 0 gets the number 100000, the one that the note's file name and the exchange line
        // below refer to.
        r.Patient_PIN = QString::number(100000 + slot);
        const int v = r.Add_Visit();
        r.Set_Visit_Date(v, "2024/05/01");
    }
    Install_Builtin_Theme(Root);
    // The first four codes treat both sorts of record alike: 0 to 5 visits admits none as well as
    // one, and weight, agreements and birthday are set in neither. The visit date alone picks out
    // every seventh slot.
    const QStringList codes = {"visitcount#0#5#1", "patientweight#0#0#0", "dealfinished#0",
                               "birthday#1/1/1900#1/1/1901#0",
                               "visitdate#2024/01/01#2024/12/31#1#0"};
    // A server note waits in the exchange file for the first patient.
    Root.Put("DB/5502/100000_server_note.kv1", "note from the server");
    Root.Put("server/server_change.kv1", "server_note;5502;100000\r\n");

    Class_My_List main_list;
    (void)main_list.AddItem("7");
    // The sum tells the calls apart: a forced list refresh adds 1, an unforced one 100, the
    // patient details 10. One forced refresh and one of the details make the 11 expected below.
    int refreshed = 0;
    Main_List_Hooks& hooks = Main_List();
    hooks.Search_Res = [&main_list] { return &main_list; };
    hooks.Refresh_Patients_All_Number = [&refreshed](bool force) { refreshed += force ? 1 : 100; };
    hooks.Refresh_Patients_All_Info = [&refreshed] { refreshed += 10; };
    Save(Module_AdvSearch::Join_Codes(codes));

    Form_AdvSearch w;
    w.show();
    ASSERT_TRUE(Keyboard::Activate(&w));
    QList<int> widths;
    // This turns false at the first attempt that is refused, and the && then makes no further
    // attempts.
    bool applied_meanwhile = true;
    bool loading_meanwhile = false;
    QTimer timer;
    // The click on Label_Ok returns only when the search is over, so everything done during the
    // run happens in this timer. It fires when the search lets events in; ticks outside a run are
    // ignored.
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!w.Running()) return;
        widths << w.Label_Prg->width();
        loading_meanwhile = Module_DB::DB_State().Loading;
        applied_meanwhile = applied_meanwhile && Module_DB::Apply_Server_Change_File();
        // Each tick during the run adds one width, so comparing with an exact size runs this block
        // once, and the Escape block once two ticks later.
        if (widths.size() == 2) {
            // Enter, the buttons and the close box do nothing meanwhile.
            Keyboard::Press(Qt::Key_Return);
            QTest::mouseClick(w.Image_Add, Qt::LeftButton);
            QTest::mouseClick(w.Label_Ok, Qt::LeftButton);
            w.close();
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.findChild<Form_AdvSearch_Add*>(), nullptr);
        }
        if (widths.size() == 4) {
            Save_Screenshot(&w, "advanced_search_running");
            Keyboard::Press(Qt::Key_Escape);
        }
    });
    timer.start();
    QTest::mouseClick(w.Label_Ok, Qt::LeftButton);
    timer.stop();

    // Fewer than four widths would mean that the search ended before Escape was pressed, and the
    // checks below would prove nothing. It also guards first() and last() against an empty list.
    ASSERT_GE(widths.size(), 4);
    EXPECT_TRUE(std::is_sorted(widths.begin(), widths.end()));
    EXPECT_GT(widths.last(), widths.first());
    // A bar short of its full width shows that the run was cut off and did not reach the end of
    // the table.
    EXPECT_LT(widths.last(), w.Label_Prg_Back->width());
    EXPECT_TRUE(loading_meanwhile);
    EXPECT_FALSE(applied_meanwhile);
    // Ended early: what was found until then replaces the list, in order.
    const QStringList found = Items(main_list);
    ASSERT_FALSE(found.isEmpty());
    // Rounded up, 50000 / 7 is 7143, the number of slots 0, 7, 14 and so on up to 49994. An ended
    // search must have fewer.
    EXPECT_LT(found.size(), (Patients + 6) / 7);
    // No slot may be skipped before the stop. The "7" put in beforehand must be gone as well:
    // kept, it would stand first, where "0" is expected.
    for (int i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], QString::number(7 * i));
    EXPECT_EQ(refreshed, 11);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Saved(), Module_AdvSearch::Join_Codes(codes));
    // The table is free again: the server change goes in now.
    EXPECT_FALSE(Module_DB::DB_State().Loading);
    // The note must still be absent here, which shows that the refused attempts changed nothing
    // and left the exchange file waiting.
    EXPECT_EQ(Module_Profile::Patient(0)->Cloud_Server_Note, "");
    EXPECT_TRUE(Module_DB::Apply_Server_Change_File());
    EXPECT_EQ(Module_Profile::Patient(0)->Cloud_Server_Note, "note from the server");
    // The hooks are shared and refer to local variables of this test, so empty ones are put back
    // before those variables go.
    Main_List() = Main_List_Hooks();
}

TEST_F(Search_Test, Search_Window_Right_To_Left) {
    Install_Builtin_Theme(Root);
    // The list alternates an English text with its translation. "Gender:" and "female" are
    // separate entries that the row joins with a space.
    ASSERT_NO_FATAL_FAILURE(Use_Arabic(
        {"Advanced search", "\u0628\u062D\u062B \u0645\u062A\u0642\u062F\u0645",
         "List of search queries:",
         "\u0642\u0627\u0626\u0645\u0629 "
         "\u0627\u0644\u0627\u0633\u062A\u0639\u0644\u0627\u0645\u0627\u062A:",
         "Gender:", "\u0627\u0644\u062C\u0646\u0633:", "female", "\u0623\u0646\u062B\u0649"}));
    // The last number of the date code picks the visit: 2 is worded as the last visit in the
    // second row.
    Save("gender#female\r\nvisitdate#2024/01/01#2024/12/31#1#2");
    Form_AdvSearch w;
    w.show();
    EXPECT_EQ(w.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(w.windowTitle(), "\u0628\u062D\u062B \u0645\u062A\u0642\u062F\u0645");
    EXPECT_EQ(w.Label_Ok->text(), "\u0628\u062D\u062B");  // the shipped "Search"
    EXPECT_EQ(Rows(w.List_Show)[0], "\u0627\u0644\u062C\u0646\u0633: \u0623\u0646\u062B\u0649");
    // The shipped vocabulary words the row; values stay as written; the pictures move to the
    // left of the list.
    EXPECT_EQ(Rows(w.List_Show)[1], QString::fromUtf8("تاريخ الزيارة الأخيرة ضمن النطاق "
                                                      "(2024/01/01 - 2024/12/31)"));
    EXPECT_LT(w.Image_Add->x(), w.Shape1->x());
    Save_Screenshot(&w, "advanced_search_rtl");
}
