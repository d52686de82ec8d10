#include "main_window/form_main_first_lang.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/class_my_list.h"
#include "core/module_lng.h"
#include "main_window/form_helpers.h"
#include "main_window/form_main.h"
#include "main_window/module_noti.h"
#include "main_window/module_wizard.h"
#include "patient_db/module_db.h"
#include "patient_db/patient_db_state.h"
#include "ui_common/form_controls.h"
#include "ui_common/show_msg.h"
#include "users_settings/module_users.h"

Form_Main_First_Lang::Form_Main_First_Lang(Form_Main* main)
    : QDialog(main, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), Main(main) {
    setObjectName(QStringLiteral("Form_Main_First_Lang"));
    setWindowTitle(QStringLiteral("Select your language"));
    setModal(true);
    // In English, so left to right, whatever the application reads in.
    setLayoutDirection(Qt::LeftToRight);
    const QColor back = palette().color(QPalette::Window);

    using Main_Forms::Plain_Label;
    Image1 = Plain_Label(this, "Image1");
    Image1->setFixedSize(96, 96);
    Module_Fun::Load_Theme_Picture(QStringLiteral("language"), Image1, back);
    QLabel* caption = Plain_Label(this, "Label1");
    caption->setText(QStringLiteral("Select your language:"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setMinimumSize(280, 160);

    QWidget* button = Main_Forms::Picture_Button(
        this, "Label_Recover_Close", "Image_Recover_Close", QStringLiteral("Next"),
        QStringLiteral("btn"), [this] { Next(); }, &Label_Recover_Close, &Image_Recover_Close);
    // This window stays in English whatever language is active.
    Label_Recover_Close->setProperty("lng_key", QVariant());
    Label_Recover_Close->setText(QStringLiteral("Next"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->addWidget(Image1, 0, Qt::AlignHCenter);
    column->addWidget(caption);
    column->addWidget(List1, 1);
    column->addWidget(button, 0, Qt::AlignRight);

    Class_Small_List names, codes;
    Module_LNG::List_Languages(names, codes);
    for (int i = 0; i < names.ListCount(); ++i) {
        List1->addItem(names.List(i));
        List2 << codes.List(i);
    }
    if (List1->count() > 0) List1->setCurrentRow(0);
}

void Form_Main_First_Lang::Next() {
    using Module_LNG::Translate;
    const int row = List1->currentRow();
    if (row < 0 || row >= List2.size()) {
        Module_Fun::Show_MSG(
            Translate(QStringLiteral("Warning,")),
            Translate(QStringLiteral("No language selected, will continue in default language.")),
            4);
        accept();
        return;
    }
    const QString code = List2[row];
    // The language must load, or the program would go on in English under its name.
    if (Module_LNG::Language_Available(code) != 0) {
        Module_Users::Show_Language_Unavailable();
        return;
    }
    Main_Forms::Busy(true);
    if (Main) Main->Reset_Default_LNG();
    (void)Module_LNG::LNG_Load(code);
    if (Main) Main->Translate_Form();
    // What the open database raised reads in the language chosen, as after a start in it,
    // and so does every other notice.
    if (!Module_DB::Current_DB().DB_Pin.isEmpty()) Module_DB::Raise_DB_Notifications();
    Module_Noti::Noti_Compose_Again();
    (void)Module_Wizard::Store_User_Language(State().User.PIN, code);
    accept();
}
