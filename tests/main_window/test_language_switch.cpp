#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <memory>

#include "core/app_state.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "language_settings.h"
#include "main_window/form_main_first_lang.h"
#include "main_window/main_window_state.h"
#include "main_window/module_instance.h"
#include "main_window/module_noti.h"
#include "main_window/module_wizard.h"
#include "modal_script.h"
#include "patient_db/module_db.h"
#include "shown_texts.h"
#include "start_fixture.h"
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
