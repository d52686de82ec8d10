#include "main_window/form_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

#include "core/app_state.h"
#include "core/module_cmd.h"
#include "core/module_dates.h"
#include "core/module_fun.h"
#include "core/module_init.h"
#include "core/module_lng.h"
#include "main_window/form_clock.h"
#include "main_window/form_command.h"
#include "main_window/form_helpers.h"
#include "main_window/form_main_first.h"
#include "main_window/form_main_first_lang.h"
#include "main_window/form_main_parts.h"
#include "main_window/form_main_start.h"
#include "main_window/main_window_state.h"
#include "main_window/module_check.h"
#include "main_window/module_clock.h"
#include "main_window/module_instance.h"
#include "main_window/module_login_tiles.h"
#include "main_window/module_main_layout.h"
#include "main_window/module_noti.h"
#include "patient_db/module_db.h"
#include "patient_db/module_server_change.h"
#include "patient_db/patient_db_state.h"
#include "platform/settings_store.h"
#include "ui_common/form_controls.h"
#include "ui_common/main_list_hooks.h"
#include "ui_common/module_date.h"
#include "ui_common/module_gdi.h"
#include "ui_common/show_msg.h"
#include "ui_common/theme_run_script.h"
#include "ui_common/window_launchers.h"
#include "users_settings/key_codes.h"
#include "users_settings/module_users.h"
#include "users_settings/users_state.h"
#include "web_client/module_call_server.h"

using namespace Main_Parts;
using Main_Forms::Busy;
using Main_Forms::Data_Label;
using Main_Forms::Fill;
using Main_Forms::On_Click;
using Main_Forms::Plain_Label;
using Main_Forms::Set_Text_Colour;
using Module_GDI::Win_Color;
using Module_LNG::Translate;

namespace {

constexpr int Tile_Picture = 49;
constexpr int Icon_Size = 89;

const QString Store = QStringLiteral("Vostrika2");

}  // namespace

