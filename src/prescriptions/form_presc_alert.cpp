/*
 * Shows a reminder with a tick box and one button, and remembers for the current user whether it
 * should appear again. The caller asks Is_On first and opens the window only if it answers true;
 * the constructor does not check this itself. Continue is the one place that stores the choice,
 * under the name from Setting_Name, which Is_On reads back the next time.
 */
#include "prescriptions/form_presc_alert.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "platform/settings_store.h"
#include "prescriptions/form_presc_common.h"
#include "ui_common/form_controls.h"
#include "ui_common/module_theme.h"
#include "visits/form_visits_common.h"

namespace F = Module_Presc_Forms;

namespace {
// Passed as the first two arguments both when reading and when writing. The two calls must agree,
// or Is_On would not find what Continue stored.
const QString App = QStringLiteral("Vostrika2");
}

Form_Presc_Alert::Form_Presc_Alert(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Presc_Alert"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setStyleSheet(QStringLiteral("QDialog { background: #FFFFFF; }"));
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFixedSize(64, 64);
    Label1 = F::Caption(this, "Label1",
                        "The doctor is responsible for selecting the appropriate medication and "
                        "dosage for the patient's age and health condition.");
    Label2 = F::Caption(this, "Label2",
                        "The information provided here is only for guidance and as a reminder.");
    for (QLabel* l : {Label1, Label2}) {
        l->setWordWrap(true);
        l->setFixedWidth(380);
    }
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    QLabel* label4 = F::Caption(this, "Label4", "Don't show this message again");
    // A buddy only links the label's keyboard shortcut to the box and does not react to the mouse,
    // so the click on the text is wired separately below.
    label4->setBuddy(Check1);
    Module_Visits::On_Click(label4, [this] { Check1->toggle(); });
    // The continue button on the white bottom strip: the "correct" picture and its caption.
    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("Shape1"));
    strip->setStyleSheet(
        QStringLiteral("#Shape1 { background: #FFFFFF; border-top: 1px solid "
                       "#E0E0E0; }"));
    Image3 = F::Button(strip, "Image3", "I understand that, continue...");
    Image3->setFlat(true);
    Image3->setStyleSheet(
        QStringLiteral("QPushButton { background: #FFFFFF; color: #1a5fb4; font-weight: bold; "
                       "border: 1px solid #C0C0C0; border-radius: 6px; padding: 6px 12px; }"
                       "QPushButton:pressed { background: #E8F0FB; }"));
    const QImage correct =
        Module_Theme::Theme_Picture(QStringLiteral("correct"), 24, 24, Qt::white);
    // Without the theme picture the button simply keeps its caption.
    if (!correct.isNull()) Image3->setIcon(QPixmap::fromImage(correct));
    Image3->setIconSize(QSize(24, 24));
    auto* strip_layout = new QHBoxLayout(strip);
    strip_layout->addStretch(1);
    strip_layout->addWidget(Image3);
    auto* text = new QVBoxLayout;
    text->addWidget(Label1);
    text->addWidget(Label2);
    auto* top = new QHBoxLayout;
    top->addWidget(Image2, 0, Qt::AlignTop);
    top->addLayout(text);
    auto* check = new QHBoxLayout;
    check->addWidget(Check1);
    check->addWidget(label4);
    check->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(check);
    layout->addWidget(strip);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(Image3, &QPushButton::clicked, this, &Form_Presc_Alert::Continue);
    Translate_Form();
    Module_Fun::Load_Theme_Picture(QStringLiteral("alert"), Image2, Qt::white);
}

void Form_Presc_Alert::Translate_Form() {
    F::Translate_Captions(this, QStringLiteral("Attention"));
}

// The PIN of the current user is part of the name, so one user's choice leaves the reminder on for
// the others. It is read at each call and follows a change of user.
QString Form_Presc_Alert::Setting_Name() {
    return QStringLiteral("presc_alert_") + State().User.PIN;
}

// Anything but "0" counts as on, including a value that was never stored, so a new user sees the
// reminder.
bool Form_Presc_Alert::Is_On() {
    return Settings_Store::Get_Setting(App, App, Setting_Name()) != QLatin1String("0");
}

// With the box unticked nothing is written. Closing the window in another way does not store the
// tick either.
void Form_Presc_Alert::Continue() {
    // A value that cannot be stored leaves the reminder on; nothing else depends on it.
    if (Check1->isChecked())
        (void)Settings_Store::Save_Setting(App, App, Setting_Name(), QStringLiteral("0"));
    accept();
}

// Returns before QDialog sees Escape, as its own handler would reject the dialog. Other keys go on
// to QDialog as usual.
void Form_Presc_Alert::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}
