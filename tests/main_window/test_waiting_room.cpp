/*
 * Exercises the waiting room panel together with the file it is drawn from and the service that
 * file is fetched from. A test either writes server/waiting.kv1 itself, or sets entries in the
 * service double and has them fetched; the window then redraws its rows. Menu choices run the
 * other way, as requests to the double, with a new fetch after a change to an entry or to the
 * message. The helpers build encoded entries and answer modal boxes, and an answer has to be
 * arranged before the step that opens its box. Two tests need no window and call the text
 * functions directly.
 */
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "main_window/module_instance.h"
#include "main_window/module_waiting.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "start_fixture.h"
#include "ui_common/form_inputbox.h"
#include "ui_common/form_msg.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/module_gdi.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "users_settings/module_users.h"
#include "web_client/module_call_server.h"
#include "web_client/web_client_state.h"

using Module_Waiting::Waiting_Entry;
using Entry = Web_Service_Double::Waiting_Entry;

namespace {

// List fields are encoded with the flag false. Where the tests compare request values or the web
// link, they encode with true, so this helper does not fit there.
QString B64(const QString& text) {
    return Module_Base64::Base64_Encode(text, false);
}

// New_Person_Data: the eleven particulars, each Base64.
QString Person(const QStringList& fields) {
    QStringList encoded;
    // Missing fields are filled up, so the result has ten '@' separators however few fields are
    // given. Base64 uses none of '@', '$' and '#', so encoded text cannot break the list apart.
    for (int i = 0; i < 11; ++i) encoded << B64(i < fields.size() ? fields[i] : QString());
    return encoded.join('@');
}

QString Person(const QString& first, const QString& sur, const QString& gender,
               const QString& age) {
    // Father's name and nickname stay empty here. The panel joins first name, father's name and
    // surname with blanks, which is why names built this way are expected with two blanks, as in
    // "Sara  Karimi", while a full set gives "Reza Ali Amini".
    return Person({first, "", sur, "", gender, age, "0555", "", "", "", ""});
}

QString Stamp(const QDateTime& t) {
    return t.toString("yyyy/MM/dd hh:mm:ss");
}

QString Ago(int seconds) {
    // The time is taken when the helper is called, so the label expected later must tolerate the
    // running time of the test: 30 seconds ago still reads "now", and 60 seconds ago reads "before
    // 1 minute" for another minute.
    return Stamp(QDateTime::currentDateTime().addSecs(-seconds));
}

QString Item(const QString& id, const QString& kind, const QString& data,
             const QString& note = QString(), const QString& since = QString()) {
    // Field order within an entry: id, kind, data, arrival, note, separated by '$'; entries are
    // joined with '#'. An empty arrival is replaced by ten minutes ago, so an entry without a time
    // has to be written out by hand. Only the note is encoded here; data for a new person must
    // come in already encoded.
    return QStringList{id, kind, data, since.isEmpty() ? Ago(600) : since, B64(note)}.join('$');
}

// What a message box showed; the box is closed with its button.
struct Box {
    QString Title, Text;
    // Tells a box that was answered from one that never came up, as the texts are empty in both
    // cases until the box is read.
    bool Shown = false;
};

void Answer_Box(Box* box) {
    // The handler is set up first and runs once a window named Form_MSG is modal; the static_cast
    // relies on that name. The Box is written through the pointer at that later time, so it must
    // outlive the step that opens the message.
    When_Modal(
        [box](QWidget* w) {
            auto* m = static_cast<Form_MSG*>(w);
            box->Title = m->Label_Title->text();
            box->Text = m->Label_Text->text();
            box->Shown = true;
            m->Label1->click();
        },
        "Form_MSG");
}

// The input box answered with the text, or cancelled (null text); what it offered first.
void Answer_Input(const QString& typed, QString* offered = nullptr) {
    When_Modal(
        [typed, offered](QWidget* w) {
            auto* box = static_cast<Form_InputBox*>(w);
            // The offered text is read before the typed one replaces it.
            if (offered) *offered = box->Text_Input->text();
            // Null and empty differ: QString() presses Cancel, while an empty but non-null string
            // would be confirmed as an empty text.
            if (typed.isNull()) {
                box->Label_Cancel->click();
                return;
            }
            box->Text_Input->setText(typed);
            box->Label_Ok->click();
        },
        "Form_InputBox");
}

}  // namespace

// A demo practice logged in with its database of a few patients, the service double as
// its service and its waiting room.
class Waiting_Room : public Start_Test {
  protected:
    void SetUp() override {
        // A fatal assertion inside a helper ends just that helper. The wrapper makes SetUp stop
        // too, so the login is not tried on a half-written practice.
        ASSERT_NO_FATAL_FAILURE(Put_Demo_Practice(3));
        ASSERT_NE(Start_Logged_In(), nullptr);
        ASSERT_EQ(Module_Profile::Patient_Count(), 3);
        // The waiting room password is taken from the double, so that the requests carry the one
        // it expects; a later test reads it back from the "pw" value.
        State().Settings.w_pw = Service.Snapshot().W_PW;
        // Warnings are collected instead of shown. A real box would wait for a click that no test
        // gives, and the offline test counts these texts.
        Web_State().Warning_Box = [this](const QString& text) { Warnings << text; };
        // Index i in PINs is the patient at index i of the table, the same index Name_Of takes, so
        // a test can pair an entry with its expected name.
        for (int i = 0; i < 3; ++i) PINs << Module_Profile::Patient(i)->Patient_PIN.Get();
        // Requests made up to here are dropped, so the tests count just those they cause
        // themselves.
        Service.Clear_Requests();
    }

    void TearDown() override { Module_Start::Release_Instance_Lock(); }

    QString Name_Of(int i) const { return Module_Profile::Patient(i)->Patient_ID_Complete_Name(); }

    // The list as the agent would leave it; the main loop redraws the panel.
    void Put_List(const QString& list) {
        // The wait compares the decoded text with the list given, so a list must not begin or end
        // with blanks: they are cut off in decoding and the wait would run out. A list equal to
        // the one already shown ends the wait at once, without proof of a redraw.
        Root.Put("server/waiting.kv1", (B64(list) + "\r\n").toUtf8());
        ASSERT_TRUE(Wait_Until([this, list] { return Main->Waiting_List_Text() == list; }, 3000));
    }
    // For contents that are not a properly encoded list. The caller states what the window should
    // make of the bytes, an empty text for a file that cannot be decoded.
    void Put_File(const QByteArray& bytes, const QString& decoded) {
        Root.Put("server/waiting.kv1", bytes);
        ASSERT_TRUE(
            Wait_Until([this, decoded] { return Main->Waiting_List_Text() == decoded; }, 3000));
    }

