// The digits of the Arabic and the Persian keyboards in every box of the program that reads a
// number, in English and in Arabic: each box shows what the Latin digits typed there show, so
// what it stores and reads is the same, and a list finds that entry with its list open too; the
// boxes of free text keep the digits as typed. Every box a window shows is one or the other.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "core/practice_settings.h"
#include "keyboard.h"
#include "main_window/form_main_first.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_profile.h"
#include "patient_file/form_patient_h.h"
#include "patient_file/form_patient_profile.h"
#include "patient_file/profile_editors.h"
#include "prescriptions/form_font.h"
#include "prescriptions/form_perscdesign.h"
#include "prescriptions/form_presc_details.h"
#include "prescriptions/form_presc_details_rows.h"
#include "prescriptions/form_presc_print.h"
#include "procedures/form_lab_list.h"
#include "procedures/form_patient_visit_proc_lab.h"
#include "procedures/form_procedures.h"
#include "root_canal/form_patient_endo_editor.h"
#include "search/form_advsearch_add.h"
#include "sync_cloud/form_share_link.h"
#include "typed_digits.h"
#include "ui_common/launchers.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "users_settings/form_db_set_local.h"
#include "users_settings/form_db_set_remote.h"
#include "users_settings/form_msg_pw_login.h"
#include "users_settings/form_msg_pw_login_auth.h"
#include "users_settings/form_user_new.h"
#include "users_settings/module_users.h"
#include "users_settings/settings_launchers.h"
#include "window_walk.h"

