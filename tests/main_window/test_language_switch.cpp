#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTime>
#include <algorithm>
#include <memory>
#include <optional>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "core/practice_settings.h"
#include "language_settings.h"
#include "main_window/form_main_first_lang.h"
#include "main_window/main_window_state.h"
#include "main_window/module_instance.h"
#include "main_window/module_main_loop.h"
#include "main_window/module_noti.h"
#include "main_window/module_wizard.h"
#include "modal_script.h"
#include "patient_db/module_db.h"
#include "patient_db/patient_db_state.h"
#include "shown_texts.h"
#include "start_fixture.h"
#include "sync_cloud/sync_cloud_windows.h"
#include "ui_test_support.h"
#include "users_settings/form_set_user.h"
#include "users_settings/module_users.h"
#include "users_settings/user_profile.h"

namespace {

// What the main window reads: each text with its control, the notices, the direction.
struct Reading {
    QStringList Texts;
    QStringList Notices;
    // Which named controls show, where, and which take clicks.
    QStringList States;
    Qt::LayoutDirection Direction = Qt::LeftToRight;
};

Reading Read_Main(Form_Main* main) {
    Reading r;
    for (const Shown_Text& t : Shown_Texts_Of_Controls(main))
        r.Texts << t.Control + QStringLiteral(": ") + t.Text;
    const Noti_State& n = Module_Noti::Noti();
    for (int i = 0; i < n.Noti_Text.ListCount(); ++i)
        r.Notices << n.Noti_Key.List(i) + QStringLiteral(": ") + n.Noti_Text.List(i);
    // A control that shows stands where a fresh start puts it; a hidden one is placed as it
    // shows.
    for (const QWidget* w : main->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        QString state =
            w->objectName() + (w->isEnabled() ? QString() : QStringLiteral(" disabled"));
        if (w->isVisibleTo(main))
            state += QStringLiteral(" shown at %1,%2 %3x%4")
                         .arg(w->x())
                         .arg(w->y())
                         .arg(w->width())
                         .arg(w->height());
        r.States << state;
    }
    r.States.sort();
    r.Direction = main->layoutDirection();
    return r;
}

// The lines of one reading that the other lacks, each marked with the side it stands on.
QStringList Differences(const QStringList& switched, const QStringList& fresh) {
    QStringList out;
    for (const QString& t : switched)
        if (!fresh.contains(t)) out << QStringLiteral("after the switch only: ") + t;
    for (const QString& t : fresh)
        if (!switched.contains(t)) out << QStringLiteral("fresh start only:      ") + t;
    return out;
}

class Language_Test : public Start_Test {
  protected:
    // The demo practice, built for today or for a day long past (no appointment falls on
    // today then), its user reading in the language given.
    void Put_Practice(bool appointments_today, const QString& code) {
        Demo_Data::Options o;
        o.Root = Root.Path();
        o.Patients = 12;
        o.Shipped_Data = Main_State().Shipped_Data;
        if (!appointments_today) o.Today = QDate(2023, 5, 9);
        Demo = Demo_Data::Build(o);
        ASSERT_TRUE(Demo.Ok) << Demo.Error.toStdString();
        Service.Edit([](Web_Service_Double::Service_State& s) { s.Upload_PW.clear(); });
        Module_DB::Clear_DB();
        State().User = Current_User();
        ASSERT_TRUE(Module_Wizard::Store_User_Language(Demo.User_PIN, code));
        Module_Start::Write_Running(QStringLiteral("0"));
    }

    std::unique_ptr<Form_Set_User> Choose_Language(const QString& code) {
        return ::Choose_Language(Demo.User_PIN, code);
    }
    void Save_Language(const QString& code) { ::Save_Language(Demo.User_PIN, code); }
};

struct Switch_Case {
    const char* From;
    const char* To;
    bool Appointments_Today;
};

class Language_Switch : public Language_Test, public ::testing::WithParamInterface<Switch_Case> {};

}  // namespace

