/*
 * Builds a canal editor dialog from the table of its Editor_Kind and keeps the controls and the
 * Canal_Editor_Model in step. Typed text goes into the model through Pull, the model goes back
 * onto the controls through Refresh, and Save hands the model the chart's slot list. The handlers
 * of the user's choices call Pull before Refresh, because Refresh overwrites the boxes with the
 * model's text. Colour and taper travel to and from the picker dialogs through the shared
 * Endo_State. A new dialog has no tooth until Set_Label_ID is called.
 */
#include "root_canal/form_patient_endo_editor.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "core/module_lng.h"
#include "root_canal/endo_pickers.h"
#include "root_canal/form_endo_common.h"
#include "root_canal/form_patient_endo_pickers.h"
#include "ui_common/form_controls.h"
#include "ui_common/key_preview.h"

using Endo_Forms::Click_Label;
using Module_LNG::Translate;

namespace {
constexpr int Width = 520;
constexpr int Row_Height = 34;
const QColor Back(250, 250, 250);

// Control names of a row: the single-canal editor has its own.
struct Row_Names {
    QString Caption, Length, Unit, Swatch, Taper, Line;
};
// A row named X gets Label_X, Text_X, Label_X_mm, Label_X_C, Label_X_C_Taper and Line_X, while L
// has a fixed set. These become the object names of the controls.
Row_Names Names(const QString& row) {
    if (row == QLatin1String("L"))
        return {"Label3", "Text_L", "Label5", "Label_Color", "Label_Color_Taper", "Line1"};
    return {"Label_" + row,
            "Text_" + row,
            "Label_" + row + "_mm",
            "Label_" + row + "_C",
            "Label_" + row + "_C_Taper",
            "Line_" + row};
}
}  // namespace

