#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "drawn_lines.h"
#include "keyboard.h"
#include "main_window/form_clock.h"
#include "main_window/module_noti.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "real_display.h"
#include "start_fixture.h"
#include "temp_data_root.h"
#include "ui_common/form_msg.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"

using namespace Module_Noti;

TEST(Noti_List, Add_Update_Remove) {
    Temp_Data_Root root;
    EXPECT_EQ(Noti().Noti_Stamp, QString());
    Noti_Add(6, "first", "msg_info", "0", "7", "x", false);
    Noti_Add(4, "labs", "alert_small", "0", "8", "", false);
    Noti_Add(4, "calls", "32_phone", "0", "0", "", true);
    ASSERT_EQ(Noti_Count(), 3);
    const QString id = Noti().Noti_ID.List(0);
    EXPECT_FALSE(Noti().Noti_Stamp.isEmpty());

    // The same key updates in place: id, position and kind stay.
    Noti_Add(6, "second", "update", "255", "0", "y", false);
    ASSERT_EQ(Noti_Count(), 3);
    EXPECT_EQ(Noti().Noti_ID.List(0), id);
    EXPECT_EQ(Noti().Noti_Text.List(0), "second");
    EXPECT_EQ(Noti().Noti_Icon.List(0), "update");
    EXPECT_EQ(Noti().Noti_Color.List(0), "255");
    EXPECT_EQ(Noti().Noti_Kind.List(0), "7");
    EXPECT_EQ(Noti().Noti_Param.List(0), "y");

    EXPECT_EQ(Noti_Remove(9), -1);
    EXPECT_EQ(Noti_Count(), 3);
    Noti_Remove_Key(4);
    EXPECT_EQ(Noti_Count(), 1);
    // Every addition takes a new number, also after a removal.
    Noti_Add(4, "labs", "alert_small", "0", "8", "", false);
    EXPECT_NE(Noti().Noti_ID.List(1), id);
    EXPECT_EQ(Noti_Index_Of("nope"), -1);
}

TEST(Noti_List, Opening_By_Kind) {
    Temp_Data_Root root;
    Noti_Add(7, "note", "msg_info", "0", "5", "server_note", false);
    Noti_Add(4, "labs", "alert_small", "0", "8", "", false);
    Noti_Add(4, "calls", "32_phone", "0", "0", "", true);
    Noti_Add(6, "bye", "msg_info", "0", "7", "end", false);
    Noti_Add(5, "update", "update", "0", "6", "file:///etc/passwd", false);
    const Noti_State& n = Noti();
    EXPECT_EQ(Noti_Open(n.Noti_ID.List(0)), Noti_Action::Server_Notes);
    // "end" from outside ends nothing, and a link that is not http or https is not opened.
    EXPECT_EQ(Noti_Open(n.Noti_ID.List(3)), Noti_Action::None);
    EXPECT_EQ(Noti_Open(n.Noti_ID.List(4)), Noti_Action::None);
    EXPECT_EQ(Noti_Open("missing"), Noti_Action::None);
    EXPECT_EQ(Noti_Open(n.Noti_ID.List(1)), Noti_Action::Lab_Orders);
    EXPECT_EQ(Noti_Count(), 3);
    for (int i = 0; i < Noti_Count(); ++i) EXPECT_NE(Noti().Noti_Key.List(i), "4");
}

