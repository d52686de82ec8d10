/*
 * Lets the user pick a procedure, its teeth and a note, and passes the result through the shared
 * Visits_State. Select_Procedure clears the result fields and sets the kind, then builds the
 * dialog, whose constructor already reads that kind to fill the list. The dialog owns the
 * procedure box and the note, while the embedded chart handles the teeth and the keys typed into
 * the box. Confirm alone writes the result back, so a name that is still empty afterwards means
 * nothing was chosen.
 */
#include "visits/form_sel_proc.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "procedures/form_procedures.h"
#include "ui_common/form_controls.h"
#include "ui_common/key_preview.h"
#include "users_settings/module_users.h"
#include "visits/form_teeth_chart.h"
#include "visits/module_sel_proc.h"
#include "visits/visits_state.h"

namespace {

// Override cursors are stacked, one for each setOverrideCursor, so a single restore could leave a
// wait cursor behind. Calling this with none set does nothing.
void Restore_Pointer() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

QLabel* Caption(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

Form_Sel_Proc::Form_Sel_Proc(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Sel_Proc"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(625, 422);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(9.75);
    setFont(font);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    // The chart comes first because the layouts below take over its Label_Teeth and Chart_Switch,
    // which it creates but does not place itself.
    Chart = new Form_Teeth_Chart(Module_Teeth_Chart::Chart_Host::Picker, this);
    Label_Last_Proc = Caption(this, QStringLiteral("Label_Last_Proc"), QString());
    Label_Last_Proc->setMinimumHeight(40);
    Label_Last_Proc->setTextFormat(Qt::PlainText);
    Label1 = Caption(this, QStringLiteral("Label1"), QStringLiteral("Procedure:"));
    Combo_Proc = new QComboBox(this);
    Combo_Proc->setObjectName(QStringLiteral("Combo_Proc"));
    Combo_Proc->setEditable(true);
    // A catalogue of thousands goes in at once, not entry by entry.
    Combo_Proc->setModel(new QStringListModel(Combo_Proc));
    if (auto* view = qobject_cast<QListView*>(Combo_Proc->view())) view->setUniformItemSizes(true);
    Combo_Proc->setMinimumWidth(240);
    // A long catalogue is not measured for the box's width.
    Combo_Proc->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Combo_Proc->setMinimumContentsLength(20);
    // The box must have its final model and window by now: the chart watches the model it finds
    // here and previews the keys of the window the box belongs to. A model set later would go
    // unnoticed and its completions would use old entries.
    Chart->Attach_Procedure_Box(Combo_Proc);
    Image_Edit = new QLabel(this);
    Image_Edit->setObjectName(QStringLiteral("Image_Edit"));
    Image_Edit->setFixedSize(17, 17);
    Image_Edit->setCursor(Qt::PointingHandCursor);
    Image_Edit->installEventFilter(this);
    Label3 = Caption(this, QStringLiteral("Label3"), QStringLiteral("Teeth:"));
    Label_Note = Caption(this, QStringLiteral("Label_Note"), QStringLiteral("Note:"));
    Text_Note = new QLineEdit(this);
    Text_Note->setObjectName(QStringLiteral("Text_Note"));
    Text_Note->setFrame(false);
    Form_Teeth_Chart::Select_All_On_Focus(Text_Note);
    Line_Note = new QFrame(this);
    Line_Note->setObjectName(QStringLiteral("Line_Note"));
    Line_Note->setFrameShape(QFrame::HLine);

    auto* proc_row = new QHBoxLayout;
    proc_row->addWidget(Combo_Proc, 1);
    proc_row->addWidget(Image_Edit);
    auto* right = new QVBoxLayout;
    right->addWidget(Label_Last_Proc);
    right->addWidget(Label1);
    right->addLayout(proc_row);
    right->addSpacing(8);
    right->addWidget(Label3);
    right->addWidget(Chart->Label_Teeth);
    right->addSpacing(8);
    right->addWidget(Label_Note);
    right->addWidget(Text_Note);
    right->addWidget(Line_Note);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(12, 8, 12, 0);
    top->addWidget(Chart);
    top->addSpacing(70);
    top->addLayout(right, 1);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(
        QStringLiteral("#Shape1 { background: #FFFFFF; border: 1px solid #C0C0C0; }"));
    Label_Ok = new QPushButton(QStringLiteral("Ok"), Shape1);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    Label_Ok->setMinimumSize(90, 30);
    auto* band = new QHBoxLayout(Shape1);
    band->setContentsMargins(12, 6, 12, 6);
    band->addWidget(Chart->Chart_Switch);
    band->addStretch(1);
    band->addWidget(Label_Ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top, 1);
    layout->addWidget(Shape1);
    connect(Label_Ok, &QPushButton::clicked, this, &Form_Sel_Proc::Confirm);

    // Load: translation, pictures, the list of the asked kind sorted, the fields preset.
    Translate_Form();
    Chart->Load_Pictures(Qt::white);
    Module_Fun::Load_Theme_Picture(QStringLiteral("cog"), Image_Edit, Qt::white);
    Label_Last_Proc->clear();
    // The list goes in before the text, because refilling the model empties the box. Sel_Proc_Kind
    // must be set before the dialog is constructed, as it decides which procedures are listed.
    Fill_List(true);
    Visits_State& v = Visits();
    Combo_Proc->setEditText(v.Sel_Proc_Name);
    Chart->Set_Teeth_Label(v.Sel_Proc_Teeth);
    Text_Note->setText(v.Sel_Proc_Note);
    // The line before only set the teeth text; this feeds the same text to the chart so that the
    // boxes match it.
    Chart->Set_Teeth(Chart->Teeth());

    // Every key reaches the window before its controls.
    Module_Fun::Escape_And_Enter(this, [this] { Confirm(); });
}

void Form_Sel_Proc::Translate_Form() {
    Module_Visits::Translate_Window(this, QStringLiteral("Procedure"));
    // The captions are translated from the text they hold, which is the English given in the
    // constructor.
    for (QLabel* label : {Label1, Label3, Label_Note})
        label->setText(Module_LNG::Translate(label->text()));
    Label_Ok->setText(Module_LNG::Translate(QStringLiteral("Ok")));
    Chart->Translate_Chart();
}

void Form_Sel_Proc::Set_Teeth(const QString& teeth) {
    Chart->Set_Teeth(teeth);
}

void Form_Sel_Proc::ComboBoxSpeedFill(QComboBox* combo) {
    Form_Teeth_Chart::Speed_Fill(combo);
}

void Form_Sel_Proc::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // An agreement takes no note: the row goes before the window is seen.
    if (Visits().Sel_Proc_Kind == QLatin1String("deal")) {
        Label_Note->hide();
        Text_Note->hide();
        Line_Note->hide();
        // This runs when the window is shown, after Select_Procedure has set its note, so a note
        // passed for an agreement is dropped here.
        Text_Note->clear();
    }
    QTimer::singleShot(1, this, &Form_Sel_Proc::Focus_Timer);
}

// Tries again every millisecond until the window is visible, then ends the wait cursor set by
// Select_Procedure and selects the procedure text, so that typing replaces it.
void Form_Sel_Proc::Focus_Timer() {
    if (!isVisible()) {
        QTimer::singleShot(1, this, &Form_Sel_Proc::Focus_Timer);
        return;
    }
    Restore_Pointer();
    Combo_Proc->setFocus();
    Combo_Proc->lineEdit()->selectAll();
}

bool Form_Sel_Proc::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image_Edit && event->type() == QEvent::MouseButtonRelease) {
        Edit_Catalogue();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Form_Sel_Proc::Fill_List(bool sorted) {
    // The cast relies on the QStringListModel set in the constructor. Replacing the whole list
    // resets the model, which tells the chart that its copy of the entries is stale.
    static_cast<QStringListModel*>(Combo_Proc->model())
        ->setStringList(
            Module_Sel_Proc::Procedure_Entries(State().Settings, Visits().Sel_Proc_Kind, sorted));
    // No entry is preselected; the callers set the text they want after this.
    Combo_Proc->setCurrentIndex(-1);
}

void Form_Sel_Proc::Confirm() {
    Visits_State& v = Visits();
    // The box shows translated names, while the visits state holds the untranslated one.
    v.Sel_Proc_Name = Module_LNG::Translate_Back(Combo_Proc->currentText());
    v.Sel_Proc_Teeth = Chart->Teeth();
    // An agreement takes no note.
    v.Sel_Proc_Note = v.Sel_Proc_Kind == QLatin1String("deal") ? QString() : Text_Note->text();
    accept();
}

void Form_Sel_Proc::Edit_Catalogue() {
    if (!Module_Users::Admin_Password_Passed()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        Form_Procedures catalogue(this);
        // Fires once the catalogue's own event loop runs, so the wait cursor lasts just while the
        // window is built. With the catalogue as context, the timer cannot fire after it is
        // destroyed.
        QTimer::singleShot(1, &catalogue, Restore_Pointer);
        catalogue.exec();
    }
    Restore_Pointer();
    // The edited catalogue, in its own order; the teeth and the note stay.
    Fill_List(false);
    Combo_Proc->setEditText(QString());
}

namespace Module_Fun {

bool Select_Procedure(const QString& procedure, const QString& note, const QString& teeth,
                      const QString& kind) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Visits_State& v = Visits();
    // Old results must go first, since the return value rests on the name: a cancelled picker
    // would otherwise report the previous choice.
    v.Sel_Proc_Name.clear();
    v.Sel_Proc_Note.clear();
    v.Sel_Proc_Teeth.clear();
    v.Sel_Proc_Kind = kind;
    {
        Form_Sel_Proc picker(QApplication::activeWindow());
        // The constructor has preset the fields from the values just cleared, so the arguments are
        // filled in here, before exec.
        picker.Combo_Proc->setEditText(Module_LNG::Translate(procedure));
        picker.Set_Teeth(teeth);
        picker.Text_Note->setText(note);
        picker.exec();
    }
    Restore_Pointer();
    // The result of exec is not used. Ok with an empty procedure box therefore also gives false,
    // even if teeth or a note were entered.
    return !v.Sel_Proc_Name.isEmpty();
}

}  // namespace Module_Fun