// Staff switch the language in the user settings window: the main window, its panels, tool
// tips, menus and notices then read as a fresh start in that language does.
TEST_P(Language_Switch, The_Main_Window_Reads_As_A_Fresh_Start_In_The_New_Language) {
    const Switch_Case& c = GetParam();
    const QString name = QStringLiteral("%1_to_%2_%3")
                             .arg(QLatin1String(c.From), QLatin1String(c.To),
                                  c.Appointments_Today ? QStringLiteral("appointments")
                                                       : QStringLiteral("none_today"));
    Put_Practice(c.Appointments_Today, QLatin1String(c.From));
    Form_Main* main = Start_Logged_In();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(Module_LNG::LNG_Code(), QLatin1String(c.From));
    ASSERT_TRUE(Wait_Until([main] { return !main->Label_Date_Show->text().isEmpty(); }));
    // The practice has laboratory work to send or overdue, and the panel shows it.
    ASSERT_TRUE(Module_Noti::Noti().Noti_Key.ListArray().contains(QStringLiteral("4")));
    EXPECT_EQ(main->Label_App_Title->isVisibleTo(main), c.Appointments_Today);

    Save_Language(QLatin1String(c.To));
    ASSERT_EQ(Module_LNG::LNG_Code(), QLatin1String(c.To));
    Save_Screenshot(main, QStringLiteral("language_switch_") + name);
    const Reading switched = Read_Main(main);

    ASSERT_NE(Restart_Logged_In(), nullptr);
    ASSERT_TRUE(Wait_Until([this] { return !Main->Label_Date_Show->text().isEmpty(); }));
    const Reading fresh = Read_Main(Main);
    EXPECT_EQ(switched.Direction, fresh.Direction);
    const QStringList texts = Differences(switched.Texts, fresh.Texts);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('\n').toStdString();
    const QStringList states = Differences(switched.States, fresh.States);
    EXPECT_TRUE(states.isEmpty()) << states.join('\n').toStdString();
    EXPECT_EQ(switched.Notices.join('\n').toStdString(), fresh.Notices.join('\n').toStdString());
    Module_LNG::LNG_Load(QStringLiteral("en"));
}

INSTANTIATE_TEST_SUITE_P(Both_Ways, Language_Switch,
                         ::testing::Values(Switch_Case{"ar", "en", true},
                                           Switch_Case{"ar", "en", false},
                                           Switch_Case{"en", "ar", true},
                                           Switch_Case{"en", "ar", false}),
                         [](const ::testing::TestParamInfo<Switch_Case>& i) {
                             return std::string(i.param.From) + "_to_" + i.param.To +
                                    (i.param.Appointments_Today ? "_with_appointments_today"
                                                                : "_without_appointments_today");
                         });

