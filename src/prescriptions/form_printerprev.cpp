/*
 * Shows the finished printer page scaled into a fixed frame and sends the full-size canvas to the
 * current printer or to a PDF file. Printer, paper and orientation come from R::Current(), which
 * Form_Printer has to set before it opens this dialog. Printing starts from the button, or from a
 * timer once the window is visible if the user's direct setting is on. Success is passed back
 * through R::Print_Done().
 */
#include "prescriptions/form_printerprev.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "prescriptions/form_presc_common.h"
#include "prescriptions/presc_printer.h"
#include "ui_common/common_dialogue.h"
#include "ui_common/module_theme.h"
#include "visits/form_visits_common.h"

namespace F = Module_Presc_Forms;
namespace R = Module_Presc_Printer;
using Module_LNG::Translate;

namespace {

// The key carries the user's PIN, and differs from the setting behind the similar check box in
// Form_Printer: the two automatic starts are switched separately.
QString Direct_Setting() {
    return QStringLiteral("user_print_prev_direct_") + State().User.PIN;
}

constexpr int Frame_W = 460, Frame_H = 600;

}  // namespace

Form_PrinterPrev::Form_PrinterPrev(QWidget* parent, const QImage& canvas)
    : QDialog(parent), Canvas(canvas) {
    setObjectName(QStringLiteral("Form_PrinterPrev"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Picture_Frame"));
    frame->setFixedSize(Frame_W, Frame_H);
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, QColor(229, 229, 229));
    frame->setPalette(p);
    Picture_IMG = new QLabel(frame);
    Picture_IMG->setObjectName(QStringLiteral("Picture_IMG"));
    // The whole page at 100 percent when it fits, else the largest zoom that fits.
    const QSize shown = Canvas.width() <= Frame_W && Canvas.height() <= Frame_H
                            ? Canvas.size()
                            : Canvas.size().scaled(Frame_W, Frame_H, Qt::KeepAspectRatio);
    // A canvas of 2100 by 2970 exceeds the frame, so height decides: 600 * 2100 / 2970 gives 424
    // by 600. The move below then centres it at x = (460 - 424) / 2 = 18, y = 0.
    Picture_IMG->setFixedSize(shown);
    // The aspect ratio can be ignored because the target size already keeps it. The scaled copy is
    // for the screen; Print uses Canvas itself.
    Picture_IMG->setPixmap(
        QPixmap::fromImage(Canvas.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    Picture_IMG->move((Frame_W - shown.width()) / 2, (Frame_H - shown.height()) / 2);
    Check_Print_Direct = F::Check_Box(this, "Check_Print_Direct");
    Label4 = F::Caption(this, "Label4", "Start printing automatically next time.");
    Label4->setCursor(Qt::PointingHandCursor);
    Label1 = F::Caption(this, "Label1",
                        "To stop printing directly press any key while loading this window.");
    Label1->setWordWrap(true);
    Label_Print = F::Button(this, "Label_Print", "Start printing");
    const QImage print = Module_Theme::Theme_Picture(QStringLiteral("print"), 24, 24, Qt::white);
    if (!print.isNull()) Label_Print->setIcon(QPixmap::fromImage(print));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    auto* direct = new QHBoxLayout;
    direct->addWidget(Check_Print_Direct);
    direct->addWidget(Label4, 1);
    layout->addLayout(direct);
    layout->addWidget(Label1);
    layout->addWidget(Label_Print);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Label_Print, &QPushButton::clicked, this, &Form_PrinterPrev::Print);
    connect(Check_Print_Direct, &QCheckBox::clicked, this, &Form_PrinterPrev::Direct_Clicked);
    // setChecked does not emit clicked, so the handler that stores the setting is called by hand.
    Module_Visits::On_Click(Label4, [this] {
        const bool on = !Check_Print_Direct->isChecked();
        Check_Print_Direct->setChecked(on);
        Direct_Clicked();
        if (on)
            F::Message(
                QStringLiteral("Remember,"),
                {QStringLiteral("To stop printing directly press any key loading the window.")}, 3);
    });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    F::Timer_Keys(this, Timer1, [this] { Print(); });
    // Waits for the window to be visible, then stops before printing. The box is read on this
    // tick, so unticking it before then still prevents the automatic print.
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (!isVisible()) return;
        Timer1->stop();
        if (Check_Print_Direct->isChecked()) Print();
    });
    Translate_Form();
    if (R::Get_Value(Direct_Setting()) == u"1") {
        Check_Print_Direct->setChecked(true);
        Direct_Clicked();
    }
    // Started whatever the setting says; the tick decides whether to print.
    Timer1->start();
}

void Form_PrinterPrev::Translate_Form() {
    F::Translate_Captions(this, QStringLiteral("Preview"));
}

void Form_PrinterPrev::Direct_Clicked() {
    (void)R::Set_Flag(Direct_Setting(), Check_Print_Direct->isChecked());
}

// Sets up the printer and prints the canvas. A cancelled file dialog, a printer no longer listed
// or a failed print returns with the dialog open and R::Print_Done() untouched, so the user can
// try again.
void Form_PrinterPrev::Print() {
    // The dialogs below run their own event loops, in which a running timer could call Print a
    // second time.
    Timer1->stop();
    const R::Current_Printer& c = R::Current();
    std::unique_ptr<QPrinter> printer;
    if (c.Name == R::Pdf_Printer_Name()) {
        const QString file = Module_CommonDialogue::Open_Save_Dialog(
            this, Module_CommonDialogue::Dialog_Kind::Print_To_File, true, QString(),
            QStringLiteral("PDF|*.pdf"), QString(), QStringLiteral("pdf"));
        if (file.isEmpty()) return;
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
    } else {
        // A printer removed since it was chosen would print elsewhere or nowhere.
        if (!R::Printer_Listed(c.Name)) {
            QMessageBox::warning(
                this, QString(),
                Translate(QStringLiteral("The printer could not be found:")) + u' ' + c.Name);
            return;
        }
        printer =
            std::make_unique<QPrinter>(QPrinterInfo::printerInfo(c.Name), QPrinter::HighResolution);
    }
    const QPageSize paper = R::Paper_Size(c.Paper_Code);
    // A paper code that stands for no size falls back to A4 instead of giving the printer an
    // invalid page.
    printer->setPageSize(paper.isValid() ? paper : QPageSize(QPageSize::A4));
    printer->setPageOrientation(c.Portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    // The user's left and upper margins went into the canvas request in
    // Form_Printer::Build_Canvas, so the printer must not add its own on top.
    printer->setPageMargins(QMarginsF(0, 0, 0, 0));
    printer->setDocName(QStringLiteral("Prescription"));
    if (!R::Print_Canvas(*printer, Canvas)) {
        QMessageBox::warning(this, QString(),
                             Translate(QStringLiteral("The page could not be printed.")));
        return;
    }
    // Set before the dialog closes, because Form_Printer::Main_Command reads it as soon as exec
    // returns and then closes too.
    R::Print_Done() = true;
    accept();
}