    void Serve(const QList<Entry>& entries, const QString& message = QString()) {
        // Changes the double alone; the window learns of it with the next fetch. Entries and
        // message are both replaced, so a call without a message also clears the one served
        // before.
        Service.Edit([&](Web_Service_Double::Service_State& s) {
            s.Waiting = entries;
            s.Waiting_Message = message;
        });
    }
    // The service's list fetched through the panel's own "Refresh".
    void Refresh_From_Service() {
        // The empty room and the filled one have their own icon and menu, and "Refresh" is in
        // both. Which icon is visible is decided before the fetch, for the press and for the menu
        // alike. Callers read the rows right after this returns, so fetch and redraw must be
        // finished when the menu item's handler ends.
        ASSERT_TRUE(Main->Image_Waiting_No->isVisible() || Main->Image_Waiting_More->isVisible());
        Popup(Main->Image_Waiting_More->isVisible() ? Main->Image_Waiting_More
                                                    : Main->Image_Waiting_No);
        Choose(Main->Image_Waiting_More->isVisible() ? Main->MNU_Fast_Waiting_Main
                                                     : Main->MNU_Fast_Waiting_No,
               "Refresh");
    }

    void Popup(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
        // A press without a release is enough, as the panel reacts to the press. On a row the
        // button matters: left opens the patient, right brings up the row's menu.
        QTest::mousePress(w, button);
    }
    QAction* Item_Of(QMenu* menu, const char* key) const {
        // Items are found by their language key, not by the caption, so the search does not depend
        // on the language loaded. The key must match the program's spelling exactly; nullptr means
        // the menu lacks the item, which one test relies on.
        for (QAction* a : menu->actions())
            if (a->property("lng_key").toString() == key) return a;
        return nullptr;
    }
    // The menu is up; its item is chosen.
    void Choose(QMenu* menu, const char* key) {
        ASSERT_TRUE(Wait_Until([menu] { return menu->isVisible(); }, 2000)) << key;
        QAction* item = Item_Of(menu, key);
        ASSERT_NE(item, nullptr) << key;
        // Triggering a disabled action does nothing, so without this check a test expecting no
        // request would pass for the wrong reason.
        ASSERT_TRUE(item->isEnabled()) << key;
        // The menu is hidden first because the handler may open a modal box, and because a menu
        // left open would satisfy the next wait for it at once. The trigger then runs the handler
        // directly and returns when it is done.
        menu->hide();
        item->trigger();
    }
    // The row's menu item.
    void Choose_On_Row(int row, const char* key) {
        // The row must exist before it is indexed; rows beyond the current list are removed, so an
        // index from an earlier list may no longer be valid.
        ASSERT_LT(row, Main->Label_Waiting_Patient.size());
        Popup(Main->Label_Waiting_Patient[row], Qt::RightButton);
        Choose(Main->MNU_Fast_Waiting_Item, key);
    }

    QStringList Row_Names() const {
        QStringList names;
        for (QLabel* l : Main->Label_Waiting_Patient)
            if (l->isVisibleTo(Main->Picture_Waiting_Frame)) names << l->text();
        return names;
    }
    QStringList Pages() const {
        QStringList pages;
        // Pages are kept in the order received, so comparing the whole list also proves that the
        // change went out before the fetch and that nothing else was sent.
        for (const auto& r : Service.Requests()) pages << r.Page;
        return pages;
    }
    bool Empty_State() const {
        // The message strip is left out on purpose of this check: a message can stand over an
        // empty room, as the test of the message entry shows.
        return Main->Image_Waiting_No->isVisible() && Main->Label_Waiting_No->isVisible() &&
               !Main->Label_Waiting_Title->isVisible() && !Main->Image_Waiting_More->isVisible() &&
               !Main->Picture_Waiting_Back->isVisible() && !Main->Scroll_Waiting->isVisible() &&
               Main->Waiting_Entries.isEmpty();
    }

    QStringList PINs;
    QStringList Warnings;
};

TEST_F(Waiting_Room, Entries_Of_Each_Kind_From_The_Service) {
    EXPECT_TRUE(Empty_State());
    EXPECT_EQ(Main->Label_Waiting_No->text(), "no one in waiting room");
    const QString arrived = Ago(30);
    Serve({{"w1", "p", PINs[1], arrived, "tooth ache"},
           {"w2", "n", Person("Sara", "Karimi", "female", "25"), arrived, ""},
           {"w3", "p", "999999", arrived, ""}},
          "Back at 3");
    // The list is fetched without the panel's menu, so the rows below appear because the window
    // notices the new file by itself. "0" is the result of a fetch that worked.
    ASSERT_EQ(Module_Call_Server::Waiting_Get_List(), "0");
    ASSERT_TRUE(Wait_Until([this] { return Main->Waiting_Entries.size() == 3; }, 3000));

    // An entry of kind "p" takes its name from the patient table and one of kind "n" from its own
    // data. A PIN the table does not have still gets a row, under a substitute name.
    EXPECT_EQ(Row_Names(), (QStringList{Name_Of(1), "Sara  Karimi", "Unknown patient"}));
    EXPECT_EQ(Main->Label_Waiting_Since[0]->text(), "now , tooth ache");
    EXPECT_EQ(Main->Label_Waiting_Since[1]->text(), "(new) now");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Main->Image_Waiting_Patient[i]->y(), 49 * i);
        EXPECT_EQ(Main->Label_Waiting_Patient[i]->y(), 49 * i);
        EXPECT_EQ(Main->Label_Waiting_Since[i]->y(), 49 * i + 20);
        EXPECT_EQ(Main->Label_Waiting_Since[i]->geometry().size(), QSize(289, 20));
        EXPECT_EQ(Main->Label_Waiting_Patient[i]->property("index").toInt(), i);
        EXPECT_EQ(Main->Label_Waiting_Patient[i]->objectName(), "Label_Waiting_Patient");
        // The tag carries the entry's id, while the index property carries the row. All name
        // labels share one object name, so that name cannot tell the rows apart.
        EXPECT_EQ(Main->Label_Waiting_Patient[i]->property("Tag").toString(),
                  QString("w%1").arg(i + 1));
        EXPECT_FALSE(Main->Image_Waiting_Patient[i]->pixmap().isNull());
    }
    EXPECT_EQ(Main->Picture_Waiting_Frame->height(), 3 * 49);
    EXPECT_TRUE(Main->Label_Waiting_Title->isVisible());
    EXPECT_EQ(Main->Label_Waiting_Title->text(), "In waiting room:");
    EXPECT_TRUE(Main->Image_Waiting_More->isVisible());
    EXPECT_FALSE(Main->Image_Waiting_No->isVisible());
    EXPECT_TRUE(Main->Picture_Waiting_MSG->isVisible());
    EXPECT_EQ(Main->Label_Waiting_MSG->text(), "Back at 3");
    // The strip with the message pushes the row area down to 80; without a message it starts at
    // 40.
    EXPECT_EQ(Main->Picture_Waiting_Back->y(), 80);
    EXPECT_FALSE(Main->Scroll_Waiting->isVisible());
    Save_Screenshot(Main->Picture_Waiting, "waiting_room_three_rows");

    // A redraw with fewer rows removes the rows beyond them.
    Serve({{"w9", "p", PINs[0], arrived, ""}});
    Refresh_From_Service();
    EXPECT_EQ(Row_Names(), QStringList{Name_Of(0)});
    EXPECT_EQ(Main->Label_Waiting_Patient.size(), 1);
    // One row consists of three labels: picture, name and time. Counting the frame's children
    // shows that the surplus labels are really gone and not just hidden.
    EXPECT_EQ(Main->Picture_Waiting_Frame->findChildren<QLabel*>().size(), 3);
}

