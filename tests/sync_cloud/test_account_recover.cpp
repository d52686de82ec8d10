// Rebuilding an installation from the account through the web-service double.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "cloud_fixture.h"
#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "keyboard.h"
#include "main_window/form_new_installation.h"
#include "main_window/main_window_state.h"
#include "patient_db/module_db.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "qt_print.h"
#include "read_only_folder.h"
#include "shown_texts.h"
#include "start_fixture.h"
#include "sync_cloud/form_account_recover.h"
#include "sync_cloud/module_account_recover.h"
#include "sync_cloud/sync_cloud_windows.h"
#include "ui_common/form_msg.h"
#include "ui_test_support.h"
#include "web_client/web_client_state.h"

using namespace Module_Account_Recover;

namespace {

const QString Email = QStringLiteral("owner@example.com");
const QString Code = QStringLiteral("A1B2C3");

// A patient file as the service would hold it. Its hash is not a real seal: a recovered file that
// verifies and no longer contains "stale" must have been sealed anew. Neither argument is checked,
// so tests can put "..", "a/b" or "info" into the text itself.
QString Patient(const QString& db, const QString& pin) {
    return "<file_type>patient_info</file_type><pin>" + pin + "</pin><db_in>" + db +
           "</db_in><complete_name>" + Module_Base64::Base64_Encode("P " + pin, false) +
           "</complete_name><end_of_file><hash>stale</hash>";
}

// Every file below the folder with its bytes, by relative path.
QMap<QString, QByteArray> Files_Below(const QString& folder) {
    // The map sorts by path, so keys() compares with a written list whatever order the disk gives,
    // and two maps are equal when no file was added, removed or changed. Empty folders do not show
    // here; Folders_Below covers those.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        (void)f.open(QIODevice::ReadOnly);
        files.insert(QDir(folder).relativeFilePath(path), f.readAll());
    }
    return files;
}

QStringList Folders_Below(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// Runs the recovery directly, without its window, against a small account: settings, unique
// numbers, one database, one user and three patients. The statuses, pauses and left-out PINs the
// recovery reports are kept in the fields for the tests to check.
class Recover_Test : public Cloud_Test {
  protected:
    Recover_Test() {
        Service.Edit([](Web_Service_Double::Service_State& s) {
            // The line break and the hash "old" are there to be replaced: the file written from
            // this text must read back without the break and with a seal that verifies.
            s.Info_File = "<file_type>info</file_type><vostid>1000</vostid>\r\n<hash>old</hash>";
            s.IN_File = "10000500\r\n10000501";
            s.Databases["100007"] = "<file_type>vostrika_db_info</file_type><pin>100007</pin>";
            s.Users["1000011"] = "<pin>1000011</pin><hash>by-account</hash>\r\n";
            // Patient 12 belongs to database 100008, which has no item of its own in Databases,
            // and the text of 13 has no PIN. A plain run therefore has to put 12 into a folder no
            // database item accounts for, and leaves out 13.
            s.Patients = {
                {"100007", "11", Patient("100007", "11"), "", ""},
                {"100008", "12", Patient("100008", "12"), "", ""},
                {"100007", "13", "<file_type>patient_info</file_type><end_of_file>", "", ""}};
        });
    }

    // Gives an empty text on success, otherwise the failure's message. Statuses and Left_Out start
    // empty each time, so a test can call this in a loop; Paused keeps adding up over the runs.
    QString Run() {
        Statuses.clear();
        Progress p;
        p.Status = [this](const QString& text, bool step) {
            // A status that is not a step is marked by two leading spaces, as in "  Import
            // patients data 1/2", so one list checks both the text and the flag.
            Statuses << (step ? text : "  " + text);
        };
        p.Pause = [this](double seconds) { Paused += seconds; };
        Left_Out.clear();
        p.Left_Out = [this](const QStringList& pins) { Left_Out << pins; };
        return Recover_Email(Email, Code, p);
    }

    QStringList Statuses;
    QStringList Left_Out;
    double Paused = 0;
};

}  // namespace

// Items are divided by "#" and their fields by ";". In the first listing the trailing "#" adds no
// item and the third field "extra" is ignored, which leaves three.
TEST(Account_Recover_Listing, Fields_And_Names) {
    const QList<Listed_Item> items = Parse_Listing("a1;db#b2;info#c3;user;extra#");
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].Id, "a1");
    EXPECT_EQ(items[0].Kind, "db");
    EXPECT_EQ(items[1].Id, "b2");
    EXPECT_EQ(items[1].Kind, "info");
    EXPECT_EQ(items[2].Id, "c3");
    EXPECT_EQ(items[2].Kind, "user");
    // Empty items and items short of a kind are skipped.
    EXPECT_TRUE(Parse_Listing("##lonely#").isEmpty());

    // These names become parts of paths. An empty name, "." and ".." mean a folder itself or its
    // parent, and a slash, backslash or colon could lead to another place; "..." is an ordinary
    // name and has to pass.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "c:d"})
        EXPECT_FALSE(Is_Safe_Name(bad)) << bad;
    for (const char* good : {"100007", "a1", "...", "x.y"}) EXPECT_TRUE(Is_Safe_Name(good)) << good;
}

