/*
 * Lets the user compose or change one search criterion. The kind chosen in Combo1 decides which of
 * six panels, all placed on the same spot, is visible. Show_Values and Shown_Values carry a
 * Criterion_Editor::Values between the code functions and the widgets, whatever the kind. The
 * constructor shows the presets and then, if the shared Edited_Criterion_Code is not empty, the
 * fields of that code. Add composes a new code, stores it in the same place and accepts the
 * dialog; leaving in another way does not touch it, and the caller relies on that.
 */
#include "search/form_advsearch_add.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "core/module_cmd.h"
#include "core/module_dates.h"
#include "core/module_lng.h"
#include "patient_db/record_values.h"
#include "search/search_state.h"
#include "ui_common/form_controls.h"
#include "ui_common/launchers.h"
#include "ui_common/translate_form.h"
#include "users_settings/form_users_common.h"

using Criterion_Editor::Panel;
using Module_LNG::Translate;

namespace {

constexpr int Window_Width = 440;
constexpr int Window_Height = 260;
// Leaves a margin of 8 pixels: 8 + 424 = 432 of the 440 width and 56 + 196 = 252 of the 260
// height.
const QRect Panel_Spot(8, 56, 424, 196);
const QSize Add_Size(140, 36);
// Relative to the panel: x is 424 - 140 = 284, so the button touches the right edge, and it ends
// at 152 + 36 = 188 of the panel's 196. Panel_Spot and Add_Size must stay defined above, as they
// are initialised in that order.
const QPoint Add_Spot(Panel_Spot.width() - Add_Size.width(), 152);

// Creates a named child at a fixed place; the parent deletes it. The text is applied to labels and
// buttons only. The test is made at compile time because a combo box has no setText; a text given
// for a line edit would be ignored.
template <class W>
W* Make(QWidget* parent, const QString& name, const QRect& where, const QString& text = {}) {
    auto* w = new W(parent);
    w->setObjectName(name);
    w->setGeometry(where);
    if constexpr (std::is_base_of_v<QLabel, W> || std::is_base_of_v<QAbstractButton, W>)
        if (!text.isEmpty()) w->setText(text);
    return w;
}

// A date or time shown in a box that opens its picker when clicked.
QLabel* Picker_Label(QWidget* parent, const QString& name, const QRect& where, QObject* filter) {
    auto* l = Make<QLabel>(parent, name, where);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    Module_Fun::Fill_Back(l, Qt::white);
    l->setCursor(Qt::PointingHandCursor);
    // A plain label has no clicked signal, so the mouse release is caught by the filter object,
    // here the dialog and its eventFilter.
    l->installEventFilter(filter);
    return l;
}

// The numbered visits start at index 3, so 3 gives number 1 and the last index, 33, gives number
// 31.
QString Visit_Caption(int index) {
    if (index == 0) return Translate(QStringLiteral("Any visit"));
    if (index == 1) return Translate(QStringLiteral("First visit"));
    if (index == 2) return Translate(QStringLiteral("Last visit"));
    return Translate(QStringLiteral("Visit number")) + QLatin1Char(' ') +
           QString::number(index - 2);
}

}  // namespace

