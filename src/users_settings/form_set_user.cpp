#include "users_settings/form_set_user.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/module_db.h"
#include "ui_common/common_dialogue.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_helpers.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/launchers.h"
#include "ui_common/module_date.h"
#include "ui_common/module_gdi.h"
#include "ui_common/window_launchers.h"
#include "users_settings/form_settings_page.h"
#include "users_settings/module_users.h"
#include "users_settings/settings_launchers.h"
#include "users_settings/settings_pages.h"
#include "users_settings/user_profile.h"
#include "users_settings/users_launchers.h"
#include "users_settings/users_state.h"
#include "users_settings/waiting_room_login.h"
#include "web_client/module_call_server.h"

namespace {

constexpr int Window_Width = 900;
constexpr int Window_Height = 620;
constexpr int Menu_Left = 16;
constexpr int Menu_Top = 64;
constexpr int Menu_Width = 230;
constexpr int Menu_Step = 40;
constexpr int Page_Left = 262;
constexpr int Page_Top = 16;
constexpr int Page_Width = 600;
constexpr int Page_Height = Window_Height - 32;
constexpr int Bar_Width = 16;

const char* const Menu_Texts[Module_Set_User::Menu_Count] = {"General",
                                                             "Security and password",
                                                             "Regional and language settings",
                                                             "Work time and vacation",
                                                             "Communications",
                                                             "Waiting room",
                                                             "Notifications",
                                                             "Attachments",
                                                             "Appearance"};

const char* const Weekday_Texts[7] = {"Saturday",  "Sunday",   "Monday", "Tuesday",
                                      "Wednesday", "Thursday", "Friday"};

QString Tr(const QString& text) {
    return Module_LNG::Translate(text);
}

QLineEdit* Edit(QWidget* parent, const char* name, bool password = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (password) e->setEchoMode(QLineEdit::Password);
    return e;
}

QCheckBox* Check(QWidget* parent, const char* name) {
    auto* c = new QCheckBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QComboBox* Combo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QLabel* Picture(QWidget* parent, const char* name, int size) {
    auto* p = new QLabel(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setFixedSize(size, size);
    p->setScaledContents(true);
    p->setCursor(Qt::PointingHandCursor);
    return p;
}

}  // namespace

Form_Set_User::Form_Set_User(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Set_User"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(Window_Width, Window_Height);

    Label_User_IN = new QLabel(this);
    Label_User_IN->setObjectName(QStringLiteral("Label_User_IN"));
    Label_User_IN->hide();

    Picture_Back = new QWidget(this);
    Picture_Back->setObjectName(QStringLiteral("Picture_Back"));
    Picture_Back->setAutoFillBackground(true);
    Picture_Frame = new QWidget(Picture_Back);
    Picture_Frame->setObjectName(QStringLiteral("Picture_Frame"));
    Scroll1 = new ucScrollbar(this);
    Scroll1->setObjectName(QStringLiteral("Scroll1"));
    connect(Scroll1, &ucScrollbar::Change, this, &Form_Set_User::Scrolled);
    connect(Scroll1, &ucScrollbar::Scroll, this, &Form_Set_User::Scrolled);

    for (int i = 0; i < Module_Set_User::Menu_Count; ++i) {
        const auto n = static_cast<size_t>(i);
        Image_Pointer[n] = new QLabel(this);
        Image_Pointer[n]->setObjectName(QStringLiteral("Image_Pointer"));
        Image_Pointer[n]->setText(QStringLiteral("\u25B6"));
        Image_Pointer[n]->setStyleSheet(QStringLiteral("color: #000080;"));
        Label_MNU[n] = new QLabel(QString::fromLatin1(Menu_Texts[i]), this);
        Label_MNU[n]->setObjectName(QStringLiteral("Label_MNU"));
        Label_MNU[n]->setTextFormat(Qt::PlainText);
        Label_MNU_Over[n] = new QLabel(this);
        Label_MNU_Over[n]->setObjectName(QStringLiteral("Label_MNU_Over"));
        Label_MNU_Over[n]->setCursor(Qt::PointingHandCursor);
        On_Click(Label_MNU_Over[n], [this, i] { Menu_Click(i); });
    }
    Button_Ok = Module_Users::Make_Ok_Button(this, QStringLiteral("Save"));
    Label_Ok = Button_Ok.Label;
    connect(Label_Ok, &QPushButton::clicked, this,
            [this] { QTimer::singleShot(0, this, [this] { Save(); }); });

    Build_Groups();

    // The splash covers the window until the preparation is done.
    const Module_Users::Splash splash =
        Module_Users::Make_Splash(this, QStringLiteral("user"), [this] { Prepare(); });
    Picture_Splash = splash.Panel;
    Image_Splash = splash.Image;
    Timer_Splash = splash.Timer;

    const QColor page_back = Picture_Back->palette().color(QPalette::Window);
    Module_Fun::Load_Theme_Picture(QStringLiteral("16_info"), Image_Waiting_Info, page_back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("16_info"), Image_Appearance_Info, page_back);
    Scroll1->TrackMouseWheelOnHwnd(Picture_Back);

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &Form_Set_User::Start_Section);
    Timer1->start();
}

Form_Set_User::~Form_Set_User() {
    Scroll1->TrackMouseWheelOnHwndStop();
}

void Form_Set_User::On_Click(QWidget* control, std::function<void()> action) {
    control->installEventFilter(this);
    Clicks[control] = std::move(action);
}

void Form_Set_User::Build_Groups() {
    const auto caption = [this](const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setTextFormat(Qt::PlainText);
        Captions << l;
        Caption_Texts << QString::fromLatin1(text);
        return l;
    };
    const auto link = [this](const char* name, const char* text) {
        QPushButton* b =
            Module_Users::Make_Link(this, QString::fromLatin1(name), QString::fromLatin1(text));
        return b;
    };
    const auto group = [this](int index, const char* logo) {
        auto* g = new QFrame(Picture_Frame);
        g->setObjectName(QStringLiteral("Picture_Item"));
        g->setFrameShape(QFrame::NoFrame);
        auto* grid = new QGridLayout(g);
        grid->setContentsMargins(16, 12, 16, 12);
        grid->setColumnStretch(1, 1);
        grid->setColumnMinimumWidth(0, 180);
        Picture_Item[static_cast<size_t>(index)] = g;
        if (logo) {
            QLabel* p = Picture(g, "Image_logo", 32);
            p->setCursor(Qt::ArrowCursor);
            p->setProperty("logo", QString::fromLatin1(logo));
            grid->addWidget(p, 0, 0, Qt::AlignLeft);
        }
        return grid;
    };
    const auto row = [](QGridLayout* grid, QWidget* left, QWidget* right) {
        const int r = grid->rowCount();
        if (left) grid->addWidget(left, r, 0);
        if (right) grid->addWidget(right, r, 1);
    };
    const auto pair = [](QWidget* a, QWidget* b) {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a);
        if (b) h->addWidget(b);
        h->addStretch(1);
        return w;
    };