TEST_F(Recover_Test, Restores_Every_File_And_Leaves_No_Stage) {
    Root.Put("DB/100007/info.kv1", "old info\r\n");
    ASSERT_EQ(Run(), "");

    const Web_Service_Double::Service_State s = Service.Snapshot();
    EXPECT_EQ(Root.Get("IN.KV1"), "10000500\r\n10000501\r\n");
    const QString info = Module_IO::Read_File(Root.File("Info.KV1"), true, true);
    EXPECT_TRUE(info.startsWith("<file_type>info</file_type><vostid>1000</vostid><hash>"));
    EXPECT_TRUE(Module_Fun::Verify_Seal(info, QString()));
    const QString db = Module_IO::Read_File(Root.File("DB/100007/info.kv1"), true, true);
    EXPECT_TRUE(Module_Fun::Verify_Seal(db, QString())) << db.toStdString();
    // A profile is sealed with the account: it stays as it came, one line break at its end.
    EXPECT_EQ(Root.Get("users/1000011/user_info.kv1"),
              "<pin>1000011</pin><hash>by-account</hash>\r\n");
    // Patients go into their own database's folder, made when missing; one without a pin
    // is not written.
    for (const char* path : {"DB/100007/11.kv1", "DB/100008/12.kv1"}) {
        const QString text = Module_IO::Read_File(Root.File(path), true, true);
        EXPECT_TRUE(Module_Fun::Verify_Seal(text, QString())) << path;
        EXPECT_FALSE(text.contains("stale"));
    }
    EXPECT_EQ(Files_Below(Root.File("DB")).keys(),
              (QStringList{"100007/11.kv1", "100007/info.kv1", "100008/12.kv1"}));
    EXPECT_TRUE(Files_Below(Root.File("tmp")).isEmpty());
    EXPECT_TRUE(Folders_Below(Root.File("tmp")).isEmpty());

    // Three patients are asked for and three counting lines are expected, 0/2, 1/2 and 2/2,
    // although patient 13 is not written. The two leading spaces are Run's mark for a line that is
    // not a step.
    EXPECT_EQ(Statuses, (QStringList{"Check internet connection", "Search for data on the server",
                                     "Requesting data from the server",
                                     "Look for patients profiles", "Import patients data",
                                     "  Import patients data 0/2", "  Import patients data 1/2",
                                     "  Import patients data 2/2", "Writing data"}));
    // The recovery asked for more than five seconds of pauses; Run adds them up instead of
    // waiting, so the test does not take that long.
    EXPECT_GT(Paused, 5.0);

    // What went out: e-mail in the URL-safe stored-text form, the code, the item's id.
    QStringList sent;
    for (const auto& r : Service.Requests()) {
        if (!r.Page.startsWith("recover/")) continue;
        // "recover/" has eight characters, so mid(8) leaves the page's own name:
        // "recover/Get_Info_Item.php" with pin 100007 becomes "Get_Info_Item.php:100007".
        sent << r.Page.mid(8) + (r.Has("pin") ? ":" + r.Value("pin") : QString());
        EXPECT_EQ(r.Form_Keys().mid(0, 2), (QStringList{"email", "auth"}));
        EXPECT_EQ(r.Value("email"), Module_Base64::Base64_Encode(Email, true));
        EXPECT_EQ(r.Value("auth"), Code);
    }
    // Other tests build on this order: the settings are the first Get_Info_Item request and the
    // database the second, and patients are asked for in the account's order, so Set_Reply_On can
    // pick one by its number. Patient 13 is asked for too, since its missing PIN shows only in the
    // text.
    EXPECT_EQ(sent, (QStringList{"ListAllInfo.php", "Get_Info_Item.php:info",
                                 "Get_Info_Item.php:100007", "Get_Info_Item.php:1000011",
                                 "Get_IN.php", "List_All_Patients.php", "Get_Patient_Item.php:11",
                                 "Get_Patient_Item.php:12", "Get_Patient_Item.php:13"}));
}

