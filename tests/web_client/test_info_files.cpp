#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "core/module_settings.h"
#include "full_disk.h"
#include "platform/settings_store.h"
#include "web_client/module_call_server.h"
#include "web_client/web_client_state.h"
#include "web_fixture.h"

using namespace Module_Call_Server;

namespace {

// A server on 127.0.0.1 that reads each request whole and answers "200" with a body shorter
// than the length it announces, then closes: a reply cut short.
class Cut_Reply_Server {
  public:
    Cut_Reply_Server() {
        Fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        EXPECT_EQ(::bind(Fd, reinterpret_cast<sockaddr*>(&a), size), 0);
        EXPECT_EQ(::listen(Fd, 8), 0);
        ::getsockname(Fd, reinterpret_cast<sockaddr*>(&a), &size);
        Port = ntohs(a.sin_port);
        Loop = std::thread([this] { Serve(); });
    }
    ~Cut_Reply_Server() {
        ::shutdown(Fd, SHUT_RDWR);
        Loop.join();
        ::close(Fd);
    }
    Cut_Reply_Server(const Cut_Reply_Server&) = delete;
    Cut_Reply_Server& operator=(const Cut_Reply_Server&) = delete;
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(Port); }
    int Served() const { return Count; }

  private:
    void Serve() {
        for (;;) {
            const int c = ::accept(Fd, nullptr, nullptr);
            if (c < 0) return;
            QByteArray in;
            char buffer[4096];
            qsizetype head_end = -1;
            qsizetype length = 0;
            while (head_end < 0 || in.size() < head_end + 4 + length) {
                const ssize_t n = ::read(c, buffer, sizeof buffer);
                if (n <= 0) break;
                in.append(buffer, n);
                if (head_end < 0 && (head_end = in.indexOf("\r\n\r\n")) >= 0) {
                    const QByteArray head = in.left(head_end).toLower();
                    const qsizetype at = head.indexOf("content-length:");
                    if (at >= 0)
                        length = head.mid(at + 15).split('\r').value(0).trimmed().toLongLong();
                    if (head.contains("expect: 100-continue"))
                        (void)!::write(c, "HTTP/1.1 100 Continue\r\n\r\n", 25);
                }
            }
            const char reply[] =
                "HTTP/1.1 200 OK\r\nContent-Length: 40\r\nConnection: close\r\n\r\n0";
            (void)!::write(c, reply, sizeof reply - 1);
            ::close(c);
            ++Count;
        }
    }
    int Fd = -1;
    int Port = 0;
    std::atomic<int> Count{0};
    std::thread Loop;
};

class Info_Files : public Web_Test {
  protected:
    Info_Files() {
        QDir().mkpath(Root.File("users/1007"));
        QDir().mkpath(Root.File("DB/55"));
    }
    // A profile sealed with the account, as the profile writer seals it.
    static QString Profile(const QString& name) {
        const QString text =
            "<file_type>user_info</file_type><file_version>1</file_version><contents><pin>"
            "1007</pin><name>" +
            name + "</name></contents>";
        return text + "<hash>" + Module_Hash::Hash_Text(text + State().Settings.vostid, "") +
               "</hash>";
    }
    static QString DB_Info(const QString& name) {
        return Module_Fun::Seal_Hash(
            "<file_type>vostrika_db_info</file_type><file_version>1"
            "</file_version><pin>55</pin><name>" +
            name + "</name><type>local</type>");
    }
    QString Stored_Profile() const {
        return QString::fromUtf8(Root.Get("users/1007/user_info.kv1"));
    }
    // The kept upload keys of this user, one per data root and account.
    static QStringList Kept_Slots() {
        QSettings store(Settings_Store::Config_Folder() + "/Vostrika2/settings.ini",
                        QSettings::IniFormat);
        store.beginGroup("Vostrika2");
        QStringList values;
        for (const QString& key : store.childKeys())
            if (key.startsWith("upload_pw_pending")) values << store.value(key).toString();
        return values;
    }
    QStringList Uploads() const {
        QStringList data;
        for (const auto& r : Service.Requests_To("UploadUserInfo.php")) data << r.Value("type");
        return data;
    }
};

}  // namespace

