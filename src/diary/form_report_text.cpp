/*
 * Runs a fixed-size modal window that asks for a date range, has Module_Report turn it into text,
 * and shows or saves that text. The constructor lays everything out under a splash and starts a
 * timer; the first tick that finds the window visible lifts the splash, asks for the range and
 * computes. Later clicks on the caption and the two icons arrive through eventFilter. Report_From,
 * Report_To and Text_Value carry the state between these steps, and Busy keeps clicks, keys and a
 * second run out while a report is being computed.
 */
#include "diary/form_report_text.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "diary/form_diary_controls.h"
#include "diary/module_report.h"
#include "ui_common/common_dialogue.h"
#include "ui_common/form_controls.h"
#include "ui_common/launchers.h"
#include "ui_common/module_date.h"
#include "ui_common/show_msg.h"
#include "ui_common/translate_form.h"
#include "ui_common/ui_state.h"

using Diary_Controls::New_Label;
using Diary_Controls::Set_Back;
using Module_LNG::Translate;

namespace {
// The icons and the text box are placed from these two. The caption is not: it ends at 16 + 480 =
// 496, and the first icon starts at 640 - 80 = 560, so a narrower window can make them overlap.
constexpr int Window_Width = 640;
constexpr int Window_Height = 520;
const QColor Splash_Back(250, 250, 250);

}  // namespace

