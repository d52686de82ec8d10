/*
 * Edits the medication lines of one visit, held in List_Med. Each change is made there first and
 * followed by Show_Med, which refills the visible list, so a row number in that list is also an
 * index into List_Med. The caller supplies the patient with Set_Patient and the present text with
 * Load_Med_List before showing the window, because the first timer tick after that opens the
 * picker when there are no lines. Save joins the lines into Result and closes.
 */
#include "prescriptions/form_presc.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "prescriptions/form_presc_all.h"
#include "prescriptions/form_presc_common.h"
#include "prescriptions/form_presc_import.h"
#include "prescriptions/form_presc_note.h"
#include "prescriptions/presc_print.h"
#include "prescriptions/prescription_text.h"
#include "ui_common/form_controls.h"
#include "ui_common/key_preview.h"
#include "ui_common/launchers.h"
#include "visits/form_visits_common.h"

using Module_LNG::Translate;
namespace F = Module_Presc_Forms;

Form_Presc::Form_Presc(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Presc"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setStyleSheet(
        QStringLiteral("QDialog { background: #FAFAFA; } QListWidget { background: "
                       "#FFFFFF; border: none; }"));
    Image_Opt_Over_Add = Option("Image_Opt_Over_Add", "Add", "add");
    Image_Opt_Over_Remove = Option("Image_Opt_Over_Remove", "Remove", "remove");
    Image_Opt_Over_Import =
        Option("Image_Opt_Over_Import", "Import saved prescription", "open_document");
    Image_Opt_Over_Save = Option("Image_Opt_Over_Save", "Save prescription", "save");
    Image_Opt_Over_Print = Option("Image_Opt_Over_Print", "Print", "print");
    // Tested once, while the window is built, so the print function has to be in its slot by then
    // or the option stays disabled. Ctrl+P does not go through this widget, which is why Print
    // tests the slot again.
    Image_Opt_Over_Print->setEnabled(bool(State().Slot<Presc_Printing>().Print));
    Label_Title = F::Caption(this, "Label_Title", "Medications prescribed:");
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFixedSize(560, 330);
    Label_No = F::Caption(this, "Label_No", "No items, click here to add...");
    Label_No->setCursor(Qt::PointingHandCursor);
    Label_No->setStyleSheet(QStringLiteral("color: #000080;"));
    Label_No->setAlignment(Qt::AlignCenter);
    // As large as List1, because Show_Med shows one of the two and hides the other.
    Label_No->setFixedSize(560, 330);
    Image_Tip = new QLabel(this);
    Image_Tip->setObjectName(QStringLiteral("Image_Tip"));
    Image_Tip->setFixedSize(32, 32);
    Image_Tip->setCursor(Qt::PointingHandCursor);
    const auto ok = F::Ok_Button(this, "Label_Ok", "Save");
    Label_Ok = ok.Label;

    auto* options = new QVBoxLayout;
    for (QWidget* o : {Image_Opt_Over_Add, Image_Opt_Over_Remove, Image_Opt_Over_Import,
                       Image_Opt_Over_Save, Image_Opt_Over_Print})
        options->addWidget(o);
    options->addStretch(1);
    auto* list = new QVBoxLayout;
    list->addWidget(Label_Title);
    list->addWidget(List1);
    list->addWidget(Label_No);
    auto* body = new QHBoxLayout;
    body->addLayout(options);
    body->addLayout(list);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Image_Tip);
    bottom->addStretch(1);
    bottom->addWidget(ok.Shape);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Module_Visits::On_Click(Image_Opt_Over_Add, [this] { Add(); });
    Module_Visits::On_Click(Label_No, [this] { Add(); });
    Module_Visits::On_Click(Image_Opt_Over_Remove, [this] { Remove(); });
    Module_Visits::On_Click(Image_Opt_Over_Import, [this] { Import(); });
    Module_Visits::On_Click(Image_Opt_Over_Save, [this] { Save_Prescription(); });
    Module_Visits::On_Click(Image_Opt_Over_Print, [this] { Print(); });
    Module_Visits::On_Click(Image_Tip, [this] { Show_Tip(); });
    connect(Label_Ok, &QPushButton::clicked, this, &Form_Presc::Save);
    connect(List1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Edit(List1->row(item)); });
    Module_Fun::Key_Preview(this, [this](QWidget*, QKeyEvent* e) { return Key(e); });
    Translate_Form();
    Module_Fun::Load_Theme_Picture(QStringLiteral("tip"), Image_Tip, Qt::white);
    Show_Med();

    Timer_Splash = new QTimer(this);
    Timer_Splash->setObjectName(QStringLiteral("Timer_Splash"));
    // The timer repeats, so a tick that arrives before the window is visible is not lost:
    // Opening_Tick just returns and the next tick tries again.
    Timer_Splash->setInterval(1);
    connect(Timer_Splash, &QTimer::timeout, this, &Form_Presc::Opening_Tick);
    Timer_Splash->start();
}

