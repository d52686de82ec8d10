/*
 * Takes a new patient through the running program: the identity editor opens from the side menu or
 * through the launcher, is filled by typing or by a prefill, and is closed with Ok or Escape. The
 * editor is modal, so a test first gives When_Modal a callback that works inside the window and
 * only then makes the call that opens it. The fixture notes the data folder's files and the
 * patient count beforehand, and the tests judge the result by what has been added since.
 */
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <utility>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "keyboard.h"
#include "main_window/module_patient_search.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_file/form_patient_id.h"
#include "patient_file/form_patient_id_img.h"
#include "qt_print.h"
#include "start_fixture.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"

namespace {

class New_Patient_Flow : public Start_Test {
  protected:
    void SetUp() override {
        // An ASSERT that fails inside a helper only leaves that helper; the wrapper makes the
        // setup stop as well.
        ASSERT_NO_FATAL_FAILURE(Put_Demo_Practice(3));
        ASSERT_NE(Start_Logged_In(), nullptr);
        // The patient file window that follows a kept patient is another window's test.
        Launchers().Open_Patient_Profile = nullptr;
        // Noted last, after the login, so that whatever the start itself writes or loads counts as
        // already there.
        Folder = Module_DB::Current_DB().DB_Folder;
        Before = Files();
        Count_Before = Module_Profile::Patient_Count();
    }
    QStringList Files() const {
        // Hidden files are listed too, so a leftover of that kind would be noticed. Sorting by
        // name lets two lists be compared directly.
        return QDir(Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // The PINs of the table not there before.
    QStringList New_PINs() const {
        // Counts on new patients being appended: with 3 patients before and 4 now, only slot 3 is
        // read.
        QStringList pins;
        for (int i = Count_Before; i < Module_Profile::Patient_Count(); ++i)
            pins << Module_Profile::Patient(i)->Patient_PIN.Get();
        return pins;
    }
    QString Folder;
    QStringList Before;
    int Count_Before = 0;
};

Form_Patient_ID* Editor(QWidget* w) {
    // The cast is unchecked, so it may only be given the window that When_Modal was asked for by
    // the name Form_Patient_ID.
    return static_cast<Form_Patient_ID*>(w);
}

}  // namespace

TEST_F(New_Patient_Flow, Side_Menu_Adds_A_Patient_Found_By_PIN_And_Search) {
    QLabel* item = Main->Label_Settings_Over.value(0);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    // Shows that the callback really ran; without it, a patient added with no editor shown would
    // go unnoticed.
    bool seen = false;
    When_Modal(
        [&seen](QWidget* w) {
            seen = true;
            Form_Patient_ID* id = Editor(w);
            for (const auto& [box, text] : {std::pair{Id_Box::First_Name, "Zoltan"},
                                            std::pair{Id_Box::Sur_Name, "Quillfeather"},
                                            std::pair{Id_Box::Mobile, "0911 222 333"}}) {
                // A failed ASSERT in here leaves only the callback, not the test, and Ok is then
                // not clicked.
                ASSERT_TRUE(Keyboard::Focus(id->Box(box)));
                Keyboard::Type(text);
            }
            QTest::mouseClick(id->Label_Ok, Qt::LeftButton);
        },
        "Form_Patient_ID");
    QTest::mouseClick(item, Qt::LeftButton);
    // Waited for, because the patient need not be in the table yet when the click returns.
    ASSERT_TRUE(Wait_Until([this] { return Module_Profile::Patient_Count() == Count_Before + 1; }));
    EXPECT_TRUE(seen);
    const QStringList pins = New_PINs();
    ASSERT_EQ(pins.size(), 1);
    const int slot = Module_Profile::Patient_Index_By_PIN(pins[0]).toInt();
    ASSERT_GE(slot, 0);
    const Class_Patient_Info& p = *Module_Profile::Patient(slot);
    EXPECT_EQ(p.Patient_ID_Complete_Name(), "Zoltan Quillfeather");
    EXPECT_EQ(p.Patient_ID_Create_UIN, State().User.PIN);
    EXPECT_TRUE(Files().contains(pins[0] + ".kv1"));
    Module_Patient_Search::Patient_Search search;
    // Lower case must find "Quillfeather". The result is held by reference, so it is read
    // completely before the same object searches again.
    const std::vector<int>& found = search.Search("quillfeather", true);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], slot);
    EXPECT_EQ(search.Search("0911 222 333", true).size(), 1u);
    // Qt returns null when no override cursor is set, so a wait cursor left behind by the save
    // would show here.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(New_Patient_Flow, Escape_After_Choosing_A_Picture_Leaves_No_Trace) {
    bool chose = false;
    When_Modal(
        [&chose](QWidget* w) {
            Form_Patient_ID* id = Editor(w);
            ASSERT_TRUE(Keyboard::Focus(id->Box(Id_Box::First_Name)));
            Keyboard::Type("Nobody");
            // Becomes null by itself when the chooser is destroyed. It is null before the chooser
            // opens as well, so the wait below needs the opened flag to tell "gone" from "not
            // there yet".
            QPointer<QWidget> chooser;
            bool opened = false;
            // Set up before the click on the picture, since the chooser is a second modal window
            // on top of the editor.
            When_Modal(
                [&chooser, &opened](QWidget* shown) {
                    chooser = shown;
                    opened = true;
                    auto* c = static_cast<Form_Patient_ID_IMG*>(shown);
                    QTest::mouseClick(c->Picture_IMG.value(0), Qt::LeftButton);
                },
                "Form_Patient_ID_IMG");
            QTest::mouseClick(id->Picture_IMG, Qt::LeftButton);
            // The chooser opens, hands its choice back and is gone: the editor is in front again.
            ASSERT_TRUE(Wait_Until([&chooser, &opened] { return opened && !chooser; }));
            // Read while the editor still exists. It proves that there was a chosen picture for
            // Escape to throw away.
            chose = id->Model().Has_Pending_Image();
            // The name box has the focus again.
            ASSERT_TRUE(Keyboard::Focus(id->Box(Id_Box::First_Name)));
            Keyboard::Press(Qt::Key_Escape);
        },
        "Form_Patient_ID");
    // Returns once the editor is closed: -1 when it was left without saving, 0 when the patient
    // was kept, as the next test shows.
    EXPECT_EQ(Launchers().New_Patient(Main, QString()), -1);
    EXPECT_TRUE(chose);
    EXPECT_EQ(Module_Profile::Patient_Count(), Count_Before);
    // The complete list must match, so neither a patient file nor a copy of the picture may
    // remain.
    EXPECT_EQ(Files(), Before);
}