// After a change of language: what can be composed reads anew, texts given stay as they
// are, and the entries stand as a start raises them, each with its id, kind and parameter.
TEST(Noti_List, Composed_Again_In_The_Order_A_Start_Raises_Them) {
    Temp_Data_Root root;
    QString language = "first";
    const auto composed = [&language](const QString& what) {
        return Noti_Composer([&language, what] { return what + " in " + language; });
    };
    Noti_Add(6, "message as given", "msg_info", "0", "7", "x", false);
    Noti_Add_Composed(5, composed("update"), "update", "0", "6", "https://example.com/get", false);
    Noti_Add(9, "other", "msg_info", "0", "0", "", false);
    Noti_Add_Composed(Backup_Key, composed("backup"), "msg_info", "0", "0", "", false);
    Noti_Add(4, "labs", "alert_small", "0", "8", "", false);
    Noti_Add(4, "calls", "32_phone", "0", "0", "", true);
    Noti_Add(7, "note", "msg_info", "0", "5", "server_note", false);
    const Noti_State& n = Noti();
    const auto rows = [&n] {
        QStringList all;
        for (int i = 0; i < Noti_Count(); ++i)
            all << QStringList{n.Noti_ID.List(i),    n.Noti_Key.List(i),  n.Noti_Icon.List(i),
                               n.Noti_Color.List(i), n.Noti_Kind.List(i), n.Noti_Param.List(i)}
                       .join('|');
        return all;
    };
    const QStringList before = rows();
    EXPECT_EQ(n.Noti_Text.List(1), "update in first");
    EXPECT_EQ(n.Noti_Text.List(3), "backup in first");

    language = "second";
    const quint64 change = n.Noti_Change;
    Noti_Compose_Again();
    // The database's, the start-up backup's, the update notice, then the rest as they came.
    const int order[] = {4, 5, 6, 3, 1, 0, 2};
    QStringList expected;
    for (const int i : order) expected << before[i];
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(n.Noti_Text.ListArray().mid(0, Noti_Count()),
              QStringList({"labs", "calls", "note", "backup in second", "update in second",
                           "message as given", "other"}));
    EXPECT_NE(n.Noti_Change, change);

    // A text given in place of a composed one stays as given; removals keep every other
    // entry's own composition.
    Noti_Add(Backup_Key, "given", "msg_info", "0", "0", "", false);
    Noti_Remove_Key(4);
    language = "third";
    Noti_Compose_Again();
    EXPECT_EQ(n.Noti_Text.ListArray().mid(0, Noti_Count()),
              QStringList({"note", "given", "update in third", "message as given", "other"}));
}

// Every addition draws the panel again, also a second one within the same second.
TEST_F(Start_Test, Each_Notice_Added_Is_Drawn_Also_Within_One_Second) {
    Form_Main* w = Show_Main_Window();
    w->Timer_Start->stop();
    w->Picture_Splash_Over->hide();
    // The timer that follows the list, as the start-up starts it.
    w->Timer_Resize->start();
    const auto drawn = [w] {
        QStringList texts;
        for (QLabel* l : w->Label_Noti)
            if (l->isVisibleTo(w->Picture_Noti_List)) texts << l->text();
        return texts;
    };
    // Tried until the second addition falls in the second of the first one's drawing.
    bool same_second = false;
    for (int attempt = 0; attempt < 5 && !same_second; ++attempt) {
        Noti_Remove_Key(6);
        Noti_Remove_Key(7);
        Noti_Add(6, "first", "msg_info", "0", "0", "", false);
        ASSERT_TRUE(Wait_Until([&drawn] { return drawn() == QStringList{"first"}; }));
        const QString stamp = Noti().Noti_Stamp;
        Noti_Add(7, "second", "msg_info", "0", "0", "", false);
        same_second = Noti().Noti_Stamp == stamp;
    }
    ASSERT_TRUE(same_second);
    EXPECT_TRUE(Wait_Until([&drawn] {
        return drawn() == QStringList({"first", "second"});
    })) << drawn().join('|').toStdString();
}

// ---- The panel of the main window ----

namespace {

// The main window without its start-up, so nothing but the test draws the panel; the
// launchers record what a click opens and what the panel showed at that moment.
class Noti_Panel : public Start_Test {
  protected:
    Form_Main* Window() {
        Form_Main* w = Show_Main_Window();
        w->Timer_Start->stop();
        w->Picture_Splash_Over->hide();
        // Its activation runs the server-note rule; that is over before the test begins.
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        Launchers().Form_Server_Note = [this] { Opened << "server notes"; };
        Launchers().Form_LAB_Info = [this, w] {
            Opened << "laboratory over " + Drawn(w).join('|');
        };
        return w;
    }

    // The texts the panel shows, in order.
    static QStringList Drawn(Form_Main* w) {
        QStringList texts;
        for (QLabel* l : w->Label_Noti)
            if (l->isVisibleTo(w->Picture_Noti_List)) texts << l->text();
        return texts;
    }