// Slots refers to the caller's list, so that list must outlive the dialog. The controls get the
// dialog as parent and are deleted with it.
Form_Patient_Endo_Editor::Form_Patient_Endo_Editor(Endo_Chart::Editor_Kind kind,
                                                   QStringList& slot_list, QWidget* parent)
    : QDialog(parent), Model(Editor_Table(kind)), Slots(slot_list) {
    setObjectName(Model.Table.Form_Name);
    setModal(true);
    setWindowTitle(QString());
    QPalette p = palette();
    p.setColor(QPalette::Window, Back);
    setPalette(p);
    setAutoFillBackground(true);

    Label_Title =
        Endo_Forms::Label(QStringLiteral("Label_Title"), Model.Title, this, QRect(16, 10, 340, 22));
    QFont bold = Label_Title->font();
    bold.setBold(true);
    Label_Title->setFont(bold);
    Image_Teeth = Endo_Forms::Label(QStringLiteral("Image_Teeth"), QString(), this,
                                    QRect(Width - 116, 40, 100, 200));
    int top = 44;
    // Without a count list Label2 and Combo_Canals stay null, which is why Refresh tests the combo
    // box before using it.
    if (Model.Table.Count_List) {
        Label2 = Endo_Forms::Label(QStringLiteral("Label2"),
                                   QStringLiteral("How many canals did you find?"), this,
                                   QRect(16, top, 340, 20));
        Combo_Canals = new QComboBox(this);
        Combo_Canals->setObjectName(QStringLiteral("Combo_Canals"));
        Module_Fun::Number_Box(Combo_Canals);
        Combo_Canals->setGeometry(16, top + 22, 340, 24);
        // Only the user's own choice lays the rows out again, never a selection by code.
        connect(Combo_Canals, &QComboBox::activated, this, [this](int index) {
            // Pull keeps the lengths and the note typed so far, which Refresh would otherwise
            // replace with older text. The index counts from zero, so the third item (index 2)
            // asks for "3".
            Pull();
            Model.ShowCanal(QString::number(index + 1));
            Refresh();
        });
        top += 60;
    }
    for (int i = 0; i < Model.Table.Rows.size(); ++i) {
        const Canal_Row_Def& def = Model.Table.Rows[i];
        const Row_Names n = Names(def.Name);
        const int y = top + i * Row_Height;
        Row_Controls r;
        r.Caption = Endo_Forms::Label(n.Caption, def.Design_Caption, this, QRect(16, y, 80, 22));
        r.Length = new QLineEdit(QStringLiteral("00,00"), this);
        r.Length->setObjectName(n.Length);
        Module_Fun::Number_Box(r.Length, Module_Fun::Box_Reads::Decimals);
        r.Length->setGeometry(100, y, 70, 22);
        if (def.Select_On_Focus) Endo_Forms::Select_On_Focus(r.Length);
        r.Unit = Endo_Forms::Label(n.Unit, QStringLiteral("mm"), this, QRect(174, y, 30, 22));
        r.Swatch = new Click_Label(n.Swatch, QString(), this);
        r.Swatch->setGeometry(212, y + 2, 40, 18);
        r.Swatch->setFrameShape(QFrame::Box);
        // The index is captured by value and addresses both Rows and Model.Rows, so the two lists
        // must keep the table's order.
        r.Swatch->On_Click = [this, i] { Pick_Color(i); };
        r.Taper = new Click_Label(n.Taper, QString(), this);
        r.Taper->setGeometry(258, y + 2, 40, 18);
        r.Taper->setFrameShape(QFrame::Box);
        r.Taper->setAlignment(Qt::AlignCenter);
        r.Taper->On_Click = [this, i] { Pick_Taper(i); };
        r.Line = new QFrame(this);
        r.Line->setObjectName(n.Line);
        r.Line->setFrameShape(QFrame::HLine);
        r.Line->setGeometry(16, y + 26, 290, 2);
        Rows << r;
    }
    // Heading above the swatches, at 24 when the rows begin at 44. With a count list the rows
    // begin at 104, and a heading at 84 would run into the combo box, which ends at 90.
    if (!Model.Table.Count_List)
        Endo_Forms::Label(QStringLiteral("Label1"), QStringLiteral("Color:"), this,
                          QRect(212, top - 20, 80, 18));
    const int note_top = top + int(Model.Table.Rows.size()) * Row_Height + 8;
    Label8 = Endo_Forms::Label(QStringLiteral("Label8"), QStringLiteral("Note:"), this,
                               QRect(16, note_top, 80, 22));
    Text_Note = new QLineEdit(this);
    Text_Note->setObjectName(QStringLiteral("Text_Note"));
    Text_Note->setGeometry(100, note_top, Width - 236, 22);
    Endo_Forms::Select_On_Focus(Text_Note);
    // The tooth picture ends at 240, so the bar starts no higher than 256. One row without a count
    // list gives a note_top of 44 + 34 + 8 = 86 and the bar at 256; four rows with a list give 104
    // + 136 + 8 = 248 and the bar at 288.
    const int bar_top = std::max(note_top + 40, 256);
    setFixedSize(Width, bar_top + 56);
    Label_Ok = Endo_Forms::Save_Bar(this, bar_top, Width);
    Label_Ok->On_Click = [this] { Save(); };
    Label_ID = Endo_Forms::Label(QStringLiteral("Label_ID"), QStringLiteral("0"), this,
                                 QRect(0, 0, 10, 10));
    Label_ID->hide();

    // Load.
    ConvertToArabic();
    // Works on the labels that exist at this moment, so it follows the building of the controls.
    // Refresh runs last, so the model's title and captions are what stays on screen.
    TransForm();
    Module_Fun::Escape_And_Enter(this, [this] { Save(); });
    Refresh();
}

void Form_Patient_Endo_Editor::ConvertToArabic() {
    Endo_Forms::Mirror_Once(this);
}

void Form_Patient_Endo_Editor::TransForm() {
    setWindowTitle(Translate(windowTitle()));
    // Label_ID holds a tooth number, which must not go through the translator.
    for (QLabel* label : findChildren<QLabel*>())
        if (!label->text().isEmpty() && label != Label_ID) label->setText(Translate(label->text()));
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->toolTip().isEmpty()) w->setToolTip(Translate(w->toolTip()));
}

// There is no Pull here: the boxes still show the tooth loaded before, and its text must not enter
// the record of the new one.
void Form_Patient_Endo_Editor::Set_Label_ID(const QString& tooth) {
    Label_ID->setText(tooth);
    Module_Fun::Load_Theme_Picture(QStringLiteral("teeth_") + tooth, Image_Teeth, Back);
    Model.Set_Tooth(tooth, Slots);
    Refresh();
}

