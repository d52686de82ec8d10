/*
 * Edits the automatic messages setting: one switch and five texts. The constructor decodes the
 * setting into the check box and the labels, which hold the working copy until Ok encodes them
 * into Result; before that, Result is still the value passed in. A click on a text opens the
 * editor, and the button beside it takes a template instead. One row index, 0 to 4, ties together
 * the caption table, the labels, the buttons and the decoded texts.
 */
#include "messaging/form_sms_auto.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include "core/message_codecs.h"
#include "messaging/form_pictures.h"
#include "messaging/form_sel_sms_template.h"
#include "ui_common/launchers.h"
#include "ui_common/translate_form.h"
#include "users_settings/form_users_common.h"

namespace {

struct Row_Names {
    const char *Caption_Name, *Caption, *Text_Name, *More_Name;
};
// The order must be that of Auto_Messages::Texts, because row r shows and saves Texts[r]: row 3 is
// the reminder in both. Swapping two rows here would store their texts under the wrong event.
constexpr Row_Names Rows[5] = {
    {"Label11", "new patient added:", "Label_AutoNew", "Image_AutoNew"},
    {"Label12", "when new visit added:", "Label_AutoNewVisit", "Image_AutoNewVisit"},
    {"Label13", "New visit with appointment:", "Label_AutoApp", "Image_AutoApp"},
    {"Label14", "appointment reminder:", "Label_AutoRemind", "Image_AutoRemind"},
    {"Label2", "when pay in visit:", "Label_AutoPay", "Image_AutoPay"},
};

}  // namespace

Form_SMS_Auto::Form_SMS_Auto(const QString& auto_messages, QWidget* parent)
    : QDialog(parent), Result(auto_messages) {
    setObjectName(QStringLiteral("Form_SMS_Auto"));
    setModal(true);
    auto* g = new QGridLayout(this);
    for (int r = 0; r < 5; ++r) {
        auto* caption = new QLabel(QString::fromLatin1(Rows[r].Caption), this);
        caption->setObjectName(QString::fromLatin1(Rows[r].Caption_Name));
        // A reference to the array slot, so the assignment below sets the member itself.
        QLabel*& text = Label_Auto[size_t(r)];
        text = new QLabel(this);
        text->setObjectName(QString::fromLatin1(Rows[r].Text_Name));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setMinimumSize(320, 40);
        text->setFrameShape(QFrame::StyledPanel);
        text->setCursor(Qt::PointingHandCursor);
        // QLabel has no click signal; eventFilter turns a left-button release on it into
        // Edit_Text.
        text->installEventFilter(this);
        QToolButton*& more = Image_Auto[size_t(r)];
        more = new QToolButton(this);
        more->setObjectName(QString::fromLatin1(Rows[r].More_Name));
        more->setText(QStringLiteral("..."));
        more->setToolTip(QStringLiteral("Templates"));
        more->setAutoRaise(true);
        Messaging_Pictures::Set_Button_Picture(more, QStringLiteral("more"), 24);
        connect(more, &QToolButton::clicked, this, [this, r] { Take_Template(r); });
        g->addWidget(caption, r, 0);
        g->addWidget(text, r, 1);
        g->addWidget(more, r, 2);
    }
    Check_Auto = new QCheckBox(this);
    Check_Auto->setObjectName(QStringLiteral("Check_Auto"));
    Label1 = new QLabel(QStringLiteral("Enable automatic messages"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->installEventFilter(this);
    const Module_Users::Picture_Button ok =
        Module_Users::Make_Ok_Button(this, QStringLiteral("Ok"));
    Label_Ok = ok.Label;
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Check_Auto);
    bottom->addWidget(Label1);
    bottom->addStretch(1);
    bottom->addWidget(ok.Shape);
    g->addLayout(bottom, 5, 0, 1, 3);
    Translate_Form();

    // Filled in after Translate_Form, so the user's own texts are not on the labels while the
    // window is translated.
    const Module_Messages::Auto_Messages m = Module_Messages::Decode_Auto(auto_messages);
    Check_Auto->setChecked(m.Enabled);
    for (int r = 0; r < 5; ++r) Label_Auto[size_t(r)]->setText(m.Texts[size_t(r)]);
    connect(Label_Ok, &QPushButton::clicked, this, &Form_SMS_Auto::Ok);
}

void Form_SMS_Auto::Translate_Form() {
    setWindowTitle(QStringLiteral("Automatic messages templates"));
    Module_Forms::Translate_Form(this);
}

void Form_SMS_Auto::Edit_Text(int row) {
    QLabel* text = Label_Auto[size_t(row)];
    text->setText(Module_Fun::Show_Text_Editor(text->text(), this, 70));
}

void Form_SMS_Auto::Take_Template(int row) {
    const std::optional<QString> chosen = Module_Fun::Select_SMS_Template(this);
    // The text goes in as the picker returns it, with no patient data filled in here. An empty
    // template still counts as a choice and clears the row.
    if (chosen) Label_Auto[size_t(row)]->setText(*chosen);
}

void Form_SMS_Auto::Ok() {
    Module_Messages::Auto_Messages m;
    m.Enabled = Check_Auto->isChecked();
    // The texts are handed over with the switch off as well, so switching off does not blank them
    // here.
    for (int r = 0; r < 5; ++r) m.Texts[size_t(r)] = Label_Auto[size_t(r)]->text();
    Result = Module_Messages::Encode_Auto(m);
    accept();
}

bool Form_SMS_Auto::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label1) {
            // The check box has no caption of its own, so a click on the label beside it has to
            // toggle it.
            Check_Auto->setChecked(!Check_Auto->isChecked());
            return true;
        }
        for (int r = 0; r < 5; ++r)
            if (watched == Label_Auto[size_t(r)]) {
                Edit_Text(r);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void Form_SMS_Auto::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject the window on Escape; other keys still get its usual handling.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}
