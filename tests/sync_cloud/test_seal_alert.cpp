// The alert a patient file window raises for a file whose seal does not match.
#include "keyboard.h"
#include "qt_print.h"  // before gtest, so values print as text

#include <QLabel>
#include <QTest>
#include <QTimer>

#include "core/app_state.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_profile.h"
#include "patient_db/module_profile_save.h"
#include "patient_db/patient_db_state.h"
#include "patient_file/form_patient_profile.h"
#include "patient_file/patient_file_windows.h"
#include "practice_fixture.h"
#include "sync_cloud/form_patient_profile_hash.h"
#include "sync_cloud/sync_cloud_windows.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"

namespace {

class Seal_Alert_Test : public Practice_Test {
  protected:
    Seal_Alert_Test() {
        Module_Profile::Install_Patient_File_Windows();
        Module_Profile::Install_Patient_Profile_Window();
        Sync_Cloud_Windows::Install();
        Add_Patient("12", "Amal", "2025/12/01");
        Save();
        Script.Watch = [this](QWidget* w) {
            if (w->inherits("Form_Patient_Profile_Hash")) Alert_Seen = true;
        };
    }
    void Save() {
        EXPECT_EQ(Module_Profile::Save_Patient_Change("12", "id_change", {}),
                  Module_Profile::Change_Result::Saved);
    }
    QString Path() const { return Root.File("DB/" + Module_DB::Current_DB().DB_Pin + "/12.kv1"); }
    // The file changed on disk, then the database opened again, as a new start reads it.
    void Change_File(const QByteArray& from, const QByteArray& to) {
        QByteArray bytes = Root.Get(Path().mid(Root.Path().size()));
        ASSERT_TRUE(bytes.contains(from));
        bytes.replace(from, to);
        Root.Put(Path().mid(Root.Path().size()), bytes);
        Reopen();
    }
    void Reopen() {
        ASSERT_EQ(Module_DB::Open_DB(Module_DB::Current_DB().DB_Pin, true, false),
                  Module_DB::DB_Opened);
    }
    static Class_Patient_Info* Record() {
        return Module_Profile::Patient(Module_Profile::Patient_Index_By_PIN("12").toInt());
    }
    // Opens the patient's window and closes it once open; the alert, if it comes, is
    // handled by the action. Whether it came.
    bool Open_Window(std::function<void(Form_Patient_Profile_Hash*)> alert = {}) {
        Alert_Seen = false;
        if (alert)
            Script.Then("Form_Patient_Profile_Hash",
                        [alert](QWidget* w) { alert(static_cast<Form_Patient_Profile_Hash*>(w)); });
        Script.Then("Form_Patient_Profile", [](QWidget* w) {
            auto* f = static_cast<Form_Patient_Profile*>(w);
            auto* poll = new QTimer(f);
            QObject::connect(poll, &QTimer::timeout, f, [f, poll] {
                if (!f->Opening_Done()) return;
                poll->stop();
                static_cast<QDialog*>(f)->reject();
            });
            poll->start(10);
        });
        Launchers().Open_Patient_Profile("12", "-1", false, false);
        EXPECT_EQ(Script.Pending(), 0);
        return Alert_Seen;
    }

    bool Alert_Seen = false;
};

}  // namespace

TEST_F(Seal_Alert_Test, A_Tampered_File_Raises_The_Alert_Until_Dismissed) {
    EXPECT_FALSE(Open_Window());
    ASSERT_NO_FATAL_FAILURE(Change_File("<end_of_file>", "<x>1</x><end_of_file>"));
    ASSERT_TRUE(Record()->Hash_Error);
    EXPECT_TRUE(Plain.contains("error patient hash"));

    // Escape: the flag stays, so the next opening shows the alert again.
    EXPECT_TRUE(Open_Window([](Form_Patient_Profile_Hash* a) {
        EXPECT_EQ(a->windowTitle(), "Security alert");
        EXPECT_EQ(a->Label7->text(), "This patient's data has been illegally altered");
        EXPECT_EQ(a->Label6->text(), "Don't show this message again");
        EXPECT_EQ(a->Label_PID->text(), "12");
        EXPECT_FALSE(a->Label_PID->isVisible());
        Save_Screenshot(a, "seal_alert");
        ASSERT_TRUE(Keyboard::Focus(a));  // nothing in the window takes the focus
        Keyboard::Press(Qt::Key_Escape);
    }));
    EXPECT_TRUE(Record()->Hash_Error);
    // "Don't show this message again": gone for this record, the file left as it is.
    const QByteArray file = Root.Get(Path().mid(Root.Path().size()));
    EXPECT_TRUE(Open_Window([](Form_Patient_Profile_Hash* a) {
        QTest::mouseClick(a->Label_Download_Now_Over, Qt::LeftButton);
        EXPECT_FALSE(a->isVisible());
    }));
    EXPECT_FALSE(Record()->Hash_Error);
    EXPECT_FALSE(Open_Window());
    EXPECT_EQ(Root.Get(Path().mid(Root.Path().size())), file);

    // Read again with the seal still wrong: back; Enter does what the button does.
    ASSERT_NO_FATAL_FAILURE(Reopen());
    EXPECT_TRUE(Open_Window([](Form_Patient_Profile_Hash* a) {
        ASSERT_TRUE(Keyboard::Focus(a));
        Keyboard::Press(Qt::Key_Return);
    }));
    EXPECT_FALSE(Record()->Hash_Error);
    // A save writes a fresh seal: no alert after the next read.
    ASSERT_NO_FATAL_FAILURE(Reopen());
    ASSERT_TRUE(Record()->Hash_Error);
    Save();
    ASSERT_NO_FATAL_FAILURE(Reopen());
    EXPECT_FALSE(Record()->Hash_Error);
    EXPECT_FALSE(Open_Window());
}

TEST_F(Seal_Alert_Test, A_File_Without_A_Seal_Raises_No_Alert) {
    const QByteArray file = Root.Get(Path().mid(Root.Path().size()));
    const int at = int(file.indexOf("<hash>"));
    ASSERT_GT(at, 0);
    ASSERT_NO_FATAL_FAILURE(Change_File(file.mid(at, file.indexOf("</hash>") + 7 - at), ""));
    EXPECT_TRUE(Plain.contains("empty patient hash"));
    EXPECT_FALSE(Record()->Hash_Error);
    EXPECT_FALSE(Open_Window());
}

TEST_F(Seal_Alert_Test, The_Button_Does_Nothing_For_A_Patient_Not_In_The_Table) {
    Record()->Hash_Error = true;
    for (const char* pin : {"", "999"}) {
        Form_Patient_Profile_Hash a;
        a.Set_Patient(pin);
        a.show();
        a.Dont_Show_Again();
        EXPECT_TRUE(a.isVisible()) << pin;
    }
    EXPECT_TRUE(Record()->Hash_Error);
}