TEST_F(Info_Files, Unreached_Saves_Are_Written_Here_And_Sent_Once_As_Stored_Last) {
    const QString user = "users/1007/user_info.kv1";
    const QString db = "DB/55/info.kv1";
    // Offline, then a service that refuses the connection, then one whose reply is cut.
    Cut_Reply_Server cut;
    const std::function<void()> unreached[] = {
        [this] { Go_Offline(); },
        [this] { Stop_Server(); },
        [&cut] { State().Settings.server_url = cut.Url(); },
    };
    int round = 0;
    for (const auto& go : unreached) {
        SCOPED_TRACE(round);
        go();
        const QString text = Profile("v" + QString::number(++round));
        const Info_Store_Result r = Store_Info_File("user", user, text, true);
        EXPECT_EQ(r.How, Info_Stored::Waiting);
        EXPECT_EQ(Stored_Profile(), text + "\r\n");
        EXPECT_TRUE(Info_File_Waits(user));
        EXPECT_TRUE(Warnings.isEmpty());  // the window says it, not the web client
        Go_Online();
        Start_Server();
    }
    EXPECT_EQ(cut.Served(), 1);
    EXPECT_EQ(Store_Info_File("db", db, DB_Info("main"), true).How, Info_Stored::Uploaded);
    // The online save sent what waited, once and as it is stored now.
    EXPECT_EQ(Uploads(), QStringList({"db", "user"}));
    EXPECT_EQ(Service.Snapshot().Users.value("1007"), Profile("v3"));
    EXPECT_FALSE(Info_File_Waits(user));
    EXPECT_FALSE(QFileInfo::exists(Root.File("upload_waiting.kv1")));
    Forget();
    Send_Waiting_Info();
    EXPECT_EQ(Service.Count(), 0);

    // A file saved offline, then saved online: uploaded by that save, not again.
    Go_Offline();
    ASSERT_EQ(Store_Info_File("user", user, Profile("v4"), true).How, Info_Stored::Waiting);
    Go_Online();
    ASSERT_EQ(Store_Info_File("user", user, Profile("v5"), true).How, Info_Stored::Uploaded);
    EXPECT_EQ(Uploads(), QStringList({"user"}));
    EXPECT_EQ(Service.Snapshot().Users.value("1007"), Profile("v5"));
    EXPECT_FALSE(Info_File_Waits(user));
}

TEST_F(Info_Files, A_Refusal_Or_A_File_That_Must_Reach_The_Service_Writes_Nothing) {
    const QString user = "users/1007/user_info.kv1";
    Root.Put(user, "old\r\n");
    Service.Set_Reply("UploadUserInfo.php", 200, "error: refused");
    Info_Store_Result r = Store_Info_File("user", user, Profile("new"), true);
    EXPECT_EQ(r.How, Info_Stored::Refused);
    EXPECT_EQ(r.Answer, "error: refused");
    Service.Set_Reply("UploadUserInfo.php", 200, "ok");
    EXPECT_EQ(Store_Info_File("user", user, Profile("new"), true).Answer, "");
    Service.Clear_Replies();

    // A cloud database's info file: offline it is refused with the notice.
    Go_Offline();
    r = Store_Info_File("db", "DB/55/info.kv1", "<pin>55</pin><type>cloud</type>", false);
    EXPECT_EQ(r.How, Info_Stored::Refused);
    EXPECT_EQ(r.Answer, "error: no internet connection");
    EXPECT_EQ(Warnings, QStringList({"No internet connection"}));

    // Paths outside the two kinds are neither written nor listed.
    for (const char* path : {"users/../Info.KV1", "users/1007/other.kv1", "Info.KV1",
                             "DB/55/info.kv1/x", "users//user_info.kv1"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Store_Info_File("user", path, Profile("x"), true).How, Info_Stored::Not_Written);
        EXPECT_EQ(Store_Info_File("db", path, Profile("x"), true).How, Info_Stored::Not_Written);
    }
    EXPECT_EQ(Root.Get(user), "old\r\n");
    EXPECT_FALSE(QFileInfo::exists(Root.File("upload_waiting.kv1")));
    EXPECT_FALSE(QFileInfo::exists(Root.File("DB/55/info.kv1")));
}