Form_Report_Text::Form_Report_Text(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Report_Text"));
    setWindowTitle(QStringLiteral("Report"));
    setModal(true);
    setFixedSize(Window_Width, Window_Height);
    Set_Back(this, Qt::white);

    Label_BG = New_Label(this, QStringLiteral("Label_BG"), {0, 0, Window_Width, 48});
    Set_Back(Label_BG, QColor(243, 243, 243));
    Label_Date = New_Label(this, QStringLiteral("Label_Date"), {16, 12, 480, 24});
    Label_Date->setText(QStringLiteral("From 00/00/0000  To 00/00/0000"));
    Label_Date->setCursor(Qt::PointingHandCursor);
    Label_Date->installEventFilter(this);
    Image_Refresh =
        New_Label(this, QStringLiteral("Image_Refresh"), {Window_Width - 80, 12, 24, 24});
    Image_Refresh->setToolTip(QStringLiteral("Refresh"));
    Image_Save = New_Label(this, QStringLiteral("Image_Save"), {Window_Width - 44, 12, 24, 24});
    Image_Save->setToolTip(QStringLiteral("Save"));
    for (QLabel* l : {Image_Refresh, Image_Save}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(16, 64, Window_Width - 32, Window_Height - 80);
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setTabStopDistance(32);
    Text1->installEventFilter(this);

    Picture_PRG = new QWidget(this);
    Picture_PRG->setObjectName(QStringLiteral("Picture_PRG"));
    Picture_PRG->setGeometry((Window_Width - 320) / 2, (Window_Height - 80) / 2, 320, 80);
    Set_Back(Picture_PRG, Qt::white);
    Label1 = New_Label(Picture_PRG, QStringLiteral("Label1"), {16, 8, 288, 24});
    Label1->setText(QStringLiteral("Collecting information..."));
    Label_Prg_Back = New_Label(Picture_PRG, QStringLiteral("Label_Prg_Back"), {16, 44, 288, 8});
    Set_Back(Label_Prg_Back, QColor(224, 224, 224));
    Label_PRG = New_Label(Picture_PRG, QStringLiteral("Label_PRG"), {16, 44, 1, 8});
    Set_Back(Label_PRG, QColor(0, 120, 215));
    Picture_PRG->hide();

    Picture_Splash = new QWidget(this);
    Picture_Splash->setObjectName(QStringLiteral("Picture_Splash"));
    Set_Back(Picture_Splash, Splash_Back);
    Image_Splash = New_Label(Picture_Splash, QStringLiteral("Image_Splash"), {0, 0, 128, 128});
    Timer_Splash = new QTimer(Picture_Splash);
    Timer_Splash->setInterval(500);
    connect(Timer_Splash, &QTimer::timeout, this, &Form_Report_Text::Splash_Tick);

    // The window's Load.
    Translate_Form();
    Picture_Splash->setGeometry(0, 0, Window_Width, Window_Height);
    Image_Splash->move((Window_Width - Image_Splash->width()) / 2,
                       (Window_Height - Image_Splash->height()) / 2);
    Module_Fun::Load_Theme_Picture(QStringLiteral("report"), Image_Splash, Splash_Back);
    Module_Fun::Load_Theme_Picture(QStringLiteral("16_refresh"), Image_Refresh, Qt::white);
    Module_Fun::Load_Theme_Picture(QStringLiteral("page_save"), Image_Save, Qt::white);
    // Set before the timer starts, because the first tick hands both ends to the date picker and
    // an end the user leaves unpicked keeps this value.
    Report_From = Module_Date::First_Of_Month();
    Report_To = Module_Date::Today_YMD();
    Label_PRG->move(Label_Prg_Back->x(), Label_PRG->y());
    // The splash has to lie above the other children until the first tick hides it; eventFilter
    // also ignores clicks for as long as it is visible.
    Picture_Splash->raise();
    Timer_Splash->start();
}

void Form_Report_Text::Translate_Form() {
    Module_Forms::Translate_Form(this);
    if (!Module_LNG::LNG_Right_To_Left()) return;
    // Its lines start with dates and numbers, which alone would lay them out left to right;
    // a plain text box aligns by the letter, not by the direction, so both are set.
    QTextOption option = Text1->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    // In a right-to-left layout Qt swaps left and right alignment; AlignAbsolute keeps this one at
    // the physical right edge.
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    Text1->document()->setDefaultTextOption(option);
}

void Form_Report_Text::Splash_Tick() {
    // The timer repeats every 500 ms, so a window built but not yet shown just waits for a later
    // tick and asks for no dates.
    if (!isVisible()) return;
    // Stopped before the picker opens, so that no further tick can start a second selection.
    Timer_Splash->stop();
    Picture_Splash->hide();
    Select_Range();
    Rfrsh();
}

// The picked dates come back through the shared Ui_State, not as a return value. Each end is
// replaced on its own, and an empty one leaves that end of the range as it was.
void Form_Report_Text::Select_Range() {
    Module_Date::Pick_Date_Range(Report_From, Report_To);
    const Ui_Common_State& ui = Ui_State();
    if (!ui.Selected_Date_From.isEmpty()) Report_From = ui.Selected_Date_From;
    if (!ui.Selected_Date_To.isEmpty()) Report_To = ui.Selected_Date_To;
}

// Busy and the wait cursor are set at the start and undone at the end. Any early return added in
// between has to undo both, or the window stays deaf to clicks and keys under a wait cursor.
void Form_Report_Text::Rfrsh() {
    if (Busy) return;
    Busy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Label_Date->setText(Module_Report::Range_Caption(Report_From, Report_To));
    Text1->hide();
    Label_PRG->setGeometry(Label_Prg_Back->x(), Label_PRG->y(), 1, Label_PRG->height());
    Picture_PRG->show();
    // Paints the new caption and the empty bar at once, since the computation that follows holds
    // up normal painting.
    repaint();
    QApplication::processEvents();
    const Module_Report::Report report =
        Module_Report::Build_Report(Report_From, Report_To, [this](int done, int all) {
            // The bar's share of its 288-pixel track: 256 of 1024 patients give 256 * 288 / 1024 =
            // 72. The product is taken in 64 bits so a large count cannot overflow, and a total of
            // 0 gives no division.
            const int w = all > 0 ? int(qint64(done) * Label_Prg_Back->width() / all) : 0;
            Label_PRG->resize(qMax(1, w), Label_PRG->height());
            // Lets the bar redraw, but also delivers clicks and keys in the middle of the run,
            // which is why the handlers test Busy.
            QApplication::processEvents();
        });
    // Kept apart from the text box, which gives its text back with bare LF line ends; Save_Report
    // writes this string with its CR LF.
    Text_Value = Module_Report::Report_Text(report);
    Text1->setPlainText(Text_Value);
    Picture_PRG->hide();
    Text1->show();
    QApplication::restoreOverrideCursor();
    Busy = false;
}

void Form_Report_Text::Save_Report() {
    Cls_Open dialog(Module_CommonDialogue::Dialog_Kind::Backups_Exports);
    dialog.Filter = QStringLiteral(".txt");
    if (!dialog.ShowSave(this)) return;
    // A chosen "march" becomes "march.txt", while "march.TXT" stays as it is.
    const QString path = Module_Report::Report_File_Name(dialog.FileName);
    // The dialog confirmed its own name; the name with ".txt" is another file.
    if (path != dialog.FileName && QFileInfo::exists(path)) {
        const int answer = Module_Fun::Show_MSG(
            Translate(QStringLiteral("Attention!")),
            Translate(QStringLiteral("This file already exists, do you want to replace it?")) +
                QStringLiteral("\r\n") + path,
            5, QStringLiteral("Vostrika"), QStringLiteral("For more information click here"),
            QString(), QColor(0, 0, 128), 0, Translate(QStringLiteral("Yes")), QColor(0, 0, 192),
            Qt::white, Translate(QStringLiteral("No")));
        // Any answer but 1 leaves the existing file untouched and ends the save.
        if (answer != 1) return;
    }
    QString error;
    if (!Module_Report::Save_Report(path, Text_Value, error)) {
        Module_Fun::Show_MSG(QString(), error + QStringLiteral("\r\n") + path, 2);
        return;
    }
    const QColor navy(0, 0, 128), blue(0, 0, 192);
    Module_Fun::Show_MSG(
        Translate(QStringLiteral("Done,")),
        Translate(QStringLiteral("Report has been saved in")) + QStringLiteral("\r\n") + path, 1,
        QStringLiteral("Vostrika"), QStringLiteral("For more information click here"), QString(),
        navy, 0, QStringLiteral("Ok"), blue, Qt::white, QString(), blue, Qt::white, QString(), blue,
        Qt::white, Qt::white, Qt::white, State().Settings.msg_auto_hide_delay, 0);
}

// While a report is computed no key closes the window, because Rfrsh is still running and using
// its controls. Other keys are dropped here, as the base class is not called.
void Form_Report_Text::keyPressEvent(QKeyEvent* event) {
    if (Busy) return;
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter)
        reject();
}

bool Form_Report_Text::eventFilter(QObject* watched, QEvent* event) {
    // The window sees Escape and Enter before the text box.
    if (event->type() == QEvent::KeyPress && watched == Text1) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter) {
            keyPressEvent(key);
            return true;
        }
        // Lets the text box handle its own keys, such as scrolling and copying.
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease) return QDialog::eventFilter(watched, event);
    // Releases of other buttons are swallowed without an action.
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return true;
    // A report being computed lets events run; clicks then are ignored.
    if (Busy || Picture_Splash->isVisible()) return true;
    // The caption asks for a new range and recomputes even when the picker changed nothing;
    // Refresh reuses the current range and asks only if one end is empty.
    if (watched == Label_Date) {
        Select_Range();
        Rfrsh();
    } else if (watched == Image_Refresh) {
        if (Report_From.isEmpty() || Report_To.isEmpty()) Select_Range();
        Rfrsh();
    } else if (watched == Image_Save) {
        Save_Report();
    }
    return true;
}