TEST_F(Recover_Test, Listing_Ids_Go_Out_In_Order_And_Empty_Parts_Pass) {
    // Ids a1 (db), b2 (info), c3 (user) and a trailing "#"; no patients, no unique numbers.
    Service.Set_Reply("recover/ListAllInfo.php", 200, "a1;db#b2;info#c3;user#");
    // Each item gets the same text with PIN x. The folders DB/a1 and users/c3 below therefore
    // prove that the listed id names them, not the PIN in the text.
    Service.Set_Reply("recover/Get_Info_Item.php", 200,
                      Module_Base64::Base64_Encode("<pin>x</pin>", false).toUtf8());
    // The word "empty" is a valid answer here, for an account without patients. As the answer to
    // ListAllInfo.php it ends the recovery with "error: no data found", and a body of no bytes is
    // an error for this page.
    Service.Set_Reply("recover/List_All_Patients.php", 200, "empty");
    Service.Edit([](Web_Service_Double::Service_State& s) { s.IN_File.clear(); });
    ASSERT_EQ(Run(), "");
    QStringList pins;
    for (const auto& r : Service.Requests_To("recover/Get_Info_Item.php")) pins << r.Value("pin");
    EXPECT_EQ(pins, (QStringList{"a1", "b2", "c3"}));
    // Without unique numbers the file is still written, holding just its line break.
    EXPECT_EQ(Root.Get("IN.KV1"), "\r\n");
    EXPECT_TRUE(QFileInfo(Root.File("Info.KV1")).isFile());
    EXPECT_TRUE(QFileInfo(Root.File("DB/a1/info.kv1")).isFile());
    EXPECT_EQ(Root.Get("users/c3/user_info.kv1"), "<pin>x</pin>\r\n");
    EXPECT_EQ(Service.Requests_To("recover/Get_Patient_Item.php").size(), 0);
    EXPECT_FALSE(Statuses.contains("  Import patients data 0/0"));
}

// Each case makes the service fail at a different point, from the listing to the second patient,
// and expects the matching message and an unchanged data root. A patient answered with "error:
// ..." ends the whole recovery, unlike one whose text is damaged, which the next test expects to
// be left out.
TEST_F(Recover_Test, A_Failure_Anywhere_Changes_No_File) {
    Root.Put("Info.KV1", "the practice as it was\r\n");
    // Sent for the first item it spoils the settings, for the second the database; the one is
    // reported as a missing info file, the other as data that cannot be read.
    const QByteArray not_base64 = "%%% not base64 %%%";
    struct Case {
        const char* Name;
        std::function<void()> Set;
        QString Result;
    } cases[] = {
        {"wrong code", [&] { Service.Edit([](auto& s) { s.Auth_Code = "other"; }); },
         "error: wrong email or authentication code"},
        {"empty listing", [&] { Service.Set_Reply("recover/ListAllInfo.php", 200, "empty"); },
         "error: no data found"},
        {"no database", [&] { Service.Edit([](auto& s) { s.Databases.clear(); }); },
         "error: no database found"},
        {"no settings item", [&] { Service.Edit([](auto& s) { s.Info_File.clear(); }); },
         "error: no info file found"},
        {"settings item unreadable",
         [&] { Service.Set_Reply_On("recover/Get_Info_Item.php", 1, 200, not_base64); },
         "error: no info file found"},
        {"database item unreadable",
         [&] { Service.Set_Reply_On("recover/Get_Info_Item.php", 2, 200, not_base64); },
         "error: the server sent data that cannot be read"},
        {"status 500", [&] { Service.Set_Reply("recover/Get_IN.php", 500, "x"); }, "error: 500"},
        {"empty body", [&] { Service.Set_Reply("recover/List_All_Patients.php", 200, ""); },
         "error: empty response"},
        {"second patient refused",
         [&] { Service.Set_Reply_On("recover/Get_Patient_Item.php", 2, 200, "error: busy now"); },
         "error: busy now"},
    };
    const QMap<QString, QByteArray> before = Files_Below(Root.Path());
    const QStringList folders = Folders_Below(Root.Path());
    for (const Case& c : cases) {
        // Some cases edit the account and others set replies, so both are put back after each;
        // otherwise the changed code of the first case would make the later ones fail with its
        // message.
        const Web_Service_Double::Service_State saved = Service.Snapshot();
        c.Set();
        EXPECT_EQ(Run(), c.Result) << c.Name;
        EXPECT_EQ(Files_Below(Root.Path()), before) << c.Name;
        EXPECT_EQ(Folders_Below(Root.Path()), folders) << c.Name;
        Service.Clear_Replies();
        Service.Edit([&saved](auto& s) { s = saved; });
    }

    // No connection: nothing is asked.
    Web_State().Probe_Address = "http://127.0.0.1:1/";
    // Nothing is expected to listen at port 1, so the connection check fails. The requests of the
    // loop are cleared first, so the count covers this run alone.
    Service.Clear_Requests();
    EXPECT_EQ(Run(), "No internet connection");
    EXPECT_EQ(Service.Count(), 0);
}