// The order matters: widgets are built, lists filled, signals connected and values shown last.
// Show_Values selects rows by index, and in a list that is still empty such a call would select
// nothing.
Form_AdvSearch_Add::Form_AdvSearch_Add(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_AdvSearch_Add"));
    setWindowTitle(QStringLiteral("Add new query"));
    setModal(true);
    setFixedSize(Window_Width, Window_Height);

    Label1 = Make<QLabel>(this, "Label1", {8, 6, 300, 18}, QStringLiteral("Search term:"));
    Combo1 = Make<QComboBox>(this, "Combo1", {8, 26, 300, 24});
    Combo_Visit_Option = Make<QComboBox>(this, "Combo_Visit_Option", {316, 26, 116, 24});
    Build_Text_Panel();
    Build_Birthday_Panel();
    Picture_Empty = Panel("Picture_Empty");
    Label_Empty_Save = Add_Button(Picture_Empty, "Label_Empty_Save");
    Build_Range_Panel();
    Picture_Date = Between_Panel("Date", QStringLiteral("Date between:"), "Label_Date_From",
                                 "Label_Date_To", 60,
                                 {&Label_Date_From, &Label_Date_To, &Option_Date_Between,
                                  &Option_Date_Not_Between, &Label_Date_Save});
    Picture_Time = Between_Panel("Time", QStringLiteral("Time between:"), "Label_Time_From",
                                 "Label_Time_To", 60,
                                 {&Label_Time_From, &Label_Time_To, &Option_Time_Between,
                                  &Option_Time_Not_Between, &Label_Time_Save});

    // The window's load.
    Translate_Form();
    Combo_AgeFrom->blockSignals(true);
    Combo_AgeTo->blockSignals(true);
    // One entry per age from 0 up without gaps, so the row index is the age itself. Set_Birthday
    // and Age_Chosen depend on this.
    for (int age = 0; age <= Criterion_Editor::Max_Age; ++age) {
        Combo_AgeFrom->addItem(QString::number(age));
        Combo_AgeTo->addItem(QString::number(age));
    }
    Combo_AgeFrom->blockSignals(false);
    Combo_AgeTo->blockSignals(false);
    for (int i = 0; i < Criterion_Editor::Visit_Entries; ++i)
        Combo_Visit_Option->addItem(Visit_Caption(i));
    // Row numbers of this list are the kind numbers, so the entries must stay in order and
    // complete.
    Combo1->blockSignals(true);
    for (int i = 0; i < Criterion_Editor::Kind_Entries; ++i)
        Combo1->addItem(Translate(Criterion_Editor::Kind_Caption(i)));
    Combo1->blockSignals(false);
    // Connected only after the filling, because the first entry added becomes the current one and
    // would otherwise call Kind_Chosen before the values are set.
    connect(Combo1, &QComboBox::currentIndexChanged, this, &Form_AdvSearch_Add::Kind_Chosen);
    // activated is emitted for a choice by the user and not for setCurrentIndex. With
    // currentIndexChanged, the list moved by Set_Birthday would call Age_Chosen, and a picked
    // birthday would be replaced by 1 January of its year.
    connect(Combo_AgeFrom, &QComboBox::activated, this,
            [this] { Age_Chosen(Combo_AgeFrom, Label_BirthdayFrom); });
    connect(Combo_AgeTo, &QComboBox::activated, this,
            [this] { Age_Chosen(Combo_AgeTo, Label_BirthdayTo); });
    for (QPushButton* add : {Label_Text_Save, Label_Birthday_Save, Label_Empty_Save,
                             Label_MoneyRange_Save, Label_Date_Save, Label_Time_Save})
        connect(add, &QPushButton::clicked, this, &Form_AdvSearch_Add::Add_Click);

    // The presets first, then the code's fields: an age the lists lack keeps its preset.
    const Criterion_Editor::Values fresh =
        Criterion_Editor::New_Values(Record_Values::Now().date());
    Show_Values(fresh);
    const QString& code = Module_AdvSearch::Search().Edited_Criterion_Code;
    // An empty code means a new criterion: the list window clears it before adding and fills it
    // before editing.
    if (!code.isEmpty()) Show_Values(Criterion_Editor::Read_Code(code, fresh));
}

// Each panel is a widget of its own, which also keeps the radio pairs apart: Qt makes radio
// buttons exclusive among those with the same parent, so a choice on one panel leaves the others
// alone. Panels start hidden and are shown by Kind_Chosen.
QWidget* Form_AdvSearch_Add::Panel(const QString& name) {
    auto* p = Make<QWidget>(this, name, Panel_Spot);
    p->hide();
    return p;
}

// The caption argument serves as the object name and as the stem of the two picture names, such as
// Label_Date_Save_Up. The text on the button is the translated "Add" on all panels.
QPushButton* Form_AdvSearch_Add::Add_Button(QWidget* panel, const QString& caption) {
    const Module_Users::Picture_Button b =
        Module_Users::Make_Picture_Button(panel, caption, caption + QStringLiteral("_Up"),
                                          caption + QStringLiteral("_Down"), Add_Size);
    b.Shape->move(Add_Spot);
    b.Label->setText(Translate(QStringLiteral("Add")));
    const QColor back = palette().color(QPalette::Window);
    Module_Fun::Load_Theme_Picture(QStringLiteral("ok_up"), b.Image_Up, back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("ok_down"), b.Image_Down, back);
    return b.Label;
}