    // Group 0: general.
    QGridLayout* g = group(0, nullptr);
    Text_Name = Edit(this, "Text_Name");
    Text_Email = Edit(this, "Text_Email");
    Label_Email_Auth = link("Label_Email_Auth", "Send email authentication code");
    Image_ver = Picture(this, "Image_ver", 20);
    Text_Email_Confirm = Edit(this, "Text_Email_Confirm");
    Text_Mobile = Edit(this, "Text_Mobile");
    // The code is the program's own digits; the number is dialled by the message services.
    for (QLineEdit* number : {Text_Email_Confirm, Text_Mobile}) Module_Fun::Number_Box(number);
    Label_DB_Default = link("Label_DB_Default", "Default databse");
    Image_User_IMG = Picture(this, "Image_User_IMG", 72);
    Image_User_IMG->setScaledContents(false);
    Label_Reset_Image = link("Label_Reset_Image", "Reset default image");
    row(g, caption("username:"), Text_Name);
    row(g, caption("email:"), Text_Email);
    row(g, nullptr, pair(Image_ver, Label_Email_Auth));
    row(g, caption("Authentication code:"), Text_Email_Confirm);
    row(g, caption("mobile number:"), Text_Mobile);
    row(g, caption("Default database:"), Label_DB_Default);
    row(g, nullptr, pair(Image_User_IMG, Label_Reset_Image));