    // Clicks a row's text and waits for the redraw that ends the click (it unloads the
    // last row; the panel must show two rows at least).
    static void Click_Row(Form_Main* w, int row) {
        ASSERT_GE(w->Label_Noti.size(), 2);
        const QPointer<QLabel> last = w->Label_Noti.last();
        QTest::mouseClick(w->Label_Noti[row], Qt::LeftButton);
        ASSERT_TRUE(Wait_Until([&last] { return last.isNull(); }, 5000));
    }

    QStringList Opened;
};

}  // namespace

TEST_F(Noti_Panel, Logo_Without_Entries_And_Rows_Spaced_By_Their_Icons) {
    Form_Main* w = Window();
    w->Refresh_Noti();
    EXPECT_FALSE(w->Picture_Noti_List->isVisibleTo(w->Picture_Noti));
    EXPECT_FALSE(w->Scroll_Noti->isVisibleTo(w->Picture_Noti));
    EXPECT_TRUE(w->Picture_Noti_Logo_Frame->isVisibleTo(w->Picture_Noti));
    EXPECT_FALSE(w->Picture_Noti_Logo_Origin->isVisibleTo(w->Picture_Noti));
    ASSERT_EQ(w->Label_Noti.size(), 1);
    EXPECT_FALSE(w->Label_Noti[0]->isVisibleTo(w->Picture_Noti_List));

    Module_Noti::Noti_Add(6, "one line", "msg_info", "255", "0", "", false);
    Module_Noti::Noti_Add(4, "two\r\nlines <b>plain</b>", "no_such_picture", "0", "8", "", false);
    Module_Noti::Noti_Add(7, "three\r\nlines\r\nhere", "alert_small", "0", "5", "", false);
    w->Refresh_Noti();
    ASSERT_EQ(w->Label_Noti.size(), 3);
    ASSERT_EQ(w->Image_Noti_Item.size(), 3);
    EXPECT_EQ(Drawn(w), QStringList({"one line", "two\nlines <b>plain</b>", "three\nlines\nhere"}));
    const Noti_State& n = Module_Noti::Noti();
    int top = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QLabel* icon = w->Image_Noti_Item[i];
        QLabel* text = w->Label_Noti[i];
        EXPECT_EQ(icon->objectName(), "Image_Noti_Item");
        EXPECT_EQ(text->objectName(), "Label_Noti");
        EXPECT_EQ(icon->property("index").toInt(), i);
        EXPECT_EQ(text->property("index").toInt(), i);
        EXPECT_EQ(icon->parentWidget(), w->Picture_Noti_List);
        EXPECT_EQ(text->parentWidget(), w->Picture_Noti_List);
        // A row starts 30 below the lower of the icon and the text before it, and its text
        // takes the list's width on as many lines as it has.
        EXPECT_EQ(icon->geometry(), QRect(45, top, 20, 20));
        EXPECT_EQ(text->geometry(), QRect(72, top, w->Picture_Noti_List->width() - 80,
                                          text->heightForWidth(text->width())));
        top = std::max(icon->geometry().bottom(), text->geometry().bottom()) + 1 + 30;
        EXPECT_EQ(text->textFormat(), Qt::PlainText);
        EXPECT_EQ(text->property("tag").toString(), n.Noti_ID.List(i));
    }
    EXPECT_GT(w->Label_Noti[2]->height(), w->Label_Noti[0]->height());
    EXPECT_EQ(w->Label_Noti[0]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w->Label_Noti[0]->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(w->Label_Noti[1]->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(w->Image_Noti_Item[0]->pixmap().isNull());
    EXPECT_TRUE(w->Image_Noti_Item[1]->pixmap().isNull());  // a missing picture: empty
    const QLabel* last = w->Label_Noti[2];
    EXPECT_EQ(w->Picture_Noti_List->height(), last->y() + last->height() + 8);
    EXPECT_TRUE(w->Picture_Noti_List->isVisibleTo(w->Picture_Noti));
    EXPECT_FALSE(w->Picture_Noti_Logo_Frame->isVisibleTo(w->Picture_Noti));

    // Emptied again: element 0 stays, the others are unloaded.
    Module_Noti::Noti_Remove_Key(4);
    Module_Noti::Noti_Remove_Key(6);
    Module_Noti::Noti_Remove_Key(7);
    w->Refresh_Noti();
    EXPECT_EQ(w->Label_Noti.size(), 1);
    EXPECT_EQ(w->Picture_Noti_List->findChildren<QLabel*>("Label_Noti").size(), 1);
    EXPECT_EQ(w->Picture_Noti_List->findChildren<QLabel*>("Image_Noti_Item").size(), 1);
    EXPECT_EQ(w->Label_Noti[0]->text(), "");
    EXPECT_TRUE(w->Picture_Noti_Logo_Frame->isVisibleTo(w->Picture_Noti));
}

TEST_F(Noti_Panel, A_Click_Acts_On_The_Entry_It_Shows) {
    Form_Main* w = Window();
    Module_Noti::Noti_Add(6, "from the service", "msg_info", "0", "7", "end", false);
    Module_Noti::Noti_Add(9, "unknown kind", "msg_info", "0", "3", "", false);
    Module_Noti::Noti_Add(7, "Note sent via server", "msg_info", "0", "5", "server_note", false);
    Module_Noti::Noti_Add(4, "labs", "alert_small", "0", "8", "", false);
    Module_Noti::Noti_Add(4, "calls", "32_phone", "0", "0", "", true);
    w->Refresh_Noti();

    // A message from the service never ends the program; an unknown kind opens nothing.
    Click_Row(w, 0);
    Click_Row(w, 1);
    EXPECT_EQ(Opened, QStringList());
    EXPECT_EQ(Module_Noti::Noti_Count(), 5);
    EXPECT_TRUE(w->isVisible());

    Click_Row(w, 2);
    EXPECT_EQ(Opened, QStringList{"server notes"});

    // The laboratory entry withdraws both key-4 entries and the panel shows it before the
    // window opens.
    Click_Row(w, 3);
    EXPECT_EQ(Opened, QStringList({"server notes",
                                   "laboratory over from the service|unknown kind|Note sent via "
                                   "server"}));
    EXPECT_EQ(Drawn(w), QStringList({"from the service", "unknown kind", "Note sent via server"}));

    // A row drawn before its entry went opens nothing, not the entry now at its place.
    Module_Noti::Noti_Remove_Key(7);  // no redraw: removals do not move the stamp
    Module_Noti::Noti_Add(4, "labs", "alert_small", "0", "8", "", false);
    Module_Noti::Noti_Remove_Key(6);
    Module_Noti::Noti_Remove_Key(9);
    Module_Noti::Noti_Add(7, "Note sent via server", "msg_info", "0", "5", "server_note", false);
    ASSERT_EQ(Drawn(w).size(), 3);
    Click_Row(w, 1);
    EXPECT_EQ(Opened.size(), 2);
    EXPECT_EQ(Module_Noti::Noti_Count(), 2);
    EXPECT_EQ(Drawn(w), QStringList({"labs", "Note sent via server"}));

    // A window not built yet: nothing opens.
    Launchers().Form_LAB_Info = nullptr;
    Click_Row(w, 0);
    EXPECT_EQ(Opened.size(), 2);
    EXPECT_EQ(Drawn(w), QStringList({"Note sent via server"}));
}

TEST_F(Noti_Panel, Scroll_Bar_Moves_A_List_Taller_Than_The_Panel) {
    Form_Main* w = Window();
    Module_DB::Current_DB().DB_Pin = "10";  // lays the window out as with a database open
    for (int i = 0; i < 30; ++i)
        Module_Noti::Noti_Add(i, QString("entry %1").arg(i), "msg_info", "0", "0", "", false);
    w->Refresh_Noti();
    ucScrollbar* bar = w->Scroll_Noti;
    EXPECT_EQ(bar->objectName(), "Scroll_Noti");
    EXPECT_EQ(bar->width(), 17);
    ASSERT_GT(w->Picture_Noti->height(), 0);
    EXPECT_EQ(bar->Max(), w->Picture_Noti_List->height() - w->Picture_Noti->height());
    EXPECT_EQ(bar->Value(), 0);

    bar->show();
    bar->Set_Value(120);
    EXPECT_EQ(w->Picture_Noti_List->y(), -120);
    bar->Set_Value(bar->Max() + 50);
    EXPECT_EQ(w->Picture_Noti_List->y(), -bar->Max());
    // A hidden bar moves nothing.
    bar->hide();
    bar->Set_Value(10);
    EXPECT_EQ(w->Picture_Noti_List->y(), -bar->Max());
    // A new height of the panel renews the range from the top.
    w->resize(w->width(), w->height() - 100);
    EXPECT_EQ(bar->Max(), w->Picture_Noti_List->height() - w->Picture_Noti->height());
    EXPECT_EQ(bar->Value(), 0);
}

TEST_F(Noti_Panel, Analysis_Shows_On_The_Loading_Overlay) {
    Form_Main* w = Window();
    ASSERT_TRUE(Module_DB::DB_State().Noti_Analyse_DB);
    ASSERT_TRUE(Module_DB::DB_State().Noti_Add_Server_Notes);
    w->Show_Loading_DB_Start();
    Module_DB::DB_State().Noti_Analyse_DB();
    EXPECT_EQ(Status(w), "  Database analysis...  ");
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    w->Show_Loading_DB_End();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Without the window the database raises nothing through it.
    delete w;
    EXPECT_FALSE(Module_DB::DB_State().Noti_Analyse_DB);
    EXPECT_FALSE(Module_Noti::Noti().Show_Status);
}

// ---- The refresh icon ----

namespace {

// A local database "7001" on disk with one patient who has laboratory work to send and a
// server note, opened by the administrator with the window's hooks.
class Noti_Reload : public Noti_Panel {
  protected:
    void Put_Info(const QString& file_type) {
        Root.Put("DB/7001/info.kv1",
                 ("<file_type>" + file_type +
                  "</file_type><file_version>1</file_version><name>Main</name><type>local</type>"
                  "<pin>7001</pin>\r\n")
                     .toUtf8());
    }

    Form_Main* Open_Database() {
        State().User.PIN = "0";
        Practice_Settings& s = State().Settings;
        s.Proc_Name_List.Clear();
        s.Proc_LAB_List.Clear();
        EXPECT_TRUE(s.Proc_Name_List.AddItem("Crown"));
        EXPECT_TRUE(s.Proc_LAB_List.AddItem("1"));
        Put_Info("vostrika_db_info");
        Root.Put("server/Last_Check.KV1", "1\r\n");
        QDir().mkpath(Root.File("db_recover"));
        Current_Database& db = Module_DB::Current_DB();
        db.DB_Pin = "7001";
        db.DB_Type = "local";
        db.DB_Folder = Root.File("DB/7001/");
        Class_Patient_Info& r = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
        r.Patient_PIN = "7002";
        r.Patient_ID_First_Name = "Ann";
        const int v = r.Add_Visit();
        r.Set_Visit_IN(v, "7003");
        r.Set_Visit_Date(v, "2024/01/10");
        EXPECT_TRUE(
            r.Add_Visit_Proc(v, "crown", "", "", "", "", "", "", "", "", "", "", "", "", "", ""));
        EXPECT_EQ(Module_DB::Write_Patient_File("7002", true, "new"),
                  Module_DB::Save_Result::Stored);
        Module_DB::Clear_DB();
        Root.Put("DB/7001/7002_server_note.kv1", "Please call back\r\n");

        Form_Main* w = Window();
        EXPECT_EQ(Module_DB::Open_DB("7001", true, true), Module_DB::DB_Opened);
        EXPECT_EQ(Drawn(w), QStringList({Lab_Text, "Note sent via server"}));
        EXPECT_EQ(Module_Noti::Noti().Noti_Text.List(0), Lab_Text + " ");
        Module_Noti::Noti_Remove_Key(4);
        Module_Noti::Noti_Remove_Key(7);
        w->Refresh_Noti();
        return w;
    }

    // Answers the question of the refresh icon (or of what asks instead) with the action on
    // its box.
    void Answer(Form_Main* w, const std::function<void(Form_MSG*)>& action,
                const std::function<void()>& ask = {}) {
        bool asked = false;
        When_Modal(
            [&](QWidget* box) {
                auto* msg = static_cast<Form_MSG*>(box);
                asked = true;
                EXPECT_EQ(msg->Label_Title->text(), "Refresh,");
                EXPECT_EQ(msg->Label_Text->text(), "Reload database or refresh main window only?");
                EXPECT_EQ(msg->Label1->text(), "Reload");
                EXPECT_EQ(msg->Label2->text(), "Refresh only");
                EXPECT_FALSE(msg->Label3->isVisible());
                action(msg);
            },
            "Form_MSG");
        if (ask)
            ask();
        else
            QTest::mouseClick(w->Image_Noti_Refresh, Qt::LeftButton);
        EXPECT_TRUE(asked);
    }

    // The analysis's line as its row shows it, without the blank that ends it.
    const QString Lab_Text = "Crown:  Ann: Must send.";
};

}  // namespace

TEST_F(Noti_Reload, Reload_Reads_The_Database_Again_And_Asks_The_Agent_For_A_Check) {
    Form_Main* w = Open_Database();
    ASSERT_EQ(Drawn(w), QStringList());
    Answer(w, [](Form_MSG* box) { box->Label1->click(); });
    EXPECT_EQ(Root.Get("server/Last_Check.KV1"), "0\r\n");
    EXPECT_TRUE(w->Timer_Resize_Force->isActive());
    EXPECT_EQ(Drawn(w), QStringList({Lab_Text, "Note sent via server"}));
    EXPECT_EQ(Plain, QStringList());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Noti_Reload, A_Failed_Reload_Says_Why_And_Changes_Nothing) {
    Form_Main* w = Open_Database();
    const struct {
        const char* File_Type;
        const char* User;
        const char* Message;
    } cases[] = {{"something_else", "0", "Error file type"},
                 {"vostrika_db_info", "5501", "you don't have permission"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        Put_Info(c.File_Type);
        State().User.PIN = c.User;
        Plain.clear();
        Module_Noti::Noti_Add(6, "not drawn yet", "msg_info", "0", "7", "", false);
        Answer(w, [](Form_MSG* box) { box->Label1->click(); });
        EXPECT_EQ(Plain, QStringList{c.Message});
        EXPECT_EQ(Root.Get("server/Last_Check.KV1"), "1\r\n");
        EXPECT_FALSE(w->Timer_Resize_Force->isActive());
        EXPECT_EQ(Drawn(w), QStringList());  // the window was not refreshed
        EXPECT_EQ(Module_DB::Current_DB().DB_Pin, "7001");
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(Noti_Reload, Refresh_Only_Escape_And_Closing) {
    Form_Main* w = Window();
    Root.Put("server/Last_Check.KV1", "1\r\n");
    Module_Noti::Noti_Add(6, "pending", "msg_info", "0", "7", "", false);

    Answer(w, [](Form_MSG* box) { box->close(); });
    EXPECT_EQ(Drawn(w), QStringList());

    // F5 asks the same, typed in the search box too.
    Answer(
        w, [](Form_MSG* box) { box->Label2->click(); },
        [w] {
            ASSERT_TRUE(Keyboard::Focus(w->Text_LookFor));
            Keyboard::Press(Qt::Key_F5);
        });
    EXPECT_EQ(Drawn(w), QStringList{"pending"});

    Module_Noti::Noti_Add(5, "update", "update", "0", "6", "", false);
    Answer(w, [](Form_MSG* box) {
        ASSERT_TRUE(Keyboard::Focus(box));  // nothing in a message takes the focus
        Keyboard::Press(Qt::Key_Escape);
    });
    EXPECT_EQ(Drawn(w), QStringList({"pending", "update"}));

    // Reload with no database open ends without a message.
    Module_Noti::Noti_Add(9, "later", "msg_info", "0", "0", "", false);
    Answer(w, [](Form_MSG* box) { box->Label1->click(); });
    EXPECT_EQ(Drawn(w), QStringList({"pending", "update"}));
    EXPECT_EQ(Plain, QStringList());
    EXPECT_EQ(Root.Get("server/Last_Check.KV1"), "1\r\n");
}

namespace {

// What is wrong with the panel's rows: a text out of the panel or under the clock or the
// scroll bar, shown cut, not on all its lines, or a row over the one before.
QStringList Row_Faults(Form_Main* w) {
    QStringList faults;
    QWidget* panel = w->Picture_Noti;
    const auto in_panel = [panel](const QWidget* c) {
        return QRect(c->mapTo(panel, QPoint(0, 0)), c->size());
    };
    int bottom = -1;
    for (qsizetype i = 0; i < w->Label_Noti.size(); ++i) {
        QLabel* text = w->Label_Noti[i];
        const QLabel* icon = w->Image_Noti_Item[i];
        if (!text->isVisibleTo(w->Picture_Noti_List)) continue;
        const QString whole = Module_Noti::Noti().Noti_Text.List(int(i)).replace("\r\n", "\n");
        const QRect box = in_panel(text);
        const QString at = QStringLiteral("row %1: ").arg(i);
        if (box.left() < 0 || box.right() >= panel->width()) faults << at + "out of the panel";
        if (w->Picture_Clock->isVisibleTo(panel) && box.intersects(w->Picture_Clock->geometry()))
            faults << at + "under the clock";
        if (w->Scroll_Noti->isVisibleTo(panel) && box.intersects(w->Scroll_Noti->geometry()))
            faults << at + "under the scroll bar";
        // The row breaks its lines itself and drops the blanks that end them.
        const auto words = [](const QString& t) {
            return t.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        };
        if (words(text->text()) != words(whole) || !text->toolTip().isEmpty()) faults << at + "cut";
        for (const QString& line : Cut_Lines(text)) faults << at + line;
        if (text->height() < text->heightForWidth(text->width())) faults << at + "lines hidden";
        if (std::min(text->y(), icon->y()) <= bottom) faults << at + "over the row before";
        bottom = std::max(text->geometry().bottom(), icon->geometry().bottom());
    }
    return faults;
}

}  // namespace

// Notices of many lines and long ones read whole in both directions, each row below the
// one before (the backup's notice used to be drawn over the next one, and Arabic lines lost
// their first letters at the panel's edge). The laboratory lines end in a blank, as the
// database analysis writes them.
TEST_F(Noti_Panel, Notices_Read_Whole_Each_Below_The_Other_In_Both_Directions) {
    Real_Display::Also_On_Display(120000);
    const QString suffix = Real_Display::On_Display() ? "_display" : "";
    Form_Main* w = Window();
    const auto notices = [] {
        using Module_LNG::Translate;
        Noti_Remove_Key(4);
        Noti_Add(8,
                 Translate("Database backup:") + " " +
                     Translate("The list of uploaded backups could not be saved: this backup is "
                               "kept in files/upload."),
                 "alert_small", "0", "0", "", false);
        QStringList lines;
        const QString names[] = {QString::fromUtf8("عبد الرحمن آل محمد"), "Joshua Sabbagh",
                                 QString::fromUtf8("هدى الزهراني")};
        for (int i = 0; i < 25; ++i)
            lines << Translate("Amalgam filling") + ":  " + names[i % 3] + " " +
                         QString::number(i + 1) + ": " + Translate("Must send.") + " ";
        Noti_Add(4, lines.join("\r\n"), "alert_small", "0", "8", "", false);
        Noti_Add(7, Translate("Note sent via server"), "msg_info", "0", "5", "", false);
    };
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        ASSERT_EQ(Module_LNG::LNG_Load(language), 0);
        w->Translate_Form();
        notices();
        w->Refresh_Noti();
        QApplication::processEvents();
        w->Form_Resize_Fun();
        ASSERT_EQ(Drawn(w).size(), 3);
        // Twenty-five lines are more than the panel holds: it scrolls.
        EXPECT_TRUE(w->Scroll_Noti->isVisibleTo(w->Picture_Noti));
        const QStringList faults = Row_Faults(w);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        Save_Screenshot(w, QString("main_notices_25_lines_") +
                               (language == QString("en") ? "en" : "rtl") + suffix);
        // The rest of the 25 lines, scrolled to the end.
        w->Scroll_Noti->Set_Value(w->Scroll_Noti->Max());
        QApplication::processEvents();
        Save_Screenshot(w, QString("main_notices_25_lines_end_") +
                               (language == QString("en") ? "en" : "rtl") + suffix);
        w->Scroll_Noti->Set_Value(0);
        w->Reset_Default_LNG();
    }
    Module_LNG::LNG_Load("en");
}
