// Notes via the server: reading note texts, the database's list of patients with notes, one
// patient's notes laid out with their scroll range, and the removals through the double.
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "cloud_fixture.h"
#include "core/module_base64.h"
#include "keyboard.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "qt_print.h"
#include "sync_cloud/form_patient_server_note.h"
#include "sync_cloud/form_server_note.h"
#include "sync_cloud/module_server_notes.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/window_launchers.h"
#include "web_client/web_client_state.h"

using namespace Module_Server_Notes;

namespace {

// The Base64 alphabet has neither "#" nor "$", so a note's text can hold the separators of notes
// and fields without breaking the format.
QString B64(const QString& text) {
    return Module_Base64::Base64_Encode(text, false);
}

// One note as the server keeps it: time, kind and encoded text, separated by "$". Several notes
// are joined with "#".
QString Text_Note(const QString& time, const QString& text) {
    return time + "$text$" + B64(text);
}

// Patients of the open database "5502" in the table, no files.
class Notes_Test : public Cloud_Test {
  protected:
    // No database is really opened; setting the id is enough. The web client gets it through a
    // function that is asked at the time of the call, so a later change of the id would be
    // followed.
    Notes_Test() {
        Module_DB::Current_DB().DB_Pin = "5502";
        Web_State().Open_DB_Id = [] { return Module_DB::Current_DB().DB_Pin; };
    }
    // Returns the record itself, so a test can set further fields on it.
    Class_Patient_Info& Add(const QString& pin, const QString& first, const QString& note) {
        Class_Patient_Info& p = *Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
        p.Patient_PIN = pin;
        p.Patient_ID_First_Name = first;
        p.Cloud_Server_Note = note;
        return p;
    }
    static QStringList Rows(const QListWidget* list) {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
        return rows;
    }
    // Pairs each time with its text by index and skips hidden labels. Since isVisible() is false
    // for all children of a window not yet shown, it gives a meaningful answer only after show().
    static QStringList Shown_Notes(const Form_Patient_Server_Note& w) {
        QStringList out;
        for (int i = 0; i < w.Label_Time.size(); ++i)
            if (w.Label_Time[i]->isVisible())
                out << w.Label_Time[i]->text() + "|" + w.Label_TXT[i]->text();
        return out;
    }
};

}  // namespace

TEST_F(Notes_Test, Note_Texts_Read_Note_By_Note) {
    // Holds each separator and some Arabic, so both the splitting and the UTF-8 decoding are put
    // to the test.
    const QString a = Text_Note("2024/05/01 10:00", QString::fromUtf8("Hello # ; $ نور"));
    // Empty parts between "#" signs give no note, but any other part does, however damaged: text
    // that cannot be decoded or is absent comes out empty, and the time is kept.
    const struct {
        QString Text;
        QStringList Notes;  // "time|kind|text"
    } cases[] = {
        {"", {}},
        {a, {QString::fromUtf8("2024/05/01 10:00|text|Hello # ; $ نور")}},
        {"##" + a + "#", {QString::fromUtf8("2024/05/01 10:00|text|Hello # ; $ نور")}},
        // Another kind has no text, also after a text note.
        {a + "#t2$image$" + B64("x"),
         {QString::fromUtf8("2024/05/01 10:00|text|Hello # ; $ نور"), "t2|image|"}},
        // Not Base64, fewer fields, a ";" in the time, further fields ignored.
        {"t3$text$%%not base64%%", {"t3|text|"}},
        {"t4", {"t4||"}},
        {"t5;x$text", {"t5;x|text|"}},
        {"t6$text$" + B64("six") + "$more", {"t6|text|six"}},
    };
    for (const auto& c : cases) {
        QStringList got;
        for (const Note& n : Parse_Notes(c.Text)) got << n.Time + "|" + n.Kind + "|" + n.Text;
        EXPECT_EQ(got, c.Notes) << c.Text.toStdString();
    }
}