Form_Main::Form_Main(Form_Main_Start* start) : QWidget(nullptr), Start_Form(start) {
    setObjectName(QStringLiteral("Form_Main"));
    setWindowTitle(QStringLiteral("Vostrika"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    // Built left to right whatever the application reads in: the window stays loaded across
    // changes of language, and its own translation pass mirrors it, controls and all.
    setLayoutDirection(Qt::LeftToRight);
    Fill(this, Window_Back);
    setMinimumSize(480, 360);
    resize(1280, 800);
    Build_Frame();
    Build_Patient_List();
    Build_App();
    Build_Waiting();
    Build_Noti();
    Build_Side_Menu();
    Build_Splash();
    Build_Timers();

    // The database loader draws on this window's overlay.
    Patient_DB_State& db = Module_DB::DB_State();
    db.Show_Loading_DB_Start = [this] { Show_Loading_DB_Start(); };
    db.Show_Loading_DB_End = [this] { Show_Loading_DB_End(); };
    db.Label_Splash_PRG = [this](int done, int total) {
        if (done < 0) {
            Label_Splash_PRG->hide();
            return;
        }
        Set_Loading_Progress(total > 0 ? double(done) / total : 0.0);
    };
    db.Refresh_Main_Window = [this] { Refresh_Main_Window(); };
    db.DB_Loaded = [this] {
        // Opened again to show a change under it, the database was not loaded by anyone.
        if (State().Settings.backup_start_at_startup == QLatin1String("1") &&
            Launchers().Backup_Open_DB && !Module_DB::DB_State().Reopening)
            Timer_Backup->start();
    };
    // Loading a user translates, themes and refreshes this window.
    Users_State& users = Module_Users::Users();
    users.Main_Reset_Default_LNG = [this] { Reset_Default_LNG(); };
    users.Main_Translate_Form = [this] { Translate_Form(); };
    users.Main_Load_Theme = [this](bool force) { Load_Theme(force); };
    users.Main_Refresh_Main_Window = [this] { Refresh_Main_Window(); };
    users.Main_Compose_Notices = [] { Module_Noti::Noti_Compose_Again(); };
    users.Main_Show_User = [this](const QString& pin, const QString& name) {
        Set_User_Header(pin, name);
    };
    // The advanced search fills the patient list.
    Main_List_Hooks& list = Main_List();
    list.Search_Res = [this] { return &Search_Res; };
    list.Refresh_Patients_All_Number = [this](bool force) { Refresh_Patients_All_Number(force); };
    list.Refresh_Patients_All_Info = [this] { Refresh_Patients_All_Info(); };
    list.Forget_Search_Text = [this] { Last_Search_Text.reset(); };

    // The server icon starts red: the agent has not spoken to this run yet.
    (void)Settings_Store::Save_Setting(Store, Store, QStringLiteral("http_status"),
                                       QStringLiteral("0"));
    Load_Theme(false);
}

Form_Main::~Form_Main() {
    Patient_DB_State& db = Module_DB::DB_State();
    db.Show_Loading_DB_Start = nullptr;
    db.Show_Loading_DB_End = nullptr;
    db.Label_Splash_PRG = nullptr;
    db.Refresh_Main_Window = nullptr;
    db.DB_Loaded = nullptr;
    Users_State& users = Module_Users::Users();
    users.Main_Reset_Default_LNG = nullptr;
    users.Main_Translate_Form = nullptr;
    users.Main_Load_Theme = nullptr;
    users.Main_Refresh_Main_Window = nullptr;
    users.Main_Compose_Notices = nullptr;
    users.Main_Show_User = nullptr;
    Main_List() = Main_List_Hooks();
    Busy(false);
}

void Form_Main::Build_Frame() {
    Picture_Settings = Main_Forms::Panel(this, "Picture_Settings", Side_Back);
    Image_User = Picture(Picture_Settings, "Image_User", 64, 64);
    Image_User->move(32, 16);
    Label_User_Name = Data_Label(Picture_Settings, "Label_User_Name");
    Label_User_Name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label_User_Name->setWordWrap(true);
    Label_User_Name->setGeometry(4, 86, 120, 40);
    Label_DB_Name = Data_Label(Picture_Settings, "Label_DB_Name");
    Label_DB_Name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label_DB_Name->setWordWrap(true);
    Label_DB_Name->setGeometry(4, 128, 120, 40);
    Set_Text_Colour(Label_DB_Name, Win_Color(8421504));

    Picture_All = Main_Forms::Panel(this, "Picture_All", Window_Back);
    Picture_App = Main_Forms::Panel(this, "Picture_App", Panel_Back);
    Picture_Waiting = Main_Forms::Panel(this, "Picture_Waiting", Panel_Back);

    Picture_Noti = Main_Forms::Panel(this, "Picture_Noti", Side_Back);
    Picture_Noti_List = Main_Forms::Panel(Picture_Noti, "Picture_Noti_List", Side_Back);
    Picture_Noti_List->hide();
    Picture_Clock = new Form_Clock(Picture_Noti);
    Picture_Clock->resize(225, 225);
    Label_Date_Show = Data_Label(Picture_Noti, "Label_Date_Show");
    Label_Date_Show->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Picture_Noti_Logo_Frame = Main_Forms::Panel(Picture_Noti, "Picture_Noti_Logo_Frame", Side_Back);
    Picture_Noti_Logo_IMG = Plain_Label(Picture_Noti_Logo_Frame, "Picture_Noti_Logo_IMG");

    Picture_Top = Main_Forms::Panel(this, "Picture_Top", Top_Back);
    Label_Title = Plain_Label(Picture_Top, "Label_Title", QStringLiteral("Vostrika"));
    Set_Text_Colour(Label_Title, White);
    QFont title_font = Label_Title->font();
    title_font.setPointSizeF(13);
    Label_Title->setFont(title_font);
    Picture_Icons = Main_Forms::Panel(Picture_Top, "Picture_Icons", Top_Back);
    const struct {
        QLabel** Target;
        const char* Name;
        int Left;
        const char* Tip;
    } icons[] = {{&Image_Noti_Lock, "Image_Noti_Lock", 110, "Lock"},
                 {&Image_Noti_Refresh, "Image_Noti_Refresh", 150, "Refresh"},
                 {&Image_Http_Status, "Image_Http_Status", 190, nullptr},
                 {&Image_Wifi_Status, "Image_Wifi_Status", 230, nullptr}};
    for (const auto& i : icons) {
        *i.Target = Picture(Picture_Icons, i.Name, 24, 24);
        (*i.Target)->move(i.Left, 8);
        if (i.Tip) {
            (*i.Target)->setProperty("lng_tip", QString::fromLatin1(i.Tip));
            (*i.Target)->setToolTip(Translate(QString::fromLatin1(i.Tip)));
            (*i.Target)->setCursor(Qt::PointingHandCursor);
        }
    }
    On_Click(Image_Noti_Lock, [this] { Lock_Main(); });

    Image_DB_NO = Picture(this, "Image_DB_NO", 57, 57);
    Label_DB_NO = Plain_Label(this, "Label_DB_NO", QStringLiteral("No database loaded"));
    Set_Text_Colour(Label_DB_NO, Grey);
    Label_DB_NO_URL = Plain_Label(this, "Label_DB_NO_URL");
    for (QWidget* w : {static_cast<QWidget*>(Image_DB_NO), static_cast<QWidget*>(Label_DB_NO),
                       static_cast<QWidget*>(Label_DB_NO_URL)})
        w->lower();
}

void Form_Main::Build_Splash() {
    Picture_Splash_Over = Main_Forms::Panel(this, "Picture_Splash_Over", Splash_Back);
    Picture_Splash_Over->installEventFilter(this);
    Image_Splash_Icon = Picture(Picture_Splash_Over, "Image_Splash_Icon", Icon_Size, Icon_Size);
    Label_Splash_Stat = Plain_Label(Picture_Splash_Over, "Label_Splash_Stat");
    Label_Splash_Stat->setText(Translate(QStringLiteral("Initialization system...")));
    Label_Splash_Stat->setAlignment(Qt::AlignCenter);
    QFont stat_font = Label_Splash_Stat->font();
    stat_font.setPointSizeF(12);
    Label_Splash_Stat->setFont(stat_font);
    Set_Text_Colour(Label_Splash_Stat, Status_Colour);
    On_Click(Label_Splash_Stat, [this] {
        if (Main_State().Main_Window_Locked) Unlock_Main();
    });
    On_Click(Image_Splash_Icon, [this] {
        if (Main_State().Main_Window_Locked) Unlock_Main();
    });

    Label_Splash_PRG = Plain_Label(Picture_Splash_Over, "Label_Splash_PRG");
    Fill(Label_Splash_PRG, Progress_Colour);
    Label_Splash_PRG->hide();
    Label_Splash_URL = Plain_Label(Picture_Splash_Over, "Label_Splash_URL");
    Set_Text_Colour(Label_Splash_URL, Link_Colour);
    Label_Splash_URL->hide();
    Label_Splash_Continue = Plain_Label(Picture_Splash_Over, "Label_Splash_Continue");
    Set_Text_Colour(Label_Splash_Continue, Link_Colour);
    QFont link_font = Label_Splash_Continue->font();
    link_font.setUnderline(true);
    link_font.setPointSizeF(12);
    Label_Splash_Continue->setFont(link_font);
    Label_Splash_Continue->setCursor(Qt::PointingHandCursor);
    Label_Splash_Continue->hide();
    On_Click(Label_Splash_Continue, [this] { Continue_Click(); });
    Label_Splash_Right = Plain_Label(Picture_Splash_Over, "Label_Splash_Right");
    Label_Splash_Right->setText(QStringLiteral("Vostrika ") + Module_Start::Own_Version());
    Set_Text_Colour(Label_Splash_Right, Grey);
    Label_User_Login_Admin = Plain_Label(Picture_Splash_Over, "Label_User_Login_Admin",
                                         QStringLiteral("Login as admin"));
    Set_Text_Colour(Label_User_Login_Admin, Grey);
    Label_User_Login_Admin->setCursor(Qt::PointingHandCursor);
    Label_User_Login_Admin->hide();
    On_Click(Label_User_Login_Admin, [this] { Login_Admin(); });

    Picture_User_Sel_Frame =
        Main_Forms::Panel(Picture_Splash_Over, "Picture_User_Sel_Frame", Splash_Back);
    Picture_User_Sel_Frame->hide();
    Label_User_Sel_Show =
        Plain_Label(Picture_User_Sel_Frame, "Label_User_Sel_Show", QStringLiteral("Select user:"));
    Picture_User_Sel = Main_Forms::Panel(Picture_User_Sel_Frame, "Picture_User_Sel", Splash_Back);
}

void Form_Main::Build_Timers() {
    Timer1 = Make_Timer(this, "Timer1", 500);
    Timer_UPDT = Make_Timer(this, "Timer_UPDT", 100);
    Timer_Start = Make_Timer(this, "Timer_Start", 300);
    Timer_Splash = Make_Timer(this, "Timer_Splash", 100);
    Timer_Resize = Make_Timer(this, "Timer_Resize", 1);
    Timer_Resize_Force = Make_Timer(this, "Timer_Resize_Force", 100);
    Timer_Command = Make_Timer(this, "Timer_Command", 1);
    Timer_Recover = Make_Timer(this, "Timer_Recover", 100);
    Timer_Backup = Make_Timer(this, "Timer_Backup", 100);
    Timer_Text_LookFor = Make_Timer(this, "Timer_Text_LookFor", Main_State().Look_For_Timer_Delay);
    Timer_Text_LookFor->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &Form_Main::Timer1_Tick);
    connect(Timer_UPDT, &QTimer::timeout, this, &Form_Main::Timer_UPDT_Tick);
    connect(Timer_Start, &QTimer::timeout, this, &Form_Main::Timer_Start_Tick);
    connect(Timer_Splash, &QTimer::timeout, this, &Form_Main::Timer_Splash_Tick);
    connect(Timer_Resize, &QTimer::timeout, this, &Form_Main::Timer_Resize_Tick);
    connect(Timer_Resize_Force, &QTimer::timeout, this, [this] {
        Timer_Resize_Force->stop();
        Form_Resize_Fun();
    });
    connect(Timer_Command, &QTimer::timeout, this, &Form_Main::Timer_Command_Tick);
    connect(Timer_Recover, &QTimer::timeout, this, &Form_Main::Timer_Recover_Tick);
    connect(Timer_Backup, &QTimer::timeout, this, &Form_Main::Timer_Backup_Tick);
    Timer1->start();
    Timer_UPDT->start();
    Timer_Start->start();
}

void Form_Main::Set_User_Header(const QString& pin, const QString& name) {
    Label_User_Name->setText(name);
    Module_Users::Load_User_Picture(pin, Image_User, Side_Back);
}

void Form_Main::Refresh_Main_Window() {
    Set_Items();
    Refresh_Waiting();
    Refresh_App(QString());
    Refresh_Noti();
    Refresh_Patients_All(Text_LookFor ? Text_LookFor->text() : QString(), true);
    Form_Resize_Fun();
}

void Form_Main::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Back from a modal window: names changed there show, and unseen server notes count.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Refresh_Patients_All_Info();
        Refresh_App(QString());
        Module_Noti::Noti_Add_Server_Notes();
    }
}