void Form_Patient_Endo_Editor::ShowCanal(const QString& n) {
    Pull();
    Model.ShowCanal(n);
    Refresh();
}

void Form_Patient_Endo_Editor::TotalCanals(const QString& m) {
    Model.TotalCanals(m);
    Refresh();
}

// Takes the text as typed, hidden rows included; a bad value comes to light in Model.Save.
void Form_Patient_Endo_Editor::Pull() {
    for (int i = 0; i < Rows.size(); ++i) Model.Rows[i].Length = Rows[i].Length->text();
    Model.Note = Text_Note->text();
}

void Form_Patient_Endo_Editor::Refresh() {
    Label_Title->setText(Model.Title);
    if (Combo_Canals) {
        // The sizes are compared first, so the item loop runs on lists of equal length and cannot
        // index past Count_Items. An unchanged list is not rebuilt.
        if (Combo_Canals->count() != Model.Count_Items.size() || [&] {
                for (int i = 0; i < Combo_Canals->count(); ++i)
                    if (Combo_Canals->itemText(i) != Model.Count_Items[i]) return true;
                return false;
            }()) {
            Combo_Canals->clear();
            Combo_Canals->addItems(Model.Count_Items);
        }
        // A Selected beyond the list shows no choice (-1). Setting the index by code does not emit
        // activated, so the handler is not entered again.
        Combo_Canals->setCurrentIndex(Model.Selected < Combo_Canals->count() ? Model.Selected : -1);
    }
    for (int i = 0; i < Rows.size(); ++i) {
        const Canal_Row_Values& v = Model.Rows[i];
        const Row_Controls& r = Rows[i];
        // A hidden row keeps its place and is still filled below, so it is current once it is
        // shown.
        for (QWidget* w : {static_cast<QWidget*>(r.Caption), static_cast<QWidget*>(r.Length),
                           static_cast<QWidget*>(r.Unit), static_cast<QWidget*>(r.Swatch),
                           static_cast<QWidget*>(r.Taper), static_cast<QWidget*>(r.Line)})
            w->setVisible(v.Visible);
        r.Caption->setText(v.Caption);
        // Setting equal text again would move the cursor to the end and drop the selection and the
        // undo history.
        if (r.Length->text() != v.Length) r.Length->setText(v.Length);
        r.Swatch->Set_Back(Endo_Forms::Color(v.Color));
        r.Taper->setText(v.Taper);
    }
    if (Text_Note->text() != Model.Note) Text_Note->setText(Model.Note);
}

// The shared state is set before the picker is built, because the picker's constructor reads it to
// place its mark. The result of exec is not needed: closing without a choice leaves the state, and
// so the colour, as it was.
void Form_Patient_Endo_Editor::Pick_Color(int row) {
    Pull();
    Endo_State().Endo_Sel_Color = QString::number(Model.Rows[row].Color);
    Form_Patient_Endo_Color picker(this);
    picker.exec();
    bool ok = false;
    const qint64 value = Endo_State().Endo_Sel_Color.toLongLong(&ok);
    // Accepts 0 to 16777215; any other number, or text that is no number, leaves the row's colour
    // alone.
    if (ok && value >= 0 && value <= 0xFFFFFF) Model.Rows[row].Color = value;
    Refresh();
}

// Same exchange as Pick_Color, with the caption text itself as the value.
void Form_Patient_Endo_Editor::Pick_Taper(int row) {
    Pull();
    Endo_State().Endo_Picked_Taper = Model.Rows[row].Taper;
    Form_Patient_Endo_Taper picker(this);
    picker.exec();
    Model.Rows[row].Taper = Endo_State().Endo_Picked_Taper;
    Refresh();
}

// On an invalid value the dialog stays open with the typed text in place, so the user can correct
// it.
void Form_Patient_Endo_Editor::Save() {
    Pull();
    if (Model.Save(Slots) == Canal_Editor_Model::Save_Result::Invalid_Value) {
        Endo_Forms::Invalid_Value(this);
        return;
    }
    accept();
}