// A damaged patient does not end the recovery: the result is still "", the PIN goes to Left_Out
// and a file already here under that PIN is not touched.
TEST_F(Recover_Test, A_Damaged_Patient_Is_Left_Out_And_Named_And_The_Others_Recovered) {
    // Patient 12 as it was here stays, whatever came for it.
    Root.Put("DB/100008/12.kv1", "patient 12 as it was\r\n");
    // Line feeds are taken out so that four characters stand for three bytes throughout and a cut
    // at a multiple of four still decodes. The "cut short" case keeps about half: 204 characters
    // would give 204 / 8 * 4 = 100.
    const QByteArray whole =
        Module_Base64::Base64_Encode(Patient("100008", "12"), false).remove('\n').toUtf8();
    const auto encoded = [](const QString& text) {
        return Module_Base64::Base64_Encode(text, false).toUtf8();
    };
    // The patient text ends in a closed hash of "stale"; taking nine characters off leaves the
    // hash open at "sta", with the end mark still in place. The "two PINs" text is complete in
    // form and is refused because it names both 12 and 14.
    const struct {
        const char* name;
        QByteArray reply;
    } cases[] = {
        {"not Base64", "%%% not base64 %%%"},
        // Cut where the Base64 still reads: the text lacks the file's end.
        {"cut short", whole.left(whole.size() / 8 * 4)},
        // Cut inside the seal after the end mark: resealed, it would pass for whole.
        {"its seal cut short", encoded(Patient("100008", "12").chopped(9))},
        {"text after its seal", encoded(Patient("100008", "12") + "<pin>12</pin>")},
        // It would open under neither.
        {"two PINs", encoded(QString(Patient("100008", "12"))
                                 .replace("<end_of_file>", "<pin>14</pin><end_of_file>"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Patients are asked for in the order 11, 12, 13, so the second request is for patient 12.
        // The reply is set anew for each case, as its count starts from the time it is set.
        Service.Set_Reply_On("recover/Get_Patient_Item.php", 2, 200, c.reply);
        ASSERT_EQ(Run(), "");
        Service.Clear_Replies();
        // Patient 13 holds no PIN: left out and named too.
        EXPECT_EQ(Left_Out, (QStringList{"12", "13"}));
        EXPECT_EQ(Files_Below(Root.File("DB")).keys(),
                  (QStringList{"100007/11.kv1", "100007/info.kv1", "100008/12.kv1"}));
        EXPECT_EQ(Root.Get("DB/100008/12.kv1"), "patient 12 as it was\r\n");
        EXPECT_TRUE(Module_Fun::Verify_Seal(
            Module_IO::Read_File(Root.File("DB/100007/11.kv1"), true, true), QString()));
    }
    EXPECT_EQ(Left_Out_Text(Left_Out),
              "Patient files that came damaged from the server, so they were not recovered: 2 "
              "(PIN 12, 13).");

    // When every patient comes cut, nothing is written: the installation stays as it was.
    QFile::remove(Root.File("DB/100007/11.kv1"));
    const QMap<QString, QByteArray> before = Files_Below(Root.Path());
    for (int i = 1; i <= 3; ++i)
        Service.Set_Reply_On("recover/Get_Patient_Item.php", i, 200, whole.left(8));
    EXPECT_EQ(Run(), "error: every patient file the server sent was damaged, no file was changed");
    EXPECT_TRUE(Left_Out.isEmpty());
    EXPECT_EQ(Files_Below(Root.Path()), before);
}

// Whole files all of them, but none a patient opening takes: recovery writes nothing and
// says so, rather than a practice without its patients.
TEST_F(Recover_Test, Nothing_Is_Written_When_Every_Patient_Is_Left_Out) {
    // Adds a second PIN before the end mark, so patient 11 is also called 911. The text stays
    // complete, so the refusal comes from the two PINs and not from a cut.
    const auto two_pins = [](const QString& pin) {
        return Patient("100007", pin)
            .replace("<end_of_file>", "<pin>9" + pin + "</pin><end_of_file>");
    };
    const struct {
        const char* name;
        QString first, second;
    } cases[] = {
        {"two PINs each", two_pins("11"), two_pins("12")},
        {"PINs not of digits", Patient("100007", "1a"), Patient("100007", "x")},
        {"two PINs and no database", two_pins("11"),
         QString(Patient("100007", "12")).remove("<db_in>100007</db_in>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Service.Edit([&c](Web_Service_Double::Service_State& s) {
            s.Patients = {{"100007", "11", c.first, "", ""}, {"100007", "12", c.second, "", ""}};
        });
        const QMap<QString, QByteArray> before = Files_Below(Root.Path());
        EXPECT_EQ(Run(),
                  "error: every patient file the server sent was damaged, no file was changed");
        EXPECT_TRUE(Left_Out.isEmpty());
        EXPECT_EQ(Files_Below(Root.Path()), before);
        // The refusal has to come before the writing starts, not be undone afterwards.
        EXPECT_FALSE(Statuses.contains("Writing data"));
    }
}

// The service's names are used for folders and files, so a database "..", a user "a/b" or a
// patient of database "c:d" could land outside its place. Such entries are skipped without ending
// the recovery, and patient 16 among them is still written.
TEST_F(Recover_Test, Names_That_Leave_Their_Folder_Are_Not_Written) {
    Service.Edit([](Web_Service_Double::Service_State& s) {
        s.Databases[".."] = "<pin>..</pin>";
        s.Databases["c:d"] = "<pin>c:d</pin>";
        s.Users["a/b"] = "<pin>a/b</pin>";
        s.Patients = {{"100007", "..", Patient("100007", ".."), "", ""},
                      {"a/b", "14", Patient("a/b", "14"), "", ""},
                      {"c:d", "15", Patient("c:d", "15"), "", ""},
                      {"100007", "16", Patient("100007", "16"), "", ""}};
    });
    ASSERT_EQ(Run(), "");
    EXPECT_EQ(Files_Below(Root.File("DB")).keys(),
              (QStringList{"100007/16.kv1", "100007/info.kv1"}));
    EXPECT_EQ(Files_Below(Root.File("users")).keys(), (QStringList{"1000011/user_info.kv1"}));
    for (const char* outside : {"../info.kv1", "../user_info.kv1", "../..kv1", "../14.kv1",
                                "DB/info.kv1", "users/a", "DB/c:d"})
        EXPECT_FALSE(QFileInfo::exists(Root.File(outside))) << outside;
}

TEST_F(Recover_Test, A_Patient_Named_Other_Than_By_Digits_Replaces_No_File) {
    // The listed database's info file comes from its item; another database's stays.
    const QByteArray other_info = "<file_type>vostrika_db_info</file_type><pin>100009</pin>\r\n";
    Root.Put("DB/100009/info.kv1", other_info);
    Root.Put("DB/100007/12a.kv1", "a file of its own\r\n");
    const QString db_item = Service.Snapshot().Databases.value("100007");
    Service.Edit([](Web_Service_Double::Service_State& s) {
        // Each is listed under a number, but the PIN inside the text is what would name the file:
        // "info" would overwrite a database's info.kv1, "../x" would give DB/x.kv1 and "12a" would
        // replace an existing file. Patient 16 has the same number in both places.
        s.Patients = {{"100007", "21", Patient("100007", "info"), "", ""},
                      {"100009", "22", Patient("100009", "info"), "", ""},
                      {"100007", "23", Patient("100007", "../x"), "", ""},
                      {"100007", "24", Patient("100007", "12a"), "", ""},
                      {"100007", "16", Patient("100007", "16"), "", ""}};
    });
    const QMap<QString, QByteArray> before = Files_Below(Root.Path());
    ASSERT_EQ(Run(), "");

    const QMap<QString, QByteArray> after = Files_Below(Root.Path());
    EXPECT_EQ(after.value("DB/100007/info.kv1"),
              (Module_Fun::Seal_Hash(db_item) + "\r\n").toUtf8());
    EXPECT_EQ(after.value("DB/100009/info.kv1"), other_info);
    EXPECT_EQ(after.value("DB/100007/12a.kv1"), "a file of its own\r\n");
    // Only the recovery's own files are new or changed: the settings, the numbers, the
    // database's info, the profile and the one patient whose PIN is a number.
    const QStringList recovered = {"IN.KV1", "Info.KV1", "DB/100007/info.kv1",
                                   "users/1000011/user_info.kv1", "DB/100007/16.kv1"};
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (recovered.contains(it.key())) continue;
        // value() gives empty bytes for a path it does not know, so a new empty file would pass
        // the second check; contains() catches it.
        EXPECT_TRUE(before.contains(it.key())) << "written: " << it.key();
        EXPECT_EQ(before.value(it.key()), it.value()) << "changed: " << it.key();
    }
    EXPECT_TRUE(after.contains("DB/100007/16.kv1"));
    for (const char* outside : {"DB/x.kv1", "x.kv1", "DB/100007/info", "DB/100009/info"})
        EXPECT_FALSE(QFileInfo::exists(Root.File(outside))) << outside;
}

TEST_F(Recover_Test, An_Unwritable_Folder_At_The_Move_Leaves_The_Data_Root_As_It_Was) {
    // Two kinds of undoing are tested: Info.KV1, which is replaced, has to get its old text back,
    // and IN.KV1, which does not exist yet, has to be removed again.
    Root.Put("Info.KV1", "the practice as it was\r\n");
    Root.Put("users/1000011/user_info.kv1", "old profile\r\n");
    QDir().mkpath(Root.File("DB"));
    QMap<QString, QByteArray> before;
    {
        // IN.KV1 and Info.KV1 are moved in before the database folder refuses its file.
        const Read_Only_Folder locked(Root.File("DB"));
        // Both pictures of the disk are taken while the folder is locked, so the lock itself
        // cannot make a difference between them.
        before = Files_Below(Root.Path());
        EXPECT_EQ(Run(),
                  "error: the recovered data could not be written on the hard disk, no "
                  "file was changed");
        EXPECT_EQ(Files_Below(Root.Path()), before);
    }
    EXPECT_EQ(Root.Get("Info.KV1"), "the practice as it was\r\n");
    EXPECT_FALSE(QFileInfo::exists(Root.File("IN.KV1")));
    EXPECT_EQ(Root.Get("users/1000011/user_info.kv1"), "old profile\r\n");
    EXPECT_TRUE(Folders_Below(Root.File("tmp")).isEmpty());
}

TEST_F(Recover_Test, Entry_Panel_Keys_And_Sending_The_Code_Again) {
    Form_Account_Recover window;
    window.Set_Email(Email);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    EXPECT_EQ(window.Text_Recover_Email->selectedText(), Email);
    EXPECT_EQ(window.Text_Recover_Auth->text(), "Authentication code here");

    QTest::mouseClick(window.Label_Recover_Auth_Send, Qt::LeftButton);
    EXPECT_EQ(Service.Snapshot().Auth_Mails, QStringList{Email});
    // A busy cursor set for the request must be taken off again; one left behind would cover the
    // whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window.Picture_Recover->isVisible());

    ASSERT_TRUE(Keyboard::Focus(window.Text_Recover_Email));
    Keyboard::Press(Qt::Key_Return);
    EXPECT_TRUE(window.Text_Recover_Auth->hasFocus());
    // Escape closes the window unfinished: the caller ends the program.
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_FALSE(window.Finished());
    EXPECT_EQ(Service.Requests_To("recover/ListAllInfo.php").size(), 0);
}

// ---- The recovery from the program's start ----

namespace {

// Recovers through the program's own start, from the new-installation screen over the recovery
// window to the main window, instead of calling Recover_Email as Recover_Test does.
class Recover_Start_Test : public Start_Test {
  protected:
    // The demo practice on the service, and a data root that holds none of it.
    void Put_Practice_On_Service() {
        // Builds the demo practice on disk, copies it to the service and then deletes it here. The
        // order matters: the files and the settings' account number and password have to be on the
        // service before they are cleared below.
        Put_Demo_Practice(3);
        const QString db_folder = "DB/" + Demo.DB_ID + "/";
        Service.Edit([&](Web_Service_Double::Service_State& s) {
            s.Vostid = State().Settings.vostid;
            s.Upload_PW = State().Settings.upload_pw;
            s.Info_File = Module_IO::Read_File(Root.File("Info.KV1"), true, true);
            s.IN_File = Module_IO::Read_File(Root.File("IN.KV1"), true, true);
            s.Databases[Demo.DB_ID] =
                Module_IO::Read_File(Root.File(db_folder + "info.kv1"), true, true);
            // The profile is taken from the raw file, not through Read_File, since its seal
            // belongs to the account and a recovery leaves its text as it came.
            s.Users[Demo.User_PIN] =
                QString::fromUtf8(Root.Get("users/" + Demo.User_PIN + "/user_info.kv1"));
            for (const QString& name :
                 QDir(Root.File(db_folder)).entryList({"*.kv1"}, QDir::Files)) {
                // Besides info.kv1, each .kv1 file in the database's folder is taken for a
                // patient, and dropping the last four characters turns its name into the PIN, as
                // in "11.kv1" to "11".
                if (name == "info.kv1") continue;
                s.Patients.append({Demo.DB_ID, name.chopped(4),
                                   Module_IO::Read_File(Root.File(db_folder + name), true, true),
                                   "", ""});
            }
        });
        for (const char* file : {"Info.KV1", "IN.KV1", "IN_Info.KV1"})
            QFile::remove(Root.File(file));
        for (const char* folder : {"DB", "users", "db_recover"})
            QDir(Root.File(folder)).removeRecursively();
        ASSERT_EQ(Service.Snapshot().Patients.size(), 3);
        // What a fresh start knows: no account yet.
        Practice_Settings& s = State().Settings;
        s.vostid.clear();
        s.upload_pw.clear();
        Module_Account_Recover::Timing().Wait_Scale = 0;
        Sync_Cloud_Windows::Install();
    }
};

// Counts the first-start windows that open (and closes each at once).
int Count_Wizards(const std::function<void()>& run) {
    int opened = 0;
    // The timer also fires while a modal window runs its own event loop, which is how windows
    // opened inside run() are seen. Rejecting them lets run() go on instead of waiting for a user.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&opened] {
        if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // The two classes are matched by name, so the recovery window, which is modal too, is
            // left open.
            if (w->inherits("Form_Main_First_Lang") || w->inherits("Form_Main_First")) {
                ++opened;
                w->reject();
            }
        }
    });
    watch.start(10);
    run();
    return opened;
}

}  // namespace