// ---- Splash ----

void Form_Main::Set_Status(const QStringList& english_lines) {
    QStringList shown;
    for (const QString& line : english_lines) shown << Framed(Translate(line));
    Set_Status_Text(shown.join(QLatin1Char('\n')));
}

void Form_Main::Show_Loading_Status() {
    // The user's language is not loaded yet: the language last used here stands for it.
    Module_LNG::With_Last_Language(
        [this] { Set_Status({QStringLiteral("Loading user settings...")}); });
}

void Form_Main::Set_Status_Text(const QString& shown) {
    Label_Splash_Stat->setText(
        QString(shown).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Label_Splash_Stat->adjustSize();
}

void Form_Main::Set_Splash_Picture(const QString& icon_file) {
    Main_Forms::Load_File_Picture(Image_Splash_Icon, icon_file,
                                  Picture_Splash_Over->palette().color(QPalette::Window));
}

void Form_Main::Set_Splash_Theme_Picture(const QString& name) {
    Module_Fun::Load_Theme_Picture(name, Image_Splash_Icon,
                                   Picture_Splash_Over->palette().color(QPalette::Window));
}

void Form_Main::Set_Splash() {
    Set_Splash_Picture(Icon_File("logo.png"));
    Main_Forms::Load_File_Picture(Image_DB_NO, Icon_File("error_yellow.png"), Window_Back);
}

void Form_Main::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Form_Resize_Fun();
}

