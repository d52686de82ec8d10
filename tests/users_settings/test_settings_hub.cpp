#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_hash.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "qt_print.h"
#include "shown_texts.h"
#include "ui_common/click_shield.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "users_fixture.h"
#include "users_settings/form_set_user.h"
#include "users_settings/form_settings.h"
#include "users_settings/settings_launchers.h"
#include "users_settings/users_state.h"

namespace {

class Hub : public Users_Test {
  protected:
    Hub() {
        Module_Users::Install_Settings_Launchers();
        Window_Launchers& l = Launchers();
        const auto record = [this](const char* name) {
            return [this, name] { Opened << QString::fromLatin1(name); };
        };
        l.Form_LAB_List = record("Form_LAB_List");
        l.Form_Med = [this](QWidget*) { Opened << "Form_Med"; };
        l.Form_Procedures = record("Form_Procedures");
        l.Form_Presc_All = record("Form_Presc_All");
        l.Form_Backup = record("Form_Backup");
        l.Form_Backup_Download = record("Form_Backup_Download");
        l.Form_Backup_Old_DB = record("Form_Backup_Old_DB");
        l.Form_CloudStorage = record("Form_CloudStorage");
        l.Form_Payer_All = record("Form_Payer_All");
        l.Form_Sel_PayMethod = [this](const QString&, bool edit) {
            Opened << (edit ? "Form_Sel_PayMethod edit" : "Form_Sel_PayMethod pick");
            return QString();
        };
        State().User.PIN = "1001";
        Put_Profile("1001", F("pin", "1001") +
                                F("name", Module_Base64::Base64_Encode("own", false)) +
                                F("pwh", Module_Hash::Hash_Text("mine", "")));
        Put_Profile("1002", F("pin", "1002"));
    }
    std::unique_ptr<Form_Settings> Open() {
        auto w = std::make_unique<Form_Settings>();
        w->setWindowModality(Qt::NonModal);
        w->show();
        EXPECT_TRUE(Wait_Until([&w] { return w->Prepared; }));
        return w;
    }
    // Clicks the tile's caption and lets everything it opened run its course.
    void Click(Form_Settings& w, const char* caption) {
        const Form_Settings::Tile* t = w.Find_Tile(caption);
        ASSERT_NE(t, nullptr) << caption;
        QTest::mouseClick(t->Label, Qt::LeftButton);
        ASSERT_TRUE(Wait_Until([this] { return Script.Pending() == 0; })) << caption;
        QTest::qWait(30);
    }
    // The modal window of that class is recorded and closed.
    void Expect_Window(const char* class_name) {
        Script.Then(class_name, [this, class_name](QWidget* w) {
            Opened << QString::fromLatin1(class_name);
            if (auto* user = qobject_cast<Form_Set_User*>(w)) {
                Wait_Until([user] { return user->Prepared; });
                Opened << user->Label_User_IN->text();
            }
            static_cast<QDialog*>(w)->reject();
        });
    }
    // Notches of the mouse wheel over the widget; positive ones turn away from the user.
    static void Wheel(QWidget* over, int notches) {
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent turn(at, over->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // As from the window system (sendEvent would make it unspontaneous): a widget that
        // does not take it passes it on to its parent.
        QSpontaneKeyEvent::setSpontaneous(&turn);
        (void)qApp->notify(over, &turn);
    }
    // A row of tiles: a tile's height and the space below it.
    static constexpr int Row_Step = 72 + 12;
    QStringList Opened;
};

}  // namespace

TEST_F(Hub, Protected_Tiles_Open_Only_With_The_Administrator_Password) {
    const struct {
        const char* Caption;
        const char* Window;
        bool Own_Window;
    } tiles[] = {
        {"LAB list", "Form_LAB_List", false},
        {"Procedures and prices", "Form_Procedures", false},
        {"Diseases list", "Form_Med", false},
        {"Medications and doses", "Form_Presc_All", false},
        {"Backup Settings", "Form_Backup", false},
        {"Download backup files", "Form_Backup_Download", false},
        {"Import from old version", "Form_Backup_Old_DB", false},
        {"Local currency and time zone", "Form_Settings_Admin", true},
        {"Advanced options", "Form_Settings_Advanced", true},
        {"Security and passwords", "Form_Settings_Security", true},
    };
    const auto w = Open();
    for (const auto& t : tiles) {
        // Right, wrong, cancelled.
        Opened.clear();
        Script.Messages.clear();
        Script.Password(Admin_Password());
        if (t.Own_Window) Expect_Window(t.Window);
        Click(*w, t.Caption);
        EXPECT_EQ(Opened, QStringList({t.Window})) << t.Caption;
        Script.Password("wrong");
        Click(*w, t.Caption);
        EXPECT_EQ(Opened.size(), 1) << t.Caption;
        EXPECT_EQ(Script.Titles(), QStringList({"Access denied"})) << t.Caption;
        // The hub's own two lines; only the user picker's adds when it closes by itself.
        EXPECT_EQ(Script.Messages.value(0).Text,
                  "The administrator password is incorrect\nTo continue, you must enter the "
                  "administrator password")
            << t.Caption;
        Script.Password_Escape();
        Click(*w, t.Caption);
        EXPECT_EQ(Opened.size(), 1) << t.Caption;
        EXPECT_EQ(Script.Messages.size(), 1) << t.Caption;
    }
    // Asked on every click: the prompts counted.
    EXPECT_EQ(Script.Prompts.size(), 30);
}

TEST_F(Hub, Open_Tiles_Need_No_Password) {
    const auto w = Open();
    for (const char* caption : {"Cloud storage", "Payers", "Payment methods"}) Click(*w, caption);
    Expect_Window("Form_About");
    Click(*w, "About");
    EXPECT_EQ(Opened, QStringList({"Form_CloudStorage", "Form_Payer_All", "Form_Sel_PayMethod edit",
                                   "Form_About"}));
    EXPECT_TRUE(Script.Prompts.isEmpty());
}

TEST_F(Hub, Section_Tiles_Open_The_Own_Settings_At_Their_Section) {
    const struct {
        const char* Caption;
        int Page;
    } tiles[] = {{"Password and security", 1},  {"Language and regional settings", 2},
                 {"work time and vacation", 3}, {"Communications", 4},
                 {"waiting room", 5},           {"Notifications", 6},
                 {"Attachments settings", 7},   {"Appearance", 8}};
    const auto w = Open();
    for (const auto& t : tiles) {
        Opened.clear();
        int entry = -2;
        Script.Then("Form_Set_User", [this, &entry, &t](QWidget* window) {
            auto* user = static_cast<Form_Set_User*>(window);
            Wait_Until([user, &t] { return user->Prepared && user->Current_Entry == t.Page; });
            entry = user->Current_Entry;
            Opened << user->Label_User_IN->text();
            user->reject();
        });
        Click(*w, t.Caption);
        EXPECT_EQ(Opened, QStringList({"1001"})) << t.Caption;
        EXPECT_EQ(entry, t.Page) << t.Caption;
        EXPECT_EQ(Module_Users::Settings_Windows().Set_User_Start_Page, -1);
    }
    EXPECT_TRUE(Script.Prompts.isEmpty());
}

TEST_F(Hub, Users_Settings_Asks_The_Own_Or_The_Administrator_Password) {
    const auto pick = [this](int row) {
        Script.Then("Form_Sel_User", [row](QWidget* picker) {
            Module_Users::Users().Selected_User_Index = row;
            static_cast<QDialog*>(picker)->accept();
        });
    };
    const auto w = Open();
    // Own profile (row 0), own password: right, wrong, cancelled.
    pick(0);
    Script.Password("mine");
    Expect_Window("Form_Set_User");
    Click(*w, "Users settings");
    EXPECT_EQ(Opened, QStringList({"Form_Set_User", "1001"}));
    pick(0);
    Script.Password("not mine");
    Click(*w, "Users settings");
    EXPECT_EQ(Script.Messages.value(0).Text,
              "The user password is incorrect\nTo continue, you must enter the user password");
    pick(0);
    Script.Password_Escape();
    Click(*w, "Users settings");
    // Another profile (row 1): the administrator password.
    pick(1);
    Script.Password("wrong");
    Click(*w, "Users settings");
    EXPECT_EQ(Script.Messages.size(), 2);
    EXPECT_EQ(Script.Messages.value(1).Title, "Access denied");
    pick(1);
    Script.Password(Admin_Password());
    Expect_Window("Form_Set_User");
    Click(*w, "Users settings");
    // Picker closed without a choice: nothing.
    Script.Then("Form_Sel_User", [](QWidget* picker) { static_cast<QDialog*>(picker)->reject(); });
    Click(*w, "Users settings");
    EXPECT_EQ(Opened, QStringList({"Form_Set_User", "1001", "Form_Set_User", "1002"}));
    EXPECT_EQ(Script.Prompts.size(), 5);
}

TEST_F(Hub, The_Current_User_Title_Opens_The_Advanced_Options) {
    const auto w = Open();
    Script.Password(Admin_Password());
    Expect_Window("Form_Settings_Advanced");
    QTest::mouseClick(w->Label1, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([this] { return Script.Pending() == 0; }));
    QTest::qWait(30);
    EXPECT_EQ(Opened, QStringList({"Form_Settings_Advanced"}));
}

TEST_F(Hub, Windows_Not_Yet_There_Are_Shown_Disabled) {
    Launchers().Form_Printer = nullptr;
    Launchers().Form_Library = nullptr;
    const auto w = Open();
    EXPECT_EQ(w->Tiles.size(), 28);
    for (const char* caption : {"Printer settings", "Library", "Adress book"}) {
        const Form_Settings::Tile* t = w->Find_Tile(caption);
        EXPECT_TRUE(t->Box->isVisible()) << caption;
        EXPECT_FALSE(t->Box->isEnabled()) << caption;
    }
    EXPECT_TRUE(w->Find_Tile("About")->Box->isEnabled());
    EXPECT_TRUE(w->Find_Tile("Users settings")->Box->isEnabled());
    // The control center itself is reachable from the main window.
    EXPECT_TRUE(bool(Launchers().Form_Settings));
}

TEST_F(Hub, The_Wheel_And_The_Arrows_Move_The_Tiles_The_Way_They_Point) {
    const auto w = Open();
    ucScrollbar* bar = w->Scroll1;
    ASSERT_TRUE(bar->isVisible());
    ASSERT_GT(bar->Max(), 2 * Row_Step);
    const auto settled = [&](int value) {
        return Wait_Until([&] { return bar->Value() == value; }, 3000) &&
               w->Picture_Back->y() == -value;
    };
    // Turned over a tile's caption, which passes the wheel on to the panel.
    QLabel* over = w->Find_Tile("Payers")->Label;

    // At the top a notch away from the user has nowhere to go; one towards the user brings
    // the tiles below into view, one away takes them back.
    Wheel(over, 1);
    QTest::qWait(100);
    EXPECT_EQ(bar->Value(), 0);
    Wheel(over, -1);
    EXPECT_TRUE(settled(116)) << bar->Value();
    Wheel(over, 1);
    EXPECT_TRUE(settled(0)) << bar->Value();

    // The lower arrow moves one row of tiles: the second row stands where the first stood.
    const QWidget* first = w->Find_Tile("Language and regional settings")->Box;
    const QWidget* second = w->Find_Tile("Communications")->Box;
    const int first_top = first->mapTo(w.get(), QPoint()).y();
    const int arrow = bar->width() / 2;
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(arrow, bar->height() - 4));
    EXPECT_TRUE(settled(Row_Step)) << bar->Value();
    EXPECT_EQ(second->mapTo(w.get(), QPoint()).y(), first_top);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(arrow, 4));
    EXPECT_TRUE(settled(0)) << bar->Value();

    // Spun far past either end: it stops there, the last row whole inside the window.
    Wheel(over, -100000);
    EXPECT_TRUE(settled(bar->Max())) << bar->Value();
    const QRect about(w->Find_Tile("About")->Box->mapTo(w.get(), QPoint()),
                      w->Find_Tile("About")->Box->size());
    EXPECT_TRUE(w->rect().contains(about)) << about.top() << ".." << about.bottom();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(arrow, bar->height() - 4));
    QTest::qWait(100);
    EXPECT_EQ(bar->Value(), bar->Max());
    Wheel(over, 100000);
    EXPECT_TRUE(settled(0)) << bar->Value();
}