TEST_F(New_Patient_Flow, Waiting_Room_Prefill_Fills_The_Editor) {
    const auto b64 = [](const char* t) { return Module_Base64::Base64_Encode(t, false); };
    // Unknown fields are sent as empty text and keep their place, because the editor tells the
    // fields apart by position.
    const QString prefill = QStringList{b64("Yara"),     b64(""),          b64("Lindqvist"),
                                        b64(""),         b64("female"),    b64("34"),
                                        b64("0912 777"), b64(""),          b64("yara@example.org"),
                                        b64(""),         b64("Harbour Rd")}
                                .join('@');
    // The patient file window, then the new-patient message (automatic messages on).
    QStringList calls;
    Launchers().Open_Patient_Profile = [&calls](const QString& pin, const QString& visit, bool a,
                                                bool b) {
        // A flag leaves a trace only when set, so the plain text expected below also checks that
        // both are false.
        calls << "profile " + pin + " " + visit + (a || b ? " flags" : "");
    };
    Launchers().Open_Message_Window = [&calls](const QString& slot, int visit, const QString& to,
                                               const QString& text, bool book) {
        calls << QString("message %1 %2 [%3] %4%5")
                     .arg(slot)
                     .arg(visit)
                     .arg(to, text, book ? " book" : "");
    };
    State().User.Auto_Messages_Enabled = true;
    State().User.Auto_Message_New_Patient = "Welcome";
    QString birth;
    When_Modal(
        [&birth](QWidget* w) {
            Form_Patient_ID* id = Editor(w);
            // The prefill comes once the window is up.
            ASSERT_TRUE(
                Wait_Until([id] { return !id->Box(Id_Box::First_Name)->text().isEmpty(); }));
            // Copied out here because the box belongs to the editor, which is closed by the time
            // the value is compared.
            birth = id->Box(Id_Box::Birth)->text();
            EXPECT_TRUE(id->Option_Female->isChecked());
            EXPECT_EQ(id->Box(Id_Box::Adress)->text(), "Harbour Rd");
            QTest::mouseClick(id->Label_Ok, Qt::LeftButton);
        },
        "Form_Patient_ID");
    EXPECT_EQ(Launchers().New_Patient(Main, prefill), 0);
    EXPECT_EQ(birth, "01/01/" + QString::number(QDate::currentDate().year() - 34));
    const QStringList pins = New_PINs();
    ASSERT_EQ(pins.size(), 1);
    const Class_Patient_Info& p =
        *Module_Profile::Patient(Module_Profile::Patient_Index_By_PIN(pins[0]).toInt());
    EXPECT_EQ(p.Patient_ID_Complete_Name(), "Yara Lindqvist");
    EXPECT_EQ(p.Patient_ID_Email, "yara@example.org");
    EXPECT_EQ(p.Patient_ID_Gender, "female");
    EXPECT_TRUE(Files().contains(pins[0] + ".kv1"));
    // The file window is opened by PIN, the message by slot. Both get -1 as the visit, and the
    // message has no recipient filled in.
    EXPECT_EQ(calls, QStringList({"profile " + pins[0] + " -1",
                                  "message " + Module_Profile::Patient_Index_By_PIN(pins[0]) +
                                      " -1 [] Welcome"}));
}