void Form_AdvSearch_Add::Build_Text_Panel() {
    Picture_Text = Panel("Picture_Text");
    QWidget* p = Picture_Text;
    Make<QLabel>(p, "Label_Text_Title", {0, 0, 300, 18}, QStringLiteral("Look for:"));
    Text_Text_LookFor = Make<QLineEdit>(p, "Text_Text_LookFor", {0, 20, 424, 24});
    Option_Text_Included = Make<QRadioButton>(p, "Option_Text_Included", {0, 56, 210, 22},
                                              QStringLiteral("If the text is included."));
    Option_Text_Not_Included = Make<QRadioButton>(p, "Option_Text_Not_Included", {0, 82, 210, 22},
                                                  QStringLiteral("If the text is not included."));
    Check_Match_Case =
        Make<QCheckBox>(p, "Check_Match_Case", {220, 56, 200, 22}, QStringLiteral("Match case"));
    Check_Full_Text = Make<QCheckBox>(p, "Check_Full_Text", {220, 82, 200, 22},
                                      QStringLiteral("Full text matching"));
    Label_Text_Save = Add_Button(p, "Label_Text_Save");
}

// Builds the layout shared by the date, time and birthday panels. The struct c carries the
// addresses of the dialog's member pointers, which are filled in here, so one function can serve
// three sets of members. The kind becomes part of the object names: "Time" gives Picture_Time and
// Option_Time_Between.
QWidget* Form_AdvSearch_Add::Between_Panel(const QString& kind, const QString& title,
                                           const QString& from_name, const QString& to_name,
                                           int option_top, Between_Controls c) {
    QWidget* p = Panel("Picture_" + kind);
    Make<QLabel>(p, "Label_" + kind + "_Title", {0, 0, 300, 18}, title);
    *c.From = Picker_Label(p, from_name, {0, 20, 120, 24}, this);
    Make<QLabel>(p, "Label_" + kind + "_And", {128, 24, 40, 18}, QStringLiteral("and"));
    *c.To = Picker_Label(p, to_name, {172, 20, 120, 24}, this);
    *c.Between = Make<QRadioButton>(p, "Option_" + kind + "_Between", {0, option_top, 200, 22},
                                    QStringLiteral("Between"));
    *c.Not_Between = Make<QRadioButton>(p, "Option_" + kind + "_Not_Between",
                                        {210, option_top, 200, 22}, QStringLiteral("Not between"));
    *c.Save = Add_Button(p, "Label_" + kind + "_Save");
    return p;
}

// The radio buttons are placed at 108 instead of 60 to make room for the age row, whose title
// starts at 52 and whose lists end at 72 + 24 = 96.
void Form_AdvSearch_Add::Build_Birthday_Panel() {
    Picture_Birthday =
        Between_Panel("Birthday", QStringLiteral("Patient birthday between:"), "Label_BirthdayFrom",
                      "Label_BirthdayTo", 108,
                      {&Label_BirthdayFrom, &Label_BirthdayTo, &Option_Birthday_Between,
                       &Option_Birthday_Not_Between, &Label_Birthday_Save});
    QWidget* p = Picture_Birthday;
    Make<QLabel>(p, "Label_Age_Title", {0, 52, 300, 18}, QStringLiteral("Age between:"));
    Combo_AgeFrom = Make<QComboBox>(p, "Combo_AgeFrom", {0, 72, 80, 24});
    Make<QLabel>(p, "Label_Age_And", {88, 76, 40, 18}, QStringLiteral("and"));
    Combo_AgeTo = Make<QComboBox>(p, "Combo_AgeTo", {132, 72, 80, 24});
    for (QComboBox* age : {Combo_AgeFrom, Combo_AgeTo}) Module_Fun::Number_Box(age);
}

