#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <functional>
#include <vector>

#include "app/all_windows.h"
#include "core/app_state.h"
#include "core/module_lng.h"
#include "main_window/form_main_error.h"
#include "main_window/form_main_first.h"
#include "main_window/module_instance.h"
#include "main_window/module_wizard.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_profile.h"
#include "patient_file/profile_editors.h"
#include "shown_texts.h"
#include "start_fixture.h"
#include "ui_common/launchers.h"
#include "ui_common/show_msg.h"
#include "ui_common/window_launchers.h"
#include "users_settings/form_db_types.h"
#include "users_settings/form_msg_pw_login.h"
#include "users_settings/form_per.h"
#include "users_settings/form_sel_lng.h"
#include "users_settings/form_user_new.h"
#include "users_settings/settings_launchers.h"
#include "visits/form_sel_proc.h"

namespace {

// A window the practice uses: its class (as the modal window that opens is told) and how
// the main window opens it; no opener walks the main window itself.
struct Window_Case {
    const char* Name;
    const char* Class;
    std::function<void(Form_Main* main, const QString& pin)> Open;
    // The windows that open in turn as each is accepted (an empty prescription opens the
    // medication picker, which opens with its reminder).
    std::vector<const char*> Then = {};
    // The procedures catalogue shows the names as the practice stored them.
    bool Stored_Procedure_Names = false;
};

// A window opened on its own, modal over the main window.
template <typename Window>
void Exec(Form_Main* main, const QString&) {
    Window window(main);
    window.exec();
}

QString Slot_Of(const QString& pin) {
    return Module_Profile::Patient_Index_By_PIN(pin);
}

const Window_Case Windows[] = {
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
     [](Form_Main* main, const QString&) { Launchers().Form_Diaries2(main); }},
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
         Module_Fun::Install_Plain_Message();
         State().Plain_Message(
             Module_LNG::Translate(QStringLiteral("Type something in the text box.")));
     }},
};

}  // namespace

// The demo practice logged in under Arabic, every folder's windows installed as the program
// installs them.
class Arabic_Walk : public Start_Test {
  protected:
    void SetUp() override {
        Put_Demo_Practice(8);
        Install_All_Windows();
    }

    // What the practice typed or holds as its own: names, addresses, notes, the demo's
    // laboratories, medications and message titles.
    QStringList Practice_Texts() const {
        QStringList out{Demo.User_Name,
                        QStringLiteral("Demo_Dentist"),
                        QStringLiteral("Demo"),
                        QStringLiteral("Demo Dental Practice"),
                        QStringLiteral("Saudi Arabia"),
                        QStringLiteral("Prefers morning appointments."),
                        QStringLiteral("Under treatment"),
                        QStringLiteral("Review in two weeks."),
                        QStringLiteral("In two stages"),
                        QStringLiteral("after 5 pm"),
                        QStringLiteral("Cedar Street"),
                        QStringLiteral("Pain on chewing"),
                        QStringLiteral("Bleeding gums"),
                        QStringLiteral("Check-up"),
                        QStringLiteral("Broken filling"),
                        QStringLiteral("Sensitivity to cold"),
                        QStringLiteral("Cleaning"),
                        QStringLiteral("Appointment reminder"),
                        QStringLiteral("Thank you"),
                        QStringLiteral("Hello"),
                        QStringLiteral("your next visit is on"),
                        QStringLiteral("we received"),
                        QStringLiteral("today."),
                        QStringLiteral("Smile Dental Laboratory"),
                        QStringLiteral("Crown Art Lab"),
                        QStringLiteral("(demo)"),
                        QStringLiteral("Amoxicillin"),
                        QStringLiteral("Ibuprofen"),
                        QStringLiteral("Paracetamol syrup"),
                        QStringLiteral("Chlorhexidine mouthwash"),
                        QStringLiteral("Metronidazole"),
                        QStringLiteral("Demo entry, check before prescribing."),
                        QStringLiteral("Demo entry, not a dosing reference."),
                        QStringLiteral("mg"),
                        QStringLiteral("ml")};
        for (int i = 0; i < Module_Profile::Patient_Count(); ++i) {
            const Class_Patient_Info* p = Module_Profile::Patient(i);
            out << p->Patient_ID_First_Name.Get() << p->Patient_ID_Father_Name.Get()
                << p->Patient_ID_Sur_Name.Get() << p->Patient_ID_Nick_Name << p->Patient_ID_Email;
        }
        out.removeAll(QString());
        return out;
    }
};