    // Group 1: security.
    g = group(1, "security");
    Label_PW_Show = link("Label_PW_Show", "no password, click to add");
    Image_PW_Remove = Picture(this, "Image_PW_Remove", 16);
    Label5 = link("Label5", "To lock main window press");
    Label5->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; }"));
    Label_Lock_Key_Show = link("Label_Lock_Key_Show", "Click to set");
    row(g, caption("Password:"), pair(Label_PW_Show, Image_PW_Remove));
    row(g, Label5, Label_Lock_Key_Show);

    // Group 2: formats; group 3: language.
    g = group(2, "region");
    Text_Format_Date_Short = Edit(this, "Text_Format_Date_Short");
    Text_Format_Date_Long = Edit(this, "Text_Format_Date_Long");
    Text_Format_Currency = Edit(this, "Text_Format_Currency");
    // Its zeros and point are the amount's digits and decimal point.
    Module_Fun::Number_Box(Text_Format_Currency, Module_Fun::Box_Reads::Decimals);
    Check_Currency_Space = Check(this, "Check_Currency_Space");
    Label_Format_Default_PAyment = link("Label_Format_Default_PAyment", "");
    row(g, caption("Date short format:"), Text_Format_Date_Short);
    row(g, caption("Date long format:"), Text_Format_Date_Long);
    row(g, caption("Currency format:"), Text_Format_Currency);
    row(g, nullptr, Check_Currency_Space);
    row(g, caption("Default payment method:"), Label_Format_Default_PAyment);
    g = group(3, nullptr);
    Combo_LNG = Combo(this, "Combo_LNG");
    row(g, caption("Language:"), Combo_LNG);

    // Group 4: shifts; group 5: holidays.
    g = group(4, "vacation");
    row(g, caption("Work shift:"), nullptr);
    static const char* const Shift_Texts[3] = {"first work shift", "second work shift",
                                               "third work shift"};
    Check_Work2 = Check(this, "Check_Work2");
    Check_Work3 = Check(this, "Check_Work3");
    for (int i = 0; i < 3; ++i) {
        const auto n = static_cast<size_t>(i);
        Label_Work_From[n] = link("Label_Work_From", "00:00:00");
        Label_Work_To[n] = link("Label_Work_To", "00:00:00");
        Label_Work_From[n]->setObjectName(QStringLiteral("Label_Work_From%1").arg(i + 1));
        Label_Work_To[n]->setObjectName(QStringLiteral("Label_Work_To%1").arg(i + 1));
        connect(Label_Work_From[n], &QPushButton::clicked, this, [this, i] {
            QTimer::singleShot(0, this, [this, i] { Pick_Work_Time(i, false); });
        });
        connect(Label_Work_To[n], &QPushButton::clicked, this,
                [this, i] { QTimer::singleShot(0, this, [this, i] { Pick_Work_Time(i, true); }); });
        auto* times = new QWidget;
        auto* h = new QHBoxLayout(times);
        h->setContentsMargins(0, 0, 0, 0);
        if (i == 1) h->addWidget(Check_Work2);
        if (i == 2) h->addWidget(Check_Work3);
        h->addWidget(caption("From"));
        h->addWidget(Label_Work_From[n]);
        h->addWidget(caption("To"));
        h->addWidget(Label_Work_To[n]);
        h->addStretch(1);
        row(g, caption(Shift_Texts[i]), times);
    }
    g = group(5, nullptr);
    row(g, caption("Vacation:"), nullptr);
    auto* weekly = new QWidget;
    auto* wl = new QGridLayout(weekly);
    wl->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 7; ++i) {
        Check_Vacation_Weekly[static_cast<size_t>(i)] = Check(this, "Check_Vacation_Weekly");
        wl->addWidget(Check_Vacation_Weekly[static_cast<size_t>(i)], i / 4, i % 4);
    }
    row(g, caption("weekly:"), weekly);
    List_Vacation_Show = new QListWidget(this);
    List_Vacation_Show->setObjectName(QStringLiteral("List_Vacation_Show"));
    List_Vacation_Show->setFixedHeight(90);
    Image_Vacation_Add = Picture(this, "Image_Vacation_Add", 16);
    Image_Vacation_Remove = Picture(this, "Image_Vacation_Remove", 16);
    auto* dates = new QWidget;
    auto* dl = new QHBoxLayout(dates);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(List_Vacation_Show, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Image_Vacation_Add);
    buttons->addWidget(Image_Vacation_Remove);
    buttons->addStretch(1);
    dl->addLayout(buttons);
    row(g, caption("Specific date:"), dates);

    // Groups 6 to 8: communications.
    g = group(6, "communication");
    Combo_SMS_Def = Combo(this, "Combo_SMS_Def");
    Label38 = link("Label38", "Edit messages templates");
    Label39 = link("Label39", "Edit templates for automatic messages");
    row(g, caption("Default method:"), Combo_SMS_Def);
    row(g, nullptr, Label38);
    row(g, nullptr, Label39);
    g = group(7, nullptr);
    Text_SMS_Server = Edit(this, "Text_SMS_Server");
    Text_SMS_Username = Edit(this, "Text_SMS_Username");
    Text_SMS_PW = Edit(this, "Text_SMS_PW", true);
    row(g, caption("Bulk-sms server:"), Text_SMS_Server);
    row(g, caption("Bulk-sms username:"), Text_SMS_Username);
    row(g, caption("Bulk-sms password:"), Text_SMS_PW);
    g = group(8, nullptr);
    Text_Email_Server = Edit(this, "Text_Email_Server");
    Text_Email_Port = Edit(this, "Text_Email_Port");
    Module_Fun::Number_Box(Text_Email_Port);
    Text_Email_UN = Edit(this, "Text_Email_UN");
    Text_Email_PW = Edit(this, "Text_Email_PW", true);
    Combo_Email_Template = Combo(this, "Combo_Email_Template");
    Text_Email_From = Edit(this, "Text_Email_From");
    Text_Email_Subject = Edit(this, "Text_Email_Subject");
    row(g, caption("SMTP server:"), Text_Email_Server);
    row(g, caption("SMTP port:"), Text_Email_Port);
    row(g, caption("SMTP username:"), Text_Email_UN);
    row(g, caption("SMTP password:"), Text_Email_PW);
    row(g, caption("Email template:"), Combo_Email_Template);
    row(g, caption("Email from:"), Text_Email_From);
    row(g, caption("Email subject:"), Text_Email_Subject);

    // Group 9: waiting room.
    g = group(9, "waiting");
    Check_Reception_Select = Check(this, "Check_Reception_Select");
    Check_Reception_Profile = Check(this, "Check_Reception_Profile");
    Check_Reception_AddNew = Check(this, "Check_Reception_AddNew");
    Text_Reception_PW = Edit(this, "Text_Reception_PW", true);
    Image_Waiting_Info = Picture(this, "Image_Waiting_Info", 16);
    g->addWidget(Check_Reception_Select, g->rowCount(), 0, 1, 2);
    g->addWidget(Check_Reception_Profile, g->rowCount(), 0, 1, 2);
    g->addWidget(Check_Reception_AddNew, g->rowCount(), 0, 1, 2);
    row(g, caption("Reception password:"), pair(Text_Reception_PW, Image_Waiting_Info));

    // Group 10: notifications.
    g = group(10, "notification");
    Check_Noti_Send = Check(this, "Check_Noti_Send");
    Check_Noti_Recieve = Check(this, "Check_Noti_Recieve");
    Combo_Noti_Recieve_Days = Combo(this, "Combo_Noti_Recieve_Days");
    Check_Noti_ServerNotes = Check(this, "Check_Noti_ServerNotes");
    Check_Noti_OnCall = Check(this, "Check_Noti_OnCall");
    Combo_OnCall_Days = Combo(this, "Combo_OnCall_Days");
    for (QComboBox* days : {Combo_Noti_Recieve_Days, Combo_OnCall_Days})
        Module_Fun::Number_Box(days);
    const auto days_row = [&](QComboBox* combo) {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(24, 0, 0, 0);
        h->addWidget(caption("Show notification after"));
        h->addWidget(combo);
        h->addWidget(caption("days"));
        h->addStretch(1);
        return w;
    };
    g->addWidget(Check_Noti_Send, g->rowCount(), 0, 1, 2);
    g->addWidget(Check_Noti_Recieve, g->rowCount(), 0, 1, 2);
    g->addWidget(days_row(Combo_Noti_Recieve_Days), g->rowCount(), 0, 1, 2);
    g->addWidget(Check_Noti_ServerNotes, g->rowCount(), 0, 1, 2);
    g->addWidget(Check_Noti_OnCall, g->rowCount(), 0, 1, 2);
    g->addWidget(days_row(Combo_OnCall_Days), g->rowCount(), 0, 1, 2);

    // Group 11: attachments.
    g = group(11, "link");
    g->addWidget(caption("When this user add new attachment:"), g->rowCount(), 0, 1, 2);
    for (int i = 0; i < 3; ++i) {
        Option_Att[static_cast<size_t>(i)] = new QRadioButton(this);
        Option_Att[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Option_Att"));
        g->addWidget(Option_Att[static_cast<size_t>(i)], g->rowCount(), 0, 1, 2);
    }
    Label_Att_CopyTo = link("Label_Att_CopyTo", "");
    Image_Att_CopyTo_To = Picture(this, "Image_Att_CopyTo_To", 16);
    Text_Att_RenameTo = Edit(this, "Text_Att_RenameTo");
    Image_Att_Code = Picture(this, "Image_Att_Code", 20);
    row(g, caption("Copy to:"), pair(Label_Att_CopyTo, Image_Att_CopyTo_To));
    auto* rename = new QWidget;
    auto* rl = new QHBoxLayout(rename);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(Text_Att_RenameTo, 1);
    auto* unique = new QLabel(QStringLiteral("_%UniqueID%"));
    unique->setTextFormat(Qt::PlainText);
    rl->addWidget(unique);
    rl->addWidget(Image_Att_Code);
    row(g, caption("Rename to:"), rename);

    // Group 12: appearance.
    g = group(12, "theme");
    Combo_Theme = Combo(this, "Combo_Theme");
    Check_Theme_ShowClock = Check(this, "Check_Theme_ShowClock");
    Combo_Theme_ClockStyle = Combo(this, "Combo_Theme_ClockStyle");
    Text_Theme_Logo_Path = Edit(this, "Text_Theme_Logo_Path");
    Label_Theme_SelectFile = link("Label_Theme_SelectFile", "Click here to select file");
    Image_Appearance_Info = Picture(this, "Image_Appearance_Info", 16);
    Image_Appearance_Info->setCursor(Qt::ArrowCursor);
    row(g, caption("Theme:"), Combo_Theme);
    row(g, nullptr, Check_Theme_ShowClock);
    row(g, caption("Clock style:"), Combo_Theme_ClockStyle);
    g->addWidget(caption("When there are no notifications, show the logo:"), g->rowCount(), 0, 1,
                 2);
    row(g, nullptr, Text_Theme_Logo_Path);
    row(g, nullptr, Label_Theme_SelectFile);
    QLabel* note = caption(
        "To apply the theme settings to the main window, you must restart "
        "the program.");
    note->setWordWrap(true);
    row(g, Image_Appearance_Info, note);

    // Every text box selects its text when it gets the focus.
    for (QLineEdit* e : Picture_Frame->findChildren<QLineEdit*>()) e->installEventFilter(this);

    // The editors; each acts once the click has ended.
    const auto later = [this](QPushButton* b, std::function<void()> action) {
        connect(b, &QPushButton::clicked, this,
                [this, action] { QTimer::singleShot(0, this, action); });
    };
    later(Label_Email_Auth, [this] {
        (void)Module_Call_Server::Send_Email_Auth_Code(Text_Email->text(), Label_PIN);
    });
    On_Click(Image_User_IMG, [this] {
        const QString file = Module_CommonDialogue::Open_Save_Dialog(
            this, Module_CommonDialogue::Dialog_Kind::Pictures, false,
            Tr(QStringLiteral("PNG images")), QStringLiteral("PNG images|*.png*"));
        if (file.isEmpty()) return;
        Label_User_Img_FN = file;
        int width = Image_User_IMG->width();
        int height = Image_User_IMG->height();
        const QImage picture = Module_GDI::Load_Image_Picture(
            file, width, height, palette().color(QPalette::Window), false);
        if (!picture.isNull()) Image_User_IMG->setPixmap(QPixmap::fromImage(picture));
    });
    later(Label_Reset_Image, [this] { Reset_Image = true; });
    later(Label_DB_Default, [this] { Choose_DB(); });
    later(Label_PW_Show, [this] { Change_Password(); });
    On_Click(Image_PW_Remove, [this] { Set_PW(QString()); });
    later(Label5, [this] { Capture_Lock_Key(); });
    later(Label_Lock_Key_Show, [this] { Capture_Lock_Key(); });
    later(Label_Format_Default_PAyment, [this] {
        const auto pick = Launchers().Form_Sel_PayMethod;
        if (!pick) return;
        Default_Payment = pick(Default_Payment, false);
        Label_Format_Default_PAyment->setText(Tr(Default_Payment));
    });
    connect(Combo_LNG, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < List_Lng_Code.size()) Label_LNG = List_Lng_Code[index];
    });
    On_Click(Image_Vacation_Add, [this] { Add_Vacation(); });
    On_Click(Image_Vacation_Remove, [this] { Remove_Vacation(); });
    later(Label38, [this] {
        const auto edit = Launchers().Form_SMS_Template;
        if (edit) Label_msg_Template = edit(Label_msg_Template);
    });
    later(Label39, [this] {
        const auto edit = Launchers().Form_SMS_Auto;
        if (edit) Label_Auto_Template = edit(Label_Auto_Template);
    });
    On_Click(Image_Waiting_Info, [this] { Show_Waiting_Info(); });
    later(Label_Att_CopyTo, [this] {
        const QString folder = Module_CommonDialogue::Browse_Folder(
            this, Module_CommonDialogue::Dialog_Kind::Attachments, Tr(QStringLiteral("Copy to:")));
        if (!folder.isEmpty()) Label_Att_CopyTo->setText(folder);
    });
    On_Click(Image_Att_CopyTo_To, [this] {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(Label_Att_CopyTo->text());
    });
    On_Click(Image_Att_Code, [this] {
        const auto pick = Launchers().Form_Sel_Code;
        // A picker closed without a choice leaves the pattern and its selection alone.
        const QString code = pick ? pick() : QString();
        if (!code.isEmpty()) Text_Att_RenameTo->insert(code);
    });
    later(Label_Theme_SelectFile, [this] {
        const QString file = Module_CommonDialogue::Open_Save_Dialog(
            this, Module_CommonDialogue::Dialog_Kind::Pictures, false,
            Tr(QStringLiteral("select image")), QStringLiteral("PNG images|*.png*"));
        if (!file.isEmpty()) Text_Theme_Logo_Path->setText(file);
    });

    // Windows of later parts of the program: shown, but disabled until they are there.
    const Window_Launchers& windows = Launchers();
    Label_DB_Default->setEnabled(bool(windows.Form_Sel_DB));
    Label_Format_Default_PAyment->setEnabled(bool(windows.Form_Sel_PayMethod));
    Label38->setEnabled(bool(windows.Form_SMS_Template));
    Label39->setEnabled(bool(windows.Form_SMS_Auto));
    Image_Att_Code->setEnabled(bool(windows.Form_Sel_Code));
}

