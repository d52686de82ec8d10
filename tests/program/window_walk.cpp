/*
 * Opens the program's windows one after another from a logged-in main window and hands each to a
 * check given by the caller. A static table pairs a label and window class with a function that
 * opens the window, and Walk goes through it in order. An opener blocks in its window's own event
 * loop, so Walk sets a watcher first, and a timer running inside that loop looks at the window and
 * closes it, which lets the opener return. SetUp has to put the practice and the launchers in
 * place before Start_In brings up the main window that Walk needs.
 */
#include "window_walk.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <functional>
#include <vector>

#include "app/all_windows.h"
#include "core/app_state.h"
#include "core/module_lng.h"
#include "main_window/form_main.h"
#include "main_window/form_main_error.h"
#include "main_window/form_main_first.h"
#include "main_window/module_instance.h"
#include "main_window/module_wizard.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_profile.h"
#include "patient_file/profile_editors.h"
#include "ui_common/launchers.h"
#include "ui_common/show_msg.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "users_settings/form_db_types.h"
#include "users_settings/form_msg_pw_login.h"
#include "users_settings/form_per.h"
#include "users_settings/form_sel_lng.h"
#include "users_settings/form_user_new.h"
#include "users_settings/settings_launchers.h"
#include "visits/form_sel_proc.h"