TEST_F(Waiting_Room, Message_Entry_Shows_The_Strip_And_Moves_The_Viewport) {
    // A message travels in the list as an entry of kind "msg" and needs no more than three fields.
    // Its blanks at both ends are cut, and it makes no row, so the room still counts as empty.
    Put_List("0$msg$" + B64("  Back at 3  "));
    EXPECT_TRUE(Main->Picture_Waiting_MSG->isVisible());
    EXPECT_EQ(Main->Label_Waiting_MSG->text(), "Back at 3");
    EXPECT_EQ(Main->Picture_Waiting_Back->y(), 80);
    EXPECT_TRUE(Empty_State());

    // A message that is no Base64 changes nothing; the last of several wins.
    Put_List("0$msg$%%%#" + Item("1", "p", PINs[0]));
    EXPECT_EQ(Main->Label_Waiting_MSG->text(), "Back at 3");
    Put_List("0$msg$" + B64("first") + "#0$msg$" + B64("second"));
    EXPECT_EQ(Main->Label_Waiting_MSG->text(), "second");

    // An empty message, unlike an unreadable one, takes the strip away and lets the row area move
    // back up.
    Put_List("0$msg$");
    EXPECT_FALSE(Main->Picture_Waiting_MSG->isVisible());
    EXPECT_EQ(Main->Picture_Waiting_Back->y(), 40);
}

