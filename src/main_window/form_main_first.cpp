#include "main_window/form_main_first.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_hash.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "core/module_time_zones.h"
#include "main_window/form_helpers.h"
#include "main_window/form_main.h"
#include "main_window/main_window_state.h"
#include "main_window/module_wizard.h"
#include "patient_db/patient_db_state.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_helpers.h"
#include "ui_common/show_msg.h"
#include "users_settings/module_users.h"

using Main_Forms::Plain_Label;
using Module_LNG::Translate;

namespace {

QLineEdit* Text_Box(QWidget* parent, const char* name, bool password) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    if (password) box->setEchoMode(QLineEdit::Password);
    box->setMinimumWidth(240);
    return box;
}

// One step: its picture, its number, its text, its fields and its buttons.
QWidget* Step(QWidget* parent, const char* name, const char* picture, const char* step,
              const QString& text, const QList<QPair<QString, QWidget*>>& fields,
              const QList<QWidget*>& buttons) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    const QColor back = parent->palette().color(QPalette::Window);
    QLabel* image = Plain_Label(panel, "Image_Step");
    image->setFixedSize(96, 96);
    Module_Fun::Load_Theme_Picture(QString::fromLatin1(picture), image, back);
    QLabel* number = Plain_Label(panel, "Label_Step", QString::fromLatin1(step));
    QFont bold = number->font();
    bold.setBold(true);
    number->setFont(bold);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(28, 20, 28, 20);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->addWidget(image);
    head->addWidget(number, 1);
    column->addLayout(head);
    if (!text.isEmpty()) {
        QLabel* explain = Plain_Label(panel, "Label_Explain");
        explain->setText(text);
        explain->setWordWrap(true);
        column->addWidget(explain);
    }
    auto* form = new QFormLayout;
    for (const auto& f : fields) {
        f.second->setParent(panel);
        form->addRow(Plain_Label(panel, "Label_Field", f.first), f.second);
    }
    column->addLayout(form);
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* b : buttons) {
        b->setParent(panel);
        row->addWidget(b);
    }
    column->addLayout(row);
    return panel;
}

}  // namespace

Form_Main_First::Form_Main_First(Form_Main* main)
    : QDialog(main, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), Main(main) {
    setObjectName(QStringLiteral("Form_Main_First"));
    setWindowTitle(Translate(QStringLiteral("First start")));
    setModal(true);
    if (Module_LNG::LNG_Right_To_Left()) setLayoutDirection(Qt::RightToLeft);

    Text_User_Name = Text_Box(this, "Text_User_Name", false);
    Text_User_PW = Text_Box(this, "Text_User_PW", true);
    Text_User_PW_Confirm = Text_Box(this, "Text_User_PW_Confirm", true);
    Text_Admin_PW = Text_Box(this, "Text_Admin_PW", true);
    Text_Admin_PW_Confirm = Text_Box(this, "Text_Admin_PW_Confirm", true);
    Combo_Region_TimeZone = new QComboBox(this);
    Combo_Region_TimeZone->setObjectName(QStringLiteral("Combo_Region_TimeZone"));
    Combo_Region_Currency = new QComboBox(this);
    Combo_Region_Currency->setObjectName(QStringLiteral("Combo_Region_Currency"));
    Combo_Region_Currency->setEditable(true);
    Text_LAB_Name = Text_Box(this, "Text_LAB_Name", false);
    Text_LAB_Phone = Text_Box(this, "Text_LAB_Phone", false);
    Module_Fun::Number_Box(Text_LAB_Phone);
    Text_LAB_Email = Text_Box(this, "Text_LAB_Email", false);

    Steps = new QStackedWidget(this);
    using Main_Forms::Picture_Button;
    const QString btn = QStringLiteral("btn"), back_btn = QStringLiteral("btn_back");
    const auto show_step = [this](QWidget** step) {
        return [this, step] { Steps->setCurrentWidget(*step); };
    };
    Picture_Username =
        Step(Steps, "Picture_Username", "cloud_info", "step 2/5",
             Translate(QStringLiteral("Choose a name for the current user with a password, you can "
                                      "leave the password blank.")),
             {{QStringLiteral("Username:"), Text_User_Name},
              {QStringLiteral("Password:"), Text_User_PW},
              {QStringLiteral("Confirm password:"), Text_User_PW_Confirm}},
             {Picture_Button(
                 this, "Label_Next_UN", "Image_Next_UN", QStringLiteral("Next"), btn,
                 [this] { Next_User(); }, &Label_Next_UN)});
    Picture_Admin = Step(
        Steps, "Picture_Admin", "cloud_lock", "step 3/5",
        Translate(QStringLiteral("Choose the administrator password. You will need it to modify "
                                 "the system settings.")),
        {{QStringLiteral("Admin password:"), Text_Admin_PW},
         {QStringLiteral("Confirm password:"), Text_Admin_PW_Confirm}},
        {Picture_Button(
            this, "Label_Next_Admin", "Image_Next_Admin", QStringLiteral("Next"), btn,
            [this] { Next_Admin(); }, &Label_Next_Admin)});
    Picture_Region =
        Step(Steps, "Picture_Region", "cloud_map", "step 4/5", QString(),
             {{QStringLiteral("Timezone:"), Combo_Region_TimeZone},
              {QStringLiteral("Currency:"), Combo_Region_Currency}},
             {Picture_Button(this, "Label_Region_Back", "Image_Region_Back", QStringLiteral("back"),
                             back_btn, show_step(&Picture_Username), &Label_Region_Back),
              Picture_Button(this, "Label_Region_Next", "Image_Region_Next", QStringLiteral("Next"),
                             btn, show_step(&Picture_LAB), &Label_Region_Next)});
    Picture_LAB =
        Step(Steps, "Picture_LAB", "cloud_settings", "step 5/5",
             Translate(QStringLiteral("Who is the dental technician you deal with most often?")) +
                 QLatin1Char('\n') +
                 Translate(QStringLiteral("This information facilitates communication")),
             {{QStringLiteral("Name:"), Text_LAB_Name},
              {QStringLiteral("Mobile number:"), Text_LAB_Phone},
              {QStringLiteral("Email:"), Text_LAB_Email}},
             {Picture_Button(this, "Label_LAB_Back", "Image_LAB_Back", QStringLiteral("back"),
                             back_btn, show_step(&Picture_Region), &Label_LAB_Back),
              Picture_Button(
                  this, "Label_LAB_Next", "Image_LAB_Next", QStringLiteral("Finish"), btn,
                  [this] { Finish(); }, &Label_LAB_Next)});
    for (QWidget* step : {Picture_Username, Picture_Admin, Picture_Region, Picture_LAB})
        Steps->addWidget(step);
    Steps->setCurrentWidget(Picture_Username);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(Steps);
    setMinimumSize(520, 420);

    const Practice_Settings& s = State().Settings;
    const QStringList zones = Module_Fun::Time_Zone_List(s.time_zone);
    Combo_Region_TimeZone->addItems(zones);
    Combo_Region_TimeZone->setCurrentIndex(Module_Wizard::Time_Zone_Index(zones, s.time_zone));
    for (const QString& code : Module_Wizard::Currency_Codes())
        Combo_Region_Currency->addItem(Translate(code));
    Combo_Region_Currency->setEditText(Translate(s.currency).trimmed());

    Module_Wizard::Ensure_Main_Lab();
    Text_User_Name->setText(State().User.Name);
    Text_LAB_Name->setText(s.LAB_Name_List.List(0));
    Text_LAB_Phone->setText(s.LAB_Phone_List.List(0));
    Text_LAB_Email->setText(s.LAB_Email_List.List(0));
    // A box that gets the focus offers its whole text for typing over.
    for (QLineEdit* box : {Text_User_Name, Text_User_PW, Text_User_PW_Confirm, Text_LAB_Name,
                           Text_LAB_Phone, Text_LAB_Email})
        box->installEventFilter(this);
    Main_Forms::Busy(false);
}