namespace {

// A window opened on its own, modal over the main window.
template <typename Window>
void Exec(Form_Main* main, const QString&) {
    Window window(main);
    // Blocks in the dialog's event loop until the timer set by Walk ends it. The window lives on
    // this stack frame, so it is gone before the next row opens.
    window.exec();
}

// Some launchers take the patient's index among the loaded patients, as text, where others take
// the PIN. The index is looked up when the opener runs, because it is a position and not a lasting
// key.
QString Slot_Of(const QString& pin) {
    return Module_Profile::Patient_Index_By_PIN(pin);
}

// The rows run from top to bottom, and the main window is seen before anything has opened over it.
// The table is filled during static initialisation, so a row holds a function and makes no call
// into the program until Walk runs it. Class goes to When_Modal as it stands, nullptr included. A
// row that leads through several windows lists in Then the ones after Class, in the order they
// come to the front. Each opener has to keep its window modal and return only after it has closed.
const std::vector<Window_Case> Windows = {
    {"main window", nullptr, {}},
    {"patient file", "Form_Patient_Profile",
     [](Form_Main*, const QString& pin) {
         Launchers().Open_Patient_Profile(pin, QStringLiteral("-1"), false, false);
     }},
    {"identity editor", "Form_Patient_ID",
     [](Form_Main* main, const QString& pin) { Profile_Editors::Open_Identity_Editor(main, pin); }},
    {"tags", "Form_Patient_TAG",
     [](Form_Main* main, const QString& pin) { Profile_Editors::Open_Tag_Editor(main, pin); }},
    {"health condition", "Form_Patient_Health",
     [](Form_Main* main, const QString&) {
         QString name = QStringLiteral("allergy"), note, icon = QStringLiteral("allergy");
         (void)Profile_Editors::Edit_Health(main, name, note, icon);
     }},
    {"diseases", "Form_Med", [](Form_Main* main, const QString&) { Launchers().Form_Med(main); }},
    {"visit editor", "Form_Patient_Visit",
     [](Form_Main*, const QString& pin) {
         Launchers().Open_Patient_Visit(pin, QStringLiteral("0"), false);
     }},
    {"payments", "Form_Patient_Fin",
     [](Form_Main* main, const QString& pin) { Launchers().Form_Patient_Fin(main, Slot_Of(pin)); }},
    {"agreement", "Form_Patient_Deal",
     [](Form_Main* main, const QString& pin) {
         Launchers().Form_Patient_Deal(main, Slot_Of(pin), QString());
     }},
    {"attachments", "Form_Att",
     [](Form_Main* main, const QString& pin) { Launchers().Form_Att(main, Slot_Of(pin)); }},
    {"root canal chart", nullptr,
     [](Form_Main* main, const QString& pin) { Launchers().Form_Patient_Endo(main, pin); }},
    {"prescription",
     "Form_Presc_Alert",
     [](Form_Main* main, const QString& pin) {
         (void)Launchers().Form_Presc(main, Slot_Of(pin), QStringLiteral("0"),
                                      QStringLiteral("2026/01/10"), QStringLiteral("30"), QString(),
                                      QString());
     },
     {"Form_Presc_All", "Form_Presc"}},
    {"medication catalogue",
     "Form_Presc_Alert",
     [](Form_Main*, const QString&) { Launchers().Form_Presc_All(); },
     {"Form_Presc_All"}},
    {"procedures",
     "Form_Procedures",
     [](Form_Main*, const QString&) { Launchers().Form_Procedures(); },
     {},
     true},
    {"laboratory list", "Form_LAB_List",
     [](Form_Main*, const QString&) { Launchers().Form_LAB_List(); }},
    {"laboratory work", "Form_LAB_Info",
     [](Form_Main*, const QString&) { Launchers().Form_LAB_Info(); }},
    {"diary", "Form_Diaries2",
     [](Form_Main* main, const QString&) {
         // A month whose longest day name shows in its grid's titles, not the clock's.
         Launchers().Diary_Start_Date = QStringLiteral("2026/01/15");
         Launchers().Form_Diaries2(main);
     }},
    {"report", "Form_Report_Text",
     [](Form_Main*, const QString&) { Launchers().Form_Report_Text(); }},
    {"messages", "Form_SMS",
     [](Form_Main*, const QString& pin) {
         Launchers().Open_Message_Window(Slot_Of(pin), -1, QString(), QString(), false);
     }},
    {"address book", nullptr, [](Form_Main*, const QString&) { Launchers().Form_AdressBook(); }},
    {"payment methods", "Form_Sel_PayMethod",
     [](Form_Main*, const QString&) {
         (void)Launchers().Form_Sel_PayMethod(QStringLiteral("Cash"), true);
     }},
    {"payers", "Form_Payer_All", [](Form_Main*, const QString&) { Launchers().Form_Payer_All(); }},
    {"control center", "Form_Settings",
     [](Form_Main*, const QString&) { Launchers().Form_Settings(); }},
    {"user settings", "Form_Set_User",
     [](Form_Main*, const QString&) { Module_Users::Show_Set_User(State().User.PIN); }},
    {"security settings", "Form_Settings_Security",
     [](Form_Main*, const QString&) { Module_Users::Show_Settings_Security(); }},
    {"region settings", "Form_Settings_Admin",
     [](Form_Main*, const QString&) { Module_Users::Show_Settings_Admin(); }},
    {"advanced settings", "Form_Settings_Advanced",
     [](Form_Main*, const QString&) { Module_Users::Show_Settings_Advanced(); }},
    {"server settings", "Form_Settings_Server",
     [](Form_Main*, const QString&) { Module_Users::Show_Settings_Server(); }},
    {"about", "Form_About", [](Form_Main*, const QString&) { Module_Users::Show_About(); }},
    {"printer settings", nullptr, [](Form_Main*, const QString&) { Launchers().Form_Printer(); }},
    {"backup", "Form_Backup", [](Form_Main*, const QString&) { Launchers().Form_Backup(); }},
    {"database picker", "Form_Sel_DB",
     [](Form_Main*, const QString&) { (void)Launchers().Form_Sel_DB(); }},
    {"library", nullptr, [](Form_Main*, const QString&) { Launchers().Form_Library(); }},
    {"advanced search", "Form_AdvSearch",
     [](Form_Main*, const QString&) { Launchers().Form_AdvSearch(); }},
    {"waiting room login", "Form_WaitingRoom_Login",
     [](Form_Main*, const QString&) { Launchers().Form_WaitingRoom_Login(); }},
    {"cloud storage", "Form_CloudStorage",
     [](Form_Main*, const QString&) { Launchers().Form_CloudStorage(); }},
    {"backup download", "Form_Backup_Download",
     [](Form_Main*, const QString&) { Launchers().Form_Backup_Download(); }},
    {"server note", "Form_Server_Note",
     [](Form_Main*, const QString&) { Launchers().Form_Server_Note(); }},
    {"message templates", "Form_SMS_Template",
     [](Form_Main*, const QString&) { (void)Launchers().Form_SMS_Template(QString()); }},
    {"automatic messages", "Form_SMS_Auto",
     [](Form_Main*, const QString&) { (void)Launchers().Form_SMS_Auto(QString()); }},
    {"placeholder picker", nullptr,
     [](Form_Main*, const QString&) { (void)Launchers().Form_Sel_Code(); }},
    {"payer details", nullptr,
     [](Form_Main* main, const QString&) { Launchers().Form_Payer_Details(main, 0); }},
    {"laboratory picker", nullptr,
     [](Form_Main*, const QString&) { (void)Launchers().Select_LAB(); }},
    {"QR code", nullptr,
     [](Form_Main*, const QString&) {
         Launchers().Show_QR(QStringLiteral("https://example.org/"), QString(), QString());
     }},
    {"date picker", nullptr,
     [](Form_Main*, const QString&) {
         (void)Module_Date::Pick_Date(QStringLiteral("2026/04/06"));
     }},
    {"time picker", nullptr,
     [](Form_Main*, const QString&) { (void)Module_Date::Pick_Time(QStringLiteral("10:30:00")); }},
    {"date range", nullptr,
     [](Form_Main*, const QString&) {
         Module_Date::Pick_Date_Range(QStringLiteral("2026/04/01"), QStringLiteral("2026/04/30"));
     }},
    {"teeth picker", nullptr,
     [](Form_Main*, const QString&) {
         (void)Module_Fun::Select_Teeth(QStringLiteral("11.21"), false, QString());
     }},
    {"patient picker", nullptr,
     [](Form_Main*, const QString&) { (void)Module_Fun::Select_Patient(); }},
    {"input box", nullptr,
     [](Form_Main* main, const QString&) {
         (void)Module_Fun::Show_Input_Box(
             main, Module_LNG::Translate(QStringLiteral("Enter new value for discount/tax")),
             QString(), QString(), QString());
     }},
    {"text editor", nullptr,
     [](Form_Main* main, const QString&) {
         (void)Module_Fun::Show_Text_Editor(QString(), main, 0);
     }},
    {"procedure picker", "Form_Sel_Proc", Exec<Form_Sel_Proc>},
    {"database types", "Form_DB_Types", Exec<Form_DB_Types>},
    {"language picker", "Form_Sel_LNG", Exec<Form_Sel_LNG>},
    {"new user", "Form_User_New", Exec<Form_User_New>},
    {"users", "Form_Per", Exec<Form_Per>},
    {"password prompt", "Form_MSG_PW_Login", Exec<Form_MSG_PW_Login>},
    {"first-start wizard", "Form_Main_First", Exec<Form_Main_First>},
    {"account recovery", "Form_Account_Recover",
     [](Form_Main*, const QString&) {
         (void)Launchers().Form_Account_Recover(nullptr, QString());
     }},
    {"error window", "Form_Main_Error", Exec<Form_Main_Error>},
    {"message box", "Form_MSG",
     [](Form_Main*, const QString&) {
         (void)Module_Fun::Show_MSG(
             Module_LNG::Translate(QStringLiteral("Error,")),
             Module_LNG::Translate(QStringLiteral("Type something in the text box.")), 2);
     }},
    {"plain message", "QMessageBox",
     [](Form_Main*, const QString&) {
         // The handler has to be installed first, as the next statement calls through the hook
         // held in State().
         Module_Fun::Install_Plain_Message();
         State().Plain_Message(
             Module_LNG::Translate(QStringLiteral("Type something in the text box.")));
     }},
};

}  // namespace