namespace {

const QString Upload_Page = QStringLiteral("ServerFunctions/2/Backup_Upload_DBR.php");
// The update notice the agent fetched, English first, and a message it passes on.
const QString Update_English = QStringLiteral("A new version is available");
const QString Update_Arabic = QStringLiteral("يتوفر إصدار جديد");
// A text of the vocabulary: the message stays as the agent gave it all the same.
const QString Agent_Message = QStringLiteral("Appointment reminder");

QByteArray Stored(const QString& text) {
    return Module_Base64::Base64_Encode(text, false).toUtf8();
}

struct Notice_Case {
    const char* From;
    const char* To;
    // The start-up backup's upload still under way at the switch, or taken.
    bool Uploading;
};

// The demo practice with a notice of every kind on the panel: its laboratory work and call
// list, a server note, the start-up backup through the real transfer tool to the service
// double, an update notice and a message from the agent. The backup's day is one the test
// sets.
class Notices_Switch : public Language_Test, public ::testing::WithParamInterface<Notice_Case> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Put_Practice(true, QLatin1String(GetParam().From)));
        ASSERT_EQ(State().Settings.backup_start_at_startup, "1");
        Put_Real_Transfer_Tool(Root);
        Module_DB::DB_State().Now = [this] { return QDateTime(Day, QTime(9, 26, 53)); };
        Sync_Cloud_Windows::Install();
        QStringList files =
            QDir(Root.File("DB/" + Demo.DB_ID)).entryList({"*.kv1"}, QDir::Files, QDir::Name);
        files.removeAll("info.kv1");
        ASSERT_FALSE(files.isEmpty());
        Root.Put(
            "DB/" + Demo.DB_ID + "/" + QFileInfo(files[0]).completeBaseName() + "_server_note.kv1",
            "Please call the lab\r\n");
    }

    // A start of the program as the agent left the data root for it: its version note in
    // place (a start reads and removes it), the day's first load of the database (so its
    // backup is due), the upload held when asked. True once every notice of the start is on
    // the panel, and the agent's message after them.
    bool Start_With_Notices(bool restart) {
        Root.Put("server/last_version.kv1", "last_version;99.1.1;https://example.com/get;en#" +
                                                Stored(Update_English) + "@ar#" +
                                                Stored(Update_Arabic));
        if (GetParam().Uploading) Service.Hold_Reply_On(Upload_Page, 1);
        Form_Main* main = restart ? Restart_Logged_In() : Start_Logged_In();
        if (!main) return false;
        const QString backup_end =
            GetParam().Uploading ? QStringLiteral("Uploading...") : QStringLiteral("Done.");
        const bool started = Wait_Until([&backup_end] {
            return Notice(5).has_value() && Notice(Form_Main::Backup_Noti_Key) ==
                                                Module_LNG::Translate("Database backup:") + " " +
                                                    Module_LNG::Translate(backup_end);
        });
        EXPECT_TRUE(started) << Notices().join('\n').toStdString();
        Root.Put("server/server_change.kv1",
                 "msg;" + Stored(Agent_Message + ";msg_info;0;x") + "\r\n");
        return started && Wait_Until([] { return Notice(6).has_value(); });
    }

    // The text of the first notice of the key.
    static std::optional<QString> Notice(int key) {
        const Noti_State& n = Module_Noti::Noti();
        for (int i = 0; i < n.Noti_Key.ListCount(); ++i)
            if (n.Noti_Key.List(i) == QString::number(key)) return n.Noti_Text.List(i);
        return std::nullopt;
    }
    // Every notice as "key: text", in the panel's order.
    static QStringList Notices() {
        QStringList all;
        const Noti_State& n = Module_Noti::Noti();
        for (int i = 0; i < n.Noti_Key.ListCount(); ++i)
            all << n.Noti_Key.List(i) + ": " + n.Noti_Text.List(i);
        return all;
    }
    // The ids of the notices of that key, in order.
    static QStringList Ids(int key) {
        QStringList ids;
        const Noti_State& n = Module_Noti::Noti();
        for (int i = 0; i < n.Noti_Key.ListCount(); ++i)
            if (n.Noti_Key.List(i) == QString::number(key)) ids << n.Noti_ID.List(i);
        return ids;
    }
    // The rows the panel draws, from the top.
    static QList<QLabel*> Rows(Form_Main* main) {
        QList<QLabel*> rows;
        for (QLabel* row : main->Label_Noti)
            if (row->isVisibleTo(main)) rows << row;
        std::sort(rows.begin(), rows.end(),
                  [](const QLabel* a, const QLabel* b) { return a->y() < b->y(); });
        return rows;
    }
    // What the panel shows once it has drawn the list as it stands: each row's text.
    static QStringList Drawn(Form_Main* main) {
        const auto drawn_ids = [main] {
            QStringList ids;
            for (const QLabel* row : Rows(main)) ids << row->property("tag").toString();
            return ids;
        };
        EXPECT_TRUE(Wait_Until([&] {
            return drawn_ids() ==
                   Module_Noti::Noti().Noti_ID.ListArray().mid(0, Module_Noti::Noti_Count());
        }));
        QStringList texts;
        for (const QLabel* row : Rows(main)) texts << row->text();
        return texts;
    }

    QDate Day = QDate(2026, 3, 14);
};

}  // namespace

