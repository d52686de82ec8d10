/*
 * Edits one medication in a modal window, working on the copy held in Med. Load_Med_Details fills
 * Med and the boxes and must succeed before the window is of use. The two row lists and the text
 * boxes then behave differently: adding, editing or removing a row changes Med at once and redraws
 * the lists, while the boxes are read only by Save. Save checks everything together, writes the
 * file and closes the window; until then the file stays as it was.
 */
#include "prescriptions/form_presc_details.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/medication_file.h"
#include "prescriptions/form_presc_common.h"
#include "prescriptions/form_presc_details_rows.h"
#include "ui_common/form_controls.h"
#include "ui_common/key_preview.h"
#include "visits/form_visits_common.h"

namespace F = Module_Presc_Forms;
namespace D = Module_Med_Details;

namespace {

// A width of 0 leaves the box to the layout, which stretches it.
QLineEdit* Box(QWidget* parent, const char* name, int width = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (width > 0) e->setFixedWidth(width);
    F::Select_All_On_Focus(e);
    return e;
}

QListWidget* List(QWidget* parent, const char* name) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFixedSize(520, 120);
    return l;
}

// The row list with its add button above its remove button at its right.
QHBoxLayout* List_With_Buttons(QListWidget* list, QLabel* add, QLabel* remove) {
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(list);
    row->addLayout(buttons);
    return row;
}

}  // namespace

Form_Presc_Details::Form_Presc_Details(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Presc_Details"));
    setModal(true);
    // The hint gives the window a border that cannot be dragged on Windows; the layout's size
    // constraint below fixes the size on every platform.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setStyleSheet(QStringLiteral("QDialog, QListWidget { background: #FAFAFA; }"));
    Text_Name = Box(this, "Text_Name");
    Text_Type = Box(this, "Text_Type");
    Text_Dose = Box(this, "Text_Dose");
    List_Usage = List(this, "List_Usage");
    Image_U_Add = Module_Visits::Picture_Button(this, "Image_U_Add", "add");
    Image_U_Remove = Module_Visits::Picture_Button(this, "Image_U_Remove", "remove");
    List_Contra = List(this, "List_Contra");
    Image_C_Add = Module_Visits::Picture_Button(this, "Image_C_Add", "add");
    Image_C_Remove = Module_Visits::Picture_Button(this, "Image_C_Remove", "remove");
    Text_Less = Box(this, "Text_Less", 60);
    Text_Less_B = Box(this, "Text_Less_B");
    Text_More = Box(this, "Text_More", 60);
    Text_More_B = Box(this, "Text_More_B");
    for (QLineEdit* age : {Text_Less, Text_More})
        Module_Fun::Number_Box(age, Module_Fun::Box_Reads::Decimals);
    const auto ok = F::Ok_Button(this, "Label_Ok", "Save");
    Label_Ok = ok.Label;

    auto* fields = new QFormLayout;
    fields->addRow(F::Caption(this, "Label_Name", "Name:"), Text_Name);
    fields->addRow(F::Caption(this, "Label_Type", "Type:"), Text_Type);
    fields->addRow(F::Caption(this, "Label_Dose", "Dose:"), Text_Dose);
    // Lays out one age limit in two rows: the caption, the narrow years box and its unit, then the
    // reason. The reason spans columns 1 to 3 and column 3 takes the spare width, so the reason
    // box grows while the years box keeps its 60 pixels.
    const auto age_line = [this](const char* name, const char* caption, QLineEdit* years,
                                 const char* because, QLineEdit* reason) {
        auto* grid = new QGridLayout;
        grid->addWidget(F::Caption(this, name, caption), 0, 0);
        grid->addWidget(years, 0, 1);
        grid->addWidget(F::Caption(this, "Label_Years", "years"), 0, 2);
        grid->addWidget(F::Caption(this, because, "Because"), 1, 0);
        grid->addWidget(reason, 1, 1, 1, 3);
        grid->setColumnStretch(3, 1);
        return grid;
    };
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(F::Caption(this, "Label_Usage", "Usage:"));
    layout->addLayout(List_With_Buttons(List_Usage, Image_U_Add, Image_U_Remove));
    layout->addWidget(F::Caption(this, "Label_Contra", "Contraindications:"));
    layout->addLayout(List_With_Buttons(List_Contra, Image_C_Add, Image_C_Remove));
    layout->addLayout(age_line("Label_Less", "Contraindications for age less than", Text_Less,
                               "Label_Less_B", Text_Less_B));
    layout->addLayout(age_line("Label_More", "Contraindications for age more than", Text_More,
                               "Label_More_B", Text_More_B));
    layout->addWidget(ok.Shape, 0, Qt::AlignRight);
    // The window follows its layout's size hint, so it grows by itself when translated captions
    // are longer.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Label_Ok, &QPushButton::clicked, this, &Form_Presc_Details::Save);
    connect(List_Usage, &QListWidget::itemDoubleClicked, this, [this] { Edit_Usage(); });
    connect(List_Contra, &QListWidget::itemDoubleClicked, this, [this] { Edit_Contra(); });
    Module_Visits::On_Click(Image_U_Add, [this] { Add_Usage(); });
    Module_Visits::On_Click(Image_U_Remove, [this] { Remove_Usage(); });
    Module_Visits::On_Click(Image_C_Add, [this] { Add_Contra(); });
    Module_Visits::On_Click(Image_C_Remove, [this] { Remove_Contra(); });
    Module_Fun::Escape_And_Enter(this, [this] { Save(); });
    // Runs last because it only reaches child widgets that already exist.
    Translate_Form();
}

