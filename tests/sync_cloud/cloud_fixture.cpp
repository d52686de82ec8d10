/*
 * Puts a test practice and the in-memory service double on the same account, and gathers what the
 * program did with them: links opened, requests sent and messages shown. The constructor copies
 * the double's account number and upload password into the settings and points the server address
 * at the double before the windows are installed. The destructor loads English again, because the
 * language one test chose would otherwise last into the next.
 */
#include "cloud_fixture.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "sync_cloud/sync_cloud_windows.h"
#include "ui_test_support.h"
#include "web_client/web_client_state.h"

QString Decode_QR(const QString& path) {
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), path});
    // A zbarimg that cannot start, or runs longer than 30 seconds, gives an empty text, the same
    // as a picture without a code.
    if (!zbar.waitForFinished(30000)) return {};
    QByteArray out = zbar.readAllStandardOutput();
    if (out.endsWith('\n')) out.chop(1);  // zbarimg ends each code with a line feed
    return QString::fromUtf8(out);
}

Url_Catcher::Url_Catcher() {
    for (const char* scheme : {"http", "https", "ftp", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "Open");
}

Url_Catcher::~Url_Catcher() {
    // The handlers belong to the whole process and point at this object, so they have to go before
    // it does.
    for (const char* scheme : {"http", "https", "ftp", "file"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

Cloud_Test::Cloud_Test() {
    Practice_Settings& s = State().Settings;
    const Web_Service_Double::Service_State account = Service.Snapshot();
    s.vostid = account.Vostid;
    s.upload_pw = account.Upload_PW;
    s.time_zone = QStringLiteral("Asia/Tehran");
    s.http_connect = 3000;
    s.http_receive = 3000;
    s.msg_auto_hide_delay = 1500;
    Service.Use_As_Server();
    Web_State().Probe_Address = Service.Base_Url();
    Web_State().Transfer_Tool = QStringLiteral("curl");
    State().Plain_Message = [this](const QString& text) { Plain << text; };
    Install_Builtin_Theme(Root);
    QDir().mkpath(Root.File("tmp"));
    Sync_Cloud_Windows::Install();
}

Cloud_Test::~Cloud_Test() {
    Module_LNG::LNG_Load(QStringLiteral("en"));
}

void Cloud_Test::Use_Arabic() {
    Install_Shipped(Root, QStringLiteral("lng"));
    ASSERT_EQ(Module_LNG::LNG_Load(QStringLiteral("ar")), 0);
    ASSERT_TRUE(Module_LNG::LNG_Right_To_Left());
}

int Cloud_Test::Sent(const QString& page) const {
    return int(Service.Requests_To(page).size());
}

QStringList Cloud_Test::Shown() const {
    QStringList all;
    for (const Modal_Script::Shown& m : Script.Messages) all << m.Title + "|" + m.Text;
    for (const QString& p : Plain) all << "|" + p;
    return all;
}