TEST_F(Hub, Screenshots) {
    const auto shoot = [this](const QString& name) {
        const auto w = Open();
        Save_Screenshot(w.get(), name);
        // Scrolled down to the administrator's last row.
        Wheel(w->Find_Tile("Payers")->Label, -100);
        EXPECT_TRUE(Wait_Until([&] { return w->Scroll1->Value() == w->Scroll1->Max(); }, 3000));
        Save_Screenshot(w.get(), name + "_last_row");
        return w->layoutDirection();
    };
    EXPECT_EQ(shoot("settings_hub_en"), Qt::LeftToRight);
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    EXPECT_EQ(shoot("settings_hub_rtl"), Qt::RightToLeft);
    Module_LNG::LNG_Load("en");
}

// Every caption and tool tip of the control center has its Arabic entry and shows in Arabic.
// The user settings window, opened from a tile, loads the user again when it saves: the hub
// under it then reads as a hub opened afresh in that user's language does.
TEST_F(Hub, After_The_Users_Language_Changes_The_Hub_Reads_As_Opened_In_It) {
    QStringList arabic;
    Qt::LayoutDirection arabic_direction = Qt::LeftToRight;
    QList<QRect> arabic_tiles;
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    {
        const auto fresh = Open();
        arabic = Shown_Texts(fresh.get());
        arabic_direction = fresh->layoutDirection();
        for (const Form_Settings::Tile& t : fresh->Tiles) arabic_tiles << t.Label->geometry();
    }
    ASSERT_EQ(Module_LNG::LNG_Load("en"), 0);
    const auto w = Open();
    ASSERT_NE(Shown_Texts(w.get()), arabic);
    // What the save's reload of the user does to the language.
    Script.Then("Form_Set_User", [](QWidget* window) {
        auto* user = static_cast<Form_Set_User*>(window);
        Wait_Until([user] { return user->Prepared; });
        (void)Module_LNG::LNG_Load("ar");
        user->reject();
    });
    Click(*w, "Language and regional settings");
    EXPECT_EQ(Shown_Texts(w.get()), arabic);
    EXPECT_EQ(w->layoutDirection(), arabic_direction);
    QList<QRect> tiles;
    for (const Form_Settings::Tile& t : w->Tiles) tiles << t.Label->geometry();
    EXPECT_EQ(tiles, arabic_tiles);
    Module_LNG::LNG_Load("en");
}