TEST_F(Waiting_Room, Bad_Lists_Leave_Out_What_Cannot_Be_Read) {
    const QString good = Item("1", "p", PINs[0]);
    // Whole files that hold no list.
    const struct {
        const char* what;
        QByteArray bytes;
    } files[] = {{"empty", ""}, {"CR LF only", "\r\n"}, {"no Base64", "!!not*base64!!\r\n"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        // A good list comes first each time. Otherwise the room would already be empty, and the
        // checks would hold even if the bad file had never been read.
        Put_List(good);
        ASSERT_EQ(Main->Waiting_Entries.size(), 1);
        Put_File(f.bytes, QString());
        EXPECT_TRUE(Empty_State());
    }

    // Lists whose entries are left out one by one.
    const struct {
        const char* what;
        QString list;
        QStringList names;
    } lists[] = {
        {"empty entries",
         "##" + good + "##" + Item("2", "p", PINs[1]) + "#",
         {Name_Of(0), Name_Of(1)}},
        {"unknown kind",
         Item("3", "x", PINs[1]) + "#" + Item("4", "P", PINs[1]) + "#" + good,
         {Name_Of(0)}},
        {"note no Base64", "5$p$" + PINs[1] + "$" + Ago(5) + "$@@@#" + good, {Name_Of(0)}},
        {"person no Base64", "6$n$" + B64("Ali") + "@@!!$" + Ago(5) + "$#" + good, {Name_Of(0)}},
        {"fields missing", "7$p$" + PINs[1] + "#8$n#" + good, {Name_Of(0)}},
        {"only separators", "##$$##", {}},
    };
    // The lists follow each other without a reset. Kinds are matched with their case, so "P" is
    // dropped, and one unreadable part drops its whole entry: a bad note loses the patient, a bad
    // field loses the person. The neighbouring good entry must survive each time.
    for (const auto& l : lists) {
        SCOPED_TRACE(l.what);
        Put_List(l.list);
        EXPECT_EQ(Row_Names(), l.names);
        EXPECT_EQ(Main->Waiting_Entries.size(), l.names.size());
        if (l.names.isEmpty()) {
            EXPECT_TRUE(Empty_State());
        }
    }
}

TEST_F(Waiting_Room, Known_Patients_Need_A_Loaded_Table) {
    Put_List(Item("1", "p", PINs[0]) + "#" + Item("2", "n", Person("Reza", "Amini", "male", "40")) +
             "#" + Item("3", "p", "424242"));
    EXPECT_EQ(Row_Names(), (QStringList{Name_Of(0), "Reza  Amini", "Unknown patient"}));

    // A database whose table is empty lists only the new persons.
    Module_Profile::Erase_Patient_Array();
    // The file has not changed, so the redraw has to be asked for.
    Main->Refresh_Waiting();
    // With an empty table both "p" entries go, even the one shown as unknown before: a missing PIN
    // says something only when there are patients to compare with.
    EXPECT_EQ(Row_Names(), QStringList{"Reza  Amini"});
    // Entries left out are not kept as gaps. Waiting_Entries runs parallel to the rows, so index 0
    // is now the entry with id "2".
    EXPECT_EQ(Main->Waiting_Entries[0].id, "2");
}

TEST_F(Waiting_Room, Opening_A_Row_Opens_Only_A_Known_Patient) {
    QStringList opened;
    // Stands in for the patient window and records its four arguments as one string, so "-1,0,0"
    // after the PIN means no visit, no agreement and no new visit.
    Launchers().Open_Patient_Profile = [&opened](const QString& pin, const QString& visit,
                                                 bool agreement, bool new_visit) {
        opened << QStringList{pin, visit, agreement ? "1" : "0", new_visit ? "1" : "0"}.join(',');
    };
    Put_List(Item("1", "p", "424242") + "#" + Item("2", "p", PINs[2]));

    // Unknown: the message, nothing opened, the entry stays.
    Box box;
    // Arranged before the press, since the box is modal and nothing else in the test could close
    // it.
    Answer_Box(&box);
    Popup(Main->Label_Waiting_Since[0]);
    ASSERT_TRUE(Wait_Until([&box] { return box.Shown; }));
    EXPECT_EQ(box.Title, "Unknown patient,");
    EXPECT_EQ(box.Text,
              "This patient does not exist in the current database.\n"
              "The patient file may have been deleted previously,\n"
              "or may exist in another database.");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(Main->Waiting_Entries.size(), 2);

    // Known: its PIN, no visit, nothing added; by the left button and by the menu.
    Popup(Main->Image_Waiting_Patient[1]);
    ASSERT_TRUE(Wait_Until([&opened] { return opened.size() == 1; }));
    Choose_On_Row(1, "Open profile...");
    EXPECT_EQ(opened, (QStringList{PINs[2] + ",-1,0,0", PINs[2] + ",-1,0,0"}));
    // Opening a known patient leaves the waiting list alone: no removal and no fetch.
    EXPECT_EQ(Service.Count(), 0);

    // The row keeps its PIN: a patient removed from the table in between is unknown.
    Popup(Main->Label_Waiting_Patient[1], Qt::RightButton);
    ASSERT_TRUE(Wait_Until([this] { return Main->MNU_Fast_Waiting_Item->isVisible(); }));
    Main->MNU_Fast_Waiting_Item->hide();
    // Changing the PIN in the table has the same effect as removing the patient: the row still
    // holds the old PIN and no longer finds anyone. The lookup therefore has to happen when the
    // item is chosen, not when the menu opens.
    Module_Profile::Patient(2)->Patient_PIN = "777777";
    Box gone;
    Answer_Box(&gone);
    Item_Of(Main->MNU_Fast_Waiting_Item, "Open profile...")->trigger();
    EXPECT_EQ(gone.Title, "Unknown patient,");
    EXPECT_EQ(opened.size(), 2);

    // Without the patient window the entry is disabled.
    Launchers().Open_Patient_Profile = nullptr;
    // The menu is opened anew after the launcher is cleared, because the item's state is checked
    // as it stands once the menu is up.
    Popup(Main->Label_Waiting_Patient[0], Qt::RightButton);
    ASSERT_TRUE(Wait_Until([this] { return Main->MNU_Fast_Waiting_Item->isVisible(); }));
    EXPECT_FALSE(Item_Of(Main->MNU_Fast_Waiting_Item, "Open profile...")->isEnabled());
    Main->MNU_Fast_Waiting_Item->hide();
}

TEST_F(Waiting_Room, A_New_Person_Opened_Is_Taken_Off_The_List_When_Kept) {
    QStringList given;
    // Read by the launcher through its reference at each call, so changing it later changes the
    // outcome: -1 means the new record was dropped, 0 that it was kept.
    int answer = -1;
    Launchers().New_Patient = [&](QWidget* owner, const QString& data) {
        EXPECT_EQ(owner, Main.data());
        given << data;
        return answer;
    };
    const QString data = Person("Sara", "Karimi", "female", "25");
    Serve({{"n1", "n", data, Ago(60), ""}, {"p1", "p", PINs[0], Ago(60), ""}});
    Refresh_From_Service();
    ASSERT_EQ(Main->Waiting_Entries.size(), 2);

    // Identity left empty: the record is dropped and the entry stays.
    Service.Clear_Requests();
    Choose_On_Row(0, "Open profile...");
    // The person's data is handed on still encoded, exactly as it stood in the entry.
    EXPECT_EQ(given, QStringList{data});
    EXPECT_EQ(Service.Count(), 0);

    // Kept: removed from the room as by "Remove from list".
    answer = 0;
    Choose_On_Row(0, "Open profile...");
    // Only after the record is kept does the entry leave the room, by the same two requests as a
    // removal from the menu.
    EXPECT_EQ(Pages(), (QStringList{"waiting/waiting_remove.php", "waiting/waiting_get_list.php"}));
    EXPECT_EQ(Service.Requests()[0].Value("id"), "n1");
    EXPECT_EQ(Row_Names(), QStringList{Name_Of(0)});
}

TEST_F(Waiting_Room, Time_Labels_And_Age_Icons) {
    const QString note_now = Ago(30);
    // Two days ago at noon: "before 10 minutes" would be yesterday in the first minutes of a day.
    const QString two_days = Stamp(QDateTime(QDate::currentDate().addDays(-2), QTime(12, 0)));
    // The four persons cover the choice of picture by age and gender: 25 female gives the adult,
    // 70 male the old man, 10 without a gender the teenage girl, and 2 male the baby, whose
    // picture has no gender.
    Put_List(Item("1", "n", Person("A", "One", "female", "25"), "late", note_now) + "#" +
             Item("2", "n", Person("B", "Two", "male", "70"), "", two_days) + "#" +
             Item("3", "n", Person("C", "Three", "", "10")) + "#" +
             Item("4", "n", Person("D", "Four", "male", "2")));
    EXPECT_EQ(Main->Label_Waiting_Since[0]->text(), "(new) now , late");
    EXPECT_EQ(Main->Label_Waiting_Since[1]->text(), "(new) Before 2 days");

    // The main loop keeps the times current.
    Main->Label_Waiting_Since[0]->setText("stale");
    EXPECT_TRUE(Wait_Until(
        [this] { return Main->Label_Waiting_Since[0]->text() == "(new) now , late"; }, 3000));

    const char* icons[] = {"adult_female.png", "old_male.png", "teen_female.png", "baby.png"};
    const QColor back = Main->Picture_Waiting_Frame->palette().color(QPalette::Window);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(icons[i]);
        const QString file = Root.File(QString("img/96_") + icons[i]);
        ASSERT_TRUE(QFileInfo::exists(file));
        int w = 41, h = 41;
        // The expected picture goes through the same loader with the row's size of 41 by 41 and
        // the frame's own background, so scaling and blending agree to the pixel. Both images are
        // then brought to one format, leaving just the pixels to decide.
        const QImage expected = Module_GDI::Load_Image_Picture(file, w, h, back, false);
        EXPECT_EQ(Main->Image_Waiting_Patient[i]->pixmap().toImage().convertToFormat(
                      QImage::Format_ARGB32),
                  expected.convertToFormat(QImage::Format_ARGB32));
    }
}