TEST_F(Info_Files, A_Full_Disk_Or_A_Removed_File_Leaves_Nothing_To_Send) {
    const QString user = "users/1007/user_info.kv1";
    Go_Offline();
    Root.Put(user, "old\r\n");
    {
        // Room for the list's line, not for the profile.
        const Full_Disk full(60);
        EXPECT_EQ(Store_Info_File("user", user, Profile(QString(200, 'x')), true).How,
                  Info_Stored::Not_Written);
    }
    EXPECT_EQ(Root.Get(user), "old\r\n");
    EXPECT_FALSE(Info_File_Waits(user));
    EXPECT_FALSE(QFileInfo::exists(Root.File("upload_waiting.kv1")));

    // Two files wait; one is removed before the service is reached again.
    ASSERT_EQ(Store_Info_File("user", user, Profile("kept"), true).How, Info_Stored::Waiting);
    QDir().mkpath(Root.File("users/1008"));
    ASSERT_EQ(Store_Info_File("user", "users/1008/user_info.kv1", Profile("gone"), true).How,
              Info_Stored::Waiting);
    ASSERT_TRUE(QDir(Root.File("users/1008")).removeRecursively());
    Go_Online();
    Send_Waiting_Info();
    ASSERT_EQ(Service.Requests_To("UploadUserInfo.php").size(), 1);
    EXPECT_EQ(Service.Snapshot().Users.value("1007"), Profile("kept"));
    EXPECT_FALSE(QFileInfo::exists(Root.File("upload_waiting.kv1")));
}

TEST_F(Info_Files, A_Waiting_Line_Sends_Only_A_Sealed_File_Of_Its_Kind_Kept_Here) {
    // Beside the data root, what the per-user secret store holds: a file no waiting line may
    // ever send; and a sound profile of another data root.
    const QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString outside = elsewhere.path();
    const auto put = [](const QString& path, const QString& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    };
    put(outside + "/secret.key", "the key\r\n");
    put(outside + "/user_info.kv1", Profile("elsewhere") + "\r\n");
    const struct {
        const char* name;
        const char* line;
        std::function<void(const QString& path)> make;
    } cases[] = {
        {"a link to a secret", "users/2001/user_info.kv1",
         [&](const QString& p) { QFile::link(outside + "/secret.key", p); }},
        {"a link to a sealed profile elsewhere", "users/2002/user_info.kv1",
         [&](const QString& p) { QFile::link(outside + "/user_info.kv1", p); }},
        {"a link to a sealed profile here", "users/2003/user_info.kv1",
         [&](const QString& p) { QFile::link(Root.File("users/1007/user_info.kv1"), p); }},
        {"a folder linked out of the data root", "users/2004/user_info.kv1",
         [&](const QString&) {
             QDir(Root.File("users/2004")).removeRecursively();
             QFile::link(outside, Root.File("users/2004"));
         }},
        {"a device through a link", "DB/2005/info.kv1",
         [&](const QString& p) { QFile::link("/dev/zero", p); }},
        {"a folder of the file's name", "users/2006/user_info.kv1",
         [&](const QString& p) { QDir().mkpath(p); }},
        {"an unsealed profile", "users/2007/user_info.kv1",
         [&](const QString& p) {
             (void)Module_IO::Write_File(p, QString(Profile("x")).replace("x</name>", "y</name>"),
                                         false);
         }},
        {"a sealed profile on a database line", "DB/2008/info.kv1",
         [&](const QString& p) { (void)Module_IO::Write_File(p, Profile("wrong kind"), false); }},
        {"a database info file on a profile line", "users/2009/user_info.kv1",
         [&](const QString& p) { (void)Module_IO::Write_File(p, DB_Info("wrong kind"), false); }},
        {"the secret copied in", "users/2010/user_info.kv1",
         [&](const QString& p) { QFile::copy(outside + "/secret.key", p); }},
    };
    // A sound profile waits among them and goes up.
    Go_Offline();
    ASSERT_EQ(Store_Info_File("user", "users/1007/user_info.kv1", Profile("sound"), true).How,
              Info_Stored::Waiting);
    QStringList lines = {"users/1007/user_info.kv1"};
    for (const auto& c : cases) {
        const QString path = Root.File(c.line);
        QDir().mkpath(QFileInfo(path).absolutePath());
        c.make(path);
        lines << c.line;
    }
    ASSERT_TRUE(Module_IO::Write_File(Root.File("upload_waiting.kv1"), lines.join("\r\n"), false));
    for (const auto& c : cases) EXPECT_TRUE(Info_File_Waits(c.line)) << c.name;
    Go_Online();
    Send_Waiting_Info();
    const auto sent = Service.Requests_To("UploadUserInfo.php");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].Value("type"), "user");
    EXPECT_EQ(Service.Snapshot().Users.value("1007"), Profile("sound"));
    for (const auto& r : Service.Requests()) {
        QString data = r.Value("data");
        data = Module_Base64::Base64_Decode(
            data.replace('.', '+').replace('_', '/').replace('-', '='));
        EXPECT_FALSE(data.contains("the key")) << r.Page.toStdString();
        EXPECT_FALSE(data.contains("elsewhere")) << r.Page.toStdString();
    }
    // Every line left the list, unsent, and the files stay as they were.
    for (const auto& c : cases) EXPECT_FALSE(Info_File_Waits(c.line)) << c.name;
    EXPECT_FALSE(QFileInfo::exists(Root.File("upload_waiting.kv1")));
    QFile key(outside + "/secret.key");
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    EXPECT_EQ(key.readAll(), "the key\r\n");
    Forget();
    Send_Waiting_Info();
    EXPECT_EQ(Service.Count(), 0);
}