void Form_Set_User::Translate_Form() {
    const bool rtl = Module_LNG::LNG_Right_To_Left();
    setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(Tr(QStringLiteral("User settings")));
    for (int i = 0; i < Captions.size(); ++i) Captions[i]->setText(Tr(Caption_Texts[i]));
    for (int i = 0; i < Module_Set_User::Menu_Count; ++i)
        Label_MNU[static_cast<size_t>(i)]->setText(Tr(QString::fromLatin1(Menu_Texts[i])));
    for (int i = 0; i < 7; ++i)
        Check_Vacation_Weekly[static_cast<size_t>(i)]->setText(
            Tr(QString::fromLatin1(Weekday_Texts[i])));
    const std::pair<QAbstractButton*, const char*> texts[] = {
        {Label_Email_Auth, "Send email authentication code"},
        {Label_Reset_Image, "Reset default image"},
        {Label5, "To lock main window press"},
        {Check_Currency_Space, "Show space between number and currency sign"},
        {Label38, "Edit messages templates"},
        {Label39, "Edit templates for automatic messages"},
        {Check_Reception_Select, "Allow reception to select patient from database"},
        {Check_Reception_Profile, "Allow reception to see patient profile details"},
        {Check_Reception_AddNew, "Add new patient data directly to the database"},
        {Check_Noti_Send, "A reminder notice to send to the LAB"},
        {Check_Noti_Recieve, "Notice of delayed delivery from the LAB"},
        {Check_Noti_ServerNotes, "Alert of notes from the server"},
        {Check_Noti_OnCall, "Remind you to call patients"},
        {Option_Att[0], "Keep attachment in original path"},
        {Option_Att[1], "Copy attachment to database"},
        {Option_Att[2], "Copy attachment to specific folder and rename"},
        {Check_Theme_ShowClock, "Show clock in main window"},
        {Label_Theme_SelectFile, "Click here to select file"},
        {Label_Ok, "Save"}};
    for (const auto& [control, text] : texts) control->setText(Tr(QString::fromLatin1(text)));
    Label_PW_Show->setText(Module_Set_User::Password_Caption(Label_PW));
    Label_Lock_Key_Show->setText(
        Module_Set_User::Lock_Key_Caption(Label_Lock_Key, Label_Lock_Shift));
    Label_Ok->setToolTip(Tr(QStringLiteral("Save")));

    // The menu on the reading side, the page beside it.
    const auto place = [rtl](QWidget* w, int x, int y, int width, int height) {
        w->setGeometry(rtl ? Window_Width - x - width : x, y, width, height);
    };
    for (int i = 0; i < Module_Set_User::Menu_Count; ++i) {
        const auto n = static_cast<size_t>(i);
        const int top = Menu_Top + i * Menu_Step;
        Image_Pointer[n]->setText(rtl ? QStringLiteral("\u25C0") : QStringLiteral("\u25B6"));
        place(Image_Pointer[n], Menu_Left, top, 16, 24);
        place(Label_MNU[n], Menu_Left + 20, top, Menu_Width - 20, 24);
        place(Label_MNU_Over[n], Menu_Left, top, Menu_Width, 24);
        Label_MNU_Over[n]->raise();
    }
    place(Button_Ok.Shape, Menu_Left + (Menu_Width - 140) / 2, Window_Height - 72, 140, 36);
    place(Picture_Back, Page_Left, Page_Top, Page_Width, Page_Height);
    place(Scroll1, Page_Left + Page_Width, Page_Top, Bar_Width, Page_Height);
}