TEST(Waiting_Room_Logic, Time_Label_Text) {
    // A fixed present makes the results independent of the clock: 11:59:30 is 30 seconds before it
    // and reads "now", 11:30:00 reads "before 30 minutes".
    const QDateTime now(QDate(2025, 3, 10), QTime(12, 0, 0));
    const struct {
        const char* kind;
        QString since, note, text;
    } cases[] = {
        {"n", "2025/03/10 11:59:30", "late", "(new) now , late"},
        {"p", "2025/03/10 11:30:00", "", "before 30 minutes"},
        {"p", "2025/03/10", "", "Today"},
        {"n", "", "", "(new) "},
        {"p", "not a date", "x", " , x"},
    };
    // The text is put together from "(new) " for kind "n", the time, and " , " with the note if
    // there is one. A missing or unreadable date gives an empty time but keeps the other parts,
    // hence " , x". A date without a time of day gives "Today".
    for (const auto& c : cases) {
        Waiting_Entry e;
        e.kind = c.kind;
        e.since = c.since;
        e.note = c.note;
        EXPECT_EQ(Module_Waiting::Waiting_Time_Text(e, now), c.text) << c.since.toStdString();
    }
}

TEST(Waiting_Room_Logic, New_Person_Data_And_Link) {
    Temp_Data_Root root;
    const Module_Waiting::New_Person p =
        Module_Waiting::Decode_New_Person(Person({"Sara", "Ali", "Karimi", "Sa", "female", "25",
                                                  "0555", "021", "s@x.org", "Bank", "Main St. 3"}));
    // Eleven different values show that no two fields are swapped when the data is taken apart.
    EXPECT_EQ(QStringList({p.First_Name, p.Father_Name, p.Sur_Name, p.Nick_Name, p.Gender, p.Age,
                           p.Mobile, p.Telephone, p.Email, p.Work, p.Adress}),
              QStringList({"Sara", "Ali", "Karimi", "Sa", "female", "25", "0555", "021", "s@x.org",
                           "Bank", "Main St. 3"}));
    // Fewer fields: the rest empty.
    EXPECT_EQ(Module_Waiting::Decode_New_Person(B64("Reza")).Sur_Name, "");

    State().Settings.server_url = "https://service.example/";
    State().Settings.vostid = "1000";
    State().User.Name = "Dr. Nasrin";
    EXPECT_EQ(Module_Waiting::Waiting_Room_Link(),
              "https://service.example/waiting_room/index.php?vostid=1000&user=" +
                  Module_Base64::Base64_Encode("Dr. Nasrin", true));
}

TEST_F(Waiting_Room, Automatic_Records_For_New_Persons) {
    // Set before the list is written, because the records are made while the list is taken in.
    State().User.Waiting_Add_New = true;
    const QString user_pin = State().User.PIN;
    State().User.Name = "Demo Dentist";
    State().User.Title_Mobile = "Cell:";
    const int before = Module_Profile::Patient_Count();
    const int year = QDate::currentDate().year();
    // The three persons differ in what is missing: n1 has neither gender nor age, n2 has
    // everything, and n3 has an age that is no number.
    Put_List(Item("n1", "n", Person("Sara", "Karimi", "", "")) + "#" +
             Item("n2", "n",
                  Person({"Reza", "Ali", "Amini", "Rez", "female", "40", "0555", "021", "r@x.org",
                          "Bank", "Main St."})) +
             "#" + Item("n3", "n", Person("Mina", "Rahimi", "female", "forty")));
    // Each entry once on the panel, each record once in the table.
    EXPECT_EQ(Row_Names(), (QStringList{"Sara  Karimi", "Reza Ali Amini", "Mina  Rahimi"}));
    // New records are added at the end of the table in list order, so the record for entry i is
    // found at index before + i.
    ASSERT_EQ(Module_Profile::Patient_Count(), before + 3);

    // A missing gender becomes male, and a missing or unreadable age becomes 32.
    const struct {
        const char* id;
        const char* gender;
        int age;
    } made[] = {{"n1", "male", 32}, {"n2", "female", 40}, {"n3", "female", 32}};
    QSet<QString> pins;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(made[i].id);
        const Class_Patient_Info* r = Module_Profile::Patient(before + i);
        // The record remembers the id of its entry. This is what lets a later redraw see that the
        // person already has a record.
        EXPECT_EQ(r->Note_Internal, made[i].id);
        EXPECT_EQ(r->Patient_ID_Gender.Get(), made[i].gender);
        // The birthday is worked out from the age as the first of January: an age of 40 in the
        // year 2025 gives 01/01/1985.
        EXPECT_EQ(r->Patient_ID_Birthday.Get(), QString("01/01/%1").arg(year - made[i].age));
        EXPECT_EQ(r->Patient_ID_Create_VostID.Get(), "1000");
        EXPECT_EQ(r->Patient_ID_Create_UIN.Get(), user_pin);
        EXPECT_EQ(r->Patient_ID_Create_UserName, "Demo Dentist");
        EXPECT_EQ(r->Patient_ID_Mobile_Title, "Cell:");
        EXPECT_TRUE(r->Patient_ID_Create_date.Get().startsWith(
            QDate::currentDate().toString("yyyy/MM/dd")));
        const QString pin = r->Patient_PIN;
        EXPECT_FALSE(pin.isEmpty());
        pins << pin;
        const QString file = Module_DB::Current_DB().DB_Folder + pin + ".kv1";
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        EXPECT_TRUE(Module_IO::Read_File(file, true, true).contains("id_change"));
    }
    EXPECT_EQ(pins.size(), 3);
    const Class_Patient_Info* reza = Module_Profile::Patient(before + 1);
    EXPECT_EQ(
        QStringList({reza->Patient_ID_First_Name, reza->Patient_ID_Father_Name,
                     reza->Patient_ID_Sur_Name, reza->Patient_ID_Nick_Name, reza->Patient_ID_Mobile,
                     reza->Patient_ID_Telephone, reza->Patient_ID_Email, reza->Patient_ID_work,
                     reza->Patient_ID_Adress}),
        QStringList({"Reza", "Ali", "Amini", "Rez", "0555", "021", "r@x.org", "Bank", "Main St."}));

    // Later redraws of the same list make nothing more.
    Main->Refresh_Main_Window();
    // Two more redraws of an unchanged list, where a second set of records would appear if the
    // stored ids were not consulted.
    Main->Refresh_Waiting();
    EXPECT_EQ(Module_Profile::Patient_Count(), before + 3);
    EXPECT_EQ(Row_Names().size(), 3);

    // Switched off: nothing is made.
    State().User.Waiting_Add_New = false;
    Put_List(Item("n4", "n", Person("Omid", "Saberi", "male", "50")));
    EXPECT_EQ(Module_Profile::Patient_Count(), before + 3);
}

