#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include "core/app_state.h"
#include "core/module_cmd.h"
#include "core/module_in.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "web_client/call_server_common.h"
#include "web_client/module_call_server.h"
#include "web_client/web_client_state.h"

namespace Module_Call_Server {

namespace {

// The tool's own stall detection ends a dead transfer; this only stops a tool that hangs.
constexpr int Tool_Timeout_Ms = 15 * 60 * 1000;

const QString No_Internet = QStringLiteral("No internet connection");
const QString Write_Failed = QStringLiteral("error cann't write on hard disk");

int Seconds_Of(int ms, int fallback_ms) {
    const int value = ms > 0 ? ms : fallback_ms;
    return qMax(1, (value + 999) / 1000);
}

// A value in double quotes as a curl config line reads it back.
QString Config_Quote(const QString& value) {
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : value) {
        switch (c.unicode()) {
            case '\\':
                out += QStringLiteral("\\\\");
                break;
            case '"':
                out += QStringLiteral("\\\"");
                break;
            case '\n':
                out += QStringLiteral("\\n");
                break;
            case '\r':
                out += QStringLiteral("\\r");
                break;
            case '\t':
                out += QStringLiteral("\\t");
                break;
            default:
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString Percent(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The page with the keys the service expects in its query.
QString Account_Address(const QString& page_address) {
    const Practice_Settings& s = State().Settings;
    return page_address + QStringLiteral("?vostid=") + Percent(s.vostid) + QStringLiteral("&pw=") +
           Percent(s.upload_pw);
}

// An upload page of the service folder, with an extra key when given.
QString Upload_Address(const QString& page, const QString& key = QString(),
                       const QString& value = QString()) {
    QString url = Account_Address(Service_Address() + page);
    if (!key.isEmpty()) url += QLatin1Char('&') + key + QLatin1Char('=') + Percent(value);
    return url;
}

// The tool's arguments and the config it reads on its standard input to send one file as
// the multipart field "file". The address (it carries the upload password) and the file reach
// curl through that config, never through its command line, which any user can read.
struct Tool_Run {
    QStringList Arguments;
    QByteArray Config;
};

Tool_Run Tool_Run_Of(const QString& file_path, const QString& address) {
    const Practice_Settings& s = State().Settings;
    Tool_Run t;
    t.Arguments = {
        QStringLiteral("-q"),  // no ~/.curlrc: only our options decide the output
        QStringLiteral("--silent"),
        QStringLiteral("--connect-timeout"),
        QString::number(Seconds_Of(s.http_connect, 60000)),
        // A peer that stops moving bytes ends the run (the tool averages over five
        // seconds, so it notices that much later than the receive time-out).
        QStringLiteral("--speed-limit"),
        QStringLiteral("1"),
        QStringLiteral("--speed-time"),
        QString::number(Seconds_Of(s.http_receive, 30000)),
        QStringLiteral("-K"),
        QStringLiteral("-"),
    };
    QString quoted_path = file_path;
    quoted_path.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted_path.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    const QString config =
        QStringLiteral("url = ") + Config_Quote(address) + QLatin1Char('\n') +
        QStringLiteral("form = ") +
        Config_Quote(QStringLiteral("file=@\"") + quoted_path + QLatin1Char('"')) +
        QLatin1Char('\n');
    t.Config = Module_IO::To_File_Bytes(config);
    return t;
}

// Sends one file and returns what the tool printed: the service's reply, or "" when the tool
// could not run or the transfer failed.
QString Run_Transfer_Tool(const QString& file_path, const QString& address) {
    const QString tool = Web_State().Transfer_Tool;
    if (tool.isEmpty()) return {};  // an empty program would rerun the last one
    const Tool_Run t = Tool_Run_Of(file_path, address);
    return Module_CMD::Run_Command(tool, t.Arguments, true, Tool_Timeout_Ms, t.Config)
        .value_or(QString());
}

QString Backup_Address() {
    return Account_Address(Server_Address() +
                           QStringLiteral("ServerFunctions/2/Backup_Upload_DBR.php"));
}

enum class Sent { Offline, Not_Written, Done };

// Writes the text to a temporary file of its own, uploads it and deletes it again.
Sent Upload_Text(const QString& text, const QString& address, QString& output) {
    if (!Module_Check::Is_Internet_Connected()) return Sent::Offline;
    const QString in = Module_Fun::New_IN(QStringLiteral("curl temporary profile file"));
    if (in.isEmpty()) return Sent::Not_Written;  // a name of its own or none at all
    const QString path = State().Data_Root + QStringLiteral("files/upload/profile_") + in;
    if (!Module_IO::Write_File(path, text, false) || !QFile::exists(path)) return Sent::Not_Written;
    output = Run_Transfer_Tool(path, address);
    QFile::remove(path);
    return Sent::Done;
}

QString Patient_Upload(const QString& page, const QString& text, bool show_messages) {
    QString output;
    switch (Upload_Text(text, Upload_Address(page), output)) {
        case Sent::Offline:
            if (show_messages) Show_Warning_Box(No_Internet);
            return QStringLiteral("-1");
        case Sent::Not_Written:
            if (show_messages) Module_Fun::Show_Plain_Message(Write_Failed);
            return QStringLiteral("-1");
        case Sent::Done:
            break;
    }
    if (output.startsWith(QLatin1String("ok,"))) return output.mid(3);
    if (show_messages)
        Module_Fun::Show_Plain_Message(
            Module_LNG::Translate(QStringLiteral("server error:\r\n%1")).arg(output));
    return QStringLiteral("-1");
}

}  // namespace

QString Upload_Info_Curl(const QString& kind, const QString& text) {
    QString output;
    switch (Upload_Text(
        text, Upload_Address(QStringLiteral("UploadInfoCurl.php"), QStringLiteral("type"), kind),
        output)) {
        case Sent::Offline:
            return No_Internet;
        case Sent::Not_Written:
            return Write_Failed;
        case Sent::Done:
            break;
    }
    return output.isEmpty() ? QStringLiteral("error empty response") : output;
}

QString Upload_Patient_Info(const QString& text, bool show_messages) {
    return Patient_Upload(QStringLiteral("UploadPatientInfo.php"), text, show_messages);
}

QString Upload_Patient_Info_Related(const QString& text, bool show_messages) {
    return Patient_Upload(QStringLiteral("UploadPatientInfo_Related.php"), text, show_messages);
}

QString Upload_Att(const QString& path, const QString& att_in) {
    if (!Module_Check::Is_Internet_Connected())
        return QStringLiteral("error: No internet connection");
    if (!QFileInfo(path).isFile()) return QStringLiteral("error: file not found");
    const QString output = Run_Transfer_Tool(
        path, Upload_Address(QStringLiteral("Upload_Att.php"), QStringLiteral("att_in"), att_in));
    return output.isEmpty() ? Error_Empty : output;
}

QString Backup_Upload_DBR(const QString& path) {
    return Run_Transfer_Tool(path, Backup_Address());
}

QPointer<QObject> Start_Backup_Upload_DBR(const QString& path,
                                          std::function<void(const QString& output)> done) {
    const auto told = [done = std::move(done)](const std::optional<QString>& output) {
        if (done) done(output.value_or(QString()));
    };
    const QString tool = Web_State().Transfer_Tool;
    if (tool.isEmpty()) {
        // No tool: a failed transfer, told from the event loop as any other.
        QTimer::singleShot(0, QCoreApplication::instance(), [told] { told(std::nullopt); });
        return nullptr;
    }
    const Tool_Run t = Tool_Run_Of(path, Backup_Address());
    return Module_CMD::Start_Command(tool, t.Arguments, Tool_Timeout_Ms, t.Config, told);
}

}  // namespace Module_Call_Server