TEST_F(Recover_Start_Test, A_New_Installation_Rebuilt_From_The_Account_Opens_Its_Database) {
    Put_Practice_On_Service();
    EXPECT_EQ(Start_Program(), nullptr);
    Form_New_Installation* install = Start->New_Installation();
    ASSERT_NE(install, nullptr);
    ASSERT_TRUE(install->Label_Backup->isVisibleTo(install));
    install->Text_Email->setText(Email);

    // The whole recovery and the opening of the main window run inside the count, so a first-start
    // window at any point along the way would show up in wizards.
    const int wizards = Count_Wizards([&] {
        // Has to be set up before the click: the recovery window is modal, so the click does not
        // return until it has closed.
        When_Modal(
            [](QWidget* w) {
                auto* r = static_cast<Form_Account_Recover*>(w);
                EXPECT_EQ(r->Text_Recover_Email->text(), Email);
                EXPECT_TRUE(r->Picture_Recover->isVisible());
                Save_Screenshot(r, "account_recover_entry");
                ASSERT_TRUE(Keyboard::Focus(r->Text_Recover_Auth));
                Keyboard::Type(Code);
                Keyboard::Press(Qt::Key_Return);
                EXPECT_TRUE(r->Picture_Recover_Now->isVisible());
            },
            "Form_Account_Recover");
        QTest::mouseClick(install->Label_Backup, Qt::LeftButton);
        Main = Start->Main_Window();
        ASSERT_NE(Main, nullptr);
        // The upload password is renewed once the main window is past its splash.
        EXPECT_TRUE(Main->Timer_Recover->isActive());
        EXPECT_FALSE(Main_State().First_Start);
        ASSERT_TRUE(Wait_Until([this] { return Past_Splash(Main); }));
        ASSERT_TRUE(Wait_Until([this] { return !Main->Timer_Recover->isActive(); }));
    });
    EXPECT_EQ(wizards, 0);
    EXPECT_FALSE(Ended);
    EXPECT_EQ(Module_DB::Current_DB().DB_Pin, Demo.DB_ID);
    EXPECT_EQ(Module_Profile::Patient_Count(), 3);
    EXPECT_EQ(State().User.PIN, Demo.User_PIN);
    // Once by the start-up, once by the recovery's timer.
    EXPECT_EQ(Service.Requests_To("Change_Upload_PW.php").size(), 2);
    EXPECT_EQ(State().Settings.upload_pw, Service.Snapshot().Upload_PW);
}

