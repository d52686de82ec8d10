/*
 * A modal dialog that tells the user the program stopped suddenly and lets them send a report or
 * carry on. It ends with accept() only when the server answers "0"; the Continue label, Escape and
 * the end of the countdown all end it with reject(). Timer1 puts the focus in the text box once
 * the dialog is visible, while Timer2 drives the countdown until the user types.
 */
#include "main_window/form_main_error.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/module_cmd.h"
#include "core/module_lng.h"
#include "main_window/form_helpers.h"
#include "main_window/main_window_state.h"
#include "ui_common/module_gdi.h"
#include "ui_common/translate_form.h"
#include "web_client/module_call_server.h"

// The countdown's start value and tick length are read from Main_State() here, so later changes
// there do not affect an open dialog. Both timers start at the end of the constructor, which means
// the countdown runs from construction, not from the first show.
Form_Main_Error::Form_Main_Error(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      Count(Main_State().Abnormal_Stop_Countdown) {
    setObjectName(QStringLiteral("Form_Main_Error"));
    setWindowTitle(QStringLiteral("Vostrika"));
    setModal(true);
    Main_Forms::Fill(this, Module_GDI::Win_Color(0xF9FAFB));
    QFont f = font();
    f.setPointSizeF(12);
    setFont(f);

    using Main_Forms::Plain_Label;
    Label1 = Plain_Label(this, "Label1");
    Label1->setText(QStringLiteral("Data indicates a sudden stop to the program..."));
    QFont heading = f;
    heading.setBold(true);
    Label1->setFont(heading);
    Label3 = Plain_Label(this, "Label3");
    Label3->setText(QStringLiteral("Is everything okay?"));
    Label5 = Plain_Label(this, "Label5");
    Label5->setText(QStringLiteral(
        "To help us find and fix the problem, please send us a report of what happened."));
    Label5->setWordWrap(true);
    Label6 = Plain_Label(this, "Label6");
    Label6->setText(QStringLiteral("Type your notes here:"));
    Text_MSG = new QPlainTextEdit(this);
    Text_MSG->setObjectName(QStringLiteral("Text_MSG"));
    Text_MSG->setMinimumHeight(110);
    Label7 = new QPushButton(QStringLiteral("Send report"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then send the
    // report.
    Label7->setAutoDefault(false);
    Label2 = Plain_Label(this, "Label2");
    Label2->setText(QStringLiteral("Continue..."));
    Label2->setCursor(Qt::PointingHandCursor);
    Main_Forms::Set_Text_Colour(Label2, Module_GDI::Win_Color(0x800000));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 18);
    column->setSpacing(10);
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(Label5), static_cast<QWidget*>(Label6),
                       static_cast<QWidget*>(Text_MSG)})
        column->addWidget(w);
    auto* row = new QHBoxLayout;
    row->addWidget(Label2, 1);
    row->addWidget(Label7);
    column->addLayout(row);
    setFixedWidth(560);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1);
    Timer2 = new QTimer(this);
    Timer2->setInterval(Main_State().Abnormal_Stop_Tick_Ms);
    // The timer keeps firing each millisecond until the dialog is visible, then stops itself after
    // a single successful turn.
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (!isVisible()) return;
        Timer1->stop();
        Text_MSG->setFocus();
    });
    connect(Timer2, &QTimer::timeout, this, &Form_Main_Error::Tick);
    // Once the user types, the window waits for them for as long as they need.
    connect(Text_MSG, &QPlainTextEdit::textChanged, this, [this] {
        // Nothing starts Timer2 again, so clearing the text does not resume the countdown. The
        // check also limits the label's reset to the first edit.
        if (!Timer2->isActive()) return;
        Timer2->stop();
        Label2->setText(Module_LNG::Translate(QStringLiteral("Continue...")));
    });
    connect(Label7, &QPushButton::clicked, this, &Form_Main_Error::Send_Report);
    Main_Forms::On_Click(Label2, [this] { reject(); });
    Module_Forms::Translate_Form(this);
    Timer1->start();
    Timer2->start();
}

// Shows the remaining count before lowering it, so a start value of 3 displays 3, 2, 1 and 0 and
// the dialog closes on the fourth tick. Until the first tick the label has no number.
void Form_Main_Error::Tick() {
    Label2->setText(Module_LNG::Translate_Count(
        Count, QStringLiteral("Continue... (This window will close in %1 second)"),
        QStringLiteral("Continue... (This window will close in %1 seconds)")));
    if (Count == 0) {
        Timer2->stop();
        reject();
        return;
    }
    --Count;
}

// Sends the notes and closes the dialog on success. Text is needed to get past the first check,
// and entering it has already stopped the countdown, so the dialog cannot time out around a send.
void Form_Main_Error::Send_Report() {
    // Trimming serves only this test for blank input; the report carries the text exactly as
    // typed.
    if (Text_MSG->toPlainText().trimmed().isEmpty()) {
        QMessageBox::warning(
            this, QStringLiteral("Vostrika"),
            Module_LNG::Translate(QStringLiteral("Type something in the text box.")));
        return;
    }
    Main_Forms::Busy(true);
    const QString answer = Module_Call_Server::Send_Error_Report(Text_MSG->toPlainText());
    Main_Forms::Busy(false);
    if (answer == QLatin1String("0")) {
        accept();
        return;
    }
    // Any answer other than "0" is shown as the message, and the dialog stays open with the notes
    // intact for another try.
    Module_Fun::Show_Plain_Message(answer);
}

// Escape takes the same way out as the Continue label; other keys keep QDialog's own handling.
void Form_Main_Error::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