// With a notice of every kind on the panel, staff switch the language: every notice reads as
// a fresh start in the new language raises it, in that start's order, and the agent's message
// stays as it came.
TEST_P(Notices_Switch, Every_Notice_Reads_As_A_Fresh_Start_Raises_It) {
    const Notice_Case& c = GetParam();
    const QString name =
        QStringLiteral("%1_to_%2_%3")
            .arg(QLatin1String(c.From), QLatin1String(c.To),
                 c.Uploading ? QStringLiteral("uploading") : QStringLiteral("uploaded"));
    ASSERT_TRUE(Start_With_Notices(false));
    Form_Main* main = Main;
    ASSERT_TRUE(Notice(4).has_value());
    ASSERT_TRUE(Notice(7).has_value());
    EXPECT_EQ(Notice(5).value_or("").toStdString(),
              (QLatin1String(c.From) == "ar" ? Update_Arabic : Update_English).toStdString());
    const QStringList kept_ids = Ids(5) + Ids(Form_Main::Backup_Noti_Key) + Ids(6);

    Save_Language(QLatin1String(c.To));
    ASSERT_EQ(Module_LNG::LNG_Code(), QLatin1String(c.To));
    const QStringList switched_drawn = Drawn(main);
    Save_Screenshot(main->Picture_Noti, QStringLiteral("notices_switch_") + name);
    const QStringList switched = Notices();
    EXPECT_EQ(Notice(5).value_or("").toStdString(),
              (QLatin1String(c.To) == "ar" ? Update_Arabic : Update_English).toStdString());
    EXPECT_EQ(Notice(6).value_or(""), Agent_Message);
    // Composed again, not raised again: each keeps its id.
    EXPECT_EQ(Ids(5) + Ids(Form_Main::Backup_Noti_Key) + Ids(6), kept_ids);
    if (c.Uploading) {
        // The upload that ends after the switch says so in the new language.
        Service.Release_Held();
        ASSERT_TRUE(Wait_Until([] {
            return Notice(Form_Main::Backup_Noti_Key) ==
                   Module_LNG::Translate("Database backup:") + " " + Module_LNG::Translate("Done.");
        }));
    }

    // The next day's first start, in the new language.
    Day = Day.addDays(1);
    ASSERT_TRUE(Start_With_Notices(true));
    ASSERT_EQ(Module_LNG::LNG_Code(), QLatin1String(c.To));
    const QStringList fresh_drawn = Drawn(Main);
    const QStringList fresh = Notices();
    EXPECT_EQ(switched.join('\n').toStdString(), fresh.join('\n').toStdString());
    EXPECT_EQ(switched_drawn.join('\n').toStdString(), fresh_drawn.join('\n').toStdString());
    // A start's order: the database's notices as its opening raises them, the start-up
    // backup's, the update notice, then the agent's message.
    QStringList keys;
    for (const QString& notice : fresh) keys << notice.section(':', 0, 0);
    keys.removeDuplicates();
    EXPECT_EQ(keys, QStringList({"4", "7", "8", "5", "6"}));
    if (c.Uploading) Service.Release_Held();
    Module_LNG::LNG_Load(QStringLiteral("en"));
}

INSTANTIATE_TEST_SUITE_P(Both_Ways, Notices_Switch,
                         ::testing::Values(Notice_Case{"ar", "en", true},
                                           Notice_Case{"ar", "en", false},
                                           Notice_Case{"en", "ar", true},
                                           Notice_Case{"en", "ar", false}),
                         [](const ::testing::TestParamInfo<Notice_Case>& i) {
                             return std::string(i.param.From) + "_to_" + i.param.To +
                                    (i.param.Uploading ? "_while_uploading" : "_once_uploaded");
                         });

// A language whose file is gone or cannot be loaded when the settings are saved is refused
// there: nothing is written, and the main window keeps reading wholly in its language.
TEST_F(Language_Test, A_Language_That_Cannot_Load_Is_Refused_And_Nothing_Changes) {
    const struct {
        const char* Case;
        // What lng/xr.kv1 holds when the save is pressed; null: the file is gone.
        const char* From;
        const char* To;
    } cases[] = {
        {"file removed", "<version>1</version>", nullptr},
        {"another version", "<version>1</version>", "<version>2</version>"},
        {"no longer a language file", "<file_type>language</file_type>",
         "<file_type>notes</file_type>"},
    };
    Put_Practice(true, QStringLiteral("ar"));
    // A second language, listed when the window opens.
    QString other = QString::fromUtf8(Root.Get("lng/ar.kv1"));
    ASSERT_TRUE(other.contains("<code>ar</code>"));
    other.replace("<code>ar</code>", "<code>xr</code>");
    other.replace("<name>العربية</name>", "<name>Xr</name>");
    Form_Main* main = Start_Logged_In();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Wait_Until([main] { return !main->Label_Date_Show->text().isEmpty(); }));
    const QString profile = Module_Users::User_File(Demo.User_PIN);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Root.Put("lng/xr.kv1", other.toUtf8());
        const QByteArray stored = Root.Get("users/" + Demo.User_PIN + "/user_info.kv1");
        const Reading before = Read_Main(main);
        Modal_Script script;
        const auto w = Choose_Language("xr");
        ASSERT_NE(w, nullptr);
        const int index = w->Combo_LNG->currentIndex();
        if (c.To)
            Root.Put("lng/xr.kv1", QString(other).replace(c.From, c.To).toUtf8());
        else
            ASSERT_TRUE(QFile::remove(Root.File("lng/xr.kv1")));
        w->Save();
        ASSERT_TRUE(Wait_Until([&script] { return !script.Messages.isEmpty(); }));
        EXPECT_TRUE(script.Messages[0].Text.contains(Module_LNG::Translate(
            "The language you chose cannot be loaded: its language file is missing or cannot "
            "be read.")))
            << script.Messages[0].Text.toStdString();
        // The window stays open with what was typed; nothing was written or loaded.
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->Combo_LNG->currentIndex(), index);
        EXPECT_EQ(Root.Get("users/" + Demo.User_PIN + "/user_info.kv1"), stored);
        EXPECT_EQ(Module_LNG::LNG_Code(), "ar");
        const Reading after = Read_Main(main);
        const QStringList changed = Differences(after.Texts, before.Texts);
        EXPECT_TRUE(changed.isEmpty()) << changed.join('\n').toStdString();
        EXPECT_EQ(after.Direction, Qt::RightToLeft);
        w->close();
    }
    // The language that loads is taken as ever.
    Root.Put("lng/xr.kv1", other.toUtf8());
    Save_Language("xr");
    EXPECT_EQ(Module_LNG::LNG_Code(), "xr");
    EXPECT_EQ(Module_Users::Read_User_Profile(Module_IO::Read_File(profile, true, true)).lng_code,
              "xr");
    Module_LNG::LNG_Load(QStringLiteral("en"));
}