TEST_F(Hub, Every_Text_Shows_In_Arabic) {
    QStringList english;
    {
        const auto w = Open();
        english = Shown_Texts(w.get());
    }
    ASSERT_GT(english.size(), 20);
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    const QStringList no_entry = Without_Entry(english);
    EXPECT_TRUE(no_entry.isEmpty()) << "no Arabic entry:\n" << no_entry.join('\n').toStdString();
    const auto w = Open();
    const QStringList left = Left_In_English(w.get());
    EXPECT_TRUE(left.isEmpty()) << "shown in English:\n" << left.join('\n').toStdString();
    // Read from the right: each tile's picture stands right of its caption.
    for (const Form_Settings::Tile& t : w->Tiles)
        EXPECT_GT(t.Image->x(), t.Label->x()) << t.Caption;
    Module_LNG::LNG_Load("en");
}

TEST_F(Hub, Databases_Settings_Opens_The_Property_Window_Of_The_Chosen_Kind) {
    const QString head = "<file_type>vostrika_db_info</file_type><file_version>1</file_version>";
    const auto put_db = [&](const QString& id, const QString& type) {
        Root.Put(
            "DB/" + id + "/info.kv1",
            (Module_Fun::Seal_Hash(head + F("name", "db" + id) + F("type", type) + F("pin", id) +
                                   F("owner", "1000") + F("per_1001", "1111111111111111111")) +
             "\r\n")
                .toUtf8());
    };
    put_db("101", "local");
    put_db("102", "flash");
    const auto pick = [this](int row) {
        Script.Then("Form_Sel_DB", [this, row](QWidget* picker) {
            if (picker->findChild<QWidget*>("Picture_New")->isVisible()) Opened << "with new";
            Module_Users::Users().Selected_DB_Index = row;
            static_cast<QDialog*>(picker)->accept();
        });
    };
    const auto w = Open();
    Script.Password(Admin_Password());
    pick(0);
    Expect_Window("Form_DB_Set_Local");
    Click(*w, "Databases settings");
    EXPECT_EQ(Opened, QStringList({"with new", "Form_DB_Set_Local"}));
    // A removable database has no property window.
    Script.Password(Admin_Password());
    pick(1);
    Click(*w, "Databases settings");
    // Wrong password: no picker.
    Script.Password("wrong");
    Click(*w, "Databases settings");
    EXPECT_EQ(Opened, QStringList({"with new", "Form_DB_Set_Local", "with new"}));
    EXPECT_EQ(Script.Titles(), QStringList({"Access denied"}));
}

