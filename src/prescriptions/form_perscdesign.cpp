#include "prescriptions/form_perscdesign.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "core/module_lng.h"
#include "prescriptions/form_presc_common.h"
#include "prescriptions/form_presc_print.h"
#include "prescriptions/presc_printer.h"
#include "ui_common/form_controls.h"

namespace F = Module_Presc_Forms;
namespace P = Module_Presc_Page;
using Module_LNG::Translate;

namespace {

QLineEdit* Box(QWidget* parent, const char* name) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

Form_PerscDesign::Form_PerscDesign(Form_Presc_Print* page) : QDialog(page), Page_Window(page) {
    setObjectName(QStringLiteral("Form_PerscDesign"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    Text_W = Box(this, "Text_W");
    Text_H = Box(this, "Text_H");
    for (QLineEdit* size : {Text_W, Text_H})
        Module_Fun::Number_Box(size, Module_Fun::Box_Reads::Decimals);
    Text_PatientName = Box(this, "Text_PatientName");
    Text_PatinetAge = Box(this, "Text_PatinetAge");
    Text_PatientGender = Box(this, "Text_PatientGender");
    Text_Date = Box(this, "Text_Date");
    Text_DoctorName = Box(this, "Text_DoctorName");
    Check_PatientName = F::Check_Box(this, "Check_PatientName");
    Check_PatientAge = F::Check_Box(this, "Check_PatientAge");
    Check_PatientGender = F::Check_Box(this, "Check_PatientGender");
    Check_Date = F::Check_Box(this, "Check_Date");
    Check_DoctorName = F::Check_Box(this, "Check_DoctorName");
    Check_Header = F::Check_Box(this, "Check_Header", "Show header image");
    Check_Rx = F::Check_Box(this, "Check_Rx", "Show Rx image");
    Check_End = F::Check_Box(this, "Check_End", "Show end line image");
    Check_Bottom = F::Check_Box(this, "Check_Bottom", "Show bottom image");
    const auto ok = F::Ok_Button(this, "Label_Ok", "Save");
    Label_Ok = ok.Label;

    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(F::Caption(this, "Label1", "Paper width:"), row, 0);
    grid->addWidget(Text_W, row, 1);
    grid->addWidget(F::Caption(this, "Label2", "mm"), row++, 2);
    grid->addWidget(F::Caption(this, "Label3", "Paper height:"), row, 0);
    grid->addWidget(Text_H, row, 1);
    grid->addWidget(F::Caption(this, "Label4", "mm"), row++, 2);
    const struct {
        const char* Name;
        const char* Caption;
        QLineEdit* Text;
        QCheckBox* Shown;
    } lines[] = {{"Label5", "Patient name:", Text_PatientName, Check_PatientName},
                 {"Label6", "Patinet age:", Text_PatinetAge, Check_PatientAge},
                 {"Label7", "Patient gender:", Text_PatientGender, Check_PatientGender},
                 {"Label8", "Prescription date:", Text_Date, Check_Date},
                 {"Label9", "Doctor name:", Text_DoctorName, Check_DoctorName}};
    for (const auto& l : lines) {
        grid->addWidget(F::Caption(this, l.Name, l.Caption), row, 0);
        grid->addWidget(l.Text, row, 1);
        grid->addWidget(l.Shown, row++, 2);
    }
    for (QCheckBox* c : {Check_Header, Check_Rx, Check_End, Check_Bottom})
        grid->addWidget(c, row++, 0, 1, 3);
    grid->addWidget(ok.Shape, row, 1);
    Text_W->setMinimumWidth(260);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    Translate_Form();
    const P::Presc_Page& p = page->Page;
    Text_W->setText(QString::number(Module_Presc_Printer::Px_To_Mm(p.Width)));
    Text_H->setText(QString::number(Module_Presc_Printer::Px_To_Mm(p.Height)));
    Text_PatientName->setText(p.Name.Tag);
    Text_PatinetAge->setText(p.Age.Tag);
    Text_PatientGender->setText(p.Gender.Tag);
    Text_Date->setText(p.Date.Tag);
    Text_DoctorName->setText(p.DrName.Tag);
    Check_PatientName->setChecked(p.Name.Visible);
    Check_PatientAge->setChecked(p.Age.Visible);
    Check_PatientGender->setChecked(p.Gender.Visible);
    Check_Date->setChecked(p.Date.Visible);
    Check_DoctorName->setChecked(p.DrName.Visible);
    Check_Header->setChecked(p.Header.Visible);
    Check_Rx->setChecked(p.Rx.Visible);
    Check_End->setChecked(p.Line.Visible);
    Check_Bottom->setChecked(p.Bottom.Visible);
    connect(Label_Ok, &QPushButton::clicked, this, &Form_PerscDesign::Save);
}

void Form_PerscDesign::Translate_Form() {
    F::Translate_Captions(this, QStringLiteral("Design"));
}

void Form_PerscDesign::Save() {
    double h = 0, w = 0;
    if (!P::Read_Number(Text_H->text(), h) || !P::Read_Number(Text_W->text(), w)) {
        QMessageBox::critical(this, QString(),
                              Translate(QStringLiteral("Invalid dimensions value")));
        return;
    }
    P::Presc_Page& p = Page_Window->Page;
    // A size the page cannot take (none, negative, too large to hold) keeps the old one.
    const double width = double(float(w * 96.0 / 25.4)), height = double(float(h * 96.0 / 25.4));
    if (width >= 1 && width <= P::Max_Page_Pixels) p.Width = width;
    if (height >= 1 && height <= P::Max_Page_Pixels) p.Height = height;
    p.Name.Tag = Text_PatientName->text();
    p.Age.Tag = Text_PatinetAge->text();
    p.Gender.Tag = Text_PatientGender->text();
    p.Date.Tag = Text_Date->text();
    p.DrName.Tag = Text_DoctorName->text();
    p.Name.Visible = Check_PatientName->isChecked();
    p.Age.Visible = Check_PatientAge->isChecked();
    p.Gender.Visible = Check_PatientGender->isChecked();
    p.Date.Visible = Check_Date->isChecked();
    p.DrName.Visible = Check_DoctorName->isChecked();
    p.Header.Visible = Check_Header->isChecked();
    p.Rx.Visible = Check_Rx->isChecked();
    p.Line.Visible = Check_End->isChecked();
    p.Bottom.Visible = Check_Bottom->isChecked();
    Page_Window->SetTagToCaption();
    Page_Window->Show_Page();
    accept();
}