void Form_Main::Timer_Start_Tick() {
    if (!isVisible()) return;
    Timer_Start->stop();
    // A second copy on this data root only shows why it cannot start: its set-up would
    // renew the account's upload password behind the running copy's back.
    (void)Module_Start::Take_Instance_Lock();
    // Set-up and the wait let window events run: the program may be ended meanwhile.
    QPointer<Form_Main> self(this);
    if (!Main_State().Other_Copy_Running) Module_Fun::Init_App();
    if (!self) return;
    Timer_Text_LookFor->setInterval(Main_State().Look_For_Timer_Delay);
    Module_Start::Start_Wait(0.3, true);
    if (!self) return;
    Set_Status_Text(QString());
    Set_Splash();
    Timer_Resize->start();
    Timer_Splash->start();
}

void Form_Main::Show_Blocked(const QString& reasons) {
    Busy(false);
    Set_Status_Text(Framed(Translate(QStringLiteral("Cann't start up because of:"))) +
                    QLatin1Char('\n') + reasons);
    Label_Splash_Continue->hide();
    Label_Splash_URL->setText(Translate(QStringLiteral("what is that mean?")));
    Label_Splash_URL->show();
    Fill(Picture_Splash_Over, Blocked_Back);
    for (QLabel* l : {Label_Splash_Stat, Label_Splash_Continue, Label_Splash_URL})
        Set_Text_Colour(l, White);
    Set_Splash_Picture(Icon_File("unavailable.png"));
    Blocked = true;
    Form_Resize_Fun();
}

