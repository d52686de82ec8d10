/*
 * Builds a fixed dialog with two stacked panels, an entry form and a progress view, and drives one
 * account recovery through them. Next swaps the panels and starts Timer1; its tick runs
 * Recover_Email, whose callbacks update the status label and handle events while the work goes on.
 * Running marks that stretch and keeps the window open. Done is set only after success and lets
 * the dialog end as accepted; after a failure the close button appears and the dialog can only end
 * as rejected.
 */
#include "sync_cloud/form_account_recover.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "sync_cloud/form_cloud_controls.h"
#include "sync_cloud/module_account_recover.h"
#include "ui_common/form_controls.h"
#include "ui_common/module_date.h"
#include "ui_common/module_gdi.h"
#include "ui_common/show_msg.h"
#include "ui_common/translate_form.h"
#include "web_client/module_call_server.h"
#include "web_client/web_client_state.h"

using Module_LNG::Translate;

namespace {

constexpr int Window_Width = 560;
constexpr int Window_Height = 400;
const QColor Back = Qt::white;
const QColor Ink = QColor(0x33, 0x33, 0x33);

QLineEdit* Box(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(place);
    return box;
}

// Both panels fill the window from its top left corner, so switching views means hiding one and
// showing the other.
QWidget* Panel(QWidget* parent, const char* name) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(0, 0, Window_Width, Window_Height);
    return panel;
}

}  // namespace

Form_Account_Recover::Form_Account_Recover(QWidget* parent) : QDialog(parent) {
    Cloud_Forms::Fixed_Dialog(this, "Form_Account_Recover", QStringLiteral("Vostrika"),
                              QSize(Window_Width, Window_Height), Back);
    using Cloud_Forms::Text;

    Picture_Recover = Panel(this, "Picture_Recover");
    Label13 = Text(Picture_Recover, "Label13",
                   QStringLiteral("Enter the admin email address to start the recovery:"),
                   QRect(40, 40, 480, 24), Ink);
    // The prompt is the box's real text, not a placeholder; it is selected on focus so that typing
    // replaces it.
    Text_Recover_Email = Box(Picture_Recover, "Text_Recover_Email",
                             Translate(QStringLiteral("Your email here")), QRect(40, 70, 480, 32));
    Label11 = Text(Picture_Recover, "Label11",
                   QStringLiteral("Enter the authentication code that was sent to you when you "
                                  "created the account:"),
                   QRect(40, 122, 480, 44), Ink, true);
    Text_Recover_Auth =
        Box(Picture_Recover, "Text_Recover_Auth",
            Translate(QStringLiteral("Authentication code here")), QRect(40, 172, 480, 32));
    // The service compares the code with the one it sent.
    Module_Fun::Number_Box(Text_Recover_Auth);
    Label_Recover_Auth_Send = Text(Picture_Recover, "Label_Recover_Auth_Send",
                                   QStringLiteral("Send authentication code again"),
                                   QRect(40, 214, 480, 24), Module_GDI::Win_Color(0xC07000));
    // font() returns a copy, so the underline takes effect only through setFont.
    QFont link = Label_Recover_Auth_Send->font();
    link.setUnderline(true);
    Label_Recover_Auth_Send->setFont(link);
    Label_Recover_Next = Text(Picture_Recover, "Label_Recover_Next", QStringLiteral("NEXT"),
                              QRect(380, 320, 140, 40), Qt::white, false, Qt::AlignCenter);
    Cloud_Forms::Fill(Label_Recover_Next, Module_GDI::Win_Color(0x00C000));
    Cloud_Forms::Bold(Label_Recover_Next);

    Picture_Recover_Now = Panel(this, "Picture_Recover_Now");
    Image_Backup_Wait =
        Cloud_Forms::Picture(Picture_Recover_Now, "Image_Backup_Wait", QRect(240, 50, 80, 80));
    Label_Recover_Stat = Text(Picture_Recover_Now, "Label_Recover_Stat",
                              QStringLiteral("Preparing for data recovery"),
                              QRect(40, 150, 480, 64), Ink, true, Qt::AlignCenter);
    Cloud_Forms::Bold(Label_Recover_Stat);
    Label_Recover_Caption =
        Text(Picture_Recover_Now, "Label_Recover_Caption",
             QStringLiteral("Data is being restored from the server, do not close this window "
                            "or turn off your computer."),
             QRect(40, 222, 480, 48), Module_GDI::Win_Color(0x0000C0), true, Qt::AlignCenter);
    Image_Recover_Close =
        Cloud_Forms::Picture(Picture_Recover_Now, "Image_Recover_Close", QRect(200, 300, 160, 40));
    Label_Recover_Close =
        Text(Picture_Recover_Now, "Label_Recover_Close", QStringLiteral("Close"),
             QRect(200, 300, 160, 40), QColor(28, 113, 216), false, Qt::AlignCenter);
    // The button picture is an outline: the caption takes its colour.
    Cloud_Forms::Bold(Label_Recover_Close);
    // The window opens on the entry panel, and the close button stays hidden until a recovery
    // fails.
    Picture_Recover_Now->hide();
    Image_Recover_Close->hide();
    Label_Recover_Close->hide();
    Show_Icon(QStringLiteral("wait"));
    int w = Image_Recover_Close->width(), h = Image_Recover_Close->height();
    Image_Recover_Close->setPixmap(QPixmap::fromImage(Module_GDI::Load_Image_Picture(
        State().Data_Root + QStringLiteral("icons/btn.png"), w, h, Back, false)));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The recovery starts about 300 ms after Next, which leaves the event loop time to draw the
    // progress panel before the long work begins.
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &Form_Account_Recover::Timer1_Tick);

    Cloud_Forms::On_Click(Label_Recover_Auth_Send, [this] {
        (void)Module_Call_Server::Send_Auth_Code_Recovery(Text_Recover_Email->text());
        // A failed transfer leaves the hourglass on.
        Module_Call_Server::Set_Wait_Cursor(false);
    });
    Cloud_Forms::On_Click(Label_Recover_Next, [this] { Next(); });
    Cloud_Forms::On_Click(Label_Recover_Close, [this] { close(); });
    connect(Text_Recover_Email, &QLineEdit::returnPressed, Text_Recover_Auth,
            [this] { Text_Recover_Auth->setFocus(); });
    // Enter in the code box starts the recovery just as NEXT does, while Enter in the e-mail box
    // only moves on to the code.
    connect(Text_Recover_Auth, &QLineEdit::returnPressed, this, [this] { Next(); });
    Text_Recover_Email->installEventFilter(this);
    Text_Recover_Auth->installEventFilter(this);
    Module_Forms::Translate_Form(this);
}

