#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "between_keys.h"
#include "core/app_state.h"
#include "core/module_lng.h"
#include "keyboard.h"
#include "main_window/main_window_state.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_db_create.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "start_fixture.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "users_settings/form_sel_db.h"

namespace {

// Geometry, caption, tag and state of each item of the menu.
QStringList Items(Form_Main* main) {
    QStringList items;
    for (int i = 0; i < main->Label_Settings.size(); ++i) {
        const QLabel* image = main->Image_Settings[i];
        const QLabel* caption = main->Label_Settings[i];
        const QLabel* over = main->Label_Settings_Over[i];
        items << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                     .arg(caption->text(), caption->property("Tag").toString())
                     .arg(image->y())
                     .arg(caption->y())
                     .arg(over->y())
                     .arg(over->height())
                     .arg(int(over->isEnabled()));
    }
    return items;
}

}  // namespace

// The demo practice logged in, with the search box in place and the window active.
class Side_Menu : public Start_Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Put_Demo_Practice(2));
        ASSERT_NE(Start_Logged_In(), nullptr);
        // The search box is the patient list's; a plain one stands in until it is there.
        if (!Main->Text_LookFor) {
            Main->Text_LookFor = new QLineEdit(Main->Picture_All);
            Main->Text_LookFor->setObjectName("Text_LookFor");
            Main->Text_LookFor->show();
        }
        Box = Main->Text_LookFor;
        Main->activateWindow();
        (void)QTest::qWaitForWindowActive(Main);
    }

    // Every launcher of the menu records its call.
    void Record_Launchers() {
        Window_Launchers& l = Launchers();
        l.New_Patient = [this](QWidget* owner, const QString& data) {
            Calls << "new_patient" + QString(owner == Main.data() ? "" : " (other owner)") + data;
            return -1;
        };
        l.Form_AdvSearch = [this] { Calls << "adv_search"; };
        l.Form_LAB_Info = [this] { Calls << "lab"; };
        l.Form_Diaries2 = [this](QWidget* owner) {
            Calls << "diaries " + Launchers().Diary_Start_Date +
                         (owner == Main.data() ? "" : " (other owner)");
        };
        l.Form_Report_Text = [this] { Calls << "report"; };
        l.Form_Settings = [this] { Calls << "control_center"; };
    }

    QString Today() const { return QDate::currentDate().toString("yyyy/MM/dd"); }

    QLineEdit* Box = nullptr;
    QStringList Calls;
};

TEST_F(Side_Menu, Built_Twice_The_Menu_Has_The_Same_Six_Items) {
    Main->Set_Items();
    const QStringList first = Items(Main);
    ASSERT_EQ(first.size(), 6);
    EXPECT_EQ(first[0], "New patient|new_patient|160|213|160|76|1");  // its window is in
    EXPECT_EQ(first[1], "Advanced search|adv_search|256|312|256|76|0");
    Main->Set_Items();
    EXPECT_EQ(Items(Main), first);
    EXPECT_EQ(Main->Picture_Settings_Frame->findChildren<QLabel*>("Label_Settings").size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(Main->Image_Settings[i]->pixmap().isNull()) << i;
        EXPECT_EQ(Main->Label_Settings_Over[i]->property("index").toInt(), i);
        EXPECT_TRUE(Main->Label_Settings_Over[i]->isVisible()) << i;
    }
    const QLabel* last = Main->Label_Settings[5];
    EXPECT_EQ(Main->Picture_Settings_Frame->height(), last->y() + last->height() + 8);
    EXPECT_EQ(Main->Shape2->width(), Main->Picture_CTRL->width());
    // The header moved into the scrolling content.
    EXPECT_EQ(Main->Label_DB_Name->parentWidget(), Main->Picture_Settings_Frame);
    EXPECT_EQ(Main->Image_User->parentWidget(), Main->Picture_Settings_Frame);
}

TEST_F(Side_Menu, Captions_Are_Translated_At_Every_Build) {
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    Main->Set_Items();
    EXPECT_NE(Main->Label_Settings[0]->text(), "New patient");
    EXPECT_EQ(Main->Label_Settings[0]->text(), Module_LNG::Translate("New patient"));
    EXPECT_EQ(Main->Label_Settings[5]->text(), Module_LNG::Translate("Control center"));
    Module_LNG::Translation_Off(true);
    Main->Set_Items();
    EXPECT_EQ(Main->Label_Settings[0]->text(), "New patient");
    EXPECT_EQ(Main->Label_Settings[5]->text(), "Control center");
}