TEST_F(Recover_Start_Test, A_Patient_Sent_Damaged_Is_Named_And_The_Others_Open) {
    Put_Practice_On_Service();
    const QString pin = Service.Snapshot().Patients.value(1).PIN;
    Service.Set_Reply_On("recover/Get_Patient_Item.php", 2, 200, "PGZpbGVf");  // "<file_"
    Start_Program();
    Form_New_Installation* install = Start->New_Installation();
    ASSERT_NE(install, nullptr);
    QString title, text;
    When_Modal(
        [&](QWidget* w) {
            auto* r = static_cast<Form_Account_Recover*>(w);
            r->Text_Recover_Email->setText(Email);
            r->Text_Recover_Auth->setText(Code);
            // The others are written before the user is told, and the window stays open.
            When_Modal(
                [&, r](QWidget* m) {
                    // This handler is set from inside the outer one and before the click on Next,
                    // because the message opens while that click is still being handled.
                    auto* box = static_cast<Form_MSG*>(m);
                    title = box->Label_Title->text();
                    text = box->Label_Text->text();
                    EXPECT_TRUE(r->isVisible());
                    // The three files are the database's info.kv1 and the two undamaged patients.
                    EXPECT_EQ(Files_Below(Root.File("DB/" + Demo.DB_ID)).size(), 3);
                    QTest::mouseClick(box->Label1, Qt::LeftButton);
                },
                "Form_MSG");
            QTest::mouseClick(r->Label_Recover_Next, Qt::LeftButton);
        },
        "Form_Account_Recover");
    QTest::mouseClick(install->Label_Backup, Qt::LeftButton);
    Main = Start->Main_Window();
    ASSERT_NE(Main, nullptr);
    ASSERT_TRUE(Wait_Until([this] { return Past_Splash(Main); }));
    EXPECT_EQ(title, "Warning,");
    EXPECT_EQ(text, Left_Out_Text({pin}));
    EXPECT_EQ(Module_DB::Current_DB().DB_Pin, Demo.DB_ID);
    EXPECT_EQ(Module_Profile::Patient_Count(), 2);
}