// Hands out the table itself, so a caller sees the same rows in the same order as Walk. It must
// not be called while another source file's statics are being initialised, since the table may not
// be filled yet.
const std::vector<Window_Case>& Walked_Windows() {
    return Windows;
}

// The openers go through Launchers(), so the windows have to be installed before a test calls
// Walk.
void Window_Walk::SetUp() {
    Put_Demo_Practice(8);
    Install_All_Windows();
}

// The language is stored before the program starts, so that the login which follows finds it. A
// test can call this again with another code to walk the same practice in a further language.
Form_Main* Window_Walk::Start_In(const QString& code) {
    // A language that could not be stored ends the attempt here, as the windows would otherwise be
    // checked in the wrong one.
    if (!Module_Wizard::Store_User_Language(Demo.User_PIN, code)) return nullptr;
    Form_Main* main = nullptr;
    // Main is set once a start has taken place, and from then on the program is restarted. The
    // running state is written only ahead of the first start.
    if (Main) {
        main = Restart_Logged_In();
    } else {
        Module_Start::Write_Running(QStringLiteral("0"));
        main = Start_Logged_In();
    }
    // Today's date under the clock comes with the clock's first tick.
    if (main && !Wait_Until([main] { return !main->Label_Date_Show->text().isEmpty(); }))
        return nullptr;
    // This is still nullptr when the start itself failed: the wait above is skipped then, so the
    // label is not read through a null pointer. Callers have to check the result before they pass
    // it to Walk.
    return main;
}