// The first start's language step refuses such a language too, and goes on with one that loads.
TEST_F(Language_Test, The_First_Language_Step_Refuses_A_Language_That_Cannot_Load) {
    QString broken = QString::fromUtf8(Root.Get("lng/ar.kv1"));
    ASSERT_TRUE(broken.contains("<code>ar</code>"));
    broken.replace("<code>ar</code>", "<code>xr</code>");
    broken.replace("<version>1</version>", "<version>2</version>");
    Root.Put("lng/xr.kv1", broken.toUtf8());
    Form_Main_First_Lang step(nullptr);
    step.setWindowModality(Qt::NonModal);
    step.show();
    const int row = int(step.List2.indexOf("xr"));
    ASSERT_GE(row, 0);
    step.List1->setCurrentRow(row);
    Modal_Script script;
    QTest::mouseClick(step.Label_Recover_Close, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([&script] { return !script.Messages.isEmpty(); }));
    EXPECT_TRUE(script.Messages[0].Text.contains("its language file is missing or cannot be read"))
        << script.Messages[0].Text.toStdString();
    EXPECT_TRUE(step.isVisible());
    EXPECT_EQ(step.result(), 0);
    EXPECT_EQ(Module_LNG::LNG_Code(), "");

    step.List1->setCurrentRow(int(step.List2.indexOf("ar")));
    QTest::mouseClick(step.Label_Recover_Close, Qt::LeftButton);
    EXPECT_EQ(step.result(), QDialog::Accepted);
    EXPECT_EQ(Module_LNG::LNG_Code(), "ar");
    Module_LNG::LNG_Load(QStringLiteral("en"));
}

// The first start's language step: every notice the window holds then reads in the language
// chosen, in a start's order.
TEST_F(Language_Test, The_First_Language_Step_Reads_The_Held_Notices_In_The_Language_Chosen) {
    Module_Noti::Noti_Add(6, Agent_Message, "msg_info", "0", "7", "x", false);
    Root.Put("server/last_version.kv1", "last_version;99.1.1;https://example.com/get;en#" +
                                            Stored(Update_English) + "@ar#" +
                                            Stored(Update_Arabic));
    Module_Main_Loop::Update_Notice update;
    EXPECT_FALSE(update.Tick(true));  // the first tick after the splash
    ASSERT_TRUE(update.Tick(true));
    const Noti_State& n = Module_Noti::Noti();
    ASSERT_EQ(n.Noti_Text.List(1), Update_English);

    Form_Main_First_Lang step(nullptr);
    step.setWindowModality(Qt::NonModal);
    step.show();
    step.List1->setCurrentRow(int(step.List2.indexOf("ar")));
    QTest::mouseClick(step.Label_Recover_Close, Qt::LeftButton);
    ASSERT_EQ(step.result(), QDialog::Accepted);
    ASSERT_EQ(Module_Noti::Noti_Count(), 2);
    EXPECT_EQ(n.Noti_Text.List(0).toStdString(), Update_Arabic.toStdString());
    EXPECT_EQ(n.Noti_Text.List(1), Agent_Message);
    Module_LNG::LNG_Load(QStringLiteral("en"));
}
