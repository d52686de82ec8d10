/*
 * Edits one prescription line as separate fields. The constructor splits the line with Line_Fields
 * and fills the boxes; Ok joins their contents again with Make_Line and stores that in Result,
 * which until then holds the line as given. Edit runs the dialog and returns Result, whichever way
 * it was closed.
 */
#include "prescriptions/form_presc_note.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "prescriptions/form_presc_common.h"
#include "prescriptions/prescription_text.h"
#include "ui_common/key_preview.h"

namespace F = Module_Presc_Forms;

Form_Presc_Note::Form_Presc_Note(const QString& line, QWidget* parent)
    : QDialog(parent), Result(line) {
    setObjectName(QStringLiteral("Form_Presc_Note"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setStyleSheet(QStringLiteral("QDialog { background: #FAFAFA; }"));
    // The boxes index this list without a size check, so Line_Fields has to return an entry for
    // each field up to Note, even for an empty line.
    const QStringList fields = Module_Presc::Line_Fields(line);
    auto* form = new QFormLayout;
    const auto box = [&](const char* name, const char* caption, const char* label, int field) {
        auto* e = new QLineEdit(fields[field], this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumWidth(360);
        form->addRow(F::Caption(this, label, caption), e);
        F::Select_All_On_Focus(e);
        return e;
    };
    Text_Name = box("Text_Name", "Name:", "Label1", Module_Presc::Name);
    Text_Type = box("Text_Type", "Type:", "Label2", Module_Presc::Type);
    Text_Dose = box("Text_Dose", "Dose:", "Label3", Module_Presc::Dose);
    Text_Usage = box("Text_Usage", "Usage:", "Label4", Module_Presc::Usage);
    Text_Note = new QPlainTextEdit(fields[Module_Presc::Note], this);
    Text_Note->setObjectName(QStringLiteral("Text_Note"));
    // Tab moves on to the next control as in the single-line boxes, instead of typing a tab
    // character into the note.
    Text_Note->setTabChangesFocus(true);
    Text_Note->setFixedHeight(90);
    form->addRow(F::Caption(this, "Label5", "Note:"), Text_Note);
    F::Select_All_On_Focus(Text_Note);
    const auto ok = F::Ok_Button(this, "Label_Ok", "Ok");
    Label_Ok = ok.Label;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ok.Shape, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(Label_Ok, &QPushButton::clicked, this, &Form_Presc_Note::Ok);
    // The keys are handled here because the meaning of Enter depends on the focus. True reports a
    // key as dealt with; false lets it go on to the focused control.
    Module_Fun::Key_Preview(this, [this](QWidget*, QKeyEvent* e) {
        if (e->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are
        // tested.
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        // Enter in the note box starts a new line.
        if (enter && focusWidget() != Text_Note) {
            Ok();
            return true;
        }
        return false;
    });
    Translate_Form();
    Text_Name->setFocus();
    Text_Name->selectAll();
}

void Form_Presc_Note::Translate_Form() {
    F::Translate_Captions(this, QStringLiteral("Prescription"));
}

void Form_Presc_Note::Ok() {
    // Make_Line takes the values by position, so they stand in the order name, type, dose, usage,
    // note.
    Result = Module_Presc::Make_Line({Text_Name->text(), Text_Type->text(), Text_Dose->text(),
                                      Text_Usage->text(), Text_Note->toPlainText()});
    accept();
}

QString Form_Presc_Note::Edit(QWidget* owner, const QString& line) {
    Form_Presc_Note dialog(line, owner);
    dialog.exec();
    return dialog.Line();
}