void Form_Set_User::Prepare() {
    Translate_Form();
    const QColor back = palette().color(QPalette::Window);
    Module_Fun::Load_Theme_Picture(QStringLiteral("send"), Image_ver, back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("16_cross"), Image_PW_Remove, back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("20_code"), Image_Att_Code, back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("16_add"), Image_Vacation_Add, back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("16_delete"), Image_Vacation_Remove, back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("16_copy"), Image_Att_CopyTo_To, back);
    for (QLabel* logo : Picture_Frame->findChildren<QLabel*>(QStringLiteral("Image_logo")))
        Module_Fun::Load_Theme_Picture(logo->property("logo").toString(), logo, back);

    Combo_SMS_Def->clear();
    for (const char* method : {"Whatsapp", "Bulk-SMS Account", "Email"})
        Combo_SMS_Def->addItem(Tr(QString::fromLatin1(method)));
    for (QComboBox* days : {Combo_Noti_Recieve_Days, Combo_OnCall_Days}) {
        days->clear();
        for (int d = 1; d <= 30; ++d) days->addItem(QString::number(d));
    }

    // The groups stacked in index order; every section's top is then reachable.
    int top = 0;
    QList<int> tops;
    for (QFrame* group : Picture_Item) {
        group->adjustSize();
        group->setGeometry(0, top, Page_Width, group->sizeHint().height());
        tops << top;
        top += group->height();
    }
    const int height = qMax(top + 16, tops.last() + Page_Height);
    Picture_Frame->setGeometry(0, 0, Page_Width, height);
    Scroll1->Set_Max(height - Page_Height);
    Scroll1->Set_Value(0);
    Positions = Module_Set_User::Menu_Positions(tops, Scroll1->Max());
    Menu_Click(0);
    Set_Current(0);

    Load_User_File(Label_User_IN->text());
    Module_Date::Wait_Seconds(0.2, false);
    Picture_Splash->hide();
    Prepared = true;
}