// The stored switch as the login reads it: only the number 1 makes records.
TEST_F(Waiting_Room, Only_A_Stored_One_Makes_Records_For_New_Persons) {
    const QString pin = State().User.PIN;
    const QString file = Module_Users::User_File(pin);
    // The old hash and any stored switch are taken out, so each case below starts from the same
    // text and holds the switch once.
    const QString body = Module_IO::Remove_Tag(
        Module_IO::Remove_Tag(Module_IO::Read_File(file, true, true), "hash"), "waiting_add_new");
    // The switch is inserted by replacing this closing tag. Without the tag the replacement would
    // silently do nothing and the cases would test a file that has no switch.
    ASSERT_TRUE(body.contains("</contents>"));
    const int before = Module_Profile::Patient_Count();
    const struct {
        const char* Stored;
        int Made;
    } cases[] = {{"2", 0}, {"1.6", 0}, {"1", 1}};
    // Counts up over the cases, since records made in one case stay in the table for the next.
    // "1.6" is there to show that the value is not cut down to 1.
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        const QString text =
            QString(body).replace("</contents>", "<waiting_add_new>" + QString(c.Stored) +
                                                     "</waiting_add_new></contents>");
        // The hash covers the changed text plus the vostid, so it can be computed only once the
        // switch is in place, and it is appended after the text it covers.
        ASSERT_TRUE(Module_IO::Write_File(
            file,
            text + "<hash>" + Module_Hash::Hash_Text(text + State().Settings.vostid, "") +
                "</hash>",
            false));
        ASSERT_EQ(Module_Users::Load_User(pin, false, false, true), "");
        ASSERT_EQ(State().User.PIN, pin);
        made += c.Made;
        // Each case has its own entry id. With one id for all, a record made earlier would keep a
        // later case from making its own.
        Put_List(Item(QString("a_") + c.Stored, "n", Person("Omid", "Saberi", "male", "50")));
        EXPECT_EQ(Module_Profile::Patient_Count(), before + made);
        EXPECT_EQ(Row_Names(), QStringList({"Omid  Saberi"}));
        // Gone before the next login redraws the room.
        Put_List(QString());
    }
}

TEST_F(Waiting_Room, An_Entry_Id_With_Blanks_Makes_Its_Record_Once_Across_Reloads) {
    State().User.Waiting_Add_New = true;
    const int before = Module_Profile::Patient_Count();
    // The record keeps the id as its patient file gives it back; an id of blanks names no
    // entry and makes nothing.
    const auto files = [] {
        // Counts the files on disk besides the records in memory, so a duplicate written to the
        // folder is noticed even if the table does not show it.
        return QDir(Module_DB::Current_DB().DB_Folder).entryList({"*.kv1"}, QDir::Files).size();
    };
    const qsizetype files_before = files();
    // (The list's own outer blanks go when it is decoded: the blank id is not its first.)
    Put_List(Item("n6  ", "n", Person("Omid", "Saberi", "male", "50")) + "#" +
             Item(" n5", "n", Person("Sara", "Karimi", "female", "30")) + "#" +
             Item("   ", "n", Person("Mina", "Rahimi", "female", "20")));
    // Three entries but two records: the id made of blanks gets none.
    ASSERT_EQ(Module_Profile::Patient_Count(), before + 2);
    EXPECT_EQ(Module_Profile::Patient(before)->Note_Internal, "n6");
    EXPECT_EQ(Module_Profile::Patient(before + 1)->Note_Internal, "n5");
    for (int reload = 0; reload < 3; ++reload) {
        SCOPED_TRACE(reload);
        // Reopening the database reads the records back from their files. If the entry's id were
        // compared with its blanks, "n6  " would never equal the stored "n6", and every reload
        // would add another record.
        ASSERT_EQ(Module_DB::Open_DB(Module_DB::Current_DB().DB_Pin, true, true),
                  Module_DB::DB_Opened);
        Main->Refresh_Waiting();
        EXPECT_EQ(Module_Profile::Patient_Count(), before + 2);
        EXPECT_EQ(files(), files_before + 2);
    }
    EXPECT_EQ(Row_Names().size(), 3);  // every entry still shown
}

TEST_F(Waiting_Room, Twelve_Rows_Scroll) {
    QStringList items;
    // Twelve entries share three patients, so the same patient may stand in several rows; the
    // entry's id tells them apart.
    for (int i = 0; i < 12; ++i) items << Item(QString::number(i), "p", PINs[i % 3]);
    Put_List(items.join('#'));
    // The viewport is set to a known height so the range can be calculated: 12 rows of 49 make
    // 588, and 588 - 300 leaves 288 to scroll. The last row starts at 11 * 49 = 539.
    Main->Picture_Waiting_Back->resize(Main->Picture_Waiting_Back->width(), 300);
    Main->Refresh_Waiting();
    EXPECT_EQ(Main->Image_Waiting_Patient[11]->y(), 539);
    EXPECT_EQ(Main->Picture_Waiting_Frame->height(), 588);
    EXPECT_EQ(Main->Picture_Waiting_Frame->y(), 0);
    EXPECT_TRUE(Main->Scroll_Waiting->isVisible());
    EXPECT_EQ(Main->Scroll_Waiting->Max(), 288);
    Main->Scroll_Waiting->Set_Value(100);
    // Scrolling moves the frame up by the bar's value; at 288 its lower edge meets the end of the
    // viewport.
    EXPECT_EQ(Main->Picture_Waiting_Frame->y(), -100);
    Main->Scroll_Waiting->Set_Value(288);
    EXPECT_EQ(Main->Picture_Waiting_Frame->y(), -288);

    // Rows that fit need no scroll bar; the frame starts at the top again.
    Put_List(items.mid(0, 3).join('#'));
    // Without the reset the frame would stay at -288 and three rows, 147 high, would lie entirely
    // above the visible area.
    EXPECT_EQ(Main->Picture_Waiting_Frame->y(), 0);
    EXPECT_EQ(Main->Picture_Waiting_Frame->height(), 147);
    EXPECT_FALSE(Main->Scroll_Waiting->isVisible());
}

