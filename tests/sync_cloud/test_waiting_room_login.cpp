// The waiting-room login window: its values, masks and the QR code of the login link.
#include <QFile>
#include <QLabel>
#include <QTest>

#include "cloud_fixture.h"
#include "core/app_state.h"
#include "core/module_base64.h"
#include "keyboard.h"
#include "platform/secret_store.h"
#include "sync_cloud/form_qr.h"
#include "sync_cloud/form_waitingroom_login.h"
#include "sync_cloud/module_waiting_room.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"

namespace {

// Each test starts with the same signed-in user and settings and changes what it needs before it
// builds the window, because the labels take their values at construction.
class Waiting_Login_Test : public Cloud_Test {
  protected:
    // PIN 7 names the users/7 folder that User_File writes to, so the two must change together.
    // The name has fewer characters than UTF-8 bytes, which tests its encoding in the link.
    Waiting_Login_Test() {
        State().Settings.vostid = "1000";
        State().Settings.server_url = "https://site.example";
        State().User.PIN = "7";
        State().User.Name = QString::fromUtf8("Zoë نور");
    }
    // A second call replaces the whole file, which is how a test takes the reception password away
    // again.
    void User_File(const QString& text) { Root.Put("users/7/user_info.kv1", text.toUtf8()); }
    static QString U(const QString& text) { return Module_Base64::Base64_Encode(text, true); }
    // The QR window's text, opened from the window's QR icon; "" when none opened.
    QString Click_QR(Form_WaitingRoom_Login& w) {
        QString decoded, desc;
        // A picture left by an earlier click must go first: otherwise it could be decoded as the
        // new one, and a test could not tell that no code was made.
        QFile::remove(Root.File("tmp/qr.bmp"));
        // Queued before the click, since the answer must be ready while mouseClick() is still
        // running: the lines after it already use decoded and desc.
        Script.Then("Form_QR", [&](QWidget* q) {
            decoded = Decode_QR(Root.File("tmp/qr.bmp"));
            desc = static_cast<Form_QR*>(q)->Label_Desc->text();
            static_cast<QDialog*>(q)->accept();
        });
        QTest::mouseClick(w.Image_QR, Qt::LeftButton);
        if (!decoded.isEmpty()) {
            EXPECT_EQ(desc,
                      "Scan the code next to go to your waiting room web page.\nThe link includes "
                      "the required username and password, so there is no need to enter them "
                      "again.");
        }
        return decoded;
    }
};

}  // namespace

TEST_F(Waiting_Login_Test, Values_Masks_And_The_Link) {
    State().Settings.login_pw = Secret_Store::Protect("site pw");
    ASSERT_TRUE(Secret_Store::Is_Protected(State().Settings.login_pw));
    User_File("<pin>7</pin><rpwh>" + Secret_Store::Protect(QString::fromUtf8("قفل9")) + "</rpwh>");
    Form_WaitingRoom_Login w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Waiting room");
    EXPECT_EQ(w.Label_VostID->text(), "1000");
    EXPECT_EQ(w.Label_Username->text(), QString::fromUtf8("Zoë نور"));
    // One star stands for each character, not each byte: "site pw" has 7 with its space, and the
    // Arabic password has 4 characters in 7 UTF-8 bytes.
    EXPECT_EQ(w.Label_LoginPassword->text(), "*******");
    EXPECT_EQ(w.Label_PW->text(), "****");
    EXPECT_EQ(w.Label2->text(), "https://site.example/waiting_room/");
    Save_Screenshot(&w, "waiting_room_login");

    // The link carries all four, the user name as Base64 of its UTF-8 bytes.
    const QString link = Click_QR(w);
    // Only the vostid goes in as it is; both passwords and the user name pass through Base64, so
    // spaces and Arabic letters cannot break the address.
    EXPECT_EQ(link, "https://site.example/waiting_room/index.php?vostid=1000&vostidpw=" +
                        U("site pw") + "&user=" + U(QString::fromUtf8("Zoë نور")) +
                        "&pw=" + U(QString::fromUtf8("قفل9")));
    // The _ is value 63, which the standard alphabet writes as /, a character with its own meaning
    // in addresses. The name has 11 bytes, two past a multiple of three, and the last group 2LEg
    // decodes to D8 B1 20: a space fills it up where = would stand.
    EXPECT_EQ(U(QString::fromUtf8("Zoë نور")), "Wm_DqyDZhtmI2LEg");
    // The reception password is read again at every click; the labels keep what they showed.
    User_File("<pin>7</pin>");
    EXPECT_TRUE(Click_QR(w).endsWith("&pw="));
    EXPECT_EQ(w.Label_PW->text(), "****");

    // The page opens in the browser by a click or Enter; Escape closes.
    QTest::mouseClick(w.Label2, Qt::LeftButton);
    ASSERT_TRUE(Keyboard::Focus(&w));  // nothing in the window takes the focus
    Keyboard::Press(Qt::Key_Return);
    EXPECT_EQ(Browser.Opened, QList<QUrl>({QUrl("https://site.example/waiting_room/"),
                                           QUrl("https://site.example/waiting_room/")}));
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Waiting_Login_Test, Empty_Or_Missing_Passwords_Keep_It_Empty) {
    // No user file at all, then one without rpwh, then one that cannot be read.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        if (round == 1) User_File("<pin>7</pin><name>x</name>");
        if (round == 2) {
            // The file holds a real password, so an empty field in the link can come only from the
            // failed read.
            User_File("<rpwh>" + Secret_Store::Protect("p") + "</rpwh>");
            QFile::setPermissions(Root.File("users/7/user_info.kv1"), QFileDevice::Permissions());
            if (QFile(Root.File("users/7/user_info.kv1")).open(QIODevice::ReadOnly))
                continue;  // root reads it anyway
        }
        Form_WaitingRoom_Login w;
        EXPECT_EQ(w.Label_LoginPassword->text(), "[keep it empty]");
        EXPECT_EQ(w.Label_PW->text(), "[keep it empty]");
        // No password is a valid state: the code is still made, with both keys present and nothing
        // after them.
        const QString link = Click_QR(w);
        EXPECT_TRUE(link.contains("&vostidpw=&user=")) << link.toStdString();
        EXPECT_TRUE(link.endsWith("&pw=")) << link.toStdString();
    }
    // The administrator has no profile: no reception password.
    State().User.PIN = "0";
    Form_WaitingRoom_Login admin;
    EXPECT_EQ(admin.Label_PW->text(), "[keep it empty]");
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
}

