/*
 * Lets staff write one message, choose how it goes out and send it from a modal window.
 * Open_Message_Window is the entry: it sets the patient first, which fills the recipient from the
 * record, and then lets a given recipient or message replace what is there. The index of Combo_Via
 * is the channel throughout: 0 click-to-chat, 1 bulk SMS, 2 e-mail. Phone numbers pass through
 * Put_In_Final_Form when the box is left. Send_Now works from the box, the message and the
 * channel, and closes the window after a successful send.
 */
#include "messaging/form_sms.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "messaging/form_pictures.h"
#include "messaging/form_sel_sms_template.h"
#include "messaging/message_send.h"
#include "messaging/messaging_state.h"
#include "messaging/module_messages.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_fun_template.h"
#include "patient_db/module_profile.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_helpers.h"
#include "ui_common/show_msg.h"
#include "ui_common/translate_form.h"
#include "ui_common/window_launchers.h"
#include "users_settings/form_users_common.h"

namespace {

QString Tr(const char* text) {
    return Module_LNG::Translate(QString::fromUtf8(text));
}

int Auto_Close() {
    return State().Settings.msg_auto_hide_delay;
}

// The title is translated here but the text is shown as given, so callers pass it through Tr
// themselves; Send_Now can then append a service's own words untranslated.
void Show(const char* title, const QString& text, int icon, int auto_close) {
    Module_Fun::Show_MSG(Tr(title), text, icon, QStringLiteral("Vostrika"), QString(), QString(),
                         QColor(0, 0, 128), 0, Tr("Ok"), QColor(0, 0, 192), QColor(255, 255, 255),
                         QString(), QColor(0, 0, 192), QColor(255, 255, 255), QString(),
                         QColor(0, 0, 192), QColor(255, 255, 255), QColor(255, 255, 255),
                         QColor(255, 255, 255), auto_close);
}

// The patient of the PIN as the table holds it now; nullptr when gone.
Class_Patient_Info* Patient_Of(const QString& pin) {
    if (pin.isEmpty()) return nullptr;
    // The index comes back as text, with "-1" for a PIN that is not in the table, which ends in
    // nullptr.
    const int slot = Module_Profile::Patient_Index_By_PIN(pin).toInt();
    return slot < 0 ? nullptr : Module_Profile::Patient(slot);
}

}  // namespace

Form_SMS::Form_SMS(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_SMS"));
    setModal(true);
    Label_To = new QLabel(QStringLiteral("Send to:"), this);
    Label_Via = new QLabel(QStringLiteral("Send via:"), this);
    Label_MSG = new QLabel(QStringLiteral("Message text:"), this);
    Text_To = new QLineEdit(this);
    Text_To->setObjectName(QStringLiteral("Text_To"));
    // The number goes to the message services as typed.
    Module_Fun::Number_Box(Text_To);
    Text_To->setMinimumWidth(320);
    Text_MSG = new QPlainTextEdit(this);
    Text_MSG->setObjectName(QStringLiteral("Text_MSG"));
    Text_MSG->setMinimumSize(420, 160);
    Combo_Via = new QComboBox(this);
    Combo_Via->setObjectName(QStringLiteral("Combo_Via"));
    Image_Template = new QToolButton(this);
    Image_Template->setObjectName(QStringLiteral("Image_Template"));
    Image_Template->setText(QStringLiteral("Templates"));
    Image_Template->setToolTip(QStringLiteral("Templates"));
    Image_AdressBook = new QToolButton(this);
    Image_AdressBook->setObjectName(QStringLiteral("Image_AdressBook"));
    Image_AdressBook->setText(QStringLiteral("Adress book"));
    Image_AdressBook->setToolTip(QStringLiteral("Adress book"));
    Image_AdressBook->setEnabled(bool(Launchers().Form_AdressBook));
    Messaging_Pictures::Set_Button_Picture(Image_Template, QStringLiteral("message_template"), 40);
    Messaging_Pictures::Set_Button_Picture(Image_AdressBook, QStringLiteral("address_book"), 40);
    const Module_Users::Picture_Button ok =
        Module_Users::Make_Ok_Button(this, QStringLiteral("Send now"));
    Label_Ok = ok.Label;
    Timer_Adress = new QTimer(this);
    Timer_Adress->setInterval(1);

    auto* g = new QGridLayout(this);
    g->addWidget(Label_To, 0, 0);
    g->addWidget(Text_To, 0, 1);
    g->addWidget(Image_AdressBook, 0, 2);
    g->addWidget(Label_Via, 1, 0);
    g->addWidget(Combo_Via, 1, 1);
    g->addWidget(Label_MSG, 2, 0, 1, 2);
    g->addWidget(Image_Template, 2, 2);
    g->addWidget(Text_MSG, 3, 0, 1, 3);
    g->addWidget(ok.Shape, 4, 1, 1, 2, Qt::AlignRight);

    Translate_Form();
    Combo_Via->addItems({Tr("Whatsapp"), Tr("Bulk-SMS Account"), Tr("Email")});
    const QString method = State().User.Default_Message_Method;
    // The stored method is text: "1" preselects bulk SMS, "2" e-mail, and anything else, an empty
    // value included, falls back to click-to-chat.
    const int first = method == QLatin1String("1") ? 1 : method == QLatin1String("2") ? 2 : 0;
    Combo_Via->setCurrentIndex(first);

    // The message takes the first focus: a number filled from the record is sent as stored
    // unless the user passes through the recipient box.
    Text_MSG->setFocus();
    Text_To->installEventFilter(this);
    // activated fires for a choice made by the user, not for setCurrentIndex, so the channel
    // switch in Open_Address_Book does not refill the box from the record.
    connect(Combo_Via, &QComboBox::activated, this, &Form_SMS::Fill_Channel);
    connect(Image_AdressBook, &QToolButton::clicked, this, &Form_SMS::Open_Address_Book);
    connect(Image_Template, &QToolButton::clicked, this, &Form_SMS::Take_Template);
    connect(Label_Ok, &QPushButton::clicked, this, &Form_SMS::Send_Now);
    // The timer repeats until the window is on screen, so the address book opens over it. It is
    // stopped before opening: if the book runs its own event loop, a further tick would open a
    // second one.
    connect(Timer_Adress, &QTimer::timeout, this, [this] {
        if (!isVisible()) return;
        Timer_Adress->stop();
        Open_Address_Book();
    });
}