// ---- The upload password ----

TEST_F(Info_Files, The_Key_Is_Renewed_Only_Where_It_Can_Be_Kept) {
    Root.Put("Info.KV1", "<file_type>vostrika_info</file_type>\r\n");
    const QString settings = Root.File("Info.KV1");
    // Read-only: nothing reaches the service.
    ASSERT_TRUE(QFile::setPermissions(settings, QFile::ReadOwner | QFile::ReadGroup));
    EXPECT_FALSE(Change_Upload_PW());
    ASSERT_TRUE(QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner));
    {
        const Full_Disk full(32);
        EXPECT_FALSE(Change_Upload_PW());
    }
    EXPECT_TRUE(Service.Requests_To("Change_Upload_PW.php").isEmpty());
    EXPECT_EQ(State().Settings.upload_pw, "up-1");
    EXPECT_EQ(Saves, 0);

    // The file fails anyway after the service gave a new key: said, kept for the next start.
    Save_Result = false;
    Service.Set_Reply("Change_Upload_PW.php", 200, "pw:k-13");
    EXPECT_FALSE(Change_Upload_PW());
    EXPECT_EQ(State().Settings.upload_pw, "k-13");
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0].Title, "Error,");
    EXPECT_TRUE(Messages[0].Text.contains("written at the next start"))
        << Messages[0].Text.toStdString();
    const QStringList pending = Kept_Slots();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_FALSE(pending[0].contains("k-13"));  // sealed

    // The next start reads the old key from the file, finds the new one again and stores it,
    // even offline; a start still unable to store it keeps it waiting.
    Service.Clear_Replies();
    Go_Offline();
    State().Settings.upload_pw = "up-1";
    EXPECT_FALSE(Change_Upload_PW());
    EXPECT_EQ(State().Settings.upload_pw, "k-13");
    EXPECT_EQ(Kept_Slots().size(), 1);
    Save_Result = true;
    State().Settings.upload_pw = "up-1";
    const int saves = Saves;
    EXPECT_FALSE(Change_Upload_PW());
    EXPECT_EQ(State().Settings.upload_pw, "k-13");
    EXPECT_EQ(Saves, saves + 1);
    EXPECT_TRUE(Kept_Slots().isEmpty());

    // A key kept for another account is not taken.
    Save_Result = false;
    Go_Online();
    Service.Set_Reply("Change_Upload_PW.php", 200, "pw:k-14");
    EXPECT_FALSE(Change_Upload_PW());
    Go_Offline();
    Save_Result = true;
    State().Settings.vostid = "2000";
    State().Settings.upload_pw = "other";
    EXPECT_FALSE(Change_Upload_PW());
    EXPECT_EQ(State().Settings.upload_pw, "other");
    EXPECT_EQ(Kept_Slots().size(), 1);
}