TEST_F(Waiting_Room, Changes_Are_Sent_And_The_List_Fetched_Again) {
    Serve({{"a", "p", PINs[0], Ago(60), ""},
           {"b", "p", PINs[1], Ago(60), ""},
           {"c", "p", PINs[2], Ago(60), ""}});
    Refresh_From_Service();
    ASSERT_EQ(Row_Names(), (QStringList{Name_Of(0), Name_Of(1), Name_Of(2)}));

    const struct {
        int row;
        const char* item;
        const char* page;
        QString id;
        QList<int> order;
    } cases[] = {
        {1, "Move up", "waiting/waiting_move_up.php", "b", {1, 0, 2}},
        {0, "Move down", "waiting/waiting_move_down.php", "b", {0, 1, 2}},
        {2, "Remove from list", "waiting/waiting_remove.php", "c", {0, 1}},
    };
    // The cases build on each other and cannot be reordered. From a, b, c, moving row 1 up gives
    // b, a, c; moving row 0 down gives a, b, c again; removing row 2 leaves a, b for the failures
    // below.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        Service.Clear_Requests();
        Choose_On_Row(c.row, c.item);
        EXPECT_EQ(Pages(), (QStringList{c.page, "waiting/waiting_get_list.php"}));
        EXPECT_EQ(Service.Requests()[0].Value("id"), c.id);
        EXPECT_EQ(Service.Requests()[0].Value("pw"), "room-1");
        QStringList names;
        for (int i : c.order) names << Name_Of(i);
        EXPECT_EQ(Row_Names(), names);
    }

    // A refusal is shown under the action's title and nothing is fetched; a failed fetch
    // after it is shown too. Either way the panel stays as drawn.
    const struct {
        const char* page;
        int status;
        QByteArray body;
        const char* item;
        QString title, text;
        QStringList pages;
    } failures[] = {
        {"waiting/waiting_remove.php",
         200,
         "error: locked",
         "Remove from list",
         "Something went wrong,",
         "error: locked",
         {"waiting/waiting_remove.php"}},
        {"waiting/waiting_get_list.php",
         500,
         "",
         "Move down",
         "Something went wrong.",
         "error: 500",
         {"waiting/waiting_move_down.php", "waiting/waiting_get_list.php"}},
    };
    // The first failure arrives with status 200 and an error in the body, so the status alone does
    // not mean success; it stops before the fetch. In the second the move is accepted and the
    // fetch fails with 500. The two titles differ in their last character.
    for (const auto& f : failures) {
        SCOPED_TRACE(f.item);
        Service.Clear_Requests();
        Service.Set_Reply(f.page, f.status, f.body);
        Box box;
        Answer_Box(&box);
        Choose_On_Row(0, f.item);
        EXPECT_EQ(box.Title, f.title);
        EXPECT_EQ(box.Text, f.text);
        EXPECT_EQ(Pages(), f.pages);
        EXPECT_EQ(Row_Names(), (QStringList{Name_Of(0), Name_Of(1)}));
        // The prepared replies are removed, so that the next case gets the double's ordinary
        // answers.
        Service.Clear_Replies();
    }
}

TEST_F(Waiting_Room, Notes_And_Messages_Are_Sent_Only_When_Confirmed) {
    Serve({{"a", "p", PINs[0], Ago(60), "first"}});
    Refresh_From_Service();
    ASSERT_EQ(Main->Waiting_Entries.size(), 1);

    // Note unchanged or cancelled: nothing sent.
    for (const QString& typed : {QString("first"), QString()}) {
        Service.Clear_Requests();
        QString offered;
        Answer_Input(typed, &offered);
        Choose_On_Row(0, "Edit note");
        EXPECT_EQ(offered, "first");
        EXPECT_EQ(Service.Count(), 0);
    }
    Answer_Input("second");
    Choose_On_Row(0, "Edit note");
    EXPECT_EQ(Pages(),
              (QStringList{"waiting/waiting_edit_note.php", "waiting/waiting_get_list.php"}));
    EXPECT_EQ(Service.Requests()[0].Value("note"), Module_Base64::Base64_Encode("second", true));
    // The arrival was 60 seconds ago, hence one minute in the singular, followed by the note
    // fetched back from the service.
    EXPECT_EQ(Main->Label_Waiting_Since[0]->text(), "before 1 minute , second");

    // Message cancelled: nothing sent; confirmed, even unchanged: sent and fetched.
    Service.Clear_Requests();
    Answer_Input(QString());
    Popup(Main->Image_Waiting_More);
    Choose(Main->MNU_Fast_Waiting_Main, "Message to waiting room...");
    EXPECT_EQ(Service.Count(), 0);
    Answer_Input("Back at 3");
    Popup(Main->Image_Waiting_More);
    Choose(Main->MNU_Fast_Waiting_Main, "Message to waiting room...");
    EXPECT_EQ(Pages(),
              (QStringList{"waiting/waiting_set_msg.php", "waiting/waiting_get_list.php"}));
    EXPECT_EQ(Main->Label_Waiting_MSG->text(), "Back at 3");
    EXPECT_TRUE(Main->Picture_Waiting_MSG->isVisible());
    Service.Clear_Requests();
    QString offered;
    Answer_Input("Back at 3", &offered);
    // A click on the message strip opens the same input box as the menu item. The check then waits
    // for both requests, the setting and the fetch.
    QTest::mouseClick(Main->Label_Waiting_MSG, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([this] { return Service.Count() == 2; }));
    EXPECT_EQ(offered, "Back at 3");
    EXPECT_EQ(Service.Requests()[0].Value("w_msg"),
              Module_Base64::Base64_Encode("Back at 3", true));
}

TEST_F(Waiting_Room, Remove_All_Empties_The_Room_Without_A_Fetch) {
    Serve(
        {{"a", "p", PINs[0], Ago(60), ""}, {"b", "n", Person("S", "K", "male", "3"), Ago(9), ""}});
    Refresh_From_Service();
    ASSERT_EQ(Main->Waiting_Entries.size(), 2);
    Service.Clear_Requests();
    // The right button opens the same menu on this icon as the left one.
    Popup(Main->Image_Waiting_More, Qt::RightButton);
    Choose(Main->MNU_Fast_Waiting_Main, "Remove all itmes...");
    EXPECT_EQ(Pages(), QStringList{"waiting/waiting_remove_all.php"});
    // The file is emptied locally, down to its line end, which is why no fetch has to follow and
    // the panel is empty at once.
    EXPECT_EQ(Root.Get("server/waiting.kv1"), "\r\n");
    EXPECT_TRUE(Empty_State());
    // Only the room with someone in it offers it.
    EXPECT_EQ(Item_Of(Main->MNU_Fast_Waiting_No, "Remove all itmes..."), nullptr);
}