TEST_F(Side_Menu, Items_Without_A_Window_Are_Disabled_And_Do_Nothing) {
    Launchers().New_Patient = nullptr;
    // The program fills the control center's launcher at start; here it is taken away.
    EXPECT_TRUE(bool(Launchers().Form_Settings));
    Launchers().Form_Settings = nullptr;
    Launchers().Form_LAB_Info = [this] { Calls << "lab"; };
    Main->Set_Items();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Main->Label_Settings_Over[i]->isEnabled(), i == 2) << i;
    for (int i = 0; i < 6; ++i) QTest::mouseClick(Main->Label_Settings_Over[i], Qt::LeftButton);
    EXPECT_EQ(Calls, QStringList({"lab"}));
}

TEST_F(Side_Menu, Each_Item_Opens_Its_Window) {
    Record_Launchers();
    Main->Set_Items();
    // The new patient is followed by a refresh of the window: its new appointment shows.
    Launchers().New_Patient = [this](QWidget* owner, const QString& data) {
        Calls << "new_patient" + data + (owner == Main.data() ? "" : " (other owner)");
        Module_Profile::Erase_Patient_Array();
        Class_Patient_Info* p = Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
        p->Patient_PIN = "900";
        p->Patient_ID_First_Name = "Newcomer";
        const int v = p->Add_Visit();
        p->Set_Visit_IN(v, "1");
        p->Set_Visit_Date(v, "2020/01/01");
        p->Set_Visit_Next(v, Today());
        return 0;
    };
    for (int i = 0; i < 6; ++i) QTest::mouseClick(Main->Label_Settings_Over[i], Qt::LeftButton);
    EXPECT_EQ(Calls, QStringList({"new_patient", "adv_search", "lab", "diaries " + Today(),
                                  "report", "control_center"}));
    EXPECT_EQ(Main->App_Count_Shown(), 1);
    EXPECT_EQ(Main->Label_App_Patient[0]->text(), "Newcomer");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // no hourglass is left behind
}

TEST_F(Side_Menu, Ctrl_Shortcuts_Work_From_The_Search_Box) {
    Record_Launchers();
    Box->setText("abc");
    ASSERT_TRUE(Keyboard::Focus(Box));
    const struct {
        Qt::Key Key;
        const char* Call;
    } keys[] = {{Qt::Key_N, "new_patient"}, {Qt::Key_A, "adv_search"},
                {Qt::Key_L, "lab"},         {Qt::Key_D, "diaries"},
                {Qt::Key_R, "report"},      {Qt::Key_C, "control_center"}};
    for (const auto& k : keys) {
        Calls.clear();
        Keyboard::Press(k.Key, Qt::ControlModifier);
        ASSERT_EQ(Calls.size(), 1) << k.Call;
        EXPECT_TRUE(Calls[0].startsWith(k.Call)) << k.Call;
        EXPECT_FALSE(Main->Picture_CTRL->isVisible()) << k.Call;
        ASSERT_TRUE(Keyboard::Focus(Box));
    }
    // The box never saw them: Ctrl+A did not select, Ctrl+C did not copy, nothing typed.
    EXPECT_EQ(Box->text(), "abc");
    EXPECT_FALSE(Box->hasSelectedText());

    // Ctrl+S and F3 put the focus into the box, from the window itself as a click leaves it.
    ASSERT_TRUE(Keyboard::Focus(Main));
    Keyboard::Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Main->focusWidget(), Box);
    ASSERT_TRUE(Keyboard::Focus(Main));
    Keyboard::Press(Qt::Key_F3);
    EXPECT_EQ(Main->focusWidget(), Box);
}