bool Form_Main_First::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box) QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return QDialog::eventFilter(watched, event);
}

void Form_Main_First::Message(const QString& title, const QString& text) {
    Module_Fun::Show_MSG(title, text, 2, QStringLiteral("Vostrika"),
                         Translate(QStringLiteral("For more information click here")), QString(),
                         QColor(0, 0, 128), 0, Translate(QStringLiteral("Ok")));
}

void Form_Main_First::Next_User() {
    if (const auto error = Module_Wizard::Check_User_Step(
            Text_User_Name->text(), Text_User_PW->text(), Text_User_PW_Confirm->text())) {
        Message(error->Title, error->Text);
        return;
    }
    const Current_User& u = State().User;
    Main_Forms::Busy(true);
    const int result = Module_Users::Save_User(
        u.PIN, false,
        Module_Wizard::User_Step_Profile(Text_User_Name->text(), Text_User_PW->text(), u.Email,
                                         u.Mobile, Module_DB::Current_DB().DB_Pin));
    Main_Forms::Busy(false);
    if (result != 0) {
        Message(
            Translate(QStringLiteral("Error,")),
            Translate(QStringLiteral("An unexpected error occurred during change user profile.")));
        return;
    }
    if (Module_Users::Profile_Upload_Waits(u.PIN))
        Module_Users::Show_Upload_Waiting(QStringLiteral("The profile is saved on this computer."));
    State().User.Name = Text_User_Name->text();
    if (Main) Main->Set_User_Header(u.PIN, u.Name);
    Steps->setCurrentWidget(Picture_Admin);
}

void Form_Main_First::Next_Admin() {
    if (const auto error =
            Module_Wizard::Check_Admin_Step(Text_Admin_PW->text(), Text_Admin_PW_Confirm->text())) {
        Message(error->Title, error->Text);
        return;
    }
    State().Settings.admin_hsh = Module_Hash::Hash_Text(Text_Admin_PW->text(), QString());
    Steps->setCurrentWidget(Picture_Region);
}

void Form_Main_First::Finish() {
    // The laboratory's phone and e-mail lie unencoded between the list's separators.
    if (!Module_Forms::Record_Fields_Fit(
            {{Text_LAB_Phone, "Mobile number:"}, {Text_LAB_Email, "Email:"}},
            QStringLiteral("Error,")))
        return;
    Module_Fun::Refused_Record_Field refused;
    if (!Module_Wizard::Finish(Text_LAB_Name->text(), Text_LAB_Phone->text(),
                               Text_LAB_Email->text(), Combo_Region_Currency->currentText(),
                               Combo_Region_TimeZone->currentText(), &refused)) {
        Module_Forms::Show_Settings_Not_Saved(
            refused, {QStringLiteral("Failed to write the settings file.")});
        return;
    }
    accept();
}