TEST_F(Waiting_Room, Offline_Leaves_The_File_Untouched) {
    Serve({{"a", "p", PINs[0], Ago(60), ""}, {"b", "p", PINs[1], Ago(60), ""}});
    Refresh_From_Service();
    ASSERT_EQ(Main->Waiting_Entries.size(), 2);
    const QByteArray file = Root.Get("server/waiting.kv1");
    Service.Clear_Requests();
    // The connection check is pointed at a local port where nothing is expected to answer, so the
    // program takes itself to be offline while the double goes on running and would record any
    // request.
    Web_State().Probe_Address = "http://127.0.0.1:1/";

    // A move warns twice (the move, then the fetch) and draws the unchanged file.
    Choose_On_Row(1, "Move up");
    EXPECT_EQ(Warnings, (QStringList{"No internet connection", "No internet connection"}));
    Warnings.clear();
    Popup(Main->Image_Waiting_More);
    Choose(Main->MNU_Fast_Waiting_Main, "Refresh");
    Popup(Main->Image_Waiting_More);
    Choose(Main->MNU_Fast_Waiting_Main, "Remove all itmes...");
    // One warning from the refresh and one from removing all; the latter does not go on to a
    // fetch, unlike a move.
    EXPECT_EQ(Warnings.size(), 2);
    // The message is told in the failure box instead.
    Box box;
    // Two answers are waiting at the same time, one for the message box and one for the input box.
    // Each names its window, so the order in which they are set up does not matter.
    Answer_Box(&box);
    Answer_Input("hello");
    Popup(Main->Image_Waiting_More);
    Choose(Main->MNU_Fast_Waiting_Main, "Message to waiting room...");
    ASSERT_TRUE(Wait_Until([&box] { return box.Shown; }));
    EXPECT_EQ(box.Title, "Something went wrong.");
    EXPECT_EQ(box.Text, "No internet connection");

    // Offline actions are stopped before anything is sent, and the file is still the same byte for
    // byte, so the rows stay usable.
    EXPECT_EQ(Service.Count(), 0);
    EXPECT_EQ(Root.Get("server/waiting.kv1"), file);
    EXPECT_EQ(Row_Names(), (QStringList{Name_Of(0), Name_Of(1)}));
}

TEST_F(Waiting_Room, Login_Info_And_QR_Code_Through_Their_Windows) {
    Popup(Main->Image_Waiting_No);
    ASSERT_TRUE(Wait_Until([this] { return Main->MNU_Fast_Waiting_No->isVisible(); }));
    // Neither window is part of the build yet: both entries disabled.
    EXPECT_FALSE(Item_Of(Main->MNU_Fast_Waiting_No, "Waiting room login info")->isEnabled());
    EXPECT_FALSE(Item_Of(Main->MNU_Fast_Waiting_No, "Show QR-Code")->isEnabled());
    Main->MNU_Fast_Waiting_No->hide();

    int logins = 0;
    QStringList qr;
    // With the launchers set, the menu has to be opened again to offer its items enabled.
    Launchers().Form_WaitingRoom_Login = [&logins] { ++logins; };
    Launchers().Show_QR = [&qr](const QString& text, const QString& title, const QString& desc) {
        qr << text << title << desc;
    };
    State().User.Name = "Demo Dentist";
    Popup(Main->Image_Waiting_No);
    Choose(Main->MNU_Fast_Waiting_No, "Waiting room login info");
    Popup(Main->Image_Waiting_No);
    Choose(Main->MNU_Fast_Waiting_No, "Show QR-Code");
    EXPECT_EQ(logins, 1);
    // The code carries the link to the waiting room page with the user's name encoded for use in
    // an address; the title is passed empty and the description is the English text.
    EXPECT_EQ(qr, (QStringList{Service.Base_Url() + "waiting_room/index.php?vostid=1000&user=" +
                                   Module_Base64::Base64_Encode("Demo Dentist", true),
                               "", "Scan the code next to go to your waiting room web page."}));
}

// Arrivals 1, 2, 3 and 11 days ago, each in the form its number takes, in English and in
// Arabic.
TEST_F(Waiting_Room, Times_Take_The_Form_Of_Their_Number) {
    const auto ago = [](int days) {
        // Noon keeps the expected text right at any hour. Noon yesterday lies between 12 and 36
        // hours back, and "Before 1 day" must hold for all of it, so calendar days are counted and
        // not spans of 24 hours.
        return Stamp(QDateTime(QDate::currentDate().addDays(-days), QTime(12, 0)));
    };
    Put_List(Item("1", "p", PINs[0], "", ago(1)) + "#" + Item("2", "p", PINs[1], "", ago(2)) + "#" +
             Item("3", "p", PINs[2], "", ago(3)) + "#" +
             Item("4", "n", Person("D", "Four", "male", "30"), "", ago(11)));
    // Arabic words one, two, three to ten, and eleven upwards differently, so 1, 2, 3 and 11 reach
    // four separate forms. English needs just singular and plural.
    const struct {
        const char *en, *ar;
    } shown[] = {
        {"Before 1 day", "قبل يوم واحد"},
        {"Before 2 days", "قبل يومين"},
        {"Before 3 days", "قبل 3 أيام"},
        {"(new) Before 11 days", "(جديد) قبل 11 يومًا"},
    };
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        // Comparing with a QString compares the characters; two plain char pointers would compare
        // addresses.
        const bool arabic = language == QString("ar");
        // Only the language is loaded, without translating the window, so the labels change solely
        // through the regular renewal of the times.
        ASSERT_EQ(Module_LNG::LNG_Load(language), 0);
        // The main loop keeps the times current, in the language now in force.
        const QString last = QString::fromUtf8(arabic ? shown[3].ar : shown[3].en);
        EXPECT_TRUE(
            Wait_Until([this, last] { return Main->Label_Waiting_Since[3]->text() == last; }, 3000))
            << Main->Label_Waiting_Since[3]->text().toStdString();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Main->Label_Waiting_Since[i]->text(),
                      QString::fromUtf8(arabic ? shown[i].ar : shown[i].en))
                << i;
    }
    // The loaded language is shared state, so English is put back for whatever runs next in the
    // same process.
    Module_LNG::LNG_Load("en");
}