TEST_F(Hub, A_Click_On_The_Denial_Never_Reaches_The_Tile_Under_It) {
    const auto w = Open();
    QWindow* hub = w->windowHandle();
    ASSERT_NE(hub, nullptr);
    // Scrolls the hub until a tile that opens its window at once lies under the place.
    const auto tile_under = [&w](const QPoint& place) -> const Form_Settings::Tile* {
        const QStringList open = {"Payment methods", "Payers", "Cloud storage"};
        for (int v = 0; v <= w->Scroll1->Max(); v += 6) {
            w->Scroll1->Set_Value(v);
            QWidget* under = w->childAt(w->mapFromGlobal(place));
            for (const Form_Settings::Tile& t : w->Tiles)
                if (under && open.contains(t.Caption) &&
                    (under == t.Box || t.Box->isAncestorOf(under)))
                    return &t;
        }
        return nullptr;
    };
    // Clicks as the window system delivers them: to the window under the pointer, at its
    // place there.
    const auto click_window = [](QWindow* window, const QPoint& global) {
        const QPoint at = window->mapFromGlobal(global);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    };
    QPoint ok;
    const Form_Settings::Tile* under = nullptr;
    const auto denial = [&](std::function<void(QWidget*)> then) {
        Script.Password("wrong");
        Script.Then("Form_MSG", [&, then](QWidget* box) {
            auto* button = box->findChild<QPushButton*>("Label1");
            ok = button->mapToGlobal(button->rect().center());
            under = tile_under(ok);
            then(box);
        });
    };
    const auto quiet = [this] {
        QTest::qWait(Module_Fun::Click_Shield_Ms() / 3);
        EXPECT_TRUE(Wait_Until([this] { return Script.Pending() == 0; }));
        QTest::qWait(50);
    };

    // A double click on "Ok": the first closes the denial, the second lands where it was.
    denial([&](QWidget* box) {
        click_window(box->windowHandle(), ok);
        click_window(hub, ok);
    });
    Click(*w, "Procedures and prices");
    quiet();
    ASSERT_NE(under, nullptr) << "no tile under the message's Ok";
    EXPECT_EQ(Opened, QStringList());
    EXPECT_EQ(Script.Prompts.size(), 1);

    // The denial closes by itself just before the click meant for it: the pointer was on
    // its way, away from it when it came up.
    State().Settings.msg_auto_hide_delay = 1000;
    QTest::mouseMove(hub, QPoint(5, 5));
    denial([&](QWidget* box) {
        const QPointer<QWidget> shown(box);
        EXPECT_TRUE(Wait_Until([&shown] { return !shown || !shown->isVisible(); }, 3000));
        QTest::qWait(100);
        click_window(hub, ok);
    });
    Click(*w, "Procedures and prices");
    quiet();
    EXPECT_EQ(Opened, QStringList());
    EXPECT_EQ(Script.Prompts.size(), 2);

    // Later the same place is the tile's again.
    QTest::qWait(Module_Fun::Click_Shield_Ms());
    click_window(hub, ok);
    quiet();
    EXPECT_EQ(Opened.size(), 1) << under->Caption;
    EXPECT_EQ(Script.Prompts.size(), 2);
}
