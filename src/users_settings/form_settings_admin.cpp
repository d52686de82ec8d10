/*
 * Lets the user edit the practice's currency, time zone and mobile number prefixes in one modal
 * window. The constructor builds the rows and fills them from State().Settings; Save() checks the
 * input, sends the zone to the service, puts the values back into the same settings and has them
 * written out. Rows, translation, the save button and the Enter key come from Settings_Page.
 */
#include "users_settings/form_settings_admin.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "core/module_time_zones.h"
#include "ui_common/form_controls.h"
#include "users_settings/module_users.h"
#include "users_settings/settings_launchers.h"
#include "users_settings/settings_pages.h"
#include "web_client/module_call_server.h"

Form_Settings_Admin::Form_Settings_Admin(QWidget* parent)
    : Settings_Page(parent, "Form_Settings_Admin", "Admin") {
    Combo_Cur = new QComboBox(this);
    Combo_Cur->setObjectName(QStringLiteral("Combo_Cur"));
    Combo_Cur->setEditable(true);
    // With NoInsert, typed text that matches no entry stays in the edit field, and pressing Enter
    // does not add it to the list.
    Combo_Cur->setInsertPolicy(QComboBox::NoInsert);
    Combo_TimeZone = new QComboBox(this);
    Combo_TimeZone->setObjectName(QStringLiteral("Combo_TimeZone"));
    Text_Code = new QLineEdit(this);
    Text_Code->setObjectName(QStringLiteral("Text_Code"));
    Text_Start_With = new QLineEdit(this);
    Text_Start_With->setObjectName(QStringLiteral("Text_Start_With"));
    for (QLineEdit* e : {Text_Code, Text_Start_With}) {
        e->installEventFilter(this);
        // Both start every phone number the program sends.
        Module_Fun::Number_Box(e);
    }
    Add_Row("Currency:", Combo_Cur);
    Add_Row("Time zone:", Combo_TimeZone);
    Add_Row("Country code:", Text_Code);
    Add_Row("Numbers start with:", Text_Start_With);
    Finish_Rows();

    // Comes after the rows, because it goes over the captions that Add_Row() collected.
    Translate_Form();
    const Practice_Settings& s = State().Settings;
    // The wizard's list: one list of zones for the whole program.
    const QStringList zones = Module_Fun::Time_Zone_List(s.time_zone);
    Combo_TimeZone->addItems(zones);
    Combo_TimeZone->setCurrentIndex(Module_Fun::Time_Zone_Index(zones, s.time_zone));
    for (const QString& code : Module_Settings_Pages::Currency_Codes())
        Combo_Cur->addItem(Module_LNG::Translate(code));
    Module_Arrange::Sort_List(Combo_Cur, 0);
    // Adding the first entry to an empty combo box selects it, so the selection is cleared before
    // the stored currency goes into the edit field, where it need not match an entry.
    Combo_Cur->setCurrentIndex(-1);
    Combo_Cur->setEditText(Module_LNG::Translate(s.currency).trimmed());
    Text_Code->setText(s.mobile_country_code);
    Text_Start_With->setText(s.mobile_country_code_start_with);

    // Connected after the field is filled, so loading a stored currency raises no warning. A
    // fourth typed character gives size 4 and warns; the text itself is left as typed.
    connect(Combo_Cur, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (isVisible() && text.size() > 3)
            QTimer::singleShot(0, this, [this] { Currency_Too_Long(); });
    });
}

void Form_Settings_Admin::Currency_Too_Long() {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Vostrika"),
                    Module_LNG::Translate(QStringLiteral(
                        "The maximum number of characters allowed for the currency symbol is 3 "
                        "characters.")),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void Form_Settings_Admin::Save() {
    const QString currency = Combo_Cur->currentText();
    // This check and the bracket check come before any assignment, so a refused save leaves the
    // settings untouched and the window open.
    if (currency.size() > 3 && isVisible()) {
        Currency_Too_Long();
        return;
    }
    const QString code = Text_Code->text();
    const QString start = Text_Start_With->text();
    // Both are stored as typed, so nothing may close their element.
    if (Module_Settings_Pages::Has_Angle_Bracket(code) ||
        Module_Settings_Pages::Has_Angle_Bracket(start)) {
        Module_Users::Show_Message(QStringLiteral("Error,"),
                                   {QStringLiteral("The country code and the numbers' start "
                                                   "cannot contain \"<\" or \">\".")},
                                   2);
        return;
    }
    Practice_Settings& s = State().Settings;
    // With no zone selected the index is -1 and an empty string is sent.
    const QString zone =
        Combo_TimeZone->currentIndex() >= 0 ? Combo_TimeZone->currentText() : QString();
    Module_Users::Set_Busy(true);
    const QString answer = Module_Call_Server::Set_Time_Zone(zone);
    Module_Users::Set_Busy(false);
    // Success is the answer "0". Any other answer keeps the previous zone and shows a message,
    // while the values below are still saved.
    if (answer == QLatin1String("0")) {
        s.time_zone = zone;
    } else {
        Module_Users::Show_Message(QStringLiteral("Some thing went wrong,"),
                                   {QStringLiteral("Time zone not set.")}, 2,
                                   s.msg_auto_hide_delay);
    }
    s.mobile_country_code = code;
    s.mobile_country_code_start_with = start;
    // The box shows the currency translated, so it is turned back before storing; the constructor
    // translates the stored form again.
    s.currency = Module_LNG::Translate_Back(currency.trimmed());
    // A failed write keeps the window open, though State().Settings already holds the new values.
    if (!Module_Settings_Pages::Write_Settings()) return;
    accept();
}

bool Form_Settings_Admin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // The zero timer selects the text after the event that brought the focus; a mouse click
        // would otherwise place the cursor and drop the selection. With the box as context, the
        // call is dropped if the box is destroyed first.
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return Settings_Page::eventFilter(watched, event);
}

namespace Module_Users {

void Show_Settings_Admin() {
    Form_Settings_Admin window(QApplication::activeWindow());
    window.exec();
}

}  // namespace Module_Users