// The text of the two boxes is judged only when Add is pressed: Compose_Code then reports the
// first one that holds no number.
void Form_AdvSearch_Add::Build_Range_Panel() {
    Picture_MoneyRange = Panel("Picture_MoneyRange");
    QWidget* p = Picture_MoneyRange;
    Make<QLabel>(p, "Label_Range_From", {0, 4, 80, 18}, QStringLiteral("Value from"));
    Text_DealTotal_From = Make<QLineEdit>(p, "Text_DealTotal_From", {84, 0, 120, 24});
    Make<QLabel>(p, "Label_Range_To", {212, 4, 40, 18}, QStringLiteral("to"));
    Text_DealTotal_To = Make<QLineEdit>(p, "Text_DealTotal_To", {256, 0, 120, 24});
    for (QLineEdit* money : {Text_DealTotal_From, Text_DealTotal_To})
        Module_Fun::Number_Box(money, Module_Fun::Box_Reads::Decimals);
    Option_Range_Inside = Make<QRadioButton>(p, "Option_Range_Inside", {0, 40, 300, 22},
                                             QStringLiteral("Inside this range"));
    Option_Range_Outside = Make<QRadioButton>(p, "Option_Range_Outside", {0, 66, 300, 22},
                                              QStringLiteral("Outside this range"));
    Label_MoneyRange_Save = Add_Button(p, "Label_MoneyRange_Save");
}

void Form_AdvSearch_Add::Translate_Form() {
    Module_Forms::Translate_Form(this);
}

void Form_AdvSearch_Add::HideAllPic() {
    // The cast is needed because a braced list in a range-for must have a single element type, and
    // the combo box pointer differs from the panels' QWidget pointers.
    for (QWidget* p : {Picture_Text, Picture_Birthday, Picture_Empty, Picture_MoneyRange,
                       Picture_Date, Picture_Time, static_cast<QWidget*>(Combo_Visit_Option)})
        p->hide();
}

// Hiding everything first means that no earlier panel stays visible under the new one. It also
// removes the visit list: going from kind 26 to kind 5 hides it, and the last line does not bring
// it back.
void Form_AdvSearch_Add::Kind_Chosen(int kind) {
    HideAllPic();
    switch (Criterion_Editor::Panel_Of(kind)) {
        // Panel here is the enum, although the class has a method of that name: before a double
        // colon, C++ looks only for types and namespaces.
        case Panel::Text:
            Picture_Text->show();
            break;
        case Panel::Birthday:
            Picture_Birthday->show();
            break;
        case Panel::Empty:
            Picture_Empty->show();
            break;
        case Panel::Money_Range:
            Picture_MoneyRange->show();
            break;
        case Panel::Date:
            Picture_Date->show();
            break;
        case Panel::Time:
            Picture_Time->show();
            break;
    }
    if (Criterion_Editor::Shows_Visit_Choice(kind)) Combo_Visit_Option->show();
}

// Fills all panels, not just that of v.Kind, so switching to another kind finds sensible values
// there. For each radio pair the wanted button is checked, which unchecks its partner; unchecking
// one would not select the other.
void Form_AdvSearch_Add::Show_Values(const Criterion_Editor::Values& v) {
    Combo_Visit_Option->setCurrentIndex(v.Visit_Choice);
    Text_Text_LookFor->setText(v.Term);
    (v.Included ? Option_Text_Included : Option_Text_Not_Included)->setChecked(true);
    Check_Match_Case->setChecked(v.Match_Case);
    Check_Full_Text->setChecked(v.Full_Text);
    Set_Birthday(Label_BirthdayFrom, v.Birthday_From);
    Set_Birthday(Label_BirthdayTo, v.Birthday_To);
    (v.Birthday_Between ? Option_Birthday_Between : Option_Birthday_Not_Between)->setChecked(true);
    Text_DealTotal_From->setText(v.Range_From);
    Text_DealTotal_To->setText(v.Range_To);
    (v.Inside ? Option_Range_Inside : Option_Range_Outside)->setChecked(true);
    Label_Date_From->setText(v.Date_From);
    Label_Date_To->setText(v.Date_To);
    (v.Date_Between ? Option_Date_Between : Option_Date_Not_Between)->setChecked(true);
    Label_Time_From->setText(v.Time_From);
    Label_Time_To->setText(v.Time_To);
    (v.Time_Between ? Option_Time_Between : Option_Time_Not_Between)->setChecked(true);
    Combo1->setCurrentIndex(v.Kind);
    // Called directly because setCurrentIndex emits nothing when the row is already current, for
    // example row 0 after the list was filled; no panel would then be shown. When the row does
    // change, Kind_Chosen runs twice with the same result.
    Kind_Chosen(v.Kind);
}

