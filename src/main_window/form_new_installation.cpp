#include "main_window/form_new_installation.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_hash.h"
#include "core/module_init.h"
#include "core/module_lng.h"
#include "main_window/form_helpers.h"
#include "main_window/main_window_state.h"
#include "main_window/module_new_install.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_helpers.h"
#include "ui_common/module_gdi.h"
#include "ui_common/show_msg.h"
#include "ui_common/window_launchers.h"

using Module_LNG::Translate;

Form_New_Installation::Form_New_Installation(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form_New_Installation"));
    setWindowTitle(QStringLiteral("Vostrika"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (Module_LNG::LNG_Right_To_Left()) setLayoutDirection(Qt::RightToLeft);

    // The data root gets the shipped files it lacks, then the application set-up.
    Module_New_Install::Install_Shipped_Data(Main_State().Shipped_Data, State().Data_Root);
    Module_Fun::Init_App();

    const auto box = [this](const char* name, bool secret) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QLatin1String(name));
        if (secret) b->setEchoMode(QLineEdit::Password);
        b->setMinimumWidth(260);
        return b;
    };
    Text_Vostid = box("Text_Vostid", false);
    Text_Upload_PW = box("Text_Upload_PW", true);
    Text_Auth_Code = box("Text_Auth_Code", true);
    Text_W_PW = box("Text_W_PW", true);
    Text_Name = box("Text_Name", false);
    Text_Email = box("Text_Email", false);
    Text_Country = box("Text_Country", false);
    Text_Phone = box("Text_Phone", false);
    for (QLineEdit* number : {Text_Vostid, Text_Phone}) Module_Fun::Number_Box(number);

    using Main_Forms::Plain_Label;
    QLabel* heading = Plain_Label(this, "Label_Heading", QStringLiteral("New installation"));
    QFont big = heading->font();
    big.setPointSizeF(15);
    big.setBold(true);
    heading->setFont(big);
    QLabel* explain = Plain_Label(
        this, "Label_Explain",
        QStringLiteral("Enter your practice's account on the Vostrika service and the owner's "
                       "details."));
    explain->setWordWrap(true);
    auto* form = new QFormLayout;
    const struct {
        const char* Caption;
        QLineEdit* Box;
    } rows[] = {{"Account ID:", Text_Vostid},
                {"Upload password:", Text_Upload_PW},
                {"Authentication code:", Text_Auth_Code},
                {"Waiting room password:", Text_W_PW},
                {"Name:", Text_Name},
                {"Email:", Text_Email},
                {"Country:", Text_Country},
                {"Mobile number:", Text_Phone}};
    for (const auto& r : rows)
        form->addRow(Plain_Label(this, "Label_Field", QString::fromLatin1(r.Caption)), r.Box);
    Label_Status = Plain_Label(this, "Label_Status");
    Label_Status->setWordWrap(true);
    Main_Forms::Set_Text_Colour(Label_Status, Module_GDI::Win_Color(0x404040));
    Button_Start = new QPushButton(Translate(QStringLiteral("Start")), this);
    Button_Start->setObjectName(QStringLiteral("Button_Start"));
    connect(Button_Start, &QPushButton::clicked, this, [this] { (void)Set_Up(); });
    Label_Backup =
        Plain_Label(this, "Label_Backup",
                    QStringLiteral("Do you already have an account and want to recover data?"));
    Main_Forms::Set_Text_Colour(Label_Backup, Module_GDI::Win_Color(0xC07000));
    Main_Forms::On_Click(Label_Backup, [this] { Recover(); });
    Label_Backup->setVisible(bool(Launchers().Form_Account_Recover));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 24, 28, 24);
    column->setSpacing(12);
    column->addWidget(heading);
    column->addWidget(explain);
    column->addLayout(form);
    column->addWidget(Label_Status);
    column->addWidget(Button_Start, 0, Qt::AlignRight);
    column->addWidget(Label_Backup);
    setMinimumWidth(520);
}

bool Form_New_Installation::Set_Up() {
    if (Running || Done) return Done;
    Module_New_Install::New_Installation_Input in;
    in.Vostid = Text_Vostid->text().trimmed();
    in.Upload_PW = Text_Upload_PW->text().trimmed();
    const QString code = Text_Auth_Code->text().trimmed();
    in.Auth_Code = code.isEmpty() ? QString() : Module_Hash::Hash_Text(code, QString());
    in.W_PW = Text_W_PW->text();
    in.Name = Text_Name->text().trimmed();
    in.Email = Text_Email->text().trimmed();
    in.Country = Text_Country->text().trimmed();
    in.Phone = Text_Phone->text().trimmed();
    if (in.Vostid.isEmpty() || in.Upload_PW.isEmpty() || in.Name.isEmpty()) {
        Module_Fun::Show_MSG(
            Translate(QStringLiteral("Error,")),
            Translate(QStringLiteral("Enter the account ID, its upload password and your name.")),
            2);
        return false;
    }
    // They stand as they are in the settings file and the owner's profile.
    if (!Module_Forms::Plain_Values_Fit({{Text_Upload_PW, "Upload password:"},
                                         {Text_W_PW, "Waiting room password:"},
                                         {Text_Name, "Name:"},
                                         {Text_Email, "Email:"},
                                         {Text_Country, "Country:"},
                                         {Text_Phone, "Mobile number:"}},
                                        QStringLiteral("Error,")))
        return false;
    Running = true;
    Button_Start->setEnabled(false);
    Main_Forms::Busy(true);
    const bool ok = Module_New_Install::Create_New_Installation(
        in, [this](const QString& text) { Label_Status->setText(text); });
    Main_Forms::Busy(false);
    Running = false;
    Button_Start->setEnabled(true);
    if (!ok) {
        Label_Status->setText(Translate(QStringLiteral(
            "The installation could not be set up. Check the account and the connection, then "
            "try again.")));
        return false;
    }
    Done = true;
    Main_State().First_Start = true;
    emit Installed();
    close();
    return true;
}

void Form_New_Installation::Recover() {
    const auto& recover = Launchers().Form_Account_Recover;
    if (!recover || Running || Done) return;
    hide();
    if (!recover(nullptr, Text_Email->text().trimmed())) {
        close();  // no retry: the program ends
        return;
    }
    Done = true;
    Main_State().First_Start = false;
    emit Recovered();
    close();
}

void Form_New_Installation::closeEvent(QCloseEvent* event) {
    // The set-up must finish before the window goes.
    if (Running) {
        event->ignore();
        return;
    }
    if (!Done) emit Closed_Unfinished();
    event->accept();
}