// The calls to look for opened windows happen inside c.Open, from a timer in the window's event
// loop, and not after it. Everything the callbacks capture by reference therefore has to live
// until c.Open returns.
void Window_Walk::Walk(Form_Main* main,
                       const std::function<void(const Window_Case&, QWidget*)>& look) {
    // The first loaded patient serves for all rows. The result is used without a null check, so
    // the practice must have at least one patient.
    const QString pin = Module_Profile::Patient(0)->Patient_PIN.Get();
    for (const Window_Case& c : Windows) {
        // Adds the row's label to a failure raised while the row runs, including one raised inside
        // look.
        SCOPED_TRACE(c.Name);
        // Starts afresh for each row and is set from the timer callback, so it tells whether look
        // ran for this row.
        bool walked = false;
        // The main window is already open and stays open, because the later openers are given it.
        if (!c.Open) {
            look(c, main);
            walked = true;
        } else {
            // The classes in the order they come to the front. For the prescription row this gives
            // Form_Presc_Alert, Form_Presc_All and Form_Presc at indexes 0, 1 and 2: the first two
            // are accepted and the last is rejected.
            std::vector<const char*> chain{c.Class};
            chain.insert(chain.end(), c.Then.begin(), c.Then.end());
            // Handles window i of the chain and passes on to i + 1. It is a named std::function
            // because the lambda has to call itself. The timer takes w and i by value, since the
            // parameters are gone by the time it fires, and it has w as its context, so a window
            // destroyed within the 200 ms drops the callback instead of leaving a dangling
            // pointer.
            std::function<void(size_t, QWidget*)> look_at = [&](size_t i, QWidget* w) {
                // Its deferred filling first.
                QTimer::singleShot(200, w, [&, w, i] {
                    // The window is still open and modal here, so look can examine it as the user
                    // would see it. It must not close the window, which is still used below.
                    look(c, w);
                    walked = true;
                    // Null for a window that is not a dialog; such a window can only be closed,
                    // not accepted or rejected.
                    auto* d = qobject_cast<QDialog*>(w);
                    const bool more = i + 1 < chain.size();
                    // The next of the chain stands under this one, or opens once it is accepted.
                    QWidget* under = nullptr;
                    // The search comes before the accept, while the windows are still stacked. A
                    // window of the next class that is already visible was opened earlier and lies
                    // beneath this one; if there is none, the next window has yet to open. The
                    // test for more comes first, so that chain[i + 1] is not read past the end.
                    for (QWidget* t : QApplication::topLevelWidgets())
                        if (more && t != w && t->isVisible() && t->inherits(chain[i + 1]))
                            under = t;
                    // The watcher is set before this window is accepted, because the opener may go
                    // straight into the next modal window once this one's loop ends. The index is
                    // copied, as this callback will have returned by then.
                    if (more && !under)
                        When_Modal([&, i](QWidget* next) { look_at(i + 1, next); }, chain[i + 1]);
                    // Accepting lets the opener carry on to the next window. The last dialog is
                    // rejected instead, so the row ends as if the user had cancelled.
                    if (d && more)
                        d->accept();
                    else if (d)
                        d->reject();
                    else
                        w->close();
                    // A window beneath is already open, so it is handled directly and not waited
                    // for. Its look is again 200 ms away, which gives the accepted window's loop
                    // time to unwind first.
                    if (under) look_at(i + 1, under);
                });
            };
            // Has to come before c.Open, which does not return while the window is up, so nothing
            // after that call could reach the window.
            When_Modal([&](QWidget* w) { look_at(0, w); }, chain[0]);
            // Returns after the window, or the whole chain, has been dealt with. An opener that
            // returned early would leave callbacks pointing at chain, look_at and walked after
            // their scope had ended.
            c.Open(main, pin);
        }
        // Still false when no look ran for the row. The walk goes on with the next row, so one run
        // can report several windows.
        EXPECT_TRUE(walked);
    }
}