void Form_Account_Recover::Set_Email(const QString& email) {
    // An empty e-mail keeps the prompt; either text ends up selected, so the first key typed
    // replaces it.
    if (!email.isEmpty()) Text_Recover_Email->setText(email);
    Text_Recover_Email->selectAll();
    Text_Recover_Email->setFocus();
}

void Form_Account_Recover::Next() {
    // A hidden entry panel means the recovery was already started, so a second click or Enter does
    // nothing. isVisible is also false while the dialog itself is not shown, so calling Next
    // before that has no effect either.
    if (!Picture_Recover->isVisible() || Running) return;
    Picture_Recover->hide();
    Picture_Recover_Now->show();
    Timer1->start();
}

QString Form_Account_Recover::Recover_Email(const QString& email, const QString& auth) {
    Module_Account_Recover::Progress progress;
    progress.Status = [this](const QString& text, bool step) {
        Label_Recover_Stat->setText(Translate(text));
        // Handling events redraws the label during the work. A close request can arrive here too,
        // which is why done and closeEvent check Running.
        if (step) QCoreApplication::processEvents();
    };
    progress.Pause = [](double seconds) {
        // The scale is read at each pause: with 0.5, a pause of 2 seconds lasts 1.
        Module_Date::Wait_Seconds(seconds * Module_Account_Recover::Timing().Wait_Scale, false);
    };
    // Emptied first, so that a run that reports no damaged patients does not show the list of an
    // earlier one.
    Left_Out.clear();
    progress.Left_Out = [this](const QStringList& pins) { Left_Out = pins; };
    return Module_Account_Recover::Recover_Email(email, auth, progress);
}

void Form_Account_Recover::Timer1_Tick() {
    // The timer repeats, and the recovery handles events: without the stop, a later tick would
    // start a second recovery inside the first.
    Timer1->stop();
    Running = true;
    QString result;
    {
        // The block ends the life of busy before any result or message is shown.
        Cloud_Forms::Busy busy;
        result = Recover_Email(Text_Recover_Email->text(), Text_Recover_Auth->text());
    }
    Label_Recover_Caption->hide();
    if (!result.isEmpty()) {
        // Cleared so that the window can be closed again. Done stays false, so closing now ends as
        // rejected, and the hidden entry panel keeps Next from starting another run.
        Running = false;
        Show_Icon(QStringLiteral("error_yellow"));
        Label_Recover_Stat->setText(Translate(result));
        Image_Recover_Close->show();
        Label_Recover_Close->show();
        return;
    }
    Show_Icon(QStringLiteral("available"));
    // The others are recovered; the user learns which patients the server sent damaged.
    if (!Left_Out.isEmpty())
        (void)Module_Fun::Show_MSG(Translate(QStringLiteral("Warning,")),
                                   Module_Account_Recover::Left_Out_Text(Left_Out), 2);
    Label_Recover_Stat->setText(Translate(QStringLiteral("Finish, please wait")));
    Label_Recover_Stat->repaint();
    // With a scale of 1 the final message stays for one second before the window closes.
    Module_Date::Wait_Seconds(Module_Account_Recover::Timing().Wait_Scale, false);
    // Both flags must be set before accept, which ends in done: with Running still true the window
    // would stay open, and with Done still false the result would become Rejected.
    Done = true;
    Running = false;
    accept();
}

void Form_Account_Recover::Show_Icon(const QString& name) {
    int w = Image_Backup_Wait->width(), h = Image_Backup_Wait->height();
    Image_Backup_Wait->setPixmap(QPixmap::fromImage(Module_GDI::Load_Image_Picture(
        State().Data_Root + QStringLiteral("icons/") + name + QStringLiteral(".png"), w, h, Back,
        false)));
}

void Form_Account_Recover::done(int result) {
    // The files are being written: the window stays until that is over.
    if (Running) return;
    // Accepted gets through only after a finished recovery; before that, whatever result is passed
    // turns into Rejected.
    QDialog::done(Done ? result : QDialog::Rejected);
}

bool Form_Account_Recover::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // The selection waits until the current events are handled, because a mouse press that
        // gives the focus then places the cursor and would drop a selection made now. With box as
        // context, the call is cancelled if the box is destroyed first.
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return QDialog::eventFilter(watched, event);
}

void Form_Account_Recover::closeEvent(QCloseEvent* event) {
    // Closing from the title bar arrives as this event, so it needs the same refusal as done.
    if (Running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