// Builds one entry of the option column, a picture above a wrapping caption. The returned area
// carries the name and is what the constructor wires with On_Click; picture and caption are its
// children and are deleted with it.
QWidget* Form_Presc::Option(const char* name, const char* caption, const char* picture) {
    auto* area = new QWidget(this);
    area->setObjectName(QString::fromLatin1(name));
    area->setCursor(Qt::PointingHandCursor);
    area->setFixedWidth(150);
    auto* icon = new QLabel(area);
    icon->setFixedSize(32, 32);
    Module_Fun::Load_Theme_Picture(QString::fromLatin1(picture), icon,
                                   palette().color(QPalette::Window));
    QLabel* text = F::Caption(area, "Label_Opt", caption);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    auto* column = new QVBoxLayout(area);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addWidget(text);
    return area;
}

void Form_Presc::Translate_Form() {
    F::Translate_Captions(this, QStringLiteral("Prescription"));
}

// Needed before the picker opens. Without it Slot is still "-1", which Add passes on as a negative
// slot, and the picker then opens for upkeep of the catalogue instead of for a patient.
void Form_Presc::Set_Patient(const QString& slot, const QString& visit, const QString& date,
                             const QString& age, const QString& weight) {
    Slot = slot;
    Visit = visit;
    Date = date;
    Age = age;
    Weight = weight;
}

// Appends to what List_Med already holds, so a second call on the same window adds its lines after
// the first ones.
void Form_Presc::Load_Med_List(const QString& prescription) {
    List_Med << Module_Presc::Split_Lines(prescription);
    Show_Med();
}

// Has to follow every change to List_Med, since Remove and Edit use the visible row as an index
// into it. Show_Line supplies the text for display; the stored lines are not altered.
void Form_Presc::Show_Med() {
    const bool any = !List_Med.isEmpty();
    List1->setVisible(any);
    Label_Title->setVisible(any);
    Label_No->setVisible(!any);
    QStringList shown;
    for (const QString& line : List_Med) shown << Module_Presc::Show_Line(line);
    Module_Visits::Fill_List(List1, shown);
}

void Form_Presc::Opening_Tick() {
    if (!isVisible()) return;
    // Stopped before Add, because the picker runs its own event loop, in which a running timer
    // would tick again and open a second picker.
    Timer_Splash->stop();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    // A visit without a prescription opens straight into the medication picker.
    if (List_Med.isEmpty()) Add();
}

// Returns true for a key that was acted on and false for one it leaves alone. Plus and minus count
// on the numeric keypad only. For the letters the keypad flag is masked out and the rest must be
// exactly Ctrl, so Ctrl+S saves but Ctrl+Shift+S does not.
bool Form_Presc::Key(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool keypad = mods & Qt::KeypadModifier;
    const bool ctrl = (mods & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (e->key()) {
        case Qt::Key_Escape:
            reject();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Save();
            return true;
        case Qt::Key_Plus:
            if (!keypad) return false;
            Add();
            return true;
        case Qt::Key_Minus:
            if (!keypad) return false;
            Remove();
            return true;
        case Qt::Key_I:
            if (!ctrl) return false;
            Import();
            return true;
        case Qt::Key_S:
            if (!ctrl) return false;
            Save_Prescription();
            return true;
        case Qt::Key_P:
            if (!ctrl) return false;
            Print();
            return true;
        default:
            return false;
    }
}

// Appends what the picker hands back, so lines already listed stay. The wait cursor is normally
// taken down by the picker's Opening_Tick; the loop after exec clears what is left, since override
// cursors stack and each one needs its own restore.
void Form_Presc::Add() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Form_Presc_All picker(this);
    picker.Load_All(Age, Weight, QString(), Slot.toInt());
    picker.exec();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    if (const std::optional<QString> added = picker.Picker_Result())
        List_Med << Module_Presc::Split_Lines(*added);
    Show_Med();
}