void Form_SMS::Translate_Form() {
    setWindowTitle(QStringLiteral("Send message"));
    Module_Forms::Translate_Form(this);
}

void Form_SMS::Set_Patient(const QString& pin, int visit) {
    Patient_PIN = pin;
    Visit_Index = visit;
    Fill_Channel();
}

QString Form_SMS::Message() const {
    QString text = Text_MSG->toPlainText();
    // CR LF pairs are folded to LF first, or the second replace would turn "\r\n" into "\r\r\n".
    // Both "a\nb" and "a\r\nb" come out as "a\r\nb".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void Form_SMS::Set_Message(const QString& text) {
    QString plain = text;
    Text_MSG->setPlainText(plain.replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void Form_SMS::Fill_Channel() {
    const int c = Combo_Via->currentIndex();
    // Without a patient nothing is touched, so a typed recipient survives a change of channel. A
    // disabled box means Open_Address_Book is busy filling it.
    if (Patient_PIN.isEmpty() || !Text_To->isEnabled() || c < 0) return;
    const Class_Patient_Info* p = Patient_Of(Patient_PIN);
    if (!p) return;
    Text_To->setText(c == 2 ? p->Patient_ID_Email : p->Patient_ID_Mobile.Get());
    // Open_Message_Window sets the patient before the window is shown, so an empty record stays
    // silent then; the message comes when the user changes the channel or tries to send.
    if (Text_To->text().isEmpty() && isVisible()) Missing_Recipient(c);
}

void Form_SMS::Missing_Recipient(int channel) {
    if (channel == 2) {
        Show("No email adress has been registered for this person.",
             Tr("You have not registered this person's email adress, so you cannot send him an "
                "email."),
             4, Auto_Close());
        return;
    }
    Show("No mobile number has been registered for this person.",
         Tr("You have not registered this person's mobile number,") + QStringLiteral("\r\n") +
             Tr("so you cannot send him a text message."),
         4, Auto_Close());
}

void Form_SMS::Open_Address_Book() {
    const auto& book = Launchers().Form_AdressBook;
    if (!book) return;
    Messaging_State& m = Msg_State();
    book();
    if (m.Selected_Contact.isEmpty()) return;
    Text_To->setEnabled(false);
    const int c = Combo_Via->currentIndex();
    // The channel follows the kind of contact: an e-mail contact moves 0 or 1 to 2, while any
    // other kind moves 2 to 0 and leaves 0 and 1 alone, so a user on bulk SMS stays there.
    if (m.Selected_Contact_Kind == QLatin1String("email")) {
        if (c == 0 || c == 1) Combo_Via->setCurrentIndex(2);
    } else if (c == 2) {
        Combo_Via->setCurrentIndex(0);
    }
    Text_To->setText(m.Selected_Contact);
    Text_To->setEnabled(true);
}

void Form_SMS::Take_Template() {
    const std::optional<QString> chosen = Module_Fun::Select_SMS_Template(this);
    // Closed without a choice: the message stays as it was.
    if (!chosen) return;
    // With no patient found, -1 goes in for the slot and for the visit too, since a visit index
    // means nothing without its patient. The filled template replaces the whole message.
    const QString slot = Module_Profile::Patient_Index_By_PIN(Patient_PIN);
    Set_Message(slot == QLatin1String("-1")
                    ? Module_Fun::Fill_Template(*chosen, -1, -1)
                    : Module_Fun::Fill_Template(*chosen, slot.toInt(), Visit_Index));
}

void Form_SMS::Send_Now() {
    const int c = Combo_Via->currentIndex();
    // A click-to-chat link only reaches an international number; a national one (as the
    // record keeps it) gets the practice's country code, once, and the box shows it.
    if (c == 0) Put_In_Final_Form();
    QString to = Text_To->text();
    // The services take the international number without its "+".
    if (c == 0) to = Module_Messages::Chat_Recipient(to);
    // One leading "+" goes: "+441234" is sent as "441234". No country code is added here, so a
    // number without "+" is passed on unchanged.
    if (c == 1 && to.startsWith(QLatin1Char('+'))) to.remove(0, 1);
    if (to.isEmpty()) {
        Missing_Recipient(c);
        return;
    }
    const QString text = Message();
    if (c == 0) {
        // No program took the link: its message has been shown, and the window stays for
        // another way of sending.
        if (!Module_Messages::Send_Via_Whatsapp(to, text)) return;
        Show("Whatsapp message,",
             Tr("The message will be sent via WhatsApp on your PC via the browser."), 3,
             Auto_Close());
        accept();
        return;
    }
    // The send calls return once the result is known, hence the wait cursor. It is restored before
    // any message is shown, or that message would still have it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString r = c == 1 ? Module_Messages::Send_Via_Bulk(to, text)
                             : Module_Messages::Send_Via_Email(to, text);
    QApplication::restoreOverrideCursor();
    // "0" means success on both channels. Any other answer is shown as the description of the
    // problem, and the window stays open with the message kept for another try.
    if (r == QLatin1String("0")) {
        Show("Done,",
             Tr(c == 1 ? "The message has been sent successfully."
                       : "The email has been sent successfully."),
             1, Auto_Close());
        accept();
        return;
    }
    Show("Something went wrong,",
         Tr("Description of the problem as reported:") + QStringLiteral("\r\n") + r, 2, 0);
}

bool Form_SMS::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text_To) {
        if (event->type() == QEvent::FocusIn) {
            // Selecting waits for the next pass of the event loop: on a mouse click the press is
            // handled after the focus arrives and would drop a selection made right here.
            QTimer::singleShot(0, Text_To, [t = Text_To] { t->selectAll(); });
        } else if (event->type() == QEvent::FocusOut && Combo_Via->currentIndex() != 2) {
            // Channel 2 is left out because an e-mail address must not go through the phone number
            // conversion.
            Put_In_Final_Form();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Form_SMS::Put_In_Final_Form() {
    QString number = Text_To->text();
    // "*12345" becomes "12345" and is remembered, so leaving the box again stops here. Once edited
    // to "12346" it no longer matches and is converted like any other number, unless a new "*" is
    // typed.
    if (number == Final_To || number.trimmed().isEmpty()) return;
    if (number.startsWith(QLatin1Char('*')))
        number.remove(0, 1);
    else
        number = Module_Fun::Shown_Intl_Phone_Number(number);
    Final_To = number;
    Text_To->setText(number);
}

namespace Module_Fun {

void Open_Message_Window(const QString& slot, int visit, const QString& recipient,
                         const QString& message, bool open_address_book) {
    Form_SMS window(QApplication::activeWindow());
    bool ok = false;
    const int index = slot.toInt(&ok);
    // Text that is not a number, "-1" and an index past the end of the table all mean no patient,
    // so Patient is not called with a slot out of range.
    const Class_Patient_Info* p = ok && index >= 0 && index < Module_Profile::Patient_Count()
                                      ? Module_Profile::Patient(index)
                                      : nullptr;
    window.Set_Patient(p ? p->Patient_PIN.Get() : QString(), visit);
    if (!recipient.isEmpty()) window.Text_To->setText(recipient);
    if (!message.isEmpty()) window.Set_Message(message);
    if (open_address_book) window.Timer_Adress->start();
    (void)Module_Forms::Show_Modal(window);
}

}  // namespace Module_Fun
