/*
 * Shows the address of the waiting-room page beside a picture of its login form, with the saved
 * values laid over the picture's fields. The constructor builds the labels, translates them and
 * only then fills in the values, so that a name is not looked up as a phrase. The displayed values
 * are read once, whereas Show_Login_QR reads them again and therefore uses what is saved at the
 * moment of the click.
 */
#include "sync_cloud/form_waitingroom_login.h"

#include <QKeyEvent>
#include <QLabel>
#include <QUrl>

#include "core/module_lng.h"
#include "sync_cloud/form_cloud_controls.h"
#include "sync_cloud/form_qr.h"
#include "sync_cloud/module_waiting_room.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_helpers.h"
#include "ui_common/module_support.h"
#include "users_settings/waiting_room_login.h"

using Module_LNG::Translate;

namespace {

// Image1 fills exactly this area and the field positions below are measured on it, so a change of
// size means measuring them again.
constexpr int Window_Width = 720;
constexpr int Window_Height = 360;
// The figure's four fields, one under another (the picture drawn to the window's size).
constexpr int Field_Left = 66;
constexpr int Field_Width = 244;
// With a height of 36 the first field ends at 122, which leaves 22 before the next one at 144.
constexpr int Field_Tops[4] = {86, 144, 202, 259};
constexpr int Field_Height = 36;

}  // namespace

Form_WaitingRoom_Login::Form_WaitingRoom_Login(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_WaitingRoom_Login"));
    setWindowTitle(QStringLiteral("Waiting room"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Window_Width, Window_Height);
    // Translated, not mirrored: the fields stand on the figure of the page's form.
    setLayoutDirection(Qt::LeftToRight);
    // Created first, so the labels made after it are stacked above the picture.
    Image1 = Cloud_Forms::Picture(this, "Image1", QRect(0, 0, Window_Width, Window_Height));
    // The two arrays and Field_Tops share one index: entry 1 is Label_LoginPassword at y 144. The
    // pointers to the members let the loop store each new label in its own member. The texts stay
    // empty until the values are read.
    QLabel** fields[] = {&Label_VostID, &Label_LoginPassword, &Label_Username, &Label_PW};
    const char* names[] = {"Label_VostID", "Label_LoginPassword", "Label_Username", "Label_PW"};
    for (int i = 0; i < 4; ++i)
        *fields[i] = Cloud_Forms::Text(this, names[i], QString(),
                                       QRect(Field_Left, Field_Tops[i], Field_Width, Field_Height),
                                       Qt::white);
    Label1 = Cloud_Forms::Text(this, "Label1", QStringLiteral("Click to open URL:"),
                               QRect(376, 40, 328, 24), Qt::white);
    Label2 = Cloud_Forms::Text(this, "Label2", Module_Users::Waiting_Room_Page(),
                               QRect(376, 66, 328, 24), Qt::white);
    // font() gives no way to change the label's font in place, so a copy is altered and set back.
    QFont link = Label2->font();
    link.setUnderline(true);
    Label2->setFont(link);
    Cloud_Forms::On_Click(Label2, [this] { Open_Page(); });
    Label3 = Cloud_Forms::Text(
        this, "Label3", QStringLiteral("and enter the data as shown in the adjacent figure."),
        QRect(376, 96, 328, 48), Qt::white, true, Qt::AlignLeft | Qt::AlignTop);
    Label4 = Cloud_Forms::Text(this, "Label4", QStringLiteral("Or click to create QR-code"),
                               QRect(376, 170, 328, 24), Qt::white);
    Image_QR = Cloud_Forms::Picture(this, "Image_QR", QRect(376, 204, 96, 96));
    Cloud_Forms::On_Click(Image_QR, [this] { Show_Login_QR(); });

    // Loading: the translation, the values as they are now, the pictures.
    Translate_Form();
    // Must come after Translate_Form, which skips empty labels. Calling that method again later
    // would send the filled-in values through Translate as well.
    const Module_Users::Waiting_Room_Login v = Module_Users::Read_Waiting_Room_Login();
    Label_VostID->setText(v.Vostid);
    Label_Username->setText(v.User_Name);
    Label_LoginPassword->setText(Module_Users::Shown_Password(v.Login_PW, v.Login_PW_Unreadable));
    Label_PW->setText(Module_Users::Shown_Password(v.Reception_PW, v.Reception_PW_Unreadable));
    Module_Fun::Load_Theme_Picture(QStringLiteral("waitingroom_login"), Image1, Qt::white);
    Module_Fun::Load_Theme_Picture(QStringLiteral("QR"), Image_QR, Qt::white);
}

// Walks the labels itself and changes only texts and tooltips, so the left-to-right layout set in
// the constructor stays. In English it returns before touching anything.
void Form_WaitingRoom_Login::Translate_Form() {
    if (Module_LNG::LNG_Is_English()) return;
    setWindowTitle(Translate(windowTitle()));
    for (QLabel* label : findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) label->setText(Translate(label->text()));
        if (!label->toolTip().isEmpty()) label->setToolTip(Translate(label->toolTip()));
    }
}

void Form_WaitingRoom_Login::Show_Login_QR() {
    const Module_Users::Waiting_Room_Login v = Module_Users::Read_Waiting_Room_Login();
    // One unreadable password is enough to stop, as the link needs both. If both are unreadable,
    // the message names the login password, and the reception password is reported at the next
    // try.
    if (v.Login_PW_Unreadable || v.Reception_PW_Unreadable) {
        Module_Forms::Show_Message(
            QStringLiteral("Error,"),
            {QStringLiteral("A saved password cannot be read on this computer, so no QR-Code "
                            "was made."),
             v.Login_PW_Unreadable
                 ? QStringLiteral("Enter the login password again in the settings.")
                 : QStringLiteral("Enter the reception password again in the user settings.")},
            2);
        return;
    }
    // The two sentences are translated separately and joined afterwards, so each is looked up as a
    // phrase of its own.
    Module_QR::Show_QR(
        Module_Waiting_Room::Login_Link(v), QString(),
        Translate(QStringLiteral("Scan the code next to go to your waiting room web page.")) +
            QStringLiteral("\r\n") +
            Translate(QStringLiteral("The link includes the required username and password, so "
                                     "there is no need to enter them again.")));
}

// Asks for the address again instead of reading Label2, whose text has passed through Translate.
void Form_WaitingRoom_Login::Open_Page() {
    (void)Module_Fun::Open_Web_Link(QUrl(Module_Users::Waiting_Room_Page()));
}

void Form_WaitingRoom_Login::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            reject();
            return;
        // Return is the main key and Enter the one on the number pad. Both open the page and leave
        // the window open.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Open_Page();
            return;
        default:
            // Accepted without calling the base class, so other keys end here.
            event->accept();
    }
}
