/*
 * Lets the user choose a printer, a paper and how a page image lies on it, then either previews
 * and prints that image or stores the choices under the user's PIN. Printer name, paper code and
 * orientation live in R::Current(), which the preview dialog reads too; margins, size, rotation
 * and flips stay in the boxes until Build_Canvas or Save_Record reads them. Both lists act through
 * their index signals, so a choice made in code runs the same handlers as one made by hand unless
 * the signals are blocked. Main_Command prints or saves according to the tag of Label_Save.
 */
#include "prescriptions/form_printer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "prescriptions/form_presc_common.h"
#include "prescriptions/form_printerprev.h"
#include "prescriptions/presc_page.h"
#include "prescriptions/presc_printer.h"
#include "ui_common/form_controls.h"
#include "ui_common/module_theme.h"
#include "ui_common/show_msg.h"
#include "visits/form_visits_common.h"

namespace F = Module_Presc_Forms;
namespace R = Module_Presc_Printer;
using Module_LNG::Translate;

namespace {

QLineEdit* Box(QWidget* parent, const char* name) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    F::Select_All_On_Focus(b);
    return b;
}

// Setting the property puts no text on the widget: an option button made here stays blank until a
// caption is set on it.
template <class T>
T* Named(T* w, const char* name, const char* english = nullptr) {
    w->setObjectName(QString::fromLatin1(name));
    if (english) w->setProperty("english_caption", QString::fromUtf8(english));
    return w;
}

// Read anew at each call, so the setting keys follow the user State() holds at that moment.
QString Pin() {
    return State().User.PIN;
}

}  // namespace