TEST_F(Waiting_Login_Test, A_Password_That_Cannot_Be_Read_Makes_No_Code) {
    // The prefix marks the value as protected, but what follows cannot be opened, so it counts as
    // unreadable and not as empty.
    const QString broken = Secret_Store::Protected_Prefix() + "AAAAnot-a-box";
    // Each case breaks one password and leaves the other empty, so the message must name the one
    // that failed.
    const struct {
        const char* what;
        QString login_pw, rpwh, message;
    } cases[] = {
        {"login password", broken, "",
         "A saved password cannot be read on this computer, so no QR-Code was made.\n"
         "Enter the login password again in the settings."},
        {"reception password", "", broken,
         "A saved password cannot be read on this computer, so no QR-Code was made.\n"
         "Enter the reception password again in the user settings."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Script.Messages.clear();
        State().Settings.login_pw = c.login_pw;
        User_File("<pin>7</pin><rpwh>" + c.rpwh + "</rpwh>");
        Form_WaitingRoom_Login w;
        const QLabel* label = c.login_pw.isEmpty() ? w.Label_PW : w.Label_LoginPassword;
        EXPECT_EQ(label->text(), "[cannot be read]");
        EXPECT_EQ(Click_QR(w), "");
        EXPECT_FALSE(QFile::exists(Root.File("tmp/qr.bmp")));
        ASSERT_EQ(Script.Messages.size(), 1);
        EXPECT_EQ(Script.Messages[0].Title, "Error,");
        EXPECT_EQ(Script.Messages[0].Text, c.message);
    }
    EXPECT_EQ(Script.Pending(), 2);  // the QR window never came, in either case
}

TEST_F(Waiting_Login_Test, Only_A_Web_Address_Opens_And_The_Launcher_Opens_It) {
    State().Settings.server_url = "file:///etc/";
    Form_WaitingRoom_Login w;
    w.show();
    // Without the focus Return would not reach the window, and an empty list would prove nothing
    // about the file address.
    ASSERT_TRUE(Keyboard::Focus(&w));
    Keyboard::Press(Qt::Key_Return);
    EXPECT_TRUE(Browser.Opened.isEmpty());
    w.close();

    bool opened = false;
    Script.Then("Form_WaitingRoom_Login", [&opened](QWidget* d) {
        opened = true;
        static_cast<QDialog*>(d)->reject();
    });
    ASSERT_TRUE(bool(Launchers().Form_WaitingRoom_Login));
    Launchers().Form_WaitingRoom_Login();
    EXPECT_TRUE(opened);
}

TEST_F(Waiting_Login_Test, Right_To_Left_Is_Translated_Not_Mirrored) {
    Use_Arabic();
    Form_WaitingRoom_Login w;
    w.show();
    EXPECT_EQ(w.layoutDirection(), Qt::LeftToRight);
    // The direction alone does not show where the controls stand; mirroring would change both of
    // these x values.
    EXPECT_EQ(w.Label_VostID->x(), 66);
    EXPECT_EQ(w.Image_QR->x(), 376);
    Save_Screenshot(&w, "waiting_room_login_rtl");
}