TEST_F(Info_Files, Kept_Keys_Belong_To_Their_Data_Root_And_Never_Replace_A_Newer_One) {
    // Two data roots of this user, each given a new key its settings file cannot take.
    const QTemporaryDir second_dir;
    ASSERT_TRUE(second_dir.isValid());
    const QString first = State().Data_Root;
    const QString second = second_dir.path() + "/";
    Save_Result = false;
    const struct { QString root, key; } roots[] = {{first, "k-first"}, {second, "k-second"}};
    for (const auto& r : roots) {
        State().Data_Root = r.root;
        State().Settings.upload_pw = "up-1";
        Service.Set_Reply("Change_Upload_PW.php", 200, ("pw:" + r.key).toUtf8());
        Key_Renewal how = Key_Renewal::Renewed;
        EXPECT_FALSE(Change_Upload_PW(&how));
        EXPECT_EQ(how, Key_Renewal::Kept);
    }
    const QStringList kept = Kept_Slots();
    ASSERT_EQ(kept.size(), 2);
    for (const QString& value : kept) {
        EXPECT_TRUE(value.startsWith("sbx1:"));
        EXPECT_FALSE(value.contains("k-first") || value.contains("k-second"));
    }
    const QString shown = [this] {
        QStringList all;
        for (const Shown& m : Messages) all << m.Title + m.Text;
        return all.join("|");
    }();
    EXPECT_FALSE(shown.contains("k-first") || shown.contains("k-second"));

    // The next start of each writes its own key back.
    Service.Clear_Replies();
    Go_Offline();
    Save_Result = true;
    for (const auto& r : roots) {
        State().Data_Root = r.root;
        State().Settings.upload_pw = "up-1";  // as its settings file holds it
        Key_Renewal how = Key_Renewal::Renewed;
        EXPECT_FALSE(Change_Upload_PW(&how));
        EXPECT_EQ(how, Key_Renewal::Not_Reached);
        EXPECT_EQ(State().Settings.upload_pw, r.key);
    }
    EXPECT_TRUE(Kept_Slots().isEmpty());

    // A kept key and a settings file that was given a newer one since: the file keeps it.
    State().Data_Root = first;
    Web_State().Save_Info_Settings = [] { return Module_Fun::Save_Info_Settings(); };
    const auto file_key = [this] {
        return Module_IO::Get_Tag_Value_From_File(Root.File("Info.KV1"), "upload_pw", "");
    };
    State().Settings.upload_pw = "k-first";
    ASSERT_TRUE(Module_Fun::Save_Info_Settings());
    {
        // The new key cannot be written: the file stays, the key is kept.
        Web_State().Save_Info_Settings = [] { return false; };
        Go_Online();
        Service.Set_Reply("Change_Upload_PW.php", 200, "pw:k-later");
        EXPECT_FALSE(Change_Upload_PW());
        EXPECT_EQ(file_key(), "k-first");
        ASSERT_EQ(Kept_Slots().size(), 1);
        Web_State().Save_Info_Settings = [] { return Module_Fun::Save_Info_Settings(); };
    }
    State().Settings.upload_pw = "k-newest";
    ASSERT_TRUE(Module_Fun::Save_Info_Settings());
    Module_Fun::Load_Info_Settings();  // the next start
    ASSERT_EQ(State().Settings.upload_pw, "k-newest");
    Go_Offline();
    EXPECT_FALSE(Change_Upload_PW());
    EXPECT_EQ(State().Settings.upload_pw, "k-newest");
    EXPECT_EQ(file_key(), "k-newest");
    // Renewed and written: the kept key, older than the file's, is gone.
    Go_Online();
    Service.Edit([](Web_Service_Double::Service_State& st) { st.Upload_PW = "k-newest"; });
    Service.Clear_Replies();
    EXPECT_TRUE(Change_Upload_PW());
    EXPECT_EQ(file_key(), State().Settings.upload_pw);
    EXPECT_NE(file_key(), "k-newest");
    EXPECT_TRUE(Kept_Slots().isEmpty());
}