Form_Printer::Form_Printer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Printer"));
    new F::Loading_Cursor(this, true);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    Combo_PrintersName = Named(new QComboBox(this), "Combo_PrintersName");
    Combo_PaperSize = Named(new QComboBox(this), "Combo_PaperSize");
    Text_PaperWidth = Box(this, "Text_PaperWidth");
    Text_PaperHeight = Box(this, "Text_PaperHeight");
    // ShowPrinterProp fills both boxes from the paper code; Build_Canvas takes the size from the
    // code as well, not from these texts.
    Text_PaperWidth->setReadOnly(true);
    Text_PaperHeight->setReadOnly(true);
    Option_Portrait = Named(new QRadioButton(this), "Option_Portrait", "Portrait");
    Option_Landscape = Named(new QRadioButton(this), "Option_Landscape", "Landscape");
    Text_ItemL = Box(this, "Text_ItemL");
    Text_ItemT = Box(this, "Text_ItemT");
    Text_ItemW = Box(this, "Text_ItemW");
    Text_ItemH = Box(this, "Text_ItemH");
    for (QLineEdit* place : {Text_ItemL, Text_ItemT, Text_ItemW, Text_ItemH})
        Module_Fun::Number_Box(place, Module_Fun::Box_Reads::Decimals);
    Combo_ItemRotate = Named(new QComboBox(this), "Combo_ItemRotate");
    Check_FlipH = F::Check_Box(this, "Check_FlipH", "Horizontal flip");
    Check_FlipV = F::Check_Box(this, "Check_FlipV", "Vertical flip");
    Check_ShowPrev = F::Check_Box(this, "Check_ShowPrev");
    Label_ShowPrev = F::Caption(this, "Label_ShowPrev", "Start printing automatically next time.");
    Label_ShowPrev->setCursor(Qt::PointingHandCursor);
    // A hidden carrier for the path of the page image. Build_Canvas reads the path from it, and
    // while it is empty the timer does not start the main command.
    Label_FN = new QLabel(this);
    Label_FN->setObjectName(QStringLiteral("Label_FN"));
    Label_FN->hide();
    const auto save = F::Ok_Button(this, "Label_Save", "Preview and print");
    Label_Save = save.Label;
    Label_SavePrinter =
        F::Button(this, "Label_SavePrinter", "Save printer settings for current user");
    Label_RemovePrinter =
        F::Button(this, "Label_RemovePrinter", "Remove printer settings for current user");
    for (QPushButton* b : {Label_SavePrinter, Label_RemovePrinter}) {
        b->setFlat(true);
        b->setStyleSheet(
            QStringLiteral("QPushButton { color: #000080; text-align: left; border: none; }"));
        // The small picture beside the command.
        const QImage picture = Module_Theme::Theme_Picture(
            b == Label_SavePrinter ? QStringLiteral("save") : QStringLiteral("remove"), 24, 24,
            palette().color(QPalette::Window));
        if (!picture.isNull()) b->setIcon(QPixmap::fromImage(picture));
        b->setIconSize(QSize(24, 24));
    }

    auto* printer = new QGroupBox(Translate(QStringLiteral("Printer:")), this);
    auto* pg = new QGridLayout(printer);
    int row = 0;
    // Puts caption, box and unit on the next grid row. The row counter is captured by reference
    // and shared by both groups, so it has to go back to 0 before the second grid is filled.
    auto line = [&row](QGridLayout* g, QWidget* parent, const char* name, const char* caption,
                       QWidget* box, const char* unit = nullptr) {
        g->addWidget(F::Caption(parent, name, caption), row, 0);
        g->addWidget(box, row, 1);
        if (unit) g->addWidget(F::Caption(parent, "Label_Unit", unit), row, 2);
        ++row;
    };
    line(pg, printer, "Label1", "Printer name:", Combo_PrintersName);
    line(pg, printer, "Label2", "Paper size:", Combo_PaperSize);
    line(pg, printer, "Label3", "Paper width:", Text_PaperWidth, "mm");
    line(pg, printer, "Label4", "Paper height:", Text_PaperHeight, "mm");
    // The row is not advanced here, so that both option buttons stand side by side; the next
    // statement advances it.
    pg->addWidget(Option_Portrait, row, 0);
    pg->addWidget(Option_Landscape, row++, 1);
    auto* item = new QGroupBox(Translate(QStringLiteral("Printed item:")), this);
    auto* ig = new QGridLayout(item);
    row = 0;
    line(ig, item, "Label5", "Left margin:", Text_ItemL, "mm");
    line(ig, item, "Label6", "Upper margin:", Text_ItemT, "mm");
    line(ig, item, "Label7", "Item width:", Text_ItemW, "%");
    line(ig, item, "Label8", "Item height:", Text_ItemH, "%");
    line(ig, item, "Label9", "Rotate:", Combo_ItemRotate);
    ig->addWidget(Check_FlipH, row, 0);
    ig->addWidget(Check_FlipV, row++, 1);
    Combo_PrintersName->setMinimumWidth(280);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printer);
    layout->addWidget(item);
    layout->addWidget(Label_SavePrinter);
    layout->addWidget(Label_RemovePrinter);
    auto* show_prev = new QHBoxLayout;
    show_prev->addWidget(Check_ShowPrev);
    show_prev->addWidget(Label_ShowPrev, 1);
    layout->addLayout(show_prev);
    QLabel* hint = F::Caption(this, "Label10",
                              "To stop printing directly press any key while loading this window.");
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addWidget(save.Shape, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Combo_PrintersName, &QComboBox::currentIndexChanged, this,
            &Form_Printer::Choose_Printer);
    connect(Combo_PaperSize, &QComboBox::currentIndexChanged, this, &Form_Printer::Choose_Paper);
    connect(Label_Save, &QPushButton::clicked, this, &Form_Printer::Main_Command);
    connect(Label_SavePrinter, &QPushButton::clicked, this, [this] { (void)Save_Record(); });
    connect(Label_RemovePrinter, &QPushButton::clicked, this, &Form_Printer::Remove_Record);
    // The signal is clicked, not toggled: setChecked in the constructor then does not write the
    // setting back. For the same reason the label's handler below has to call Show_Prev_Changed
    // itself after setChecked.
    connect(Check_ShowPrev, &QCheckBox::clicked, this, &Form_Printer::Show_Prev_Changed);
    Module_Visits::On_Click(Label_ShowPrev, [this] {
        Check_ShowPrev->setChecked(!Check_ShowPrev->isChecked());
        Show_Prev_Changed();
        if (Check_ShowPrev->isChecked())
            F::Message(
                QStringLiteral("Remember,"),
                {QStringLiteral("To stop printing directly press any key loading the window.")}, 4);
    });
    Timer_Auto = new QTimer(this);
    Timer_Auto->setObjectName(QStringLiteral("Timer_Auto"));
    Timer_Auto->setInterval(100);
    F::Timer_Keys(this, Timer_Auto, [this] { Main_Command(); });
    // Ticks every 100 ms until the window is visible, then stops itself before the main command
    // opens further dialogs. The path in Label_FN is looked at on that tick, so a caller can still
    // set it after construction.
    connect(Timer_Auto, &QTimer::timeout, this, [this] {
        if (!isVisible()) return;
        Timer_Auto->stop();
        if (!Label_FN->text().isEmpty()) Main_Command();
    });

    // Opening.
    Translate_Form();
    {
        // Filling a list selects its first entry: that must not choose Letter or a printer.
        const QSignalBlocker papers(Combo_PaperSize), printers(Combo_PrintersName);
        // The order of this list matters: the entry at index i stands for paper code i + 1 in
        // Choose_Printer and Choose_Paper.
        Combo_PaperSize->addItems(R::Paper_Names());
        // Printers by their own names; "PDF file" in the user's language.
        for (const QString& name : R::Printer_Names())
            Combo_PrintersName->addItem(name == R::Pdf_Printer_Name() ? Translate(name) : name,
                                        name);
    }
    // Has to come before the first use of R::Current() below, which the selection and the size
    // boxes are taken from.
    R::Ensure_Current();
    // Searches the item data, not the shown text, because the PDF entry is shown translated. The
    // result is -1 when the current printer is not in the list.
    const int current = Combo_PrintersName->findData(R::Current().Name, Qt::UserRole,
                                                     Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Filling the list has already selected index 0 with its signals blocked. If the current
    // printer is that entry, setCurrentIndex changes nothing and emits nothing, so Choose_Printer
    // is called directly; for another index the signal calls it.
    if (current == Combo_PrintersName->currentIndex()) Choose_Printer(current);
    Combo_PrintersName->setCurrentIndex(current);
    // Needed for a printer that was not found: Choose_Printer returns at once for -1 and would
    // leave the size boxes and the orientation unset.
    ShowPrinterProp();
    // The index is the value kept in the record and handed to the canvas request: 0 none, 1
    // clockwise, 2 counterclockwise. Reordering the entries would change what stored records mean.
    Combo_ItemRotate->addItems({Translate(QStringLiteral("none")),
                                Translate(QStringLiteral("90° clockwise")),
                                Translate(QStringLiteral("90° counterclockwise"))});
    // Defaults go in before LoadPrinterDef, which overwrites just the fields the stored record
    // holds.
    Combo_ItemRotate->setCurrentIndex(0);
    Text_ItemL->setText(QStringLiteral("0"));
    Text_ItemT->setText(QStringLiteral("0"));
    Text_ItemW->setText(QStringLiteral("100"));
    Text_ItemH->setText(QStringLiteral("100"));
    LoadPrinterDef();
    Check_ShowPrev->setChecked(R::Get_Value(R::Show_Prev_Setting(Pin())) == u"1");
    if (Check_ShowPrev->isChecked()) Timer_Auto->start();
}