TEST_F(Recover_Start_Test, A_Failed_Recovery_Writes_Nothing_And_Close_Ends_The_Program) {
    Put_Practice_On_Service();
    Service.Set_Reply_On("recover/Get_Patient_Item.php", 2, 200, "error: try later");
    Start_Program();
    Form_New_Installation* install = Start->New_Installation();
    ASSERT_NE(install, nullptr);
    // The instance lock goes with the program's end.
    QMap<QString, QByteArray> before = Files_Below(Root.Path());
    before.remove("vostrika.lock");
    When_Modal(
        [](QWidget* w) {
            auto* r = static_cast<Form_Account_Recover*>(w);
            r->Text_Recover_Email->setText(Email);
            r->Text_Recover_Auth->setText(Code);
            QTest::mouseClick(r->Label_Recover_Next, Qt::LeftButton);
            // Close appears once the recovery has stopped on the error; clicking it ends the
            // program, so no main window is made.
            ASSERT_TRUE(Wait_Until([r] { return r->Label_Recover_Close->isVisible(); }));
            EXPECT_EQ(r->Label_Recover_Stat->text(), "error: try later");
            EXPECT_FALSE(r->Label_Recover_Caption->isVisible());
            Save_Screenshot(r, "account_recover_failed");
            QTest::mouseClick(r->Label_Recover_Close, Qt::LeftButton);
        },
        "Form_Account_Recover");
    QTest::mouseClick(install->Label_Backup, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([this] { return Ended; }));
    EXPECT_EQ(Start->Main_Window(), nullptr);
    EXPECT_EQ(Files_Below(Root.Path()), before);
}