void Form_Set_User::Start_Section() {
    if (!isVisible() || !Prepared) return;
    Timer1->stop();
    int& start = Module_Users::Settings_Windows().Set_User_Start_Page;
    if (start != -1) {
        Menu_Click(start);
        start = -1;
    }
    Module_Users::Set_Busy(false);
}

void Form_Set_User::Menu_Click(int entry) {
    if (entry < 0 || entry >= Positions.size()) return;
    Scroll1->ScrollToValue(Positions[entry]);
}

void Form_Set_User::Scrolled() {
    Picture_Frame->move(0, -Scroll1->Value());
    Set_Current(Module_Set_User::Menu_Entry_At(Scroll1->Value(), Positions));
}

void Form_Set_User::Reset_Color() {
    for (size_t i = 0; i < Label_MNU.size(); ++i) {
        Label_MNU[i]->setStyleSheet(QStringLiteral("color: #808080;"));
        Image_Pointer[i]->hide();
    }
}

void Form_Set_User::Set_Current(int entry) {
    Reset_Color();
    Current_Entry = entry;
    Label_MNU[static_cast<size_t>(entry)]->setStyleSheet(QStringLiteral("color: #000080;"));
    Image_Pointer[static_cast<size_t>(entry)]->show();
}

void Form_Set_User::Set_Day_Combo(QComboBox* combo, const QString& value) {
    int index = combo->findText(value);
    if (index < 0) {
        combo->addItem(value);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

void Form_Set_User::Load_User_File(const QString& pin) {
    Module_Users::Load_User_Picture(pin, Image_User_IMG, palette().color(QPalette::Window));
    const Module_Set_User::Fields f = Module_Set_User::Read_Fields(pin);

    Label_PIN = f.PIN;
    Text_Name->setText(f.Name);
    Text_Email->setText(f.Email);
    Text_Email_Confirm->setText(f.Email_Confirm);
    Text_Mobile->setText(f.Mobile);
    Set_DB_Default(f.DB_Default_IN);
    Combo_LNG->clear();
    Combo_LNG->addItems(f.LNG_Names);
    List_Lng_Code = f.LNG_Codes;
    Combo_LNG->setCurrentIndex(f.LNG_Index);
    Label_LNG = f.LNG;
    Text_Format_Date_Long->setText(f.Date_Long);
    Text_Format_Date_Short->setText(f.Date_Short);
    Text_Format_Currency->setText(f.Currency_Format);
    Check_Currency_Space->setChecked(f.Currency_Space);
    Default_Payment = f.Default_Payment;
    Label_Format_Default_PAyment->setText(Tr(Default_Payment));
    for (size_t i = 0; i < 3; ++i) {
        Label_Work_From[i]->setText(f.Work_From[i]);
        Label_Work_To[i]->setText(f.Work_To[i]);
    }
    Check_Work2->setChecked(f.Work2);
    Check_Work3->setChecked(f.Work3);
    for (size_t i = 0; i < 7; ++i) Check_Vacation_Weekly[i]->setChecked(f.Vacation_Weekly[i]);
    List_Vacation = f.Vacation;
    List_Vacation_Show->clear();
    for (const QString& day : f.Vacation)
        List_Vacation_Show->addItem(Module_Date::Format_User_Date(day, false));
    Set_Lock_Key(f.Lock_Key, f.Lock_Shift);
    Text_Email_Server->setText(f.Email_Server);
    Text_Email_Port->setText(f.Email_Port);
    Text_Email_UN->setText(f.Email_UN);
    Text_Email_PW->setText(f.Email_PW);
    Text_Email_From->setText(f.Email_From);
    Text_Email_Subject->setText(f.Email_Subject);
    Combo_Email_Template->clear();
    Combo_Email_Template->addItems(f.Template_Names);
    List_Email_Template = f.Template_Files;
    Combo_Email_Template->setCurrentIndex(f.Template_Index);
    Text_SMS_Server->setText(f.SMS_Server);
    Text_SMS_Username->setText(f.SMS_UN);
    Text_SMS_PW->setText(f.SMS_PW);
    Combo_SMS_Def->setCurrentIndex(f.SMS_Def);
    Label_msg_Template = f.Msg_Template;
    Label_Auto_Template = f.Auto_Template;
    Text_Reception_PW->setText(f.Reception_PW);
    Check_Reception_Select->setChecked(f.Reception_Select);
    Check_Reception_Profile->setChecked(f.Reception_Profile);
    Check_Reception_AddNew->setChecked(f.Reception_AddNew);
    // A stored password this computer cannot open shows empty; the box says so, and the
    // save keeps it unless a new one is typed.
    const std::pair<const char*, QLineEdit*> secrets[] = {
        {"email_pw", Text_Email_PW}, {"bulk_sms_pw", Text_SMS_PW}, {"rpwh", Text_Reception_PW}};
    for (const auto& [name, box] : secrets)
        box->setPlaceholderText(
            f.Unreadable.contains(QString::fromLatin1(name))
                ? Tr(QStringLiteral("Saved, but it could not be read on this computer"))
                : QString());
    Set_PW(f.PWH);
    Set_Day_Combo(Combo_Noti_Recieve_Days, QString::number(f.Noti_Late_Days));
    Check_Noti_Recieve->setChecked(f.Noti_Late);
    Set_Day_Combo(Combo_OnCall_Days, QString::number(f.OnCall_Days));
    Check_Noti_OnCall->setChecked(f.Noti_OnCall);
    Check_Noti_Send->setChecked(f.Noti_Send);
    Check_Noti_ServerNotes->setChecked(f.Noti_Server);
    Option_Att[static_cast<size_t>(f.Att_Place)]->setChecked(true);
    Label_Att_CopyTo->setText(f.Att_Copy_To);
    Text_Att_RenameTo->setText(f.Att_Rename_To);
    Combo_Theme->clear();
    Combo_Theme->addItems(f.Theme_Names);
    List_Theme = f.Theme_Folders;
    Combo_Theme->setCurrentIndex(f.Theme_Index);
    Combo_Theme_ClockStyle->clear();
    Combo_Theme_ClockStyle->addItems(f.Clock_Styles);
    Combo_Theme_ClockStyle->setCurrentIndex(
        static_cast<int>(f.Clock_Style.isEmpty() ? -1 : f.Clock_Styles.indexOf(f.Clock_Style)));
    Check_Theme_ShowClock->setChecked(f.Clock_Show);
    Text_Theme_Logo_Path->setText(f.Logo_Path);
    Kept = f;
}

Module_Set_User::Fields Form_Set_User::Collect_Fields() const {
    Module_Set_User::Fields f = Kept;
    f.PIN = Label_PIN;
    f.Name = Text_Name->text();
    f.Email = Text_Email->text();
    f.Email_Confirm = Text_Email_Confirm->text();
    f.Mobile = Text_Mobile->text();
    f.DB_Default_IN = Label_DB_Default_IN;
    f.LNG = Label_LNG;
    f.Date_Long = Text_Format_Date_Long->text();
    f.Date_Short = Text_Format_Date_Short->text();
    f.Currency_Format = Text_Format_Currency->text();
    f.Currency_Space = Check_Currency_Space->isChecked();
    f.Default_Payment = Default_Payment;
    for (size_t i = 0; i < 3; ++i) {
        f.Work_From[i] = Label_Work_From[i]->text();
        f.Work_To[i] = Label_Work_To[i]->text();
    }
    f.Work2 = Check_Work2->isChecked();
    f.Work3 = Check_Work3->isChecked();
    for (size_t i = 0; i < 7; ++i) f.Vacation_Weekly[i] = Check_Vacation_Weekly[i]->isChecked();
    f.Vacation = List_Vacation;
    f.Lock_Key = Label_Lock_Key;
    f.Lock_Shift = Label_Lock_Shift;
    f.Email_Server = Text_Email_Server->text();
    f.Email_Port = Text_Email_Port->text();
    f.Email_UN = Text_Email_UN->text();
    f.Email_PW = Text_Email_PW->text();
    f.Email_From = Text_Email_From->text();
    f.Email_Subject = Text_Email_Subject->text();
    f.Template_Files = List_Email_Template;
    f.Template_Index = Combo_Email_Template->currentIndex();
    f.SMS_Server = Text_SMS_Server->text();
    f.SMS_UN = Text_SMS_Username->text();
    f.SMS_PW = Text_SMS_PW->text();
    f.SMS_Def = qMax(0, Combo_SMS_Def->currentIndex());
    f.Msg_Template = Label_msg_Template;
    f.Auto_Template = Label_Auto_Template;
    f.Reception_PW = Text_Reception_PW->text();
    f.Reception_Select = Check_Reception_Select->isChecked();
    f.Reception_Profile = Check_Reception_Profile->isChecked();
    f.Reception_AddNew = Check_Reception_AddNew->isChecked();
    f.PWH = Label_PW;
    // The combos hold numbers only: their own 1 to 30 and the one the profile held.
    f.Noti_Late_Days = Combo_Noti_Recieve_Days->currentText().toInt();
    f.Noti_Late = Check_Noti_Recieve->isChecked();
    f.OnCall_Days = Combo_OnCall_Days->currentText().toInt();
    f.Noti_OnCall = Check_Noti_OnCall->isChecked();
    f.Noti_Send = Check_Noti_Send->isChecked();
    f.Noti_Server = Check_Noti_ServerNotes->isChecked();
    f.Att_Place = 0;
    for (int i = 0; i < 3; ++i)
        if (Option_Att[static_cast<size_t>(i)]->isChecked()) f.Att_Place = i;
    f.Att_Copy_To = Label_Att_CopyTo->text();
    f.Att_Rename_To = Text_Att_RenameTo->text();
    f.Theme_Folders = List_Theme;
    f.Theme_Index = Combo_Theme->currentIndex();
    f.Clock_Style = Combo_Theme_ClockStyle->currentIndex() >= 0
                        ? Combo_Theme_ClockStyle->currentText()
                        : QString();
    f.Clock_Show = Check_Theme_ShowClock->isChecked();
    f.Logo_Path = Text_Theme_Logo_Path->text();
    return f;
}

void Form_Set_User::Save() {
    const Module_Set_User::Fields f = Collect_Fields();
    const QString opened = Label_User_IN->text();
    switch (Module_Set_User::Check_Fields(f, opened)) {
        case Module_Set_User::Check::Not_Saveable:
            Module_Users::Show_Message(
                QStringLiteral("Error,"),
                {opened == QLatin1String("0")
                     ? QStringLiteral("The administrator has no user profile to save.")
                     : QStringLiteral("This user profile cannot be read, so it cannot be saved.")},
                2);
            return;
        case Module_Set_User::Check::Invalid_Name:
            Module_Users::Show_Message(
                QStringLiteral("Invalid name"),
                {QStringLiteral("The name you entered does not meet the required standards."),
                 QStringLiteral("Try again.")},
                2);
            return;
        case Module_Set_User::Check::Invalid_Email:
            Module_Users::Show_Message(
                QStringLiteral("Invalid email"),
                {QStringLiteral("The email you entered does not meet the required standards."),
                 QStringLiteral("Try again.")},
                2);
            return;
        case Module_Set_User::Check::Invalid_Code:
            Module_Users::Show_Message(
                QStringLiteral("Invalid authentication code"),
                {QStringLiteral("The authentication code you entered does not correct."),
                 QStringLiteral("Open the inbox of your email account and type the code."),
                 QStringLiteral("If the code does not arrive, click 'Send Authentication Code'")},
                2);
            return;
        case Module_Set_User::Check::Language_Unavailable:
            Module_Users::Show_Language_Unavailable();
            return;
        case Module_Set_User::Check::Ok:
            break;
    }
    // These stand as they are in the one-line profile file.
    if (!Module_Forms::Plain_Values_Fit({{Text_Mobile, "mobile number:"},
                                         {Text_Format_Date_Short, "Date short format:"},
                                         {Text_Format_Date_Long, "Date long format:"},
                                         {Text_Format_Currency, "Currency format:"},
                                         {Text_Email_Port, "SMTP port:"}},
                                        QStringLiteral("Error,")))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int result = Module_Set_User::Save_Fields(f, {Label_User_Img_FN, Reset_Image});
    QApplication::restoreOverrideCursor();
    // A profile that was not written keeps the window open as typed.
    if (result != 0) return;
    if (Module_Users::Profile_Upload_Waits(f.PIN))
        Module_Users::Show_Upload_Waiting(QStringLiteral("The profile is saved on this computer."));
    accept();
}

void Form_Set_User::Set_DB_Default(const QString& id) {
    Label_DB_Default_IN = id;
    const QString name = Module_DB::DB_Name_By_Index(Module_DB::DB_Index_By_Pin(id).toInt());
    const bool found = !id.isEmpty() && Module_DB::DB_Index_By_Pin(id) != QLatin1String("-1");
    // The link keeps a caption to click when no database has the id.
    Label_DB_Default->setText(found && !name.isEmpty() ? name
                                                       : Tr(QStringLiteral("Default databse")));
}

void Form_Set_User::Set_PW(const QString& digest) {
    Label_PW = digest;
    Label_PW_Show->setText(Module_Set_User::Password_Caption(Label_PW));
}

void Form_Set_User::Set_Lock_Key(const QString& code, const QString& mask) {
    Label_Lock_Key = code;
    Label_Lock_Shift = mask;
    Label_Lock_Key_Show->setText(Module_Set_User::Lock_Key_Caption(code, mask));
}

void Form_Set_User::Choose_DB() {
    const auto pick = Launchers().Form_Sel_DB;
    if (!pick) return;
    const int index = pick();
    if (index == -1) return;
    const QString own = Module_DB::DB_Access_By_Index(index, State().User.PIN);
    if (own == QLatin1String("none")) {
        Module_Users::Show_Message(
            QStringLiteral("Access denied,"),
            {QStringLiteral("You do not have permission to access this database, so you cannot "
                            "set it as the default.")},
            2);
        return;
    }
    if (own != QLatin1String("part") && own != QLatin1String("full")) return;
    // Saving never grants access: the edited profile must be able to open it too.
    const QString theirs = Module_DB::DB_Access_By_Index(index, Label_PIN);
    if (theirs != QLatin1String("part") && theirs != QLatin1String("full")) {
        Module_Users::Show_Message(
            QStringLiteral("Access denied,"),
            {QStringLiteral("This user does not have permission to access this database, so it "
                            "cannot be set as the default.")},
            2);
        return;
    }
    Set_DB_Default(Module_DB::DB_Pin_By_Index(index));
}

void Form_Set_User::Change_Password() {
    const QString typed = Module_Users::Show_PW_Login(QString(), false, Label_PW);
    if (!typed.isEmpty() && typed != Label_PW) Set_PW(Module_Hash::Hash_Text(typed, QString()));
}

void Form_Set_User::Capture_Lock_Key() {
    (void)Module_Users::Capture_Key();
    const Users_State& u = Module_Users::Users();
    Set_Lock_Key(QString::number(u.Captured_Key_Code), QString::number(u.Captured_Key_Shift));
}

void Form_Set_User::Pick_Work_Time(int shift, bool end) {
    QPushButton* label = end ? Label_Work_To[static_cast<size_t>(shift)]
                             : Label_Work_From[static_cast<size_t>(shift)];
    const QString time = Module_Date::Pick_Time(label->text());
    if (time.isEmpty()) return;
    label->setText(time);
    if (shift == 1) Check_Work2->setChecked(true);
    if (shift == 2) Check_Work3->setChecked(true);
}

void Form_Set_User::Add_Vacation() {
    const QString picked = Module_Date::Pick_Date(QString());
    if (picked.isEmpty()) return;
    const QString day = picked.left(10);
    if (!Module_Date::Stored_Date(day).isValid()) return;
    List_Vacation << day;
    List_Vacation_Show->addItem(Module_Date::Format_User_Date(day, false));
}

void Form_Set_User::Remove_Vacation() {
    const int row = List_Vacation_Show->currentRow();
    if (row < 0 || row >= List_Vacation.size()) return;
    List_Vacation.removeAt(row);
    delete List_Vacation_Show->takeItem(row);
}

void Form_Set_User::Show_Waiting_Info() {
    const Module_Users::Waiting_Room_Login v = Module_Users::Read_Waiting_Room_Login();
    const QStringList lines{
        Tr(QStringLiteral("To access your waiting room web page:")),
        Tr(QStringLiteral("Open URL:")),
        Module_Users::Waiting_Room_Page(),
        Tr(QStringLiteral("Enter this information:")),
        v.Vostid,
        Module_Users::Shown_Password(v.Login_PW, v.Login_PW_Unreadable),
        v.User_Name,
        Module_Users::Shown_Password(v.Reception_PW, v.Reception_PW_Unreadable)};
    QMessageBox box(QMessageBox::Information, QStringLiteral("Vostrika"),
                    lines.join(QStringLiteral("\n")), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool Form_Set_User::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const auto it = Clicks.find(watched);
        if (it != Clicks.end()) {
            const std::function<void()> action = it->second;
            QTimer::singleShot(0, this, action);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace Module_Users {

void Show_Set_User(const QString& pin, int start_page) {
    if (start_page >= 0) {
        Set_Busy(true);
        Settings_Windows().Set_User_Start_Page = start_page;
    }
    Form_Set_User window(QApplication::activeWindow());
    window.Label_User_IN->setText(pin);
    window.exec();
}

}  // namespace Module_Users