void Form_Printer::Translate_Form() {
    F::Translate_Captions(this, QStringLiteral("Printer"));
}

// The tag, not the caption, is what Main_Command tests. To be called after construction, since the
// constructor leaves the button in print mode.
void Form_Printer::Set_Save_Mode() {
    Label_Save->setProperty("tag", QStringLiteral("save"));
    Label_Save->setText(Translate(QStringLiteral("Save and close")));
    F::Fit_Ok_Button(Label_Save);
}

// Shows the current paper in whole millimetres, so 215.9 by 279.4 appears as 216 and 279, and
// empties both boxes when the paper code stands for no size. Landscape does not swap the two
// numbers. It also sets the option buttons from R::Current().Portrait, overwriting what was
// selected there.
void Form_Printer::ShowPrinterProp() {
    const QSizeF mm = R::Paper_Size(R::Current().Paper_Code).size(QPageSize::Millimeter);
    const bool known = R::Paper_Size(R::Current().Paper_Code).isValid();
    Text_PaperWidth->setText(known ? QString::number(int(Module_Presc_Page::Round_Even(mm.width())))
                                   : QString());
    Text_PaperHeight->setText(
        known ? QString::number(int(Module_Presc_Page::Round_Even(mm.height()))) : QString());
    (R::Current().Portrait ? Option_Portrait : Option_Landscape)->setChecked(true);
}