// Under Arabic no window shows a Latin word the program wrote: each text still holding one
// is named with its control and window.
TEST_F(Arabic_Walk, Every_Window_Shows_The_Programs_Texts_In_Arabic) {
    ASSERT_TRUE(Module_Wizard::Store_User_Language(Demo.User_PIN, QStringLiteral("ar")));
    Module_Start::Write_Running(QStringLiteral("0"));
    Form_Main* main = Start_Logged_In();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Module_LNG::LNG_Right_To_Left());
    ASSERT_GT(Module_Profile::Patient_Count(), 0);
    // Today's date under the clock comes with the clock's first tick.
    EXPECT_TRUE(Wait_Until([main] { return !main->Label_Date_Show->text().isEmpty(); }));
    const QString pin = Module_Profile::Patient(0)->Patient_PIN.Get();
    const QStringList practice = Practice_Texts();
    QStringList report;
    for (const Window_Case& c : Windows) {
        SCOPED_TRACE(c.Name);
        QStringList left;
        bool walked = false;
        QStringList data = practice;
        if (c.Stored_Procedure_Names)
            for (int i = 0; i < State().Settings.Proc_Name_List.ListCount(); ++i)
                data << State().Settings.Proc_Name_List.List(i);
        if (!c.Open) {
            left = Latin_Words_Shown(main, data);
            walked = true;
        } else {
            std::vector<const char*> chain{c.Class};
            chain.insert(chain.end(), c.Then.begin(), c.Then.end());
            std::function<void(size_t)> walk = [&](size_t i) {
                When_Modal(
                    [&, i](QWidget* w) {
                        // Its deferred filling first.
                        QTimer::singleShot(200, w, [&, w, i] {
                            left += Latin_Words_Shown(w, data);
                            walked = true;
                            auto* d = qobject_cast<QDialog*>(w);
                            const bool more = i + 1 < chain.size();
                            if (more) walk(i + 1);
                            if (d && more)
                                d->accept();
                            else if (d)
                                d->reject();
                            else
                                w->close();
                        });
                    },
                    chain[i]);
            };
            walk(0);
            c.Open(main, pin);
        }
        EXPECT_TRUE(walked);
        for (const QString& t : std::as_const(left))
            report << QStringLiteral("%1: %2").arg(QLatin1String(c.Name), t);
    }
    EXPECT_TRUE(report.isEmpty()) << "Latin words the program wrote, under Arabic:\n"
                                  << report.join('\n').toStdString();
    Module_LNG::LNG_Load(QStringLiteral("en"));
}

// What the walk counts as a Latin word the program wrote, and what it leaves: the practice's
// own texts as whole words, addresses, file names, codes, time-zone and component names,
// placeholders and the words kept English.
TEST(Arabic_Walk_Rules, A_Latin_Word_Counts_Unless_It_Is_A_Name_An_Address_Or_A_Code) {
    const struct {
        const char* Text;
        QStringList Data;
        const char* Left;
    } cases[] = {
        {"NEXT", {}, "NEXT"},
        {"الجنس: male", {}, "male"},
        {"متابعة... (This window will close in 5 seconds)",
         {},
         "This window will close in seconds"},
        {"Ana Haddad: منذ 3 أيام", {"Ana"}, ""},
        {"Banana", {"Ana"}, "Banana"},
        {"owner@demo-practice.example", {"Demo"}, ""},
        {"حفظ report.pdf", {}, ""},
        {"At5 R2D2", {}, ""},
        {"عرض رمز QR", {}, ""},
        {"CTRL + N (جديد)", {}, ""},
        {"Asia/Riyadh", {}, ""},
        {"America/Argentina/Buenos_Aires", {}, ""},
        {"WinHttp.WinHttpRequest.5.1", {}, ""},
        {"مرحبًا %PatientFirstName%", {}, ""},
        {"Vostrika", {}, ""},
        {"⁦2026/⁨Dec⁩/17⁩", {}, "Dec"},
        {"Review in two weeks. Implant", {"Review in two weeks."}, "Implant"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Latin_Words_Left(QString::fromUtf8(c.Text), c.Data), QString::fromUtf8(c.Left))
            << c.Text;
}
