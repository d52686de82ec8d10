#include "prescriptions/form_presc_alert.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "platform/settings_store.h"
#include "prescriptions/form_presc_common.h"
#include "ui_common/form_controls.h"
#include "visits/form_visits_common.h"

namespace F = Module_Presc_Forms;

namespace {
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
    label4->setBuddy(Check1);
    Module_Visits::On_Click(label4, [this] { Check1->toggle(); });
    Image3 = new QLabel(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setCursor(Qt::PointingHandCursor);
    QLabel* image1 = new QLabel(Image3);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setFixedSize(24, 24);
    QLabel* label3 = F::Caption(Image3, "Label3", "I understand that, continue...");
    label3->setCursor(Qt::PointingHandCursor);
    auto* strip = new QHBoxLayout(Image3);
    strip->addWidget(image1);
    strip->addWidget(label3);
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
    layout->addWidget(Image3, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Module_Visits::On_Click(Image3, [this] { Continue(); });
    Module_Visits::On_Click(label3, [this] { Continue(); });
    Translate_Form();
    Module_Fun::Load_Theme_Picture(QStringLiteral("alert"), Image2, Qt::white);
    Module_Fun::Load_Theme_Picture(QStringLiteral("correct"), image1, Qt::white);
}

void Form_Presc_Alert::Translate_Form() {
    F::Translate_Captions(this, QStringLiteral("Attention"));
}

QString Form_Presc_Alert::Setting_Name() {
    return QStringLiteral("presc_alert_") + State().User.PIN;
}

bool Form_Presc_Alert::Is_On() {
    return Settings_Store::Get_Setting(App, App, Setting_Name()) != QLatin1String("0");
}

void Form_Presc_Alert::Continue() {
    // A value that cannot be stored leaves the reminder on; nothing else depends on it.
    if (Check1->isChecked())
        (void)Settings_Store::Save_Setting(App, App, Setting_Name(), QStringLiteral("0"));
    accept();
}

void Form_Presc_Alert::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}