// Makes the entry the current printer and gives it back the paper it last had in c.Papers, or its
// default paper if it had none. With code 9 on one printer, a switch to another and back brings 9
// again. Index -1, an empty selection, is ignored.
void Form_Printer::Choose_Printer(int index) {
    if (index < 0) return;
    R::Current_Printer& c = R::Current();
    const QString name = Combo_PrintersName->itemData(index).toString();
    // Choosing the same printer again skips the exchange and keeps its paper; the checks below
    // still run.
    if (c.Name != name) {
        c.Papers.insert(c.Name, c.Paper_Code);
        c.Name = name;
        c.Paper_Code = c.Papers.value(c.Name, R::Default_Paper_Code(c.Name));
    }
    // A paper code no paper size stands for is neither shown nor printable.
    if (!R::Paper_Size(c.Paper_Code).isValid()) c.Paper_Code = R::Default_Paper_Code(c.Name);
    // Codes 1 to 41 map to list indexes 0 to 40, so code 9 selects index 8. A valid paper outside
    // that range stays current but leaves the list without a selection.
    const int paper = c.Paper_Code >= 1 && c.Paper_Code <= 41 ? c.Paper_Code - 1 : -1;
    {
        // Blocked because the paper is already settled: the signal would run Choose_Paper, which
        // could refuse it with a message.
        const QSignalBlocker block(Combo_PaperSize);
        Combo_PaperSize->setCurrentIndex(paper);
    }
    Shown_Paper = paper;
    ShowPrinterProp();
}

// Takes over a paper once the printer accepts it. On refusal the list goes back to Shown_Paper and
// R::Current() stays untouched, so the list and the shared state keep agreeing.
void Form_Printer::Choose_Paper(int index) {
    if (index < 0) return;
    const int code = index + 1;
    if (!R::Printer_Takes(R::Current().Name, code)) {
        QMessageBox::warning(
            this, QString(),
            Translate(QStringLiteral("The printer does not take this paper size.")));
        // The way back must not emit the signal, or this method would run again for the restored
        // entry.
        const QSignalBlocker block(Combo_PaperSize);
        Combo_PaperSize->setCurrentIndex(Shown_Paper);
        return;
    }
    R::Current().Paper_Code = code;
    Shown_Paper = index;
    ShowPrinterProp();
}

// Applies the user's stored record over the defaults. Without a record, or when its printer is not
// in the list, nothing is applied, not even the margins, since the settings belong to that
// printer.
void Form_Printer::LoadPrinterDef() {
    const std::optional<R::Record_Fields> r =
        R::Parse_Record(R::Get_Value(R::Record_Setting(Pin())));
    if (!r) return;
    bool found = false;
    for (int i = 0; i < Combo_PrintersName->count(); ++i)
        if (!r->Printer.isEmpty() && Combo_PrintersName->itemData(i).toString() == r->Printer) {
            // As in the constructor, selecting the entry that is already current emits nothing, so
            // Choose_Printer is called by hand.
            if (Combo_PrintersName->currentIndex() == i) Choose_Printer(i);
            Combo_PrintersName->setCurrentIndex(i);
            found = true;
        }
    if (!found) return;
    // Comes after the printer, because Choose_Printer sets that printer's own paper. A changed
    // index runs Choose_Paper, so a stored paper the printer no longer takes is refused with its
    // message.
    if (r->Paper) Combo_PaperSize->setCurrentIndex(*r->Paper);
    // Must follow the printer and the paper: both handlers end in ShowPrinterProp, which would set
    // the option buttons back to the shared orientation.
    if (r->Landscape) (*r->Landscape ? Option_Landscape : Option_Portrait)->setChecked(true);
    if (r->Left) Text_ItemL->setText(*r->Left);
    if (r->Top) Text_ItemT->setText(*r->Top);
    if (r->Width) Text_ItemW->setText(*r->Width);
    if (r->Height) Text_ItemH->setText(*r->Height);
    if (r->Rotate) Combo_ItemRotate->setCurrentIndex(*r->Rotate);
    if (r->Flip_H) Check_FlipH->setChecked(*r->Flip_H);
    if (r->Flip_V) Check_FlipV->setChecked(*r->Flip_V);
}

// Checks the four item boxes and reports the first result by message and focus. The texts are
// written back before the result is looked at, so whatever the check made of them shows even when
// it fails.
bool Form_Printer::CheckInput() {
    QString h = Text_ItemH->text(), w = Text_ItemW->text(), l = Text_ItemL->text(),
            t = Text_ItemT->text();
    const R::Check_Result result = R::CheckInput(h, w, l, t);
    Text_ItemH->setText(h);
    Text_ItemW->setText(w);
    Text_ItemL->setText(l);
    Text_ItemT->setText(t);
    if (result.Box < 0) return true;
    // The order must match the arguments of R::CheckInput, as result.Box indexes this array: 0
    // height, 1 width, 2 left, 3 top. A negative Box means that the check passed.
    QLineEdit* boxes[] = {Text_ItemH, Text_ItemW, Text_ItemL, Text_ItemT};
    QMessageBox::warning(this, QString(), Translate(result.Message));
    boxes[result.Box]->setFocus();
    return false;
}

