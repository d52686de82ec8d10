/*
 * Edits who bears a patient's costs: the patient alone, the patient as payer, or a payer the
 * patient is linked to. Set_PID fills the main window from P::Load_Fin, and Save hands the option,
 * link and name to P::Save_Fin. The selection window writes its result straight into the two link
 * labels of the main one, so a choice is not stored before Save. The link is a single text that
 * holds either a patient's PIN or the id of an external payer.
 */
#include "visits/form_patient_fin.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_fun_lookups.h"
#include "patient_db/module_profile.h"
#include "ui_common/form_controls.h"
#include "ui_common/launchers.h"
#include "visits/form_payer.h"
#include "visits/form_visits_common.h"
#include "visits/module_payers.h"
#include "visits/visits_state.h"

using Module_LNG::Translate;
namespace P = Module_Payers;

namespace {

QLabel* Hidden_Label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->hide();
    return l;
}

QLabel* Caption(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

// The first text is the heading and the rest are the lines below it. A result without a message
// shows nothing, and without that test m[0] would read from an empty list.
void Show_Refusal(P::Fin_Result r) {
    const QStringList m = P::Fin_Message(r);
    if (!m.isEmpty()) Module_Visits::Show_Message(m[0], m.mid(1), 2);
}

}  // namespace

Form_Patient_Fin::Form_Patient_Fin(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Patient_Fin"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // "-1" means that nothing is set. Save does nothing while Label_PID holds it, so Set_PID has
    // to run before the window can write.
    Label_PID = Hidden_Label(this, "Label_PID", QStringLiteral("-1"));
    Label_Link_PID = Hidden_Label(this, "Label_Link_PID", QStringLiteral("-1"));
    // The three buttons share one parent, which makes them exclusive in Qt: ticking one clears the
    // others without a button group.
    Option_Indep = new QRadioButton(this);
    Option_Indep->setObjectName(QStringLiteral("Option_Indep"));
    Option_Payer = new QRadioButton(this);
    Option_Payer->setObjectName(QStringLiteral("Option_Payer"));
    Option_Linked = new QRadioButton(this);
    Option_Linked->setObjectName(QStringLiteral("Option_Linked"));
    Option_Indep->setChecked(true);
    Label_Indep = Caption(this, "Label_Indep", "Financially independent (default).");
    Label_Payer = Caption(this, "Label_Payer", "Payer.");
    Label_Linked = Caption(this, "Label_Linked", "Financially linked to:");
    Label_Linked_To = Caption(this, "Label_Linked_To", " ");
    Label_Linked_To->setStyleSheet(QStringLiteral("color: #000080;"));
    Label_Ok = new QPushButton(QStringLiteral("Save"), this);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    Label_Ok->setAutoDefault(false);
    auto* grid = new QGridLayout;
    grid->addWidget(Option_Indep, 0, 0);
    grid->addWidget(Label_Indep, 0, 1);
    grid->addWidget(Option_Payer, 1, 0);
    grid->addWidget(Label_Payer, 1, 1);
    grid->addWidget(Option_Linked, 2, 0);
    grid->addWidget(Label_Linked, 2, 1);
    grid->addWidget(Label_Linked_To, 3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(Label_Ok, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The radio buttons carry no text of their own, so a click on the caption beside one has to
    // tick it here.
    Module_Visits::On_Click(Label_Indep, [this] { Option_Indep->setChecked(true); });
    Module_Visits::On_Click(Label_Payer, [this] { Option_Payer->setChecked(true); });
    Module_Visits::On_Click(Label_Linked, [this] { Choose_Linked(); });
    Module_Visits::On_Click(Label_Linked_To, [this] { Choose_Payer_Type(); });
    connect(Label_Ok, &QPushButton::clicked, this, &Form_Patient_Fin::Save);
    Translate_Form();
}

// Label_Linked_To is left out because it holds a payer's name and not a caption.
void Form_Patient_Fin::Translate_Form() {
    Module_Visits::Translate_Window(this, QStringLiteral("Financial status"));
    Label_Indep->setText(Translate(QStringLiteral("Financially independent (default).")));
    Label_Payer->setText(Translate(QStringLiteral("Payer.")));
    Label_Linked->setText(Translate(QStringLiteral("Financially linked to:")));
    Label_Ok->setText(Translate(QStringLiteral("Save")));
}

void Form_Patient_Fin::Set_PID(const QString& index) {
    QString text = index.trimmed();
    bool ok = false;
    (void)text.toInt(&ok);
    // From here the text is a valid number, so the later conversions need no check: " 7 " has
    // become "7" and "x" becomes "-1", which looks up no patient.
    if (!ok) text = QStringLiteral("-1");
    Label_PID->setText(text);
    const Class_Patient_Info* p =
        text.toInt() >= 0 ? Module_Profile::Patient(text.toInt()) : nullptr;
    PIN = p ? QString(p->Patient_PIN) : QString();
    const P::Fin_State s = P::Load_Fin(text);
    // Without a state to show, the options and the link stay as they are; in a fresh window that
    // is independent, with no link.
    if (s.Choice == P::Option::None) return;
    Label_Link_PID->setText(s.Link);
    Label_Linked_To->setText(s.Linked_To);
    // Qt ignores unticking the ticked button of an exclusive group; the call with true moves the
    // tick. From independent to linked, the first two calls change nothing and the third does the
    // work.
    Option_Indep->setChecked(s.Choice == P::Option::Indep);
    Option_Payer->setChecked(s.Choice == P::Option::Payer);
    Option_Linked->setChecked(s.Choice == P::Option::Linked);
}

// Opens the payer choice only while the option is not ticked. Once it is, a click here keeps the
// present link, and a click on the payer's name opens the choice in either state.
void Form_Patient_Fin::Choose_Linked() {
    if (!Option_Linked->isChecked()) {
        Choose_Payer_Type();
        return;
    }
}

void Form_Patient_Fin::Choose_Payer_Type() {
    Option_Linked->setChecked(true);
    // The selection window gets the PIN of the edited patient so that it can refuse a link to the
    // same person. It runs modally, so a choice is already in this window's labels when exec
    // returns.
    Form_Patient_Fin_Sel sel(this, PIN);
    sel.exec();
}

void Form_Patient_Fin::Save() {
    if (Label_PID->text() == QLatin1String("-1")) return;
    P::Fin_State s;
    // Independent is what remains when neither of the other two is ticked.
    s.Choice = Option_Payer->isChecked()    ? P::Option::Payer
               : Option_Linked->isChecked() ? P::Option::Linked
                                            : P::Option::Indep;
    // Link and name are passed on under every option, so they may still hold an earlier payer when
    // the choice is independent or payer.
    s.Link = Label_Link_PID->text();
    s.Linked_To = Label_Linked_To->text();
    const P::Fin_Result r = P::Save_Fin(PIN, s);
    if (r == P::Fin_Result::Saved) {
        accept();
        return;
    }
    Show_Refusal(r);
}

// The status window is both the Qt parent and the target of the choice. It must not be null and
// must outlive this window, since both handlers write through it.
Form_Patient_Fin_Sel::Form_Patient_Fin_Sel(Form_Patient_Fin* status, const QString& edited_pin)
    : QDialog(status), Status(status), Edited_PIN(edited_pin) {
    setObjectName(QStringLiteral("Form_Patient_Fin_Sel"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    for (QLabel* i : {Image1, Image2}) {
        i->setFixedSize(48, 48);
        i->setCursor(Qt::PointingHandCursor);
    }
    Label1 = Caption(this, "Label1", "Select from patient");
    Label2 = Caption(this, "Label2", "Select from external payers");
    auto* layout = new QGridLayout(this);
    layout->addWidget(Image1, 0, 0);
    layout->addWidget(Label1, 0, 1);
    layout->addWidget(Image2, 1, 0);
    layout->addWidget(Label2, 1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (QLabel* l : {Image1, Label1}) Module_Visits::On_Click(l, [this] { From_Patient(); });
    for (QLabel* l : {Image2, Label2}) Module_Visits::On_Click(l, [this] { From_External(); });
    Translate_Form();
    const QColor back = palette().color(QPalette::Window);
    Module_Fun::Load_Theme_Picture(QStringLiteral("96_users"), Image1, back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("list"), Image2, back);
}

void Form_Patient_Fin_Sel::Translate_Form() {
    Module_Visits::Translate_Window(this, QStringLiteral("Payer type"));
    Label1->setText(Translate(QStringLiteral("Select from patient")));
    Label2->setText(Translate(QStringLiteral("Select from external payers")));
}

// Each early return skips accept, so after a cancelled or refused choice the window stays open and
// the earlier link is kept.
void Form_Patient_Fin_Sel::From_Patient() {
    const QString pin = Module_Fun::Select_Patient();
    if (pin == QLatin1String("-1")) return;
    const int index = Module_Profile::Patient_Index_By_PIN(pin).toInt();
    // A PIN that is not in the patient table ends here, so the index used for the name below was
    // really found.
    if (index < 0) return;
    // Compares table positions and not the PIN texts, so two texts that lead to the same entry
    // count as the same patient.
    if (Module_Profile::Patient_Index_By_PIN(Edited_PIN).toInt() == index) {
        Show_Refusal(P::Fin_Result::Self_Link);
        return;
    }
    if (!P::Can_Pay_For_Others(pin)) {
        Show_Refusal(P::Fin_Result::Linked_Payer);
        return;
    }
    Status->Label_Link_PID->setText(pin);
    Status->Label_Linked_To->setText(Module_Profile::Patient(index)->Patient_ID_Complete_Name());
    accept();
}

// The checks for a self link and for a patient's ability to pay concern patients only, so an
// external id goes straight into the same link label.
void Form_Patient_Fin_Sel::From_External() {
    const QString id = Module_Fun::Select_Payer();
    if (id == QLatin1String("-1")) return;
    Status->Label_Link_PID->setText(id);
    Status->Label_Linked_To->setText(Module_Fun::Get_Payer_Name(id));
    accept();
}