TEST_F(Side_Menu, Ctrl_Alone_Shows_The_Shortcuts_Until_A_Key_Is_Released) {
    Record_Launchers();
    const auto shortcuts_shown = [this] { return Main->Picture_CTRL->isVisible(); };
    const auto shift_held = [this] { return Main->Shift_Is_Held(); };
    for (QWidget* target : {static_cast<QWidget*>(Main.data()), static_cast<QWidget*>(Box)}) {
        ASSERT_TRUE(Keyboard::Focus(target));
        // Ctrl down, Q down (no shortcut), Q up, Ctrl up.
        Seen_Between_Keys shown(shortcuts_shown);
        Keyboard::Press(Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(shown.After(), QList<bool>({true, true, false, false}));
    }
    // Ctrl+Shift+N is no shortcut, and Shift with Ctrl held is not Shift held.
    Keyboard::Press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(Main->Picture_CTRL->isVisible());
    EXPECT_TRUE(Calls.isEmpty());
    {
        Seen_Between_Keys held(shift_held);
        Keyboard::Press(Qt::Key_Shift, Qt::ControlModifier);
        EXPECT_EQ(held.After(), QList<bool>({false, false, false, false}));
    }
    Seen_Between_Keys held(shift_held);
    Keyboard::Press(Qt::Key_Shift);
    EXPECT_EQ(held.After(), QList<bool>({true, false}));
}

TEST_F(Side_Menu, The_Splash_Blocks_Shortcuts_And_Enter_Takes_Continue) {
    Record_Launchers();
    Main->Picture_Splash_Over->show();
    ASSERT_TRUE(Keyboard::Focus(Main));
    {
        Seen_Between_Keys shown([this] { return Main->Picture_CTRL->isVisible(); });
        Keyboard::Press(Qt::Key_N, Qt::ControlModifier);
        EXPECT_FALSE(shown.After().contains(true));
    }
    EXPECT_TRUE(Calls.isEmpty());

    Main->Label_Splash_Stat->setText("shown");
    Keyboard::Press(Qt::Key_Return);
    EXPECT_EQ(Status(Main), "shown");  // no link, no action
    Main->Label_Splash_Continue->show();
    Keyboard::Press(Qt::Key_Return);
    EXPECT_EQ(Status(Main), "  please wait...  ");
}

TEST_F(Side_Menu, Enter_Is_The_Search_Box_Own_Or_Brings_The_Focus_There) {
    // In the box Enter is the search's own: the window does not select the text.
    Box->setText("lina");
    ASSERT_TRUE(Keyboard::Focus(Box));
    Box->deselect();
    Keyboard::Press(Qt::Key_Return);
    EXPECT_EQ(Box->selectedText(), QString());

    ASSERT_TRUE(Keyboard::Focus(Main));
    Keyboard::Press(Qt::Key_Return);
    EXPECT_EQ(Main->focusWidget(), Box);
    EXPECT_EQ(Box->selectedText(), "lina");
}

TEST_F(Side_Menu, The_Lock_Key_Locks_And_Any_Key_Then_Only_Unlocks) {
    Record_Launchers();
    // The default lock key "0" never matches, not even a key without a code.
    ASSERT_EQ(State().User.Lock_Key_Code, 0);
    ASSERT_TRUE(Keyboard::Focus(Box));
    for (const Qt::Key key : {Qt::Key_Super_L, Qt::Key_F12, Qt::Key_0}) Keyboard::Press(key);
    EXPECT_FALSE(Main_State().Main_Window_Locked);

    State().User.Lock_Key_Code = 123;  // F12
    State().User.Lock_Key_Shift = 0;
    Keyboard::Press(Qt::Key_F12, Qt::ShiftModifier);  // another Shift state
    EXPECT_FALSE(Main_State().Main_Window_Locked);
    Keyboard::Press(Qt::Key_F12);
    ASSERT_TRUE(Main_State().Main_Window_Locked);
    EXPECT_TRUE(Main->Picture_Splash_Over->isVisible());

    // Locked: a shortcut only unlocks (the profile has no password); F3 leaves the focus on
    // the window.
    ASSERT_TRUE(Keyboard::Focus(Main));
    Keyboard::Press(Qt::Key_F3);
    EXPECT_FALSE(Main_State().Main_Window_Locked);
    EXPECT_FALSE(Main->Picture_Splash_Over->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Main.data());
    EXPECT_TRUE(Calls.isEmpty());
}

TEST_F(Side_Menu, The_Database_Label_Opens_The_Chosen_Database) {
    const QString user = State().User.PIN;
    const QString second = Module_DB::Create_Local_DB("Second clinic", user);
    ASSERT_FALSE(second.isEmpty()) << Plain.join("|").toStdString();
    const QString foreign = Module_DB::Create_Local_DB("Foreign clinic", "99999");
    ASSERT_FALSE(foreign.isEmpty());
    QString typed = Module_DB::New_DB_Info_Text("Odd", "local", "77777", user);
    typed.replace("vostrika_db_info", "vostrika_other");
    ASSERT_TRUE(Module_DB::Make_DB_Folder("77777", typed));
    const auto index_of = [](const QString& id) { return Module_DB::DB_Index_By_Pin(id).toInt(); };
    Box->setText("abc");

    // Without a picker, and with a picker closed without a choice, nothing changes.
    Launchers().Form_Sel_DB = nullptr;
    QTest::mouseClick(Main->Label_DB_Name, Qt::LeftButton);
    int choice = -1, shown = 0;
    Launchers().Form_Sel_DB = [&choice, &shown] {
        ++shown;
        return choice;
    };
    QTest::mouseClick(Main->Label_DB_Name, Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Module_DB::Current_DB().DB_Pin, Demo.DB_ID);
    EXPECT_EQ(Box->text(), "abc");

    Plain.clear();
    for (const QString& refused : {foreign, QString("77777")}) {
        choice = index_of(refused);
        QTest::mouseClick(Main->Label_DB_Name, Qt::LeftButton);
        EXPECT_EQ(Module_DB::Current_DB().DB_Pin, Demo.DB_ID);
    }
    EXPECT_EQ(Plain, QStringList({"you don't have permission", "Error file type"}));
    EXPECT_EQ(Box->text(), "abc");

    Main->Timer_Resize_Force->stop();
    choice = index_of(second);
    QTest::mouseClick(Main->Label_DB_Name, Qt::LeftButton);
    EXPECT_EQ(Module_DB::Current_DB().DB_Pin, second);
    EXPECT_EQ(Box->text(), "");
    EXPECT_TRUE(Main->Timer_Resize_Force->isActive());
    // The size watcher names it.
    EXPECT_TRUE(Wait_Until([this] { return Main->Label_DB_Name->text() == "Second clinic"; }));
}

TEST_F(Side_Menu, The_Database_Label_Opens_The_Database_Picked_In_The_Picker) {
    const QString second = Module_DB::Create_Local_DB("Second clinic", State().User.PIN);
    ASSERT_FALSE(second.isEmpty());
    bool strip = true;
    When_Modal(
        [&](QWidget* w) {
            auto* picker = static_cast<Form_Sel_DB*>(w);
            strip = picker->Picture_New->isVisible();
            const auto row = static_cast<size_t>(Module_DB::DB_Index_By_Pin(second).toInt());
            ASSERT_LT(row, picker->Label_Over.size());
            QTest::mouseClick(picker->Label_Over[row], Qt::LeftButton);
        },
        "Form_Sel_DB");
    QTest::mouseClick(Main->Label_DB_Name, Qt::LeftButton);
    EXPECT_FALSE(strip);
    EXPECT_EQ(Module_DB::Current_DB().DB_Pin, second);
}

TEST_F(Side_Menu, The_Wheel_And_The_Scroll_Bar_Move_The_Menu) {
    Main->Scroll_Settings->Set_Max(100);
    // Turns over the menu as they arrive there from the controls under the mouse.
    const auto turn = [this](int delta) {
        QWidget* menu = Main->Picture_Settings;
        const QPointF at(menu->width() / 2.0, 300);
        QWheelEvent wheel(at, menu->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(menu, &wheel);
    };
    turn(-120);  // towards the user: down the menu
    EXPECT_EQ(Main->Scroll_Settings->Value(), Main->Scroll_Settings->WheelChange);
    EXPECT_EQ(Main->Picture_Settings_Frame->y(), -Main->Scroll_Settings->WheelChange);
    turn(120);
    turn(120);
    EXPECT_EQ(Main->Scroll_Settings->Value(), 0);
    Main->Scroll_Settings->Set_Value(70);
    EXPECT_EQ(Main->Picture_Settings_Frame->y(), -70);
}