void Form_Presc_Details::Translate_Form() {
    F::Translate_Captions(this, QStringLiteral("Details"));
}

bool Form_Presc_Details::Load_Med_Details(const QString& file_name) {
    QString error;
    // A failed load reports its error and returns before any box is filled.
    if (D::Load(file_name, Med, error) != D::Load_Result::Ok) {
        F::Error(error);
        return false;
    }
    // A load can succeed and still carry a message; it is shown and the window is filled all the
    // same.
    if (!error.isEmpty()) F::Error(error);
    Text_Name->setText(Med.Name);
    Text_Type->setText(Med.Type);
    Text_Dose->setText(Med.Dose);
    Text_Less->setText(Med.Less);
    Text_Less_B->setText(Med.Less_Reason);
    Text_More->setText(Med.More);
    Text_More_B->setText(Med.More_Reason);
    Fill_Lists();
    return true;
}

// Redraws both lists from Med. List row n always shows entry n of the matching row list, which is
// why the edit and remove methods can use the list's row number directly as an index.
void Form_Presc_Details::Fill_Lists() {
    QStringList usage, contra;
    for (const QString& row : Med.Usage_Rows) usage << D::Usage_Row_Text(row);
    for (const QString& row : Med.Contra_Rows) contra << D::Contra_Row_Text(row);
    // The selected rows are noted before the refill and put back afterwards if they are still in
    // range.
    const int usage_row = List_Usage->currentRow(), contra_row = List_Contra->currentRow();
    Module_Visits::Fill_List(List_Usage, usage);
    Module_Visits::Fill_List(List_Contra, contra);
    if (usage_row >= 0 && usage_row < List_Usage->count()) List_Usage->setCurrentRow(usage_row);
    if (contra_row >= 0 && contra_row < List_Contra->count())
        List_Contra->setCurrentRow(contra_row);
}

void Form_Presc_Details::Add_Usage() {
    // Only the first ranges of a file are read back, so no more are taken.
    if (Med.Usage_Rows.size() >= Module_Med_File::Max_Ranges) {
        // The limit is written out in the message, so the text has to change together with
        // Max_Ranges.
        F::Error(QStringLiteral("A medication can have at most 21 weight ranges."));
        return;
    }
    const QString empty = QStringLiteral(";;");
    const QString row = Form_Presc_Details_Usage::Edit(this, empty);
    // A row that comes back still blank adds nothing.
    if (row == empty) return;
    Med.Usage_Rows << row;
    Fill_Lists();
}

void Form_Presc_Details::Edit_Usage() {
    const int row = Module_Visits::Selected_Row(List_Usage);
    if (row < 0) return;
    // Whatever the row window returns replaces the entry, with no test for a blank row as in
    // Add_Usage.
    Med.Usage_Rows[row] = Form_Presc_Details_Usage::Edit(this, Med.Usage_Rows[row]);
    Fill_Lists();
}

void Form_Presc_Details::Remove_Usage() {
    const int row = Module_Visits::Selected_Row(List_Usage);
    if (row < 0) return;
    Med.Usage_Rows.removeAt(row);
    // Clearing the selection keeps Fill_Lists from restoring the old row number. With rows A, B
    // and C, removing row 1 would otherwise leave C selected in B's place, and another click on
    // the remove button would delete it too.
    List_Usage->setCurrentRow(-1);
    Fill_Lists();
}

// Works like Add_Usage, but without an upper limit on the number of rows.
void Form_Presc_Details::Add_Contra() {
    const QString empty = QStringLiteral(";;");
    const QString row = Form_Presc_Details_Contra::Edit(this, empty);
    if (row == empty) return;
    Med.Contra_Rows << row;
    Fill_Lists();
}

void Form_Presc_Details::Edit_Contra() {
    const int row = Module_Visits::Selected_Row(List_Contra);
    if (row < 0) return;
    Med.Contra_Rows[row] = Form_Presc_Details_Contra::Edit(this, Med.Contra_Rows[row]);
    Fill_Lists();
}

void Form_Presc_Details::Remove_Contra() {
    const int row = Module_Visits::Selected_Row(List_Contra);
    if (row < 0) return;
    Med.Contra_Rows.removeAt(row);
    // Cleared for the same reason as in Remove_Usage: the next row would inherit the selection.
    List_Contra->setCurrentRow(-1);
    Fill_Lists();
}

void Form_Presc_Details::Save() {
    // The copy brings along the usage and contraindication rows already changed in Med; only the
    // seven text fields are taken from the boxes here.
    Med_Details edited = Med;
    edited.Name = Text_Name->text();
    edited.Type = Text_Type->text();
    edited.Dose = Text_Dose->text();
    edited.Less = Text_Less->text();
    edited.Less_Reason = Text_Less_B->text();
    edited.More = Text_More->text();
    edited.More_Reason = Text_More_B->text();
    // An empty text means the check found nothing to object to. Otherwise the message is shown and
    // the window stays open with the input untouched.
    const QString fault = D::Check(edited);
    if (!fault.isEmpty()) {
        F::Error(fault);
        return;
    }
    if (!D::Save(edited)) {
        F::Error(QStringLiteral("The medication file could not be written."));
        return;
    }
    // Med takes over the new values only once the file is written, so after a failed write the
    // user can simply press Save again. Closing with accept tells the caller that the medication
    // was saved.
    Med = edited;
    accept();
}