void Form_Main::Timer_Splash_Tick() {
    if (!isVisible()) return;
    Timer_Splash->stop();
    Busy(true);
    Set_Status({QStringLiteral("Loading...")});
    Label_Splash_Continue->hide();
    Label_Splash_URL->hide();

    QStringList reasons;
    if (!Module_Start::Take_Instance_Lock())
        reasons << Framed(
            Translate(QStringLiteral("There is actually another working version of the program")));
    if (!Module_Check::Can_Write_App_Folder())
        reasons << Framed(Translate(QStringLiteral("Failed to write and read")));
    if (!reasons.isEmpty()) {
        Show_Blocked(reasons.join(QLatin1Char('\n')));
        return;
    }

    const QString warnings = Module_Check::Check_Startup_Warnings();
    if (warnings.isEmpty() || Continue_Tag == QLatin1String("continue")) {
        QPointer<Form_Main> self(this);
        Module_Start::Start_Wait(1, true);
        if (!self) return;
        (void)Module_Start::Start_Agent();
        Login_Step();
        return;
    }
    Busy(false);
    QStringList lines;
    for (const QString& line : warnings.split(QStringLiteral("\r\n"))) lines << Framed(line);
    Set_Status_Text(Framed(Translate(QStringLiteral("We found some problems:"))) +
                    QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    Label_Splash_URL->setText(Framed(Translate(QStringLiteral("what is that mean?"))));
    Label_Splash_Continue->setText(Framed(Translate(QStringLiteral("Continue"))));
    Continue_Tag = QStringLiteral("continue");
    Label_Splash_URL->show();
    Label_Splash_Continue->show();
    Set_Splash_Picture(Icon_File("error_yellow.png"));
    Form_Resize_Fun();
}

void Form_Main::Continue_Click() {
    Set_Status({QStringLiteral("please wait...")});
    if (Continue_Tag != QLatin1String("continue")) return;
    // The other copy named by the warning belongs to another installation: it stays. The
    // program's formats are its own, so nothing of the machine is changed either.
    QString result;
    if (!Module_Check::Fix_Date_Settings())
        result = Translate(QStringLiteral("Unable to modify date and time settings."));
    if (!result.isEmpty()) {
        Set_Status_Text(Framed(result));
        Label_Splash_Continue->hide();
        Blocked = true;
        Form_Resize_Fun();
        return;
    }
    Set_Splash_Picture(Icon_File("logo.png"));
    Timer_Splash->start();
}

void Form_Main::Show_Loading_DB_Start() {
    Busy(true);
    Set_Splash_Theme_Picture(QStringLiteral("database_restore"));
    Set_Status({QStringLiteral("Loading database...")});
    Label_Splash_PRG->resize(0, Label_Splash_PRG->height());
    Label_Splash_PRG->show();
    Label_Splash_Stat->show();
    Label_Splash_Continue->hide();
    Label_Splash_URL->hide();
    Label_User_Login_Admin->hide();
    Picture_Splash_Over->show();
    Form_Resize_Fun();
    Picture_Splash_Over->repaint();
    Module_Start::Start_Wait(0.5, false);
}

void Form_Main::Show_Loading_DB_End() {
    Main_Window_State& ms = Main_State();
    if (ms.First_Start) {
        Busy(false);
        Label_Splash_PRG->hide();
        Set_Status({QStringLiteral("System initialization...")});
        Set_Splash_Theme_Picture(QStringLiteral("logo"));
        {
            Form_Main_First_Lang lang(this);
            lang.exec();
        }
        {
            Form_Main_First wizard(this);
            wizard.exec();
        }
        ms.First_Start = false;
    }
    Label_Splash_PRG->hide();
    Label_User_Login_Admin->show();
    Splash_End();
}

void Form_Main::Splash_End() {
    Refresh_Main_Window();
    Busy(false);
    QPointer<Form_Main> self(this);
    QCoreApplication::processEvents();
    if (!self) return;
    Module_Start::Start_Wait(0.3, false);
    Picture_Splash_Over->hide();
    Set_Splash_Theme_Picture(QStringLiteral("logo"));
    if (!Splash_Ended_Once) {
        Timer_Command->start();
        Splash_Ended_Once = true;
    }
}

// ---- Login ----

void Form_Main::Set_Splash_Users() {
    for (QList<QLabel*>* list : {&Image_User_Sel, &Label_User_Sel, &Label_User_Sel_Over}) {
        for (QLabel* l : *list) delete l;
        list->clear();
    }
    for (QFrame* f : Picture_User_Sel->findChildren<QFrame*>(QStringLiteral("Shape_User_Sel")))
        delete f;
    const int count = Module_Users::Users_Count();
    const Module_Login_Tiles::Tile_Strip strip =
        Module_Login_Tiles::Tile_Places(count, Tile_Picture);
    const QColor back = Picture_Splash_Over->palette().color(QPalette::Window);
    for (int i = 0; i < count; ++i) {
        const Module_Login_Tiles::Tile_Place& t = strip.Tiles[size_t(i)];
        const QString pin = Module_Users::User_Pin_At(i);
        auto* frame = new QFrame(Picture_User_Sel);
        frame->setObjectName(QStringLiteral("Shape_User_Sel"));
        frame->setFrameShape(QFrame::Box);
        QPalette pal = frame->palette();
        pal.setColor(QPalette::WindowText, Tile_Border);
        frame->setPalette(pal);
        frame->setGeometry(0, t.Frame_Top, 353, t.Frame_Height);
        QLabel* picture = Picture(Picture_User_Sel, "Image_User_Sel", Tile_Picture, Tile_Picture);
        picture->move(8, t.Picture_Top);
        Module_Users::Load_User_Picture(pin, picture, back);
        QLabel* name = Data_Label(Picture_User_Sel, "Label_User_Sel");
        QFont f = name->font();
        f.setPointSizeF(12.75);
        name->setFont(f);
        name->setText(Framed(Module_Users::User_Name(pin)));
        name->adjustSize();
        name->move(64, t.Label_Top);
        QLabel* over = Plain_Label(Picture_User_Sel, "Label_User_Sel_Over");
        over->setGeometry(frame->geometry());
        over->setCursor(Qt::PointingHandCursor);
        On_Click(over, [this, i] { Login_Tile(i, false); });
        for (QWidget* w : {static_cast<QWidget*>(frame), static_cast<QWidget*>(picture),
                           static_cast<QWidget*>(name), static_cast<QWidget*>(over)})
            w->show();
        over->raise();
        Image_User_Sel << picture;
        Label_User_Sel << name;
        Label_User_Sel_Over << over;
    }
    Picture_User_Sel->resize(Picture_User_Sel->width(), strip.Height);
}

void Form_Main::Login_Step() {
    const int count = Module_Users::Users_Count();
    Busy(false);
    if (count == 0) {
        Set_Splash_Picture(Icon_File("error_yellow.png"));
        Set_Status({QStringLiteral("There are no registered user accounts!"),
                    QStringLiteral(
                        "You can log in as an administrator by clicking on the option below.")});
        Label_Splash_Stat->show();
        Picture_User_Sel_Frame->hide();
        Label_User_Login_Admin->show();
        Form_Resize_Fun();
        return;
    }
    Set_Splash_Users();
    Picture_User_Sel_Frame->show();
    Label_User_Login_Admin->show();
    Form_Resize_Fun();
    if (count == 1) Login_Tile(0, true);
}

void Form_Main::Login_Tile(int index, bool single_profile) {
    if (Logging_In) return;
    const QString pin = Module_Users::User_Pin_At(index);
    Logging_In = true;
    const QString error = Module_Users::Check_User_File(pin, true);
    if (!error.isEmpty()) {
        Logging_In = false;
        Module_Fun::Show_MSG(
            Translate(QStringLiteral("Login failed,")), error, 2, QStringLiteral("Vostrika"),
            Translate(QStringLiteral("For more information click here")), QString(),
            QColor(0, 0, 128), 0, Translate(QStringLiteral("Ok")), Win_Color(0xC00000), White);
        return;
    }
    Picture_User_Sel_Frame->hide();
    Show_Loading_Status();
    Busy(true);
    Module_Start::Start_Wait(single_profile ? 0.7 : 0.1, true);
    Module_Users::Reset_User_Session();
    (void)Module_Users::Load_User(pin, false, false, true);
    if (!single_profile) Module_Start::Start_Wait(0.7, true);
    Logging_In = false;
    Splash_End();
}

void Form_Main::Login_Admin() {
    if (Logging_In) return;
    Logging_In = true;
    const QString error = Module_Users::Check_User_File(QStringLiteral("0"), false);
    if (!error.isEmpty()) {
        Logging_In = false;
        Module_Fun::Show_Plain_Message(error);
        return;
    }
    Picture_User_Sel_Frame->hide();
    Show_Loading_Status();
    Busy(true);
    Module_Start::Start_Wait(0.7, true);
    Module_Users::Reset_User_Session();
    (void)Module_Users::Load_User(QStringLiteral("0"), true, false, false);
    Logging_In = false;
    Splash_End();
}

// ---- Lock and clock ----

void Form_Main::Lock_Main() {
    if (Picture_Splash_Over->isVisible()) return;
    Set_Splash_Picture(Icon_File("security.png"));
    Set_Status(
        {QStringLiteral("main window has been locked"), QStringLiteral("press any key to unlock")});
    Label_Splash_Stat->show();
    Label_User_Login_Admin->show();
    Label_Splash_Continue->hide();
    Label_Splash_URL->hide();
    Label_Splash_PRG->hide();
    Picture_User_Sel_Frame->hide();
    Picture_Splash_Over->show();
    Form_Resize_Fun();
    Main_State().Main_Window_Locked = true;
}

void Form_Main::Unlock_Main() {
    const int r = Module_Users::Check_User_Password(State().User.PIN);
    if (r == 1) {
        Main_State().Main_Window_Locked = false;
        Splash_End();
    } else if (r == 0) {
        Module_Fun::Show_MSG(QString(), Translate(QStringLiteral("Error password")), 2);
    }
}

void Form_Main::Refresh_Time() {
    const QDateTime now = QDateTime::currentDateTime();
    if (now.time().hour() != Clock_Last_Hour) {
        Clock_Last_Hour = now.time().hour();
        Refresh_App(QString());
    }
    Picture_Clock->Set_Time(now.time());
    Show_Date();
}

void Form_Main::Show_Date() {
    const QString date = Module_Clock::Isolated_Date(Module_Date::Format_User_Date_With_Day(
        Module_Date::Stored_Date(Module_Fun::Date_To_YMD(QStringLiteral("\r\n")))));
    if (Label_Date_Show->text() != date) Label_Date_Show->setText(date);
}

// ---- Main loop ----

void Form_Main::Timer1_Tick() {
    if (!isVisible()) return;
    Timer1->stop();
    Refresh_Time();
    // Change lines of the agent; window events run between them.
    QPointer<Form_Main> self(this);
    bool changed = false, added = false;
    (void)Module_DB::Apply_Server_Change_File([&changed, &added](int result) {
        if (result == Module_DB::Change_Reloaded) changed = true;
        if (result == Module_DB::Change_Added) added = true;
        QCoreApplication::processEvents();
    });
    if (!self) return;
    if (changed || added) {
        // A new patient must be found by the current search; a changed one redrawn.
        if (added)
            Refresh_Patients_All(Text_LookFor ? Text_LookFor->text() : QString(), true);
        else
            Refresh_Patients_All_Info();
        Refresh_App(QString());
        Timer_Resize_Force->start();
    }
    if (Module_Main_Loop::Waiting_Changed(Waiting_Text)) Refresh_Waiting();
    Renew_Waiting_Times();
    Module_Fun::Load_Theme_Picture(Module_Main_Loop::Http_Status_Picture(), Image_Http_Status,
                                   Top_Back);
    Image_Http_Status->setToolTip(QString());
    Timer1->start();
}

void Form_Main::Timer_UPDT_Tick() {
    const bool active = isVisible() && !Picture_Splash_Over->isVisible();
    (void)Update.Tick(active);
    if (Timer_UPDT->interval() != Update.Interval()) Timer_UPDT->setInterval(Update.Interval());
}

void Form_Main::Timer_Command_Tick() {
    Timer_Command->stop();
    Main_Window_State& ms = Main_State();
    if (ms.Command_Line_Argument.isEmpty()) return;
    Form_Command window(ms.Command_Line_Argument, this);
    window.exec();
}

void Form_Main::Start_Recover_Timer() {
    Timer_Recover->start();
}

void Form_Main::Timer_Recover_Tick() {
    if (!isVisible() || Picture_Splash_Over->isVisible()) return;
    Timer_Recover->stop();
    Busy(true);
    (void)Module_Call_Server::Change_Upload_PW();
    Busy(false);
}

void Form_Main::Timer_Backup_Tick() {
    // The database is drawn first; a login, a load or another backup under way waits.
    if (!isVisible() || Picture_Splash_Over->isVisible() || Logging_In || Backup_Running) return;
    Timer_Backup->stop();
    Run_Load_Backup();
}

void Form_Main::Run_Load_Backup() {
    const auto backup = Launchers().Backup_Open_DB;
    if (!backup || Module_DB::Current_DB().DB_Pin.isEmpty()) return;
    Backup_Running = true;
    // The splash panel comes with the first status: a database backed up today shows none.
    QPointer<Form_Main> self(this);
    bool panel = false;
    QString shown;
    const auto show_status = [this, &self, &panel, &shown](const QString& status) {
        if (!self) return;
        if (!panel) {
            panel = true;
            Set_Splash_Theme_Picture(QStringLiteral("database_restore"));
            Set_Status_Text(QString());
            for (QWidget* w : std::initializer_list<QWidget*>{
                     Label_Splash_PRG, Label_Splash_Continue, Label_Splash_URL,
                     Label_User_Login_Admin, Picture_User_Sel_Frame})
                w->hide();
            Label_Splash_Stat->show();
            Picture_Splash_Over->show();
        }
        // The procedure gives a status per patient: the panel is drawn again only when it
        // changes.
        if (status == shown) return;
        shown = status;
        Set_Status_Text(Framed(status));
        Form_Resize_Fun();
        Picture_Splash_Over->repaint();
    };
    // The upload goes on while the window is used; its outcome comes as a notification.
    const bool uploading =
        backup(show_status, [self](const std::function<QString()>& status, bool taken) {
            if (self) self->Show_Backup_Result(status, taken);
        });
    if (!self) return;
    Backup_Running = false;
    if (uploading)
        Show_Backup_Result([] { return Translate(QStringLiteral("Uploading...")); }, true);
    if (!panel) return;
    Picture_Splash_Over->hide();
    Label_User_Login_Admin->show();
    Set_Splash_Theme_Picture(QStringLiteral("logo"));
}

void Form_Main::Show_Backup_Result(const std::function<QString()>& status, bool ok) {
    Module_Noti::Noti_Add_Composed(
        Backup_Noti_Key,
        [status] {
            return Translate(QStringLiteral("Database backup:")) + QLatin1Char(' ') +
                   (status ? status() : QString());
        },
        ok ? QStringLiteral("msg_info") : QStringLiteral("alert_small"), QStringLiteral("0"),
        QStringLiteral("0"), QString(), false);
    Refresh_Noti();
}

void Form_Main::mousePressEvent(QMouseEvent* event) {
    setFocus();
    QWidget::mousePressEvent(event);
}

bool Form_Main::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Picture_Splash_Over && event->type() == QEvent::MouseButtonPress &&
        Main_State().Main_Window_Locked) {
        Unlock_Main();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Form_Main::closeEvent(QCloseEvent* event) {
    // In place of a batch that ends programs by name: only what this run started ends. Shift is
    // held while the keyboard holds it: one that came up in another window is not.
    if (Shift_Held && QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier))
        Module_Start::End_Own_Processes();
    for (QTimer* t : findChildren<QTimer*>()) t->stop();
    if (Start_Form) Start_Form->Unload_All();
    event->accept();
}