namespace {

// A box that reads a number, by its name, and what staff type into it in Latin digits ("." for
// the decimal point, which the Arabic keyboards type as "٫").
struct Number_Box {
    // The object name, by which Look finds the box and by which the closing inventory check knows
    // it. A renamed box fails the test rather than being skipped.
    const char* Name;
    // The first two characters must appear in the box once this is typed on the US keyboard, so
    // pick a value whose start survives the box's own formatting. Samples with a sign or a decimal
    // point, such as "-12.5", cover those characters too.
    const char* Latin;
};

// One visit to a window: how to open it, how to bring it to the state wanted, and how each of its
// boxes treats digits. The same window class may have several entries, one for each page or each
// caller that sets it up differently, and Name tells them apart in a failure.
struct Digits_Window {
    const char* Name;
    // The class of the modal window to type into, which need not be the one Open creates: the
    // remote access entry creates a Form_DB_Set_Local but waits for the Form_InputBox it asks
    // with.
    const char* Class;
    // Opens the window modally and returns once it has closed.
    std::function<void(Form_Main* main, const QString& pin)> Open;
    // Boxes, lists and spin boxes whose result must be the same whichever digits are typed. They
    // are tried in this order, and each is put back before the next.
    std::vector<Number_Box> Numbers;
    // Boxes of free text and secrets: they keep the digits as typed.
    std::vector<const char*> Texts;
    // Boxes that read digits by a rule of their own: the procedure box, whose digits are tooth
    // numbers for the teeth chart; the date range's days, typed into their calendars.
    std::vector<const char*> Own_Rule = {};
    // Brings the page of these boxes to the front (a step of a wizard, a panel).
    std::function<void(QWidget* window)> Show_Page = nullptr;
    // Asked repeatedly, for at most ten seconds, before anything is typed. The default lets a
    // window through at once.
    std::function<bool(QWidget* window)> Ready = [](QWidget*) { return true; };
};

// Opener for windows that need nothing but a parent. The PIN is ignored, and the window is
// destroyed as soon as its modal loop ends.
template <typename Window>
void Exec(Form_Main* main, const QString&) {
    Window window(main);
    window.exec();
}

// One list, empty at first, is handed to both root-canal editors. Being static, it outlives the
// windows that are given it.
QStringList& Endo_Slots() {
    static QStringList list;
    return list;
}

// The first entry of the search term list that shows the panel.
void Show_Panel(QWidget* window, const char* panel) {
    // The panels have no direct switch here: choosing an entry of Combo1 is what brings one up.
    auto* kinds = window->findChild<QComboBox*>(QStringLiteral("Combo1"));
    auto* shown = window->findChild<QWidget*>(QString::fromLatin1(panel));
    ASSERT_TRUE(kinds && shown);
    // Visibility is tested before each step, so the list stops on the entry that showed the panel,
    // and a panel already in front changes nothing. If no entry shows it, the loop ends at the
    // last one and the check below fails.
    for (int i = 0; i < kinds->count() && !shown->isVisible(); ++i) kinds->setCurrentIndex(i);
    ASSERT_TRUE(shown->isVisible()) << panel;
}

void Show_Step(QWidget* window, const char* step) {
    // The cast is unchecked, so this may be used only in entries whose Class is Form_Main_First.
    auto* steps = static_cast<Form_Main_First*>(window)->Steps;
    steps->setCurrentWidget(window->findChild<QWidget*>(QString::fromLatin1(step)));
    ASSERT_TRUE(steps->currentWidget()->isVisible()) << step;
}

// The table is built at the first call and shared by both language runs. Its openers capture
// nothing: the main window and the PIN arrive as arguments, so no entry holds on to a window of an
// earlier test.
const std::vector<Digits_Window>& Windows() {
    static const std::vector<Digits_Window> windows = {
        {"visit editor",
         "Form_Patient_Visit",
         [](Form_Main*, const QString& pin) {
             Launchers().Open_Patient_Visit(pin, QStringLiteral("0"), false);
         },
         {{"Text_Pay", "12.5"}, {"Text_Next_After", "14"}, {"Combo_Next_Per", "30"}},
         {"Text_Complain", "Text_Pay_Note", "Text_OnCall_Note"}},
        {"agreement",
         "Form_Patient_Deal",
         [](Form_Main* main, const QString&) {
             Launchers().Form_Patient_Deal(main, QStringLiteral("0"), QString());
         },
         {{"Text_Price", "12.5"}, {"Text_Discount", "-10"}},
         {"Text_Note"},
         {"Combo_Proc"}},
        {"identity editor",
         "Form_Patient_ID",
         [](Form_Main* main, const QString& pin) {
             Profile_Editors::Open_Identity_Editor(main, pin);
         },
         {{"Text_Mobile", "0501234567"},
          {"Text_Telephone", "0114567890"},
          {"Text_Birth", "05/07/1990"},
          {"Text_Age", "34"}},
         {"Text_FirstName", "Text_FatherName", "Text_SurName", "Text_NickName", "Text_MobileNote",
          "Text_TelephoneNote", "Text_Email", "Text_Work", "Text_Adress", "Text_Note"}},
        {"weight and height",
         "Form_Patient_H",
         [](Form_Main* main, const QString& pin) { (void)Form_Patient_H::Edit(main, pin); },
         {{"Combo_H", "170"}, {"Combo_W", "72.4"}},
         {}},
        {"catalogue entry",
         "Form_Procedures_Item",
         [](Form_Main* main, const QString&) {
             Form_Procedures catalogue(main);
             // The item window is given a local copy of the settings instead of State().Settings,
             // and the copy goes away with this call.
             Practice_Settings copy = State().Settings;
             Form_Procedures_Item item(&catalogue, copy);
             item.exec();
         },
         {{"Text_Price", "12.5"}, {"Text_LAB_Price", "12.5"}},
         {"Text_Name"}},
        {"laboratory work of a visit",
         "Form_Patient_Visit_Proc_LAB",
         [](Form_Main* main, const QString&) {
             Form_Patient_Visit_Proc_LAB window(main);
             window.Load_LAB_Proc(0, 0, 0);
             window.exec();
         },
         {{"Text_Price", "12.5"}},
         {"Text_Note"}},
        {"laboratory",
         "Form_LAB_List_Info",
         [](Form_Main* main, const QString&) {
             Practice_Settings copy = State().Settings;
             Form_LAB_List_Info window(copy, 0, main);
             window.exec();
         },
         {{"Text_Phone", "0114567890"}},
         {"Text_Name", "Text_Email"}},
        {"messages",
         "Form_SMS",
         [](Form_Main*, const QString& pin) {
             // This launcher takes the patient's index rather than the PIN, so the PIN is looked
             // up first.
             Launchers().Open_Message_Window(Module_Profile::Patient_Index_By_PIN(pin), -1,
                                             QString(), QString(), false);
         },
         {{"Text_To", "0501234567"}},
         {}},
        {"payer details",
         "Form_Payer_Details",
         [](Form_Main* main, const QString&) { Launchers().Form_Payer_Details(main, 0); },
         {{"Text_Mobile", "0501234567"}, {"Text_Telephone", "0114567890"}},
         {"Text_Name", "Text_Email"}},
        {"user settings",
         "Form_Set_User",
         [](Form_Main*, const QString&) { Module_Users::Show_Set_User(State().User.PIN); },
         {{"Text_Mobile", "0501234567"},
          {"Text_Email_Confirm", "123456"},
          {"Text_Email_Port", "587"},
          {"Text_Format_Currency", "#,##0.00"},
          {"Combo_Noti_Recieve_Days", "12"},
          {"Combo_OnCall_Days", "12"}},
         {"Text_Name", "Text_Email", "Text_Format_Date_Short", "Text_Format_Date_Long",
          "Text_SMS_Server", "Text_SMS_Username", "Text_SMS_PW", "Text_Email_Server",
          "Text_Email_UN", "Text_Email_PW", "Text_Email_From", "Text_Email_Subject",
          "Text_Reception_PW", "Text_Att_RenameTo", "Text_Theme_Logo_Path"},
         {},
         nullptr,
         [](QWidget* w) {
             // The window counts as ready once its splash is hidden, or at once if it has none.
             // Typing earlier would meet the window while the splash is still up.
             const auto* splash = w->findChild<QWidget*>(QStringLiteral("Picture_Splash"));
             return !splash || !splash->isVisible();
         }},
        {"region settings",
         "Form_Settings_Admin",
         [](Form_Main*, const QString&) { Module_Users::Show_Settings_Admin(); },
         {{"Text_Code", "966"}, {"Text_Start_With", "05"}},
         {"Combo_Cur"}},
        {"advanced settings",
         "Form_Settings_Advanced",
         [](Form_Main*, const QString&) { Module_Users::Show_Settings_Advanced(); },
         {{"Text_Main_Look_For_Timer_Delay", "500"},
          {"Text_MSG_Auto_Hide_Delay", "3000"},
          {"Text_W_Vostid", "123456"}},
         {"Text_W_PW", "Text_Login_PW"}},
        {"server settings",
         "Form_Settings_Server",
         [](Form_Main*, const QString&) { Module_Users::Show_Settings_Server(); },
         {{"Text_Http_Resolve", "1000"},
          {"Text_Http_Connect", "60000"},
          {"Text_Http_Send", "30000"},
          {"Text_Http_Receive", "30000"}},
         {}},
        {"security settings",
         "Form_Settings_Security",
         [](Form_Main*, const QString&) { Module_Users::Show_Settings_Security(); },
         {},
         {"Text_Login_PW"}},
        {"new user",
         "Form_User_New",
         Exec<Form_User_New>,
         {{"Text_Email_Confirm", "123456"}, {"Text_Mobile", "0501234567"}},
         {"Text_Name", "Text_Email", "Text_Password"}},
        {"first-start wizard, laboratory",
         "Form_Main_First",
         Exec<Form_Main_First>,
         {{"Text_LAB_Phone", "0114567890"}},
         {"Text_LAB_Name", "Text_LAB_Email"},
         {},
         [](QWidget* w) { Show_Step(w, "Picture_LAB"); }},
        {"first-start wizard, user",
         "Form_Main_First",
         Exec<Form_Main_First>,
         {},
         {"Text_User_Name", "Text_User_PW", "Text_User_PW_Confirm"},
         {},
         [](QWidget* w) { Show_Step(w, "Picture_Username"); }},
        {"account recovery",
         "Form_Account_Recover",
         [](Form_Main*, const QString&) {
             (void)Launchers().Form_Account_Recover(nullptr, QString());
         },
         {{"Text_Recover_Auth", "123456"}},
         {"Text_Recover_Email"}},
        {"password prompt", "Form_MSG_PW_Login", Exec<Form_MSG_PW_Login>, {}, {"Text1"}},
        {"authentication code prompt",
         "Form_MSG_PW_Login_Auth",
         Exec<Form_MSG_PW_Login_Auth>,
         {},
         {"Text1"}},
        {"remote database",
         "Form_DB_Set_Remote",
         [](Form_Main* main, const QString&) {
             Form_DB_Set_Remote window(main);
             window.Load_DB_Set(0);
             window.exec();
         },
         {{"Text_Remote_VostID", "123456"},
          {"Text_Remote_DB_IN", "204"},
          {"TextRemote_Access_Code", "4711"}},
         {"Text_Name"}},
        {"remote access of a database",
         "Form_InputBox",
         [](Form_Main* main, const QString&) {
             // This window is not run here. Its Add_Remote_Access asks for the number in an input
             // box, and that box is the modal window looked at.
             Form_DB_Set_Local window(main);
             window.Load_DB_Set(0);
             window.Add_Remote_Access();
         },
         {{"Text_Input", "204"}},
         {}},
        {"discount of all agreements",
         "Form_InputBox",
         [](Form_Main*, const QString& pin) {
             // Asked from the patient's window once it has opened, from its own loop.
             QTimer poll;
             // Opening the patient's window blocks until it closes, so the next step has to come
             // from a timer running inside its loop. Each tick does nothing until that window is
             // the active modal one and has finished opening.
             QObject::connect(&poll, &QTimer::timeout, [&poll] {
                 auto* f = qobject_cast<Form_Patient_Profile*>(QApplication::activeModalWidget());
                 if (!f || !f->Opening_Done()) return;
                 poll.stop();
                 // This opens the input box in a nested loop and returns when Look has closed it.
                 // The timer is stopped beforehand, so no further tick can start the same step
                 // again.
                 f->Edit_Total_Discount();
                 // Without this the patient's window would stay open and the launcher below would
                 // never return. reject is virtual, so the call through QDialog still reaches an
                 // override.
                 static_cast<QDialog*>(f)->reject();
             });
             // Started before the blocking call, as nothing after that call runs until the window
             // has closed. The timer is a local that lives until then.
             poll.start(10);
             Launchers().Open_Patient_Profile(pin, QStringLiteral("-1"), false, false);
         },
         {{"Text_Input", "-12.5"}},
         {}},
        {"input box",
         "Form_InputBox",
         [](Form_Main* main, const QString&) {
             (void)Module_Fun::Show_Input_Box(main, QStringLiteral("Rename,"), QString(), QString(),
                                              QString());
         },
         {},
         {"Text_Input"}},
        {"medication",
         "Form_Presc_Details",
         Exec<Form_Presc_Details>,
         {{"Text_Less", "12"}, {"Text_More", "65.5"}},
         {"Text_Name", "Text_Type", "Text_Dose", "Text_Less_B", "Text_More_B"}},
        {"medication usage",
         "Form_Presc_Details_Usage",
         [](Form_Main* main, const QString&) {
             (void)Form_Presc_Details_Usage::Edit(main, QString());
         },
         {{"Text_From", "10.5"}, {"Text_To", "20"}},
         {"Text_Usage"}},
        {"prescription page",
         "Form_PerscDesign",
         [](Form_Main*, const QString& pin) {
             // The page is filled for the patient before the design window is made from it. The
             // page itself is not shown here.
             Form_Presc_Print page;
             page.Set_Patient(pin, QStringLiteral("0"), QStringLiteral("2024/06/03"));
             page.LoadDefaultPatientInfo();
             page.LoadPersc(QString());
             Form_PerscDesign design(&page);
             design.exec();
         },
         {{"Text_W", "150.5"}, {"Text_H", "200"}},
         {"Text_PatientName", "Text_PatinetAge", "Text_PatientGender", "Text_Date",
          "Text_DoctorName"}},
        {"font", "Form_Font", Exec<Form_Font>, {{"Text_FontSize", "12.5"}}, {}},
        {"printer settings",
         "Form_Printer",
         [](Form_Main*, const QString&) { Launchers().Form_Printer(); },
         {{"Text_ItemL", "10.5"},
          {"Text_ItemT", "10.5"},
          {"Text_ItemW", "90"},
          {"Text_ItemH", "90"}},
         {}},
        {"root-canal editor",
         "Form_Patient_Endo_Editor",
         [](Form_Main* main, const QString&) {
             Form_Patient_Endo_Editor window(Endo_Chart::Editor_Kind::One, Endo_Slots(), main);
             window.Set_Label_ID(QStringLiteral("11"));
             window.exec();
         },
         {{"Text_L", "21.5"}},
         {"Text_Note"}},
        {"root-canal editor of a molar",
         "Form_Patient_Endo_Molar_Up",
         [](Form_Main* main, const QString&) {
             Form_Patient_Endo_Molar_Up window(Endo_Slots(), main);
             window.Set_Label_ID(QStringLiteral("16"));
             window.exec();
         },
         {{"Combo_Canals", "3"}, {"Text_MB", "21.5"}, {"Text_DB", "20"}, {"Text_P", "22.5"}},
         {"Text_Note"}},
        {"search query, amounts",
         "Form_AdvSearch_Add",
         Exec<Form_AdvSearch_Add>,
         {{"Text_DealTotal_From", "12.5"}, {"Text_DealTotal_To", "100"}},
         {},
         {},
         [](QWidget* w) { Show_Panel(w, "Picture_MoneyRange"); }},
        {"search query, ages",
         "Form_AdvSearch_Add",
         Exec<Form_AdvSearch_Add>,
         {{"Combo_AgeFrom", "12"}, {"Combo_AgeTo", "40"}},
         {},
         {},
         [](QWidget* w) { Show_Panel(w, "Picture_Birthday"); }},
        {"search query, texts",
         "Form_AdvSearch_Add",
         Exec<Form_AdvSearch_Add>,
         {},
         {"Text_Text_LookFor"},
         {},
         [](QWidget* w) { Show_Panel(w, "Picture_Text"); }},
        {"upload link",
         "Form_CloudStorage_Link",
         Exec<Form_CloudStorage_Link>,
         {{"Combo1", "12"}},
         {"Text_Title"}},
        {"time picker",
         "Form_Sel_Time",
         [](Form_Main*, const QString&) {
             (void)Module_Date::Pick_Time(QStringLiteral("10:30:00"));
         },
         {{"Text_Time", "1145"}},
         {}},
        {"date picker",
         "Form_Sel_Date",
         [](Form_Main*, const QString&) {
             (void)Module_Date::Pick_Date(QStringLiteral("2026/04/06"));
         },
         {{"Text_Time", "1145"}},
         {}},
        {"date range",
         "Form_Sel_Date_Between2",
         [](Form_Main*, const QString&) {
             Module_Date::Pick_Date_Range(QStringLiteral("2026/04/01"),
                                          QStringLiteral("2026/04/30"));
         },
         // The day boxes take no typing: a day is typed into their calendars, which read the
         // digits of any script.
         {},
         {},
         {"Date_From", "Date_To"}},
    };
    return windows;
}

// What a control holds, to be put back after each typing.
struct Held {
    // The text of a line edit, or the current text of a combo box, which for an editable one need
    // not match an entry.
    QString Text;
    // In a combo box -1 means that no entry is selected, so an empty selection can be restored as
    // well.
    int Index = -1;
    QDateTime When;
    int Value = 0;
};

// Fills only the members that fit the kind of control and leaves the others at their defaults. A
// control of another kind gives an empty record, and Put_Back then does nothing to it.
Held Hold(QWidget* c) {
    Held h;
    if (auto* box = qobject_cast<QLineEdit*>(c)) h.Text = box->text();
    if (auto* combo = qobject_cast<QComboBox*>(c)) {
        h.Index = combo->currentIndex();
        h.Text = combo->currentText();
    }
    if (auto* date = qobject_cast<QDateTimeEdit*>(c)) h.When = date->dateTime();
    if (auto* spin = qobject_cast<QSpinBox*>(c)) h.Value = spin->value();
    return h;
}

// Must be given the same control that Hold read: the record doesn't say which kind it came from,
// and a different kind would be set to defaults.
void Put_Back(QWidget* c, const Held& h) {
    if (auto* box = qobject_cast<QLineEdit*>(c)) box->setText(h.Text);
    if (auto* combo = qobject_cast<QComboBox*>(c)) {
        // The index goes first because setting it replaces the text of an editable box. With no
        // entry selected and "72.4" typed, the index -1 clears the box and the next line brings
        // "72.4" back; the other order would lose it.
        combo->setCurrentIndex(h.Index);
        if (combo->isEditable()) combo->setEditText(h.Text);
    }
    if (auto* date = qobject_cast<QDateTimeEdit*>(c)) date->setDateTime(h.When);
    if (auto* spin = qobject_cast<QSpinBox*>(c)) spin->setValue(h.Value);
}

// The text that all comparisons use. A control of an unknown kind gives an empty string, which
// fails the Latin check in Look, so it can't pass unnoticed.
QString Shown(QWidget* c) {
    if (auto* box = qobject_cast<QLineEdit*>(c)) return box->text();
    if (auto* combo = qobject_cast<QComboBox*>(c)) return combo->currentText();
    // The abstract base covers number, date and time boxes alike. A prefix or suffix is part of
    // this text, which does no harm as both sides of a comparison have it.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(c)) return spin->text();
    return {};
}

// A combo box that is not editable: it finds its entry by what is typed.
bool Is_List(QWidget* c) {
    auto* combo = qobject_cast<QComboBox*>(c);
    return combo && !combo->isEditable();
}

// The line edit that takes what is pasted into the control; none for a list.
QLineEdit* Paste_Box(QWidget* c) {
    // Qt gives no line edit for a combo box that is not editable. A spin box gets none here
    // either, so pasting is skipped for both.
    if (auto* combo = qobject_cast<QComboBox*>(c)) return combo->lineEdit();
    return qobject_cast<QLineEdit*>(c);
}

// The name a box of the window is listed by: an editable combo box's own.
QString Listed_Name(QLineEdit* box) {
    // The line edit inside an editable combo box is a child widget of its own, while the inventory
    // lists the combo box. Comparing with lineEdit() makes sure the box is that inner one and not
    // some other child.
    if (auto* combo = qobject_cast<QComboBox*>(box->parent()); combo && combo->lineEdit() == box)
        return combo->objectName();
    return box->objectName();
}

// Each window is opened from the table, and Look types into it while it is modal. What a number
// box shows after Latin digits on the US keyboard is the reference for every other way of entering
// the same number.
class Typed_Digits : public Window_Walk {
  protected:
    // Each box of each window typed into on both keyboards, and pasted into.
    void Type_Everywhere(Form_Main* main) {
        const QString pin = Module_Profile::Patient(0)->Patient_PIN.Get();
        for (const Digits_Window& c : Windows()) {
            SCOPED_TRACE(c.Name);
            // Without this flag a window that never opened would pass, since none of the checks
            // inside the callback would have run.
            bool looked = false;
            // Set up before Open is called, because Open returns only after the window has closed.
            // The callback does its work inside the window's modal loop and must end by closing
            // it.
            When_Modal(
                [&](QWidget* w) {
                    // A failed ASSERT inside Look leaves only Look, so the window is still closed
                    // below and the walk goes on to the next entry.
                    Look(c, w);
                    looked = true;
                    // Dialogs are rejected rather than accepted, so the values typed are not
                    // confirmed.
                    if (auto* d = qobject_cast<QDialog*>(w))
                        d->reject();
                    else
                        w->close();
                },
                c.Class);
            c.Open(main, pin);
            EXPECT_TRUE(looked);
        }
    }