TEST_F(Notes_Test, Notes_Are_Placed_One_Under_Another_With_Their_Scroll_Range) {
    // A text starts 8 below its time label, the next time 16 below that text, and 8 are left under
    // the last text. For times 16, 16 and texts 20, 40: 0, 16+8=24, 24+20+16=60, 60+16+8=84,
    // height 84+40+8=132, range 132-100=32. Contents smaller than the viewport give -1 and an
    // exact fit gives 0.
    const struct {
        QList<int> Times, Texts;
        int Viewport;
        QList<int> Tops;  // time, text, time, text ...
        int Height, Max;
    } cases[] = {
        {{}, {}, 100, {}, 0, -1},
        {{16}, {20}, 100, {0, 24}, 52, -1},
        {{16, 16}, {20, 0}, 100, {0, 24, 60, 84}, 92, -1},
        {{16, 16}, {20, 8}, 100, {0, 24, 60, 84}, 100, 0},  // exactly the viewport
        {{16, 16}, {20, 40}, 100, {0, 24, 60, 84}, 132, 32},
    };
    for (const auto& c : cases) {
        const Notes_Layout l = Lay_Out(c.Times, c.Texts, c.Viewport);
        QList<int> tops;
        for (const Note_Place& p : l.Places) tops << p.Time_Top << p.Text_Top;
        EXPECT_EQ(tops, c.Tops);
        EXPECT_EQ(l.Content_Height, c.Height);
        EXPECT_EQ(l.Scroll_Max, c.Max);
    }
}

