#include "prescriptions/form_font.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "prescriptions/form_presc_common.h"
#include "prescriptions/presc_page.h"
#include "ui_common/common_dialogue.h"
#include "ui_common/form_controls.h"
#include "ui_common/key_preview.h"
#include "visits/form_visits_common.h"

namespace F = Module_Presc_Forms;
using Module_LNG::Translate;

Sel_Font& Selected_Font() {
    return State().Slot<Sel_Font>();
}

namespace {}  // namespace

Form_Font::Form_Font(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Font"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    Combo_Font = new QComboBox(this);
    Combo_Font->setObjectName(QStringLiteral("Combo_Font"));
    Combo_Font->setEditable(false);
    Text_FontSize = new QLineEdit(this);
    Text_FontSize->setObjectName(QStringLiteral("Text_FontSize"));
    Module_Fun::Number_Box(Text_FontSize, Module_Fun::Box_Reads::Decimals);
    Check_Bold = F::Check_Box(this, "Check_Bold", "Bold");
    Check_Italic = F::Check_Box(this, "Check_Italic", "Italic");
    Check_UnderLine = F::Check_Box(this, "Check_UnderLine", "UnderLine");
    Check_Strikethru = F::Check_Box(this, "Check_Strikethru", "Strikethru");
    Label_FontColor = new QLabel(this);
    Label_FontColor->setObjectName(QStringLiteral("Label_FontColor"));
    Label_FontColor->setFixedSize(48, 20);
    Label_FontColor->setAutoFillBackground(true);
    Label_FontColor->setCursor(Qt::PointingHandCursor);
    const auto ok = F::Ok_Button(this, "Label_Ok", "Apply");
    Label_Ok = ok.Label;

    auto* grid = new QGridLayout(this);
    grid->addWidget(F::Caption(this, "Label1", "Font name:"), 0, 0);
    grid->addWidget(Combo_Font, 0, 1);
    grid->addWidget(F::Caption(this, "Label2", "Font size:"), 1, 0);
    grid->addWidget(Text_FontSize, 1, 1);
    grid->addWidget(Check_Bold, 2, 0);
    grid->addWidget(Check_Italic, 2, 1);
    grid->addWidget(Check_UnderLine, 3, 0);
    grid->addWidget(Check_Strikethru, 3, 1);
    grid->addWidget(F::Caption(this, "Label3", "Font color:"), 4, 0);
    grid->addWidget(Label_FontColor, 4, 1);
    grid->addWidget(ok.Shape, 5, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    Translate_Form();
    const Sel_Font& s = Selected_Font();
    Combo_Font->addItems(QFontDatabase::families());
    Combo_Font->setCurrentIndex(
        Combo_Font->findText(s.Sel_Font_Name, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    Text_FontSize->setText(QString::number(s.Sel_Font_Size));
    Check_Bold->setChecked(s.Sel_Font_Bold);
    Check_Italic->setChecked(s.Sel_Font_Italic);
    Check_Strikethru->setChecked(s.Sel_Font_Strikethru);
    Check_UnderLine->setChecked(s.Sel_Font_Underline);
    Color = s.Sel_Font_Color;
    Show_Color();
    connect(Label_Ok, &QPushButton::clicked, this, &Form_Font::Apply);
    Module_Visits::On_Click(Label_FontColor, [this] { Pick_Color(); });
    Module_Fun::Escape_And_Enter(this, [this] { Apply(); });
}

void Form_Font::Translate_Form() {
    F::Translate_Captions(this, QStringLiteral("Font"));
}

void Form_Font::Show_Color() {
    QPalette p = Label_FontColor->palette();
    p.setColor(QPalette::Window, Module_Presc_Page::To_QColor(Color));
    Label_FontColor->setPalette(p);
}

void Form_Font::Pick_Color() {
    const auto choice = Module_ColorDialog::Show_Color_Dialog(this, true, Color);
    if (choice.Cancelled) return;
    Color = choice.Color;
    Show_Color();
}

void Form_Font::Apply() {
    double size = 0;
    if (!Module_Presc_Page::Read_Number(Text_FontSize->text(), size) || size < -32768 ||
        size > 32767) {
        QMessageBox::critical(this, QString(),
                              Translate(QStringLiteral("Invalid font size value")));
        return;
    }
    Sel_Font& s = Selected_Font();
    s.Sel_Font_Name = Combo_Font->currentIndex() < 0 ? QString() : Combo_Font->currentText();
    s.Sel_Font_Size = qint16(Module_Presc_Page::Round_Even(size));
    s.Sel_Font_Bold = Check_Bold->isChecked();
    s.Sel_Font_Italic = Check_Italic->isChecked();
    s.Sel_Font_Strikethru = Check_Strikethru->isChecked();
    s.Sel_Font_Underline = Check_UnderLine->isChecked();
    s.Sel_Font_Color = Color;
    accept();
}
