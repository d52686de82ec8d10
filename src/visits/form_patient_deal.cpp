/*
 * Edits one agreement in a modal window whose widgets hold the working copy until Save or Remove
 * passes it to Module_Deals. After construction, Start_New or Load_deal has to run: they set the
 * patient's PIN and, for a stored agreement, its IN, and both writes use these instead of table
 * positions. Label_IsNew is state as well as a label, since its "1" makes the writes send an empty
 * IN. Edits of price and discount run through Price_Changed into the net label. A chosen procedure
 * comes back through Visits() and is copied into the boxes and the teeth chart.
 */
#include "visits/form_patient_deal.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_formula.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_fun_lookups.h"
#include "patient_db/module_profile.h"
#include "patient_db/record_values.h"
#include "ui_common/form_controls.h"
#include "ui_common/key_preview.h"
#include "ui_common/launchers.h"
#include "ui_common/show_msg.h"
#include "visits/form_sel_proc.h"
#include "visits/form_teeth_chart.h"
#include "visits/form_visits_common.h"
#include "visits/module_deals.h"
#include "visits/module_sel_proc.h"
#include "visits/visits_state.h"

using Module_LNG::Translate;
namespace D = Module_Deals;

namespace {

// The captions stand in grid order and are found by position, so a new row has to change this
// list, the count of 7 in the constructor's loop and the row numbers of the widgets together.
const char* const Caption_Texts[] = {
    "Date:", "Procedure:", "Price:", "Discount/Tax:", "Net:", "Note:", "Icon:"};

// Keeps a piece of window state as text under a fixed object name. The explicit hide is needed
// because a child created before its window is shown would otherwise appear with it.
QLabel* Hidden(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->hide();
    return l;
}

QLineEdit* Box(QWidget* parent, const char* name, const char* text) {
    auto* e = new QLineEdit(QString::fromLatin1(text), parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFrame(false);
    Form_Teeth_Chart::Select_All_On_Focus(e);
    return e;
}

QLabel* Info_Icon(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFixedSize(17, 17);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

// Each line is translated by itself before the joining, so every sentence is looked up as a key of
// its own. The answer is dropped because the message offers just one button.
void Info(const QString& title, const QStringList& lines) {
    QStringList translated;
    for (const QString& line : lines) translated << Translate(line);
    (void)Module_Fun::Show_MSG(Translate(title), translated.join(QStringLiteral("\r\n")), 3,
                               QStringLiteral("Vostrika"), QString(), QString(), QColor(0, 0, 128),
                               0, Translate(QStringLiteral("Ok")), QColor(0, 0, 192), Qt::white);
}

void Warn(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Vostrika"), Translate(text),
                    QMessageBox::Ok, owner);
    // QMessageBox guesses the format by default; plain text keeps a translation that contains
    // angle brackets from being read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

Form_Patient_Deal::Form_Patient_Deal(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Patient_Deal"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFA, 0xFA, 0xFA));
    pal.setColor(QPalette::Base, QColor(0xFA, 0xFA, 0xFA));
    setPalette(pal);

    Label_IsNew = Hidden(this, "Label_IsNew", "0");
    // The "-1" here and in Label_Deal_Indx means no patient and no agreement yet. A new agreement
    // keeps the second one until Save returns its index.
    Label_PID = Hidden(this, "Label_PID", "-1");
    Label_Deal_Indx = Hidden(this, "Label_Deal_Indx", "-1");
    Label_Proc = Hidden(this, "Label_Proc", "");
    Label_Title = new QLabel(this);
    Label_Title->setObjectName(QStringLiteral("Label_Title"));
    Label_Title->setTextFormat(Qt::PlainText);
    QFont title = Label_Title->font();
    title.setPointSizeF(title.pointSizeF() * 1.4);
    Label_Title->setFont(title);
    Label_Date = new QLabel(this);
    Label_Date->setObjectName(QStringLiteral("Label_Date"));
    Label_Date->setStyleSheet(QStringLiteral("color: #000080;"));
    Label_Date->setCursor(Qt::PointingHandCursor);
    Combo_Proc = new QComboBox(this);
    Combo_Proc->setObjectName(QStringLiteral("Combo_Proc"));
    Combo_Proc->setEditable(true);
    // Typed text stays in the edit field and is not added to the list, so a procedure that the
    // list lacks can still be entered without changing the entries.
    Combo_Proc->setInsertPolicy(QComboBox::NoInsert);
    Combo_Proc->setMinimumWidth(220);
    Text_Price = Box(this, "Text_Price", "0");
    Text_Discount = Box(this, "Text_Discount", "0");
    for (QLineEdit* money : {Text_Price, Text_Discount})
        Module_Fun::Number_Box(money, Module_Fun::Box_Reads::Decimals);
    Text_Note = Box(this, "Text_Note", "");
    Label_LocalCurrency = new QLabel(this);
    Label_LocalCurrency->setObjectName(QStringLiteral("Label_LocalCurrency"));
    Label_LocalCurrency2 = new QLabel(this);
    Label_LocalCurrency2->setObjectName(QStringLiteral("Label_LocalCurrency2"));
    Label_Net = new QLabel(QStringLiteral("0"), this);
    Label_Net->setObjectName(QStringLiteral("Label_Net"));
    Image_Info_Discount = Info_Icon(this, "Image_Info_Discount");
    Image_Info_Net = Info_Icon(this, "Image_Info_Net");
    Combo_Icon = new QComboBox(this);
    Combo_Icon->setObjectName(QStringLiteral("Combo_Icon"));
    Chart = new Form_Teeth_Chart(Module_Teeth_Chart::Chart_Host::Deal, this);
    Chart->Attach_Procedure_Box(Combo_Proc);

    auto* fields = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        auto* c = new QLabel(QString::fromLatin1(Caption_Texts[i]), this);
        c->setObjectName(QStringLiteral("Label_Caption%1").arg(i + 1));
        Captions << c;
        fields->addWidget(c, i, 0);
    }
    // Puts a box and its currency or info mark into one grid cell. Only the first widget has a
    // stretch, so the marks keep their own width at its end.
    const auto with = [](QWidget* a, QWidget* b, QWidget* c = nullptr) {
        auto* row = new QHBoxLayout;
        row->addWidget(a, 1);
        row->addWidget(b);
        if (c) row->addWidget(c);
        return row;
    };
    fields->addWidget(Label_Date, 0, 1);
    fields->addWidget(Combo_Proc, 1, 1);
    fields->addLayout(with(Text_Price, Label_LocalCurrency), 2, 1);
    fields->addLayout(with(Text_Discount, Image_Info_Discount), 3, 1);
    fields->addLayout(with(Label_Net, Label_LocalCurrency2, Image_Info_Net), 4, 1);
    fields->addWidget(Text_Note, 5, 1);
    fields->addWidget(Combo_Icon, 6, 1);
    // Row 7 has no caption: the chart owns this label, but it is laid out here, below the
    // captioned rows 0 to 6. The empty row 8 then takes the spare height and keeps the rows
    // together at the top.
    fields->addWidget(Chart->Label_Teeth, 7, 1);
    fields->setRowStretch(8, 1);
    fields->setColumnStretch(1, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(Label_Title);
    left->addLayout(fields, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(Chart->Chart_Switch, 0, Qt::AlignRight);
    right->addWidget(Chart, 1);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(12, 8, 12, 8);
    top->addLayout(left, 1);
    top->addSpacing(16);
    top->addLayout(right);

    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("Shape1"));
    strip->setStyleSheet(QStringLiteral("#Shape1 { background: #FFFFFF; }"));
    Label_Remove_Over = new QWidget(strip);
    Label_Remove_Over->setObjectName(QStringLiteral("Label_Remove_Over"));
    Label_Remove_Over->setCursor(Qt::PointingHandCursor);
    Image_Remove = new QLabel(Label_Remove_Over);
    Image_Remove->setObjectName(QStringLiteral("Image_Remove"));
    Image_Remove->setFixedSize(16, 16);
    Label_Remove = new QLabel(QStringLiteral("Remove this agreement"), Label_Remove_Over);
    Label_Remove->setObjectName(QStringLiteral("Label_Remove"));
    auto* remove_row = new QHBoxLayout(Label_Remove_Over);
    remove_row->setContentsMargins(0, 0, 0, 0);
    remove_row->addWidget(Image_Remove);
    remove_row->addWidget(Label_Remove);
    Label_Ok = new QPushButton(QStringLiteral("Save"), strip);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    // Enter is handled in Key; as an auto-default button of a QDialog, Save could otherwise answer
    // it too.
    Label_Ok->setAutoDefault(false);
    Label_Ok->setMinimumSize(90, 30);
    auto* band = new QHBoxLayout(strip);
    band->setContentsMargins(12, 6, 12, 6);
    band->addWidget(Label_Remove_Over);
    band->addStretch(1);
    band->addWidget(Label_Ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top, 1);
    layout->addWidget(strip);
    // The dialog follows the size hint of its layout, so it adapts when a translation makes a
    // caption longer or shorter, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Label_Ok, &QPushButton::clicked, this, &Form_Patient_Deal::Save);
    // textChanged fires for setText as well as for typing, so prices filled in by Load_deal, Save
    // or Choose_Procedure also reach the net label.
    connect(Text_Price, &QLineEdit::textChanged, this, &Form_Patient_Deal::Price_Changed);
    connect(Text_Discount, &QLineEdit::textChanged, this, &Form_Patient_Deal::Price_Changed);
    Module_Visits::On_Click(Label_Remove_Over, [this] { Remove(); });
    Module_Visits::On_Click(Label_Date, [this] { Pick_Date(); });
    Module_Visits::On_Click(Image_Info_Discount, [] {
        Info(QStringLiteral("Discount/Tax"),
             {QStringLiteral("negative value (less than zero) for discount"),
              QStringLiteral("positive value (more than zero) for tax"),
              QStringLiteral("Use a numerical value to specify a fixed discount/tax value,"),
              QStringLiteral("or use a percentage to specify a variable value, such as '9%'")});
    });
    Module_Visits::On_Click(Image_Info_Net, [] {
        Info(QStringLiteral("Net to pay"),
             {QStringLiteral("Net amount to be paid after discount/tax")});
    });
    Module_Fun::Key_Preview(this, [this](QWidget*, QKeyEvent* e) { return Key(e); });

    // Load: translation, pictures, currency, status list, today, the agreement procedures.
    Translate_Form();
    // Each picture is loaded with the colour it stands on: the window colour for the chart and the
    // info icons, white for the delete icon, which lies on the white strip.
    const QColor back = pal.color(QPalette::Window);
    Chart->Load_Pictures(back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("16_delete"), Image_Remove, Qt::white);
    Module_Fun::Load_Theme_Picture(QStringLiteral("16_info"), Image_Info_Discount, back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("16_info"), Image_Info_Net, back);
    const QString currency = Translate(State().Settings.currency);
    Label_LocalCurrency->setText(currency);
    Label_LocalCurrency2->setText(currency);
    Combo_Icon->addItems({QString(), Translate(QStringLiteral("Finished")),
                          Translate(QStringLiteral("Warning")),
                          Translate(QStringLiteral("Removed"))});
    // Filling an empty box selects its first entry. Index -1 undoes that, so a new agreement
    // starts without a status choice, which differs from choosing the blank entry at index 0.
    Combo_Icon->setCurrentIndex(-1);
    Label_Date->setText(Record_Values::Date_To_YMD(QStringLiteral("\r\n")));
    Combo_Proc->addItems(
        Module_Sel_Proc::Procedure_Entries(State().Settings, QStringLiteral("deal"), true));
    // Filling the list puts its first procedure into the edit field. It is cleared because Save
    // takes an empty field to mean that no procedure was entered.
    Combo_Proc->setEditText(QString());
    // The opener's hourglass ends once the window is up; the focus goes to the procedure.
    QTimer::singleShot(1, this, [this] {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        Combo_Proc->setFocus();
    });
}

// Works from the English texts each time and not from what the labels show, so it can run again
// after a change of language.
void Form_Patient_Deal::Translate_Form() {
    Module_Visits::Translate_Window(this, QStringLiteral("Agreements"));
    for (int i = 0; i < Captions.size(); ++i)
        Captions[i]->setText(Translate(QString::fromLatin1(Caption_Texts[i])));
    Label_Remove->setText(Translate(QStringLiteral("Remove this agreement")));
    Label_Ok->setText(Translate(QStringLiteral("Save")));
    Chart->Translate_Chart();
}

// Turns a patient's table index into the PIN that the writes use. A text that is no number, a
// negative index or a missing record leaves the PIN empty and the title without a name.
void Form_Patient_Deal::Set_PID(const QString& patient) {
    Label_PID->setText(patient);
    bool ok = false;
    const int index = patient.toInt(&ok);
    // toInt gives 0 for a text that is no number, so without the test of ok "abc" would select
    // patient 0; "-1" converts well and is stopped by the second test.
    const Class_Patient_Info* p = ok && index >= 0 ? Module_Profile::Patient(index) : nullptr;
    PIN = p ? QString(p->Patient_PIN) : QString();
    Label_Title->setText(Translate(QStringLiteral("Agreement with")) + QLatin1Char(' ') +
                         (p ? p->Patient_ID_Complete_Name() : QString()));
}

// The "1" makes Save send an empty IN and lets it close the window without a question when no
// procedure was entered. Deal_IN stays empty until Save receives one.
void Form_Patient_Deal::Start_New(const QString& patient) {
    Label_IsNew->setText(QStringLiteral("1"));
    Set_PID(patient);
    Label_Remove_Over->hide();
}

void Form_Patient_Deal::Load_deal(const QString& patient, const QString& index) {
    Label_Deal_Indx->setText(index);
    // Has to precede the lookup below, which uses the PIN stored here. If that finds no patient,
    // the fields keep the values they had.
    Set_PID(patient);
    const Class_Patient_Info* p = Module_Visits::Patient_By_PIN(PIN);
    if (!p) return;
    const int i = index.toInt();
    // The index serves to fill the window; the IN is kept for the writes, so they do not depend on
    // the agreement still being at the same position.
    Deal_IN = p->Get_Deal_IN(i);
    Label_Date->setText(p->Get_Deal_Date(i));
    Label_Proc->setText(p->Get_Deal_Proc(i));
    Chart->Set_Teeth_Label(p->Get_Deal_Teeth(i));
    Chart->Set_Teeth(p->Get_Deal_Teeth(i));
    Combo_Proc->setEditText(Translate(Label_Proc->text()));
    Text_Price->setText(p->Get_Deal_Price(i));
    Text_Discount->setText(p->Get_Deal_Discount(i));
    // Called directly because setText raises no textChanged when the text stays the same: a stored
    // price and discount of "0" equal the presets and would trigger nothing.
    Price_Changed();
    Text_Note->setText(p->Get_Deal_Note(i));
    Combo_Icon->setCurrentIndex(D::Status_Entry(p->Get_Deal_Status(i)));
}

void Form_Patient_Deal::Set_Teeth(const QString& teeth) {
    Chart->Set_Teeth(teeth);
}

void Form_Patient_Deal::Price_Changed() {
    const QString price = Text_Price->text();
    // Only the price box takes formulas; "2*150=" becomes 300 as the "=" is typed.
    if (price.endsWith(QLatin1Char('='))) {
        // setText runs Price_Changed to its end before it returns, so the net is already computed
        // from "300". Going on here with the local price, still "2*150=", would overwrite that
        // net.
        Text_Price->setText(Module_Fun::Eval_Text_Formula(price));
        return;  // the new text runs this again
    }
    Label_Net->setText(D::Net_Text(price, Text_Discount->text()));
}

void Form_Patient_Deal::Pick_Date() {
    Label_Date->setText(Module_Date::Pick_Date(Label_Date->text()));
}

// Returns true for a key that was dealt with here and false for one left to the focused widget.
// While the window is hidden it takes none, so a key cannot save or remove anything then.
bool Form_Patient_Deal::Key(QKeyEvent* e) {
    if (!isVisible()) return false;
    QWidget* focus = QApplication::focusWidget();
    // The procedure box is a text box too: it holds the focus itself, not its line edit.
    const auto* combo = qobject_cast<QComboBox*>(focus);
    const bool in_text =
        qobject_cast<QLineEdit*>(focus) != nullptr || (combo && combo->isEditable());
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Save();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        case Qt::Key_Delete:
            // In a text box Delete edits its text; elsewhere it asks for the removal.
            if (in_text) return false;
            Remove();
            return true;
        case Qt::Key_Plus:
            // Only the plus of the keypad opens the procedure choice, and not from the note or the
            // price, where it is ordinary text: "2+3=" could not be typed otherwise. From the
            // discount box and the procedure box it does open the choice.
            if (!(e->modifiers() & Qt::KeypadModifier) || focus == Text_Note || focus == Text_Price)
                return false;
            Choose_Procedure();
            return true;
        default:
            return false;
    }
}

// The empty procedure is settled first: a new agreement is dropped, a stored one leads to the
// removal question. Otherwise the values are checked and then written, and only the result Saved
// closes the window, so a refused entry stays on screen to be corrected.
void Form_Patient_Deal::Save() {
    const bool is_new = Label_IsNew->text() == QLatin1String("1");
    if (Combo_Proc->currentText().isEmpty()) {
        if (is_new) {
            reject();
            return;
        }
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Vostrika"), Translate(QStringLiteral("Remove this agreement?")),
            QMessageBox::Yes | QMessageBox::No);
        // Remove puts its own question, so this Yes does not delete anything yet.
        if (answer == QMessageBox::Yes) Remove();
        return;
    }
    QString price = Text_Price->text(), discount = Text_Discount->text();
    // The check can rewrite both copies. The boxes take over a changed text even when the check
    // fails, so the warning matches what is shown. An unchanged text is not set again, since
    // setText would move the cursor and clear the undo history.
    const D::Check check = D::Check_Values(price, discount);
    if (price != Text_Price->text()) Text_Price->setText(price);
    if (discount != Text_Discount->text()) Text_Discount->setText(discount);
    if (check != D::Check::Ok) {
        Warn(this, D::Check_Message(check));
        return;
    }
    D::Values v;
    v.Date = Label_Date->text();
    v.Proc = Combo_Proc->currentText();
    v.Teeth = Chart->Teeth();
    v.Price = price;
    v.Discount = discount;
    v.Note = Text_Note->text();
    // This is the position in the list filled by the constructor: 0 blank, 1 finished, 2 warning,
    // 3 removed, and -1 when nothing was chosen. Reordering that list would change what is passed
    // for the same visible choice.
    v.Status_Entry = Combo_Icon->currentIndex();
    const D::Outcome out = D::Save(PIN, is_new ? QString() : Deal_IN, v);
    if (out.Kind != D::Result::Saved) {
        const QString text = D::Outcome_Message(out.Kind);
        // An outcome with an empty message is not announced, but the window stays open all the
        // same.
        if (!text.isEmpty()) Module_Visits::Show_Message(QStringLiteral("Error,"), {text}, 2);
        return;
    }
    // From here the window stands for a stored agreement: with the flag at "0", a further Save or
    // Remove would send this IN instead of an empty one.
    Deal_IN = out.IN;
    Label_Deal_Indx->setText(QString::number(out.Index));
    Label_IsNew->setText(QStringLiteral("0"));
    accept();
}

void Form_Patient_Deal::Remove() {
    const int answer = Module_Fun::Show_MSG(
        Translate(QStringLiteral("Confirm,")), Translate(QStringLiteral("Delete this agreement?")),
        5, QStringLiteral("Vostrika"), QString(), QString(), QColor(0, 0, 128), 0,
        Translate(QStringLiteral("Delete")), Qt::white, QColor(255, 0, 0),
        Translate(QStringLiteral("Cancel")), Qt::white, QColor(0, 128, 0));
    // Only answer 1 goes on to the removal; with any other the record and the window stay as they
    // are.
    if (answer != 1) return;
    const bool is_new = Label_IsNew->text() == QLatin1String("1");
    const D::Outcome out = D::Remove(PIN, is_new ? QString() : Deal_IN);
    switch (out.Kind) {
        case D::Result::Removed:
            accept();
            return;
        // This failure has its own wording here, while the remaining ones take theirs from
        // Outcome_Message below. Only Removed closes the window.
        case D::Result::Not_Found:
            Module_Visits::Show_Message(
                QStringLiteral("Failed to remove this agreement,"),
                {QStringLiteral("An unexpected error occurred during the deletion operation."),
                 QStringLiteral("The result of the operation indicates that the deletion failed.")},
                2);
            return;
        default:
            break;
    }
    const QString text = D::Outcome_Message(out.Kind);
    if (!text.isEmpty()) Module_Visits::Show_Message(QStringLiteral("Error,"), {text}, 2);
}

// For a stored agreement the choice starts from the values in the record, found again by the IN,
// and not from the boxes, so unsaved edits are not offered. A new agreement, or a patient who is
// not found, starts with three empty texts.
void Form_Patient_Deal::Choose_Procedure() {
    const bool is_new = Label_IsNew->text() == QLatin1String("1");
    QString proc, note, teeth;
    const Class_Patient_Info* p = Module_Visits::Patient_By_PIN(PIN);
    if (!is_new && p) {
        const int i = p->Get_Deal_Index_By_IN(Deal_IN);
        proc = p->Get_Deal_Proc(i);
        note = p->Get_Deal_Note(i);
        teeth = p->Get_Deal_Teeth(i);
    }
    // False leaves the window untouched. On true the chosen name, note and teeth are read from the
    // shared visits state and replace those shown, the note included.
    if (!Module_Fun::Select_Procedure(proc, note, teeth, QStringLiteral("deal"))) return;
    const Visits_State& v = Visits();
    Text_Note->setText(v.Sel_Proc_Note);
    Label_Proc->setText(Translate(v.Sel_Proc_Name));
    // What Save stores is what the window shows: the procedure box and the chart follow.
    Combo_Proc->setEditText(Label_Proc->text());
    Chart->Set_Teeth_Label(v.Sel_Proc_Teeth);
    Chart->Set_Teeth(v.Sel_Proc_Teeth);
    // The default price is filled in for a new agreement only, so another procedure does not
    // replace the price of a stored one. The lookup gets the name as chosen, not its translation,
    // and setting the text also updates the net.
    if (is_new)
        Text_Price->setText(Module_Fun::Get_Proc_Default_Price(v.Sel_Proc_Name, v.Sel_Proc_Teeth));
}