// The counterpart of Show_Values. It reads one button of each radio pair, since the other is its
// opposite, and leaves out the age lists because the birthday labels already hold what an age
// choice produced. The range boxes are taken as typed.
Criterion_Editor::Values Form_AdvSearch_Add::Shown_Values() const {
    Criterion_Editor::Values v;
    v.Kind = Combo1->currentIndex();
    v.Visit_Choice = Combo_Visit_Option->currentIndex();
    v.Term = Text_Text_LookFor->text();
    v.Included = Option_Text_Included->isChecked();
    v.Match_Case = Check_Match_Case->isChecked();
    v.Full_Text = Check_Full_Text->isChecked();
    v.Birthday_From = Label_BirthdayFrom->text();
    v.Birthday_To = Label_BirthdayTo->text();
    v.Birthday_Between = Option_Birthday_Between->isChecked();
    v.Range_From = Text_DealTotal_From->text();
    v.Range_To = Text_DealTotal_To->text();
    v.Inside = Option_Range_Inside->isChecked();
    v.Date_From = Label_Date_From->text();
    v.Date_To = Label_Date_To->text();
    v.Date_Between = Option_Date_Between->isChecked();
    v.Time_From = Label_Time_From->text();
    v.Time_To = Label_Time_To->text();
    v.Time_Between = Option_Time_Between->isChecked();
    return v;
}

void Form_AdvSearch_Add::Add_Click() {
    // Not const, because Compose_Code changes an empty range value in it to "0".
    Criterion_Editor::Values v = Shown_Values();
    int bad_box = 0;
    const QString code = Criterion_Editor::Compose_Code(v, bad_box);
    // Empty boxes show the "0" they stand for.
    Text_DealTotal_From->setText(v.Range_From);
    Text_DealTotal_To->setText(v.Range_To);
    // With an empty first box and "abc" in the second, the first already shows "0" by now, bad_box
    // is 2 and the focus goes to the second. The dialog stays open and the shared code is
    // untouched.
    if (bad_box != 0) {
        Module_Fun::Show_Plain_Message(Translate(QStringLiteral("Invalid value")));
        (bad_box == 1 ? Text_DealTotal_From : Text_DealTotal_To)->setFocus();
        return;
    }
    // The only place in this dialog that writes the shared code; the list window reads it once
    // exec() has returned.
    Module_AdvSearch::Search().Edited_Criterion_Code = code;
    accept();
}

// Uses the same clock as the presets in the constructor, so the ages and the preset birthdays are
// counted from the same year.
int Form_AdvSearch_Add::Current_Year() const {
    return Record_Values::Now().date().year();
}

// All changes of a birthday label come through here, whether from presets, a code, the picker or
// an age list, so that label and list stay together. The label passed in decides which of the two
// lists follows.
void Form_AdvSearch_Add::Set_Birthday(QLabel* label, const QString& text) {
    label->setText(text);
    // The age list follows the date; it stays when the age is outside the list.
    if (const std::optional<int> age = Criterion_Editor::Age_Of_Birthday(text, Current_Year()))
        (label == Label_BirthdayFrom ? Combo_AgeFrom : Combo_AgeTo)->setCurrentIndex(*age);
}

// Choosing age 29 in the year 2024 writes 1 January 1995 to the label; Set_Birthday then gets 2024
// - 1995 = 29 and selects the row that is already current.
void Form_AdvSearch_Add::Age_Chosen(QComboBox* ages, QLabel* label) {
    Set_Birthday(label, Criterion_Editor::Birthday_Of_Age(ages->currentIndex(), Current_Year()));
}

// Installed on the six picker labels. Anything but the release of the left button goes on to
// QDialog, so the labels paint and behave as usual.
bool Form_AdvSearch_Add::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QDialog::eventFilter(watched, event);
    // Gives null for an object that is not a label; that matches none of the members tested below,
    // and the event ends at the QDialog call.
    auto* label = qobject_cast<QLabel*>(watched);
    if (label == Label_Time_From || label == Label_Time_To) {
        label->setText(Module_Date::Pick_Time(label->text()));
        return true;
    }
    if (label == Label_Date_From || label == Label_Date_To || label == Label_BirthdayFrom ||
        label == Label_BirthdayTo) {
        const QString picked = Module_Fun::Date_To_YMD(Module_Date::Pick_Date(label->text()));
        // A birthday needs Set_Birthday so that its age list moves along; the date labels have no
        // such list and take the text directly.
        if (label == Label_BirthdayFrom || label == Label_BirthdayTo)
            Set_Birthday(label, picked);
        else
            label->setText(picked);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