    static void Look(const Digits_Window& c, QWidget* window) {
        ASSERT_TRUE(Wait_Until([&] { return c.Ready(window); }, 10000));
        // Its deferred filling first.
        QTest::qWait(200);
        // Done after the filling has settled. The boxes must be on the visible page, both to take
        // the typing and to be counted by the inventory check at the end.
        if (c.Show_Page) c.Show_Page(window);
        // Collects the names from all three lists of the entry. What the window shows is compared
        // with it at the end.
        QStringList listed;
        using L = Keyboard::Layout;
        for (const Number_Box& n : c.Numbers) {
            SCOPED_TRACE(n.Name);
            listed << QString::fromLatin1(n.Name);
            auto* box = window->findChild<QWidget*>(QString::fromLatin1(n.Name));
            ASSERT_NE(box, nullptr);
            const QString latin = QString::fromLatin1(n.Latin);
            // Taken once for each box and put back after every attempt, so no attempt starts from
            // the result of the one before.
            const Held held = Hold(box);
            // A list types from an entry other than the one it finds, where a list that finds
            // nothing stays.
            auto* list = Is_List(box) ? static_cast<QComboBox*>(box) : nullptr;
            // Picks the starting entry: 1 if the first match is entry 0, otherwise 0. With "12"
            // found at index 0 the list starts from 1; with it found at 11, or not at all, it
            // starts from 0.
            const int other = list && list->findText(latin, Qt::MatchStartsWith) == 0 ? 1 : 0;
            // Does nothing for a box that is not a list, so the same steps serve both kinds.
            const auto from_elsewhere = [&] {
                if (list) list->setCurrentIndex(other);
            };
            from_elsewhere();
            Type_Number(box, L::US, latin);
            const QString latin_shown = Shown(box);
            // Only the first two characters are compared, because a box may format what it is
            // given: "1145" shown as "11:45" still contains "11". This also keeps an empty result
            // from becoming the reference.
            EXPECT_TRUE(latin_shown.contains(latin.left(2))) << latin_shown.toStdString();
            if (list) {
                // Proves that typing moved the list. If the reference were the starting entry, a
                // list that ignored every key would pass all the comparisons below.
                EXPECT_NE(list->itemText(other), latin_shown);
            }
            Put_Back(box, held);
            // A list takes no paste, and finds the same entry with its list open, on every
            // keyboard.
            const struct {
                // The US keyboard appears only with the list opened, since plain typing on it has
                // already given the reference.
                L Layout;
                Brought How;
            } ways[] = {
                {L::Arabic_Digits, Brought::Typed},
                {L::Arabic_Digits, Brought::Pasted},
                {L::Persian, Brought::Typed},
                {L::Persian, Brought::Pasted},
                {L::US, Brought::Into_List_Opened_By_F4},
                {L::Arabic_Digits, Brought::Into_List_Opened_By_F4},
                {L::Persian, Brought::Into_List_Opened_By_F4},
                {L::US, Brought::Into_List_Opened_By_Click},
                {L::Arabic_Digits, Brought::Into_List_Opened_By_Click},
                {L::Persian, Brought::Into_List_Opened_By_Click},
            };
            for (const auto& way : ways) {
                const bool into_list = way.How == Brought::Into_List_Opened_By_F4 ||
                                       way.How == Brought::Into_List_Opened_By_Click;
                // With these two tests a line edit or an editable combo box goes through four
                // ways, a list through eight, and a spin box through the two typed ones.
                if (way.How == Brought::Pasted && !Paste_Box(box)) continue;
                if (into_list && !list) continue;
                SCOPED_TRACE(Describe(way.Layout, way.How));
                from_elsewhere();
                Enter_Number(box, way.Layout, latin, way.How, true);
                // Compared with what the Latin digits showed, not with the digits themselves, so
                // the box's own formatting counts as correct as long as it is the same.
                EXPECT_EQ(Shown(box), latin_shown);
                Put_Back(box, held);
            }
        }
        // Already in Arabic digits, so a free text box that turned them into "50" would fail the
        // exact comparison below.
        const QString typed = Digits_Of(L::Arabic_Digits, QStringLiteral("50"));
        for (const char* name : c.Texts) {
            SCOPED_TRACE(name);
            listed << QString::fromLatin1(name);
            auto* box = window->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(box, nullptr);
            const Held held = Hold(box);
            Type_Number(box, L::Arabic_Digits, typed);
            // The text must be the typed digits and nothing else, so what the box held before has
            // to be replaced. QLineEdit::text() gives the real text even where a box masks it, so
            // passwords are compared too.
            EXPECT_EQ(Shown(box), typed);
            Put_Back(box, held);
        }
        // These are neither looked up nor typed into; listing them only keeps the check below from
        // reporting them.
        for (const char* name : c.Own_Rule) listed << QString::fromLatin1(name);
        // Every box staff can type into is in the inventory; a spin, date or time box reads
        // digits by its kind.
        QStringList unlisted;
        for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
            // Hidden boxes are passed over, so the entry for one wizard step need not list the
            // boxes of another. The line edit inside a spin, date or time box is recognised by its
            // parent.
            if (!box->isVisible() || !box->isEnabled() || box->isReadOnly() ||
                qobject_cast<QAbstractSpinBox*>(box->parent()))
                continue;
            // Lists have no line edit and are not found by this search, so a new list that reads
            // numbers has to be added to the table by hand.
            if (!listed.contains(Listed_Name(box))) unlisted << Listed_Name(box);
        }
        // Checked after the loop, so one failure names all the boxes that still need an entry.
        EXPECT_TRUE(unlisted.isEmpty()) << unlisted.join(", ").toStdString();
    }
};

TEST_F(Typed_Digits, Every_Number_Box_Takes_Them_In_English) {
    Form_Main* main = Start_In(QStringLiteral("en"));
    ASSERT_NE(main, nullptr);
    Type_Everywhere(main);
}

TEST_F(Typed_Digits, Every_Number_Box_Takes_Them_In_Arabic) {
    Form_Main* main = Start_In(QStringLiteral("ar"));
    ASSERT_NE(main, nullptr);
    // Makes sure the language really changed; otherwise this test would only repeat the English
    // one.
    ASSERT_TRUE(Module_LNG::LNG_Right_To_Left());
    Type_Everywhere(main);
    // The language is shared by the whole process, so English is put back for the tests that
    // follow.
    Module_LNG::LNG_Load(QStringLiteral("en"));
}

}  // namespace