void Form_Presc::Remove() {
    if (List_Med.isEmpty()) {
        F::Message(QStringLiteral("No items,"), {QStringLiteral("No items in the list to remove.")},
                   4);
        return;
    }
    const int row = Module_Visits::Selected_Row(List1);
    if (row < 0) {
        F::Message(QStringLiteral("No item seleted,"),
                   {QStringLiteral("Select one item from the list and then click 'Remove'.")}, 4);
        return;
    }
    List_Med.removeAt(row);
    Show_Med();
}

// The line that comes back from the dialog replaces the old one at the same index, so the order is
// kept. The range test protects the indexing from a row such as -1.
void Form_Presc::Edit(int row) {
    if (row < 0 || row >= List_Med.size()) return;
    List_Med[row] = Form_Presc_Note::Edit(this, List_Med[row]);
    Show_Med();
}

// Replaces the whole list, unlike Add, which appends. An empty answer leaves the present lines
// alone.
void Form_Presc::Import() {
    const QString chosen = Form_Presc_Import::Pick(this);
    if (chosen.isEmpty()) return;
    List_Med = Module_Presc::Split_Lines(chosen);
    Show_Med();
}

// Keeps the lines under a title for later and leaves the window open; the visit gets its lines
// through Save instead. An empty title ends it without a message.
void Form_Presc::Save_Prescription() {
    if (List_Med.isEmpty()) {
        QMessageBox box(
            QMessageBox::Warning, QStringLiteral("Vostrika"),
            Translate(QStringLiteral("Click 'Add' to add new medicine to the list before saving.")),
            QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    const QString title = Module_Fun::Show_Input_Box(
        this, Translate(QStringLiteral("Save this prescription")),
        Translate(QStringLiteral("Type a title for this prescription,")) + QStringLiteral("\r\n") +
            Translate(QStringLiteral("This prescription will only be available to this user.")),
        QString(), QString(), QStringLiteral("Input"), Translate(QStringLiteral("Ok")),
        Translate(QStringLiteral("Cancel")), 73);
    if (title.isEmpty()) return;
    if (Module_Presc::Save_Prescription(title, Module_Presc::Join_Lines(List_Med)))
        F::Message(QStringLiteral("Done,"), {QStringLiteral("The prescription has been saved.")}, 1,
                   State().Settings.msg_auto_hide_delay);
    else
        F::Message(QStringLiteral("Something went wrong!"),
                   {QStringLiteral("It seems that the save process did not take place.")}, 2);
}

// A true result from the print function also saves and closes the window, so the visit keeps the
// lines that were handed to the printing. On false the window stays open for more editing.
void Form_Presc::Print() {
    const auto& print = State().Slot<Presc_Printing>().Print;
    if (!print) return;
    if (print(this, {Slot, Visit, Date, Module_Presc::Join_Lines(List_Med)})) Save();
}

// Result is given a value here and nowhere else, which is how Saved tells this from other ways of
// closing. An empty list still gives a value, so saving no lines is not the same as Escape.
void Form_Presc::Save() {
    Result = Module_Presc::Join_Lines(List_Med);
    accept();
}

void Form_Presc::Show_Tip() {
    F::Message(QStringLiteral("Useful tip,"),
               {QStringLiteral("Press '+' to add, '-' or 'Delete' to remove, 'Ctrl + S' to save"),
                QStringLiteral("'Ctrl + I' to import, 'Ctrl + P' to print."),
                QStringLiteral("Double click on item to edit.")},
               6);
}