TEST_F(Notes_Test, The_Database_List_Shows_Raw_Notes_And_Marks_All_Seen) {
    {
        Form_Server_Note w;
        EXPECT_EQ(w.Label_No->text(), "No patients!");
        // isVisibleTo() tells whether the label would show once the window does, so the window
        // need not be shown.
        EXPECT_FALSE(w.Label_Remove_Over->isVisibleTo(&w));
    }
    const QString raw = Text_Note("t1", "one") + "#" + Text_Note("t2", "two;#");
    Add("11", "Ann", raw);
    // The patient without a note sits between two that have one, so rows of the list and slots of
    // the table do not run alike.
    Add("12", "Bob", "").Cloud_Server_Note_Show = "";
    Add("13", "", "t9$text$" + B64("x"));
    {
        // Kept aside so the same three patients can be seen first without notes and then with
        // them.
        const QString third = Module_Profile::Patient(2)->Cloud_Server_Note;
        Module_Profile::Patient(0)->Cloud_Server_Note = "";
        Module_Profile::Patient(2)->Cloud_Server_Note = "";
        Form_Server_Note w;
        EXPECT_EQ(w.Label_No->text(), "No notes");
        EXPECT_FALSE(w.List1->isVisibleTo(&w));
        // Building the window is enough to mark the patients as seen, including those that have no
        // note.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Module_Profile::Patient(i)->Cloud_Server_Note_Show, "1");
        Module_Profile::Patient(0)->Cloud_Server_Note = raw;
        Module_Profile::Patient(2)->Cloud_Server_Note = third;
    }
    // The first window has set these marks already; without clearing them the check below would
    // pass whatever the second window does.
    for (int i = 0; i < 3; ++i) Module_Profile::Patient(i)->Cloud_Server_Note_Show.clear();
    Form_Server_Note w;
    w.show();
    // The rows show the notes as stored, still encoded. Bob has none and gets no row, and a
    // missing first name leaves the part before the colon empty.
    EXPECT_EQ(Rows(w.List1), (QStringList{"Ann : " + raw, " : t9$text$" + B64("x")}));
    // Holds the PINs row for row beside the first list, which is how a selected row leads to its
    // patient.
    EXPECT_EQ(Rows(w.List2), (QStringList{"11", "13"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Module_Profile::Patient(i)->Cloud_Server_Note_Show, "1");
    EXPECT_TRUE(w.Label_Remove_Over->isVisible());
    EXPECT_FALSE(w.Label_No->isVisible());

    // Enter opens the patient of the selected row.
    QStringList opened;
    // Replaces the real window by a recorder of the arguments, so Enter opens nothing and the call
    // can be compared as text.
    Launchers().Open_Patient_Profile = [&](const QString& pin, const QString& visit, bool deal,
                                           bool new_visit) {
        opened << pin + "|" + visit + "|" + QString::number(deal) + QString::number(new_visit);
    };
    // Row 1 is PIN 13, the third patient in the table. Taking the row number for a table index
    // would open Bob instead.
    w.List1->setCurrentRow(1);
    ASSERT_TRUE(Keyboard::Focus(w.List1));
    Keyboard::Press(Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{"13|-1|00"});
    // The recorder refers to a local list of this test, so it must not stay installed after the
    // test ends.
    Launchers().Open_Patient_Profile = nullptr;

    // F5 from the list reads the notes again.
    Add("14", "Dan", Text_Note("t3", "three"));
    Keyboard::Press(Qt::Key_F5);
    EXPECT_EQ(w.List1->count(), 3);
    EXPECT_EQ(w.List1->item(2)->text(), "Dan : " + Text_Note("t3", "three"));
}

TEST_F(Notes_Test, Removing_All_Notes_Asks_The_Service_For_The_Open_Database) {
    Add("11", "Ann", Text_Note("t1", "one"));
    Service.Edit([](Web_Service_Double::Service_State& s) {
        // One note for the open database and one for another, so a removal that ignores the
        // database id would be noticed: only the note of 6000 may remain.
        s.Notes.append({"5502", "", "", "11", "text$x"});
        s.Notes.append({"6000", "", "", "40", "text$y"});
    });
    Form_Server_Note w;
    w.show();
    QTest::mouseClick(w.Label_Remove_Over, Qt::LeftButton);
    ASSERT_EQ(Sent("ClearServerNoteAll.php"), 1);
    EXPECT_EQ(Service.Requests_To("ClearServerNoteAll.php")[0].Value("db"), "5502");
    EXPECT_EQ(Shown(), QStringList{"Done,|Notes were deleted from the server for all patients."});
    EXPECT_EQ(Service.Snapshot().Notes.size(), 1);
    // Nothing held locally changes.
    EXPECT_EQ(w.List1->count(), 1);

    Script.Messages.clear();
    // The Delete key must take the same way as the button, and a failed request must show the
    // status instead of the "Done" text.
    Service.Set_Reply("ClearServerNoteAll.php", 500, "boom");
    ASSERT_TRUE(Keyboard::Focus(w.List1));
    Keyboard::Press(Qt::Key_Delete);
    EXPECT_EQ(Shown(), QStringList{"Error,|error: 500"});
}

TEST_F(Notes_Test, One_Patients_Notes_Scroll_And_Are_Removed_By_PIN) {
    QStringList ten;
    // Ten long notes, enough to overflow the window so that the scroll bar is needed.
    for (int i = 0; i < 10; ++i)
        ten << Text_Note(QString("2024/05/%1").arg(i + 1), QString("note %1 ").arg(i).repeated(8));
    Add("11", "Ann", ten.join("#"));
    Add("12", "Bob", "t1$image$#" + Text_Note("t2", "two"));

    Form_Patient_Server_Note w;
    w.Load_Server_Note("11");
    w.show();
    ASSERT_EQ(Shown_Notes(w).size(), 10);
    // The text is shown without the space that repeated() leaves at its end.
    EXPECT_EQ(w.List_Text[3], QString("note 3 ").repeated(8).trimmed());
    const QLabel* last = w.Label_TXT[9];
    // The same 8 under the last text as in the layout test, now measured on the real labels.
    EXPECT_EQ(w.Picture_Frame->height(), last->y() + last->height() + 8);
    ASSERT_TRUE(w.Scroll1->isVisible());
    EXPECT_EQ(w.Scroll1->Max(), w.Picture_Frame->height() - w.Picture_Back->height());
    EXPECT_GT(w.Scroll1->Max(), 0);
    // At the far end of the range the frame has moved up just so far that the last note and its
    // margin meet the lower edge of the visible area.
    w.Scroll1->Set_Value(w.Scroll1->Max());
    EXPECT_EQ(w.Picture_Frame->y() + last->y() + last->height() + 8, w.Picture_Back->height());
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(w.Label_Time[i]->y(),
                  w.Label_TXT[i - 1]->y() + w.Label_TXT[i - 1]->height() + 16);

    // Loaded again for fewer notes: the labels left over are gone, the scroll bar too.
    w.Load_Server_Note("12");
    // A note of another kind still shows its time, with an empty text.
    EXPECT_EQ(Shown_Notes(w), (QStringList{"t1|", "t2|two"}));
    EXPECT_EQ(w.Label_Time.size(), 2);
    EXPECT_FALSE(w.Scroll1->isVisible());
    // The frame was scrolled to the end for the first patient. Without going back to 0, the two
    // short notes would lie above the visible area.
    EXPECT_EQ(w.Picture_Frame->y(), 0);

    QTest::mouseClick(w.Label_Remove_Over, Qt::LeftButton);
    ASSERT_EQ(Sent("ClearServerNote.php"), 1);
    // The removal goes by the patient loaded last, not by the one the window was first opened for.
    EXPECT_EQ(Service.Requests_To("ClearServerNote.php")[0].Value("pin"), "12");
    EXPECT_EQ(Shown(),
              QStringList{"Done,|Notes have been deleted from the server for this patient."});
}

TEST_F(Notes_Test, An_Unknown_Patient_Shows_Nothing_And_Sends_No_Removal) {
    Add("11", "Ann", Text_Note("t1", "one"));
    Form_Patient_Server_Note w;
    w.Load_Server_Note("99");
    w.show();
    EXPECT_EQ(Shown(), QStringList{"Error,|Unexpected error."});
    EXPECT_TRUE(Shown_Notes(w).isEmpty());
    // The message from loading is cleared first, so the one checked at the end can come only from
    // the button.
    Script.Messages.clear();
    QTest::mouseClick(w.Label_Remove_Over, Qt::LeftButton);
    // With no known patient the click must stop before the service is asked, so no removal goes
    // out for PIN 99.
    EXPECT_EQ(Sent("ClearServerNote.php"), 0);
    EXPECT_EQ(Shown(), QStringList{"Error,|Unexpected error."});
}

TEST_F(Notes_Test, The_Launchers_Open_Both_Windows_Modally) {
    Add("11", "Ann", Text_Note("t1", "one"));
    QStringList seen;
    // Both actions are set before the launchers run. A modal window holds its launcher call until
    // it is closed, so each action must close its own window or the test would not go on.
    Script.Then("Form_Server_Note", [&](QWidget* w) {
        seen << static_cast<Form_Server_Note*>(w)->List1->item(0)->text();
        ASSERT_TRUE(Keyboard::Focus(static_cast<Form_Server_Note*>(w)->List1));
        Keyboard::Press(Qt::Key_Escape);
    });
    Script.Then("Form_Patient_Server_Note", [&](QWidget* w) {
        seen << static_cast<Form_Patient_Server_Note*>(w)->Label_TXT[0]->text();
        static_cast<QDialog*>(w)->reject();
    });
    Launchers().Form_Server_Note();
    Launchers().Form_Patient_Server_Note(nullptr, "11");
    // The same note in both windows: raw in the database's list, decoded in the patient's own
    // window.
    EXPECT_EQ(seen, (QStringList{"Ann : " + Text_Note("t1", "one"), "one"}));
}