// Stores the choices as one record under the user's key, after the same check that printing makes.
// The return value lets Main_Command keep the window open when the check or the storing fails.
bool Form_Printer::Save_Record() {
    if (!CheckInput()) return false;
    R::Printer_Record r;
    // The printer's own name from the item data, which LoadPrinterDef compares with. The shown
    // text of the PDF entry depends on the language and would not be found again after a change.
    r.Printer = Combo_PrintersName->currentData().toString();
    // The list index, one less than the paper code; LoadPrinterDef hands it back to the list
    // unchanged.
    r.Paper = Combo_PaperSize->currentIndex();
    r.Landscape = Option_Landscape->isChecked();
    r.Left = Text_ItemL->text();
    r.Top = Text_ItemT->text();
    r.Width = Text_ItemW->text();
    r.Height = Text_ItemH->text();
    r.Rotate = Combo_ItemRotate->currentIndex();
    r.Flip_H = Check_FlipH->isChecked();
    r.Flip_V = Check_FlipV->isChecked();
    // LoadPrinterDef does not read these two back; the size boxes are refilled from the paper.
    r.Page_Height = Text_PaperHeight->text();
    r.Page_Width = Text_PaperWidth->text();
    if (!R::Set_Value(R::Record_Setting(Pin()), R::Build_Record(r))) {
        F::Error(Translate(QStringLiteral("The printer settings could not be saved.")));
        return false;
    }
    F::Message(QStringLiteral("Done,"), {QStringLiteral("Settings saved")}, 1,
               State().Settings.msg_auto_hide_delay);
    return true;
}

// Removes the record by storing an empty text under its key. The window's boxes and the current
// printer stay as they are.
void Form_Printer::Remove_Record() {
    if (!R::Set_Value(R::Record_Setting(Pin()), QString())) {
        F::Error(Translate(QStringLiteral("The printer settings could not be removed.")));
        return;
    }
    QMessageBox::information(this, QString(), Translate(QStringLiteral("Settings removed")));
}

// Stored as soon as the box changes, under a key of its own, so neither saving nor removing the
// printer record touches it.
void Form_Printer::Show_Prev_Changed() {
    (void)R::Set_Flag(R::Show_Prev_Setting(Pin()), Check_ShowPrev->isChecked());
}

// Turns the choices into the page to be printed. CheckInput has to pass first, since the results
// of reading the numbers are not tested here.
QImage Form_Printer::Build_Canvas() {
    // The option buttons do not write to the shared state when clicked, so it is brought up to
    // date here. The preview dialog sets the printer's orientation from it, which has to match the
    // canvas.
    R::Current().Portrait = Option_Portrait->isChecked();
    R::Canvas_Request q;
    q.Path = Label_FN->text();
    q.Paper = R::Paper_Size(R::Current().Paper_Code);
    q.Portrait = Option_Portrait->isChecked();
    q.Rotate = Combo_ItemRotate->currentIndex();
    q.Flip_V = Check_FlipV->isChecked();
    q.Flip_H = Check_FlipH->isChecked();
    // CheckInput passed: the boxes read as numbers.
    Module_Presc_Page::Read_Number(Text_ItemW->text(), q.Item_W);
    Module_Presc_Page::Read_Number(Text_ItemH->text(), q.Item_H);
    Module_Presc_Page::Read_Number(Text_ItemL->text(), q.Left_Mm);
    Module_Presc_Page::Read_Number(Text_ItemT->text(), q.Top_Mm);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const R::Canvas_Result result = R::Create_Printer_Image(q);
    // Restored before the message, so the user does not answer it under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (!result.Error.isEmpty()) QMessageBox::warning(this, QString(), Translate(result.Error));
    return result.Canvas;
}

// Saves and closes in settings mode, otherwise checks, builds the page and opens the preview. Each
// failing step returns with the window still open, so the choices can be corrected.
void Form_Printer::Main_Command() {
    // A start by hand must also end the automatic one, or the timer could fire again while a
    // message or the preview runs its own event loop.
    Timer_Auto->stop();
    if (Label_Save->property("tag").toString() == u"save") {
        if (Save_Record()) accept();
        return;
    }
    if (!CheckInput()) return;
    const QImage canvas = Build_Canvas();
    if (canvas.isNull()) return;
    Form_PrinterPrev preview(this, canvas);
    preview.exec();
    // Decided by the shared flag that the preview sets after a successful print, not by the result
    // of exec. When the flag is not set, this window stays open for other choices.
    if (R::Print_Done()) accept();
}