// A new installation knows no user yet: the recovery reads in the language last used on this
// computer, its hints, statuses and the service's answer included, and the start screen is
// English again afterwards.
TEST_F(Recover_Start_Test, The_Recovery_Reads_In_The_Language_Last_Used) {
    Put_Practice_On_Service();
    ASSERT_TRUE(Module_LNG::Remember_Language("ar"));
    Service.Set_Reply_On("recover/Get_Patient_Item.php", 2, 200, "error: no data");
    Start_Program();
    Form_New_Installation* install = Start->New_Installation();
    ASSERT_NE(install, nullptr);
    QStringList left, statuses;
    When_Modal(
        [&](QWidget* w) {
            auto* r = static_cast<Form_Account_Recover*>(w);
            EXPECT_EQ(r->layoutDirection(), Qt::RightToLeft);
            EXPECT_EQ(r->Label13->text(), "أدخل البريد الإلكتروني للمسؤول لبدء الاستعادة:");
            EXPECT_EQ(r->Text_Recover_Email->text(), "بريدك الإلكتروني هنا");
            EXPECT_EQ(r->Text_Recover_Auth->text(), "رمز المصادقة هنا");
            left = Latin_Words_Shown(r);
            Save_Screenshot(r, "account_recover_entry_rtl");
            r->Text_Recover_Email->setText(Email);
            r->Text_Recover_Auth->setText(Code);
            QTimer watch;
            // A status is kept once, however often the timer sees it. One that comes and goes
            // between two ticks is not caught, so the list is checked for its language and not for
            // being complete.
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (!statuses.contains(r->Label_Recover_Stat->text()))
                    statuses << r->Label_Recover_Stat->text();
            });
            watch.start(1);
            QTest::mouseClick(r->Label_Recover_Next, Qt::LeftButton);
            ASSERT_TRUE(Wait_Until([r] { return r->Label_Recover_Close->isVisible(); }));
            watch.stop();
            EXPECT_EQ(r->Label_Recover_Stat->text(), "خطأ: لا توجد بيانات");
            left += Latin_Words_Shown(r, {Email});
            Save_Screenshot(r, "account_recover_failed_rtl");
            QTest::mouseClick(r->Label_Recover_Close, Qt::LeftButton);
        },
        "Form_Account_Recover");
    QTest::mouseClick(install->Label_Backup, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([this] { return Ended; }));
    EXPECT_TRUE(left.isEmpty()) << left.join('\n').toStdString();
    for (const QString& s : std::as_const(statuses))
        EXPECT_TRUE(Latin_Words_Left(s).isEmpty()) << s.toStdString();
    EXPECT_TRUE(Module_LNG::LNG_Is_English());
}
