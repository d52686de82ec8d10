#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_hash.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "keyboard.h"
#include "patient_db/module_db.h"
#include "patient_db/module_db_create.h"
#include "patient_db/patient_db_state.h"
#include "shown_texts.h"
#include "ui_common/form_inputbox.h"
#include "ui_common/form_msg.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"
#include "users_fixture.h"
#include "users_settings/form_db_set_local.h"
#include "users_settings/form_db_set_remote.h"
#include "users_settings/form_db_types.h"
#include "users_settings/form_per.h"
#include "users_settings/form_sel_db.h"
#include "users_settings/module_db_set.h"
#include "users_settings/users_launchers.h"
#include "users_settings/users_state.h"
#include "web_client/web_client_state.h"

namespace {

const QString Full = QStringLiteral("1111111111111111111");
const QString Head =
    QStringLiteral("<file_type>vostrika_db_info</file_type><file_version>1</file_version>");

class DB_Windows : public Users_Test {
  protected:
    DB_Windows() { State().User.PIN = "0"; }

    // An info file as another installation wrote it; sealed unless told otherwise.
    void Put_DB(const QString& id, const QString& name, const QString& type,
                const QString& extra = QString(), bool sealed = true) {
        QString text =
            Head + F("name", name) + F("type", type) + F("pin", id) + F("owner", "1000") + extra;
        if (sealed) text = Module_Fun::Seal_Hash(text);
        Root.Put("DB/" + id + "/info.kv1", (text + "\r\n").toUtf8());
    }
    QString Info(const QString& id) const {
        return QString::fromUtf8(Root.Get("DB/" + id + "/info.kv1"));
    }
    static int Index(const QString& folder) {
        for (int i = 0; i < Module_DB::DB_Count(); ++i)
            if (Module_DB::DB_Folder_By_Index(i) == folder) return i;
        return -1;
    }
    void Put_Patient(const QString& id, const QString& pin) {
        Root.Put("DB/" + id + "/" + pin + ".kv1",
                 Module_Fun::Seal_Hash("<file_type>patient_info</file_type><db_in>" + id +
                                       "</db_in><pin>" + pin + "</pin>")
                     .toUtf8());
    }
    // The next input box gets the text and Ok.
    void Type_Input(const QString& text) {
        Script.Then("Form_InputBox", [text](QWidget* w) {
            auto* box = static_cast<Form_InputBox*>(w);
            box->Text_Input->setText(text);
            QTest::mouseClick(box->Label_Ok, Qt::LeftButton);
        });
    }
    void Choose_File(const QString& path) {
        Script.Then("QFileDialog", [path](QWidget* w) {
            auto* d = static_cast<QFileDialog*>(w);
            // The program's name as everywhere else (import and export alike).
            EXPECT_EQ(d->windowTitle(), "Vostrika database");
            Accept_File_Dialog(d, path);
        });
    }
    void Choose_Type(QLabel* Form_DB_Types::*area) {
        Script.Then("Form_DB_Types", [area](QWidget* w) {
            auto* types = static_cast<Form_DB_Types*>(w);
            QTest::mouseClick(types->*area, Qt::LeftButton);
        });
    }
    static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
};

}  // namespace

// ---- The picker ----

TEST_F(DB_Windows, Picker_Rows_Show_Kind_Name_And_The_Users_Access) {
    Put_DB("101", "Clinic", "local", F("per_7", Full));
    Put_DB("102", "Centre", "cloud", F("per_7", "0000000000000000000"));
    Put_DB("103", "Partner", "related", F("per_8", Full));
    Put_DB("104", "Stick", "flash", F("per_7", Full));
    QDir().mkpath(Root.File("DB/105"));
    State().User.PIN = "7";
    const struct {
        const char* name;
        const char* note;
        QColor colour;
        const char* tip;
    } rows[] = {{"Clinic", "Full access", Qt::black, "Local database"},
                {"Centre", "Partial access", Qt::blue, "Cloud database"},
                {"Partner", "Access is forbidden", Qt::red, "Related database"},
                {"Stick", "Full access", Qt::black, "Removable database"},
                {"", "Access is forbidden", Qt::red, ""}};
    Form_Sel_DB picker;
    picker.Load_DB_List();
    picker.show();
    ASSERT_EQ(picker.Label_Over.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(picker.Label_Name[i]->text(), rows[i].name);
        EXPECT_EQ(picker.Label_Note[i]->text(), rows[i].note);
        EXPECT_EQ(picker.Label_Note[i]->palette().color(QPalette::WindowText), rows[i].colour);
        EXPECT_EQ(picker.Image_Ico[i]->toolTip(), rows[i].tip);
        EXPECT_EQ(picker.Image_Ico[i]->pixmap().isNull(), QString(rows[i].tip).isEmpty());
        EXPECT_TRUE(picker.Label_Over[i]->isVisible());
    }
    EXPECT_FALSE(picker.Scroll1->isVisible());
    EXPECT_FALSE(picker.Picture_New->isVisible());
    Save_Screenshot(&picker, "db_picker_en");

    // The administrator has full access everywhere, also without an info file.
    State().User.PIN = "0";
    picker.Load_DB_List();
    ASSERT_EQ(picker.Label_Note.size(), std::size(rows));
    for (QLabel* note : picker.Label_Note) EXPECT_EQ(note->text(), "Full access");
}

TEST_F(DB_Windows, Picker_In_Right_To_Left_With_The_Create_Strip) {
    Put_DB("101", "Clinic", "local", F("per_0", Full) + F("ac_42", "1"));
    Put_DB("102", "Centre", "cloud");
    ASSERT_EQ(Module_LNG::LNG_Load("ar"), 0);
    Form_Sel_DB picker;
    picker.Show_New();
    picker.Load_DB_List();
    picker.show();
    EXPECT_EQ(picker.layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(picker.Picture_New->isVisible());
    EXPECT_EQ(picker.Picture_Back->y(), picker.Picture_New->y() + picker.Picture_New->height());
    EXPECT_EQ(picker.Scroll1->height(), picker.Picture_Back->height());
    // Rows keep the first row's mirrored places.
    EXPECT_GT(picker.Image_Ico[1]->x(), picker.Label_Name[1]->x());
    EXPECT_EQ(picker.Image_Ico[1]->x(), picker.Image_Ico[0]->x());
    Save_Screenshot(&picker, "db_picker_rtl");
    const QStringList picker_left = Left_In_English(&picker, {"Clinic", "Centre"});
    EXPECT_TRUE(picker_left.isEmpty()) << picker_left.join('\n').toStdString();

    Form_DB_Set_Local properties;
    properties.Load_DB_Set(Index("101"));
    properties.show();
    EXPECT_EQ(properties.layoutDirection(), Qt::RightToLeft);
    EXPECT_GT(properties.Label_IN->x(), properties.Text_Name->x() - 1);
    Save_Screenshot(&properties, "db_settings_local_rtl");
    const QStringList left = Left_In_English(&properties, {"Clinic"});
    EXPECT_TRUE(left.isEmpty()) << left.join('\n').toStdString();
}

TEST_F(DB_Windows, Picker_Scrolls_Rebuilds_Without_Leftovers_And_Hands_Back_The_Row) {
    for (int i = 0; i < 12; ++i)
        Put_DB(QString::number(500 + i), "db" + QString::number(i), "local");
    Form_Sel_DB picker;
    picker.Load_DB_List();
    picker.show();
    ASSERT_TRUE(picker.Scroll1->isVisible());
    EXPECT_EQ(picker.Scroll1->Value(), 0);
    EXPECT_EQ(picker.Scroll1->Max(),
              picker.Picture_Frame->height() - picker.Picture_Back->height());
    picker.Scroll1->Set_Value(30);
    EXPECT_EQ(picker.Picture_Frame->y(), -30);
    picker.Load_DB_List();
    EXPECT_EQ(picker.Label_Over.size(), 12u);
    EXPECT_EQ(picker.Picture_Frame->findChildren<QLabel*>("Label_Over").size(), 12);

    Module_Users::Install_Users_Hooks();
    Script.Then("Form_Sel_DB", [](QWidget* w) {
        auto* p = static_cast<Form_Sel_DB*>(w);
        EXPECT_FALSE(p->Picture_New->isVisible());
        Click(p->Label_Over[3]);
    });
    EXPECT_EQ(Launchers().Form_Sel_DB(), 3);
    Script.Then("Form_Sel_DB", [](QWidget* w) {
        ASSERT_TRUE(Keyboard::Focus(w));  // nothing in the picker takes the focus
        Keyboard::Press(Qt::Key_Escape);
    });
    EXPECT_EQ(Launchers().Form_Sel_DB(), -1);
}

// ---- Creating and importing ----

TEST_F(DB_Windows, Each_Kind_Is_Created_From_The_Strip_And_Listed_At_Once) {
    const struct {
        QLabel* Form_DB_Types::*area;
        const char* type;
    } kinds[] = {{&Form_DB_Types::Label_Sel_Local, "local"},
                 {&Form_DB_Types::Label_Sel_Cloud, "cloud"},
                 {&Form_DB_Types::Label_Sel_Remote, "related"}};
    Form_Sel_DB picker;
    picker.Show_New();
    picker.Load_DB_List();
    picker.show();
    int rows = 0;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.type);
        Script.Messages.clear();
        Script.Password(Admin_Password());
        Choose_Type(k.area);
        Type_Input("Same_name_0");
        picker.Create_DB();
        ++rows;
        ASSERT_EQ(picker.Label_Over.size(), size_t(rows));
        EXPECT_EQ(picker.Label_Name.back()->text(), "Same_name_0");
        EXPECT_EQ(picker.Label_Note.back()->text(), "Full access");
        EXPECT_EQ(Module_DB::DB_Type_By_Index(rows - 1), k.type);
        EXPECT_EQ(Script.Titles(), QStringList({"Done,"}));
    }
    // The strip's own click runs the same flow.
    Script.Password_Escape();
    Click(picker.Label_New_Name);
    ASSERT_TRUE(Wait_Until([&] { return Script.Pending() == 0; }));
    QTest::qWait(20);
    EXPECT_EQ(Module_DB::DB_Count(), 3);
}

TEST_F(DB_Windows, Creation_Stops_On_Wrong_Password_Cancel_And_Bad_Names) {
    Form_Sel_DB picker;
    picker.Show_New();
    picker.Load_DB_List();
    picker.show();
    Script.Password("wrong");
    picker.Create_DB();
    EXPECT_EQ(Script.Titles(), QStringList({"Access denied"}));
    Script.Password_Escape();
    picker.Create_DB();
    Script.Password(Admin_Password());
    Script.Then("Form_DB_Types", [](QWidget* w) { w->close(); });
    picker.Create_DB();
    Script.Password(Admin_Password());
    Choose_Type(&Form_DB_Types::Label_Sel_Local);
    Script.Then("Form_InputBox", [](QWidget* w) {
        QTest::mouseClick(static_cast<Form_InputBox*>(w)->Label_Cancel, Qt::LeftButton);
    });
    picker.Create_DB();
    EXPECT_EQ(Script.Titles(), QStringList({"Access denied"}));
    for (const char* name : {"a b", "<x>", "na-me", "café"}) {
        SCOPED_TRACE(name);
        Script.Messages.clear();
        Script.Password(Admin_Password());
        Choose_Type(&Form_DB_Types::Label_Sel_Cloud);
        Type_Input(QString::fromUtf8(name));
        picker.Create_DB();
        ASSERT_EQ(Script.Messages.size(), 1);
        EXPECT_EQ(Script.Messages[0].Title, "Invalid name");
    }
    // A cloud database needs the service: offline its message, no new database.
    Go_Offline();
    Script.Password(Admin_Password());
    Choose_Type(&Form_DB_Types::Label_Sel_Cloud);
    Type_Input("offline");
    picker.Create_DB();
    EXPECT_EQ(Module_DB::DB_Count(), 0);
    EXPECT_TRUE(Plain.last().startsWith("failed to write db info\r\nerror: no internet connection"))
        << Plain.join('|').toStdString();
    EXPECT_EQ(picker.Label_Over.size(), 1u);
    EXPECT_FALSE(picker.Label_Over[0]->isVisible());

    // A local one lives here: created offline, and the message says its upload waits.
    Script.Messages.clear();
    Script.Password(Admin_Password());
    Choose_Type(&Form_DB_Types::Label_Sel_Local);
    Type_Input("offline");
    picker.Create_DB();
    ASSERT_EQ(Module_DB::DB_Count(), 1);
    const QString id = Module_DB::DB_Pin_By_Index(0);
    EXPECT_EQ(Script.Titles(), QStringList({"Done,"}));
    EXPECT_EQ(Script.Messages.value(0).Text,
              "The database has been created successfully\nThe copy on the server waits for an "
              "internet connection.");
    EXPECT_TRUE(Module_DB::DB_Info_Upload_Waits(id));
    EXPECT_FALSE(Service.Snapshot().Databases.contains(id));

    // Refused by the service: its message, nothing created.
    Web_State().Probe_Address = Service.Base_Url();
    Service.Set_Reply("UploadUserInfo.php", 200, "error: refused");
    Script.Password(Admin_Password());
    Choose_Type(&Form_DB_Types::Label_Sel_Local);
    Type_Input("refused");
    picker.Create_DB();
    EXPECT_EQ(Module_DB::DB_Count(), 1);
    EXPECT_EQ(Plain.last(), "failed to write db info\r\nerror: refused");
    Service.Clear_Replies();
    EXPECT_TRUE(Module_DB::DB_Info_Upload_Waits(id));
}

TEST_F(DB_Windows, Import_Shows_Each_Result_And_Lists_The_New_Local_Database) {
    const QString export_head =
        "<file_type>vostrika_db_export</file_type><file_version>1</file_version>";
    const QString info = Module_DB::New_DB_Info_Text("Exported", "cloud", "900", "3");
    const QString patient_41 = Module_DB::DB_Export_Text(
        info, {Module_Fun::Seal_Hash("<file_type>patient_info</file_type><pin>41</pin>"
                                     "<name>x</name>")});
    const struct {
        QString text;
        int code;
        bool refuse_upload;
        bool block_stage = false;  // tmp/ is a file: nothing can be written
        bool warned = false;       // what was left out is said first
    } cases[] = {
        {"", 1, false},
        {Module_Fun::Seal_Hash("<file_type>other</file_type><file_version>1</file_version>"), 2,
         false},
        {Module_Fun::Seal_Hash(
             "<file_type>vostrika_db_export</file_type><file_version>2</file_version>"),
         3, false},
        {export_head, 4, false},
        {export_head + "<hash>00</hash>", 5, false},
        {Module_DB::DB_Export_Text(info, {}), 6, true},
        {patient_41, 7, false, true},
        // A damaged item is left out and said; the database is made without it.
        {Module_DB::DB_Export_Text(info, {"<file_type>patient_info</file_type><pin>12a</pin>"}), 0,
         false, false, true},
        // (The PIN after the file type, where the reader takes it.)
        {patient_41, 0, false},
    };
    Form_Sel_DB picker;
    picker.Show_New();
    picker.Load_DB_List();
    picker.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Script.Messages.clear();
        Plain.clear();
        const QString path = Root.File("in/" + QString::number(c.code) + ".qb1");
        Root.Put("in/" + QString::number(c.code) + ".qb1", c.text.toUtf8());
        if (c.refuse_upload) Service.Set_Reply("UploadUserInfo.php", 200, "error: refused");
        QDir(Root.File("tmp")).removeRecursively();
        if (c.block_stage) Root.Put("tmp", "not a folder");
        Script.Password(Admin_Password());
        Choose_Type(&Form_DB_Types::Label_Sel_Import);
        Choose_File(path);
        picker.Create_DB();
        Service.Clear_Replies();
        QFile::remove(Root.File("tmp"));
        const QString title = c.code == 0 ? "Done," : "An unexpected error occurred.,";
        ASSERT_EQ(Script.Titles(), QStringList({title}));
        if (c.warned) {
            EXPECT_EQ(Plain, QStringList("Warning,\r\nDamaged patient files that were not "
                                         "imported: 1."));
        }
        EXPECT_EQ(picker.Label_New_Name->text(), "Create new database...");
        if (c.code != 0) {
            EXPECT_EQ(Script.Messages[0].Text,
                      "The database was not imported.\nError code: " + QString::number(c.code))
                << Script.Messages[0].Text.toStdString();
        }
    }
    // Code 7 left no database behind; the imports made one each.
    ASSERT_EQ(Module_DB::DB_Count(), 2);
    ASSERT_EQ(picker.Label_Over.size(), 2u);
    const int last = Index(Module_DB::DB_Folder_By_Index(1));
    EXPECT_EQ(Module_DB::DB_Type_By_Index(last), "local");
    EXPECT_EQ(picker.Label_Name[1]->text(), "Exported");
    EXPECT_TRUE(QFile::exists(Root.File("DB/" + Module_DB::DB_Folder_By_Index(1) + "/41.kv1")));
}

TEST_F(DB_Windows, The_Import_Dialog_Lists_The_Backup_Containers_Beside_The_Exports) {
    // A backup folder as backups and exports leave it, with files of other kinds.
    const QString info = Module_DB::New_DB_Info_Text("Backed_up", "local", "900", "3");
    const QString container = Module_DB::DB_Export_Text(
        info, {Module_Fun::Seal_Hash("<file_type>patient_info</file_type><pin>41</pin>")});
    Root.Put("backups/db_5551.kv1", (container + "\r\n").toUtf8());
    Root.Put("backups/clinic.qb1", (container + "\r\n").toUtf8());
    Root.Put("backups/41.kv1", "a patient file");
    Root.Put("backups/notes.txt", "notes");
    // The files the dialog shows under its filter, once its folder has been read.
    const auto listed = [](QFileDialog* d) {
        auto* view = d->findChild<QListView*>(QStringLiteral("listView"));
        QStringList names;
        if (!view) return names;
        const QAbstractItemModel* model = view->model();
        for (int i = 0; i < model->rowCount(view->rootIndex()); ++i) {
            const QModelIndex item = model->index(i, 0, view->rootIndex());
            if (model->flags(item) & Qt::ItemIsEnabled) names << item.data().toString();
        }
        names.sort();
        return names;
    };
    QStringList filters;
    QList<QStringList> shown;
    Form_Sel_DB picker;
    picker.Show_New();
    picker.Load_DB_List();
    picker.show();
    Script.Password(Admin_Password());
    Choose_Type(&Form_DB_Types::Label_Sel_Import);
    Script.Then("QFileDialog", [&](QWidget* w) {
        auto* d = static_cast<QFileDialog*>(w);
        filters = d->nameFilters();
        d->setDirectory(Root.File("backups"));
        for (const QString& filter : filters) {
            d->selectNameFilter(filter);
            Wait_Until([&] { return !listed(d).isEmpty(); });
            QTest::qWait(50);  // and nothing more comes
            shown << listed(d);
        }
        Accept_File_Dialog(d, Root.File("backups/db_5551.kv1"));
    });
    picker.Create_DB();
    // The exports' filter first, then the backups'.
    EXPECT_EQ(filters,
              QStringList({"Vostrika database file (*.qb1*)", "Vostrika backup file (db_*.kv1)"}));
    EXPECT_EQ(shown, QList<QStringList>({{"clinic.qb1"}, {"db_5551.kv1"}}));
    // The backup restores.
    EXPECT_EQ(Script.Titles(), QStringList({"Done,"}));
    ASSERT_EQ(Module_DB::DB_Count(), 1);
    EXPECT_EQ(picker.Label_Name[0]->text(), "Backed_up");
}

// ---- Properties ----

TEST_F(DB_Windows, Local_Save_Writes_Exactly_Its_Fields_Sealed_For_Opening) {
    Put_Profile("7", F("pin", "7") + F("name", Module_Base64::Base64_Encode("ana", false)));
    Put_DB("201", "Clinic", "local",
           F("per_7", Full) + F("related_to", "55") + F("per_8", "") + F("ac_333", "1") +
               F("per_9", "0000000000000000000"));
    State().User.PIN = "7";
    Form_DB_Set_Local w;
    w.Load_DB_Set(Index("201"));
    w.show();
    EXPECT_TRUE(Plain.isEmpty()) << Plain.join('|').toStdString();
    EXPECT_EQ(w.windowTitle(), "Local database settings");
    EXPECT_EQ(w.Label_Type->text(), "local");
    EXPECT_EQ(w.Label_IN->text(), "201");
    EXPECT_EQ(w.Label_Owner->text(), "1000");
    EXPECT_EQ(w.Label_VostID->text(), "1000");
    ASSERT_EQ(w.List_Users_Show->count(), 3);
    EXPECT_EQ(w.List_Users_Show->item(0)->text(), "ana (full access)");
    EXPECT_EQ(w.List_Users_Show->item(1)->text(), "Unknown user (access is forbidden)");
    EXPECT_EQ(w.List_Users_Show->item(2)->text(), "Unknown user (partial access)");
    ASSERT_EQ(w.List_RA_Show->count(), 1);
    EXPECT_EQ(w.List_RA_Show->item(0)->text(), "333");
    Save_Screenshot(&w, "db_settings_local_en");

    w.Text_Name->setText("Clinic two");
    Click(w.Label_Ok);
    ASSERT_TRUE(Wait_Until([&] { return !w.isVisible(); }));
    const QString body = Head + F("name", "Clinic two") + F("type", "local") + F("pin", "201") +
                         F("owner", "1000") + F("per_7", Full) + F("per_8", "") +
                         F("per_9", "0000000000000000000") + F("ac_333", "1");
    const QString expected =
        body + "<hash>" + Module_Hash::Hash_Text(body, QString()) + "</hash>\r\n";
    EXPECT_EQ(Info("201"), expected);
    EXPECT_EQ(Service.Snapshot().Databases.value("201") + "\r\n", expected);
    EXPECT_EQ(Module_DB::Open_DB("201", true, false), Module_DB::DB_Opened);
    EXPECT_TRUE(Plain.isEmpty()) << Plain.join('|').toStdString();
    EXPECT_EQ(Module_DB::Current_DB().DB_Name, "Clinic two");
}

TEST_F(DB_Windows, Offline_The_Local_Window_Saves_Here_And_Says_The_Upload_Waits) {
    Put_DB("203", "Clinic", "local", F("per_0", Full));
    Form_DB_Set_Local w;
    w.Load_DB_Set(Index("203"));
    w.show();
    Go_Offline();
    w.Text_Name->setText("Renamed");
    Click(w.Label_Ok);
    ASSERT_TRUE(Wait_Until([&] { return !w.isVisible(); }));
    EXPECT_EQ(Script.Titles(), QStringList({"Saved,"}));
    EXPECT_EQ(Script.Messages.value(0).Text,
              "The database settings are saved on this computer.\nThe copy on the server waits "
              "for an internet connection.");
    EXPECT_EQ(Module_IO::Get_Tag_Value(Info("203"), "name", ""), "Renamed");
    EXPECT_TRUE(Module_Fun::Verify_Seal(Info("203").trimmed(), {}));
    EXPECT_TRUE(Plain.isEmpty()) << Plain.join('|').toStdString();
    EXPECT_TRUE(Module_DB::DB_Info_Upload_Waits("203"));
}

TEST_F(DB_Windows, Cloud_Window_Writes_Its_Type_And_Offline_Leaves_File_And_Window) {
    Put_DB("202", "Centre", "cloud", F("per_0", Full));
    Form_DB_Set_Cloud w;
    w.Load_DB_Set(Index("202"));
    w.show();
    EXPECT_EQ(w.windowTitle(), "Cloud database settings");
    EXPECT_EQ(w.Label_Remove_Over, nullptr);
    ASSERT_NE(w.Label_Export, nullptr);
    const QString before = Info("202");
    Go_Offline();
    w.Text_Name->setText("Renamed");
    Click(w.Label_Ok);
    ASSERT_TRUE(Wait_Until([&] { return !Plain.isEmpty(); }));
    EXPECT_TRUE(Plain.last().startsWith("failed to write db info\r\nerror: "))
        << Plain.last().toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Text_Name->text(), "Renamed");
    EXPECT_EQ(Info("202"), before);

    Web_State().Probe_Address = Service.Base_Url();
    Click(w.Label_Ok);
    ASSERT_TRUE(Wait_Until([&] { return !w.isVisible(); }));
    EXPECT_TRUE(Info("202").contains("<name>Renamed</name><type>cloud</type><pin>202</pin>"));
}

TEST_F(DB_Windows, An_Added_Remote_Access_Row_Shows_Its_Code_And_Is_Saved_With_The_Next_Save) {
    Put_DB("203", "Clinic", "local", F("per_0", Full));
    Form_DB_Set_Local w;
    w.Load_DB_Set(Index("203"));
    w.show();
    const QString before = Info("203");
    // Cancelled, empty and ill-formed ids add nothing.
    Script.Then("Form_InputBox", [](QWidget* b) {
        QTest::mouseClick(static_cast<Form_InputBox*>(b)->Label_Cancel, Qt::LeftButton);
    });
    Click(w.Image_Remote_Add);
    ASSERT_TRUE(Wait_Until([&] { return Script.Pending() == 0; }));
    Type_Input("12a");
    Click(w.Image_Remote_Add);
    ASSERT_TRUE(Wait_Until([&] { return Script.Messages.size() == 1; }));
    EXPECT_EQ(Script.Messages[0].Title, "Invalid identification number");
    EXPECT_EQ(w.List_RA_Show->count(), 0);

    QString code;
    Type_Input("12345");
    Script.Then("Form_DB_Set_Local_Remote", [&code](QWidget* d) {
        auto* r = static_cast<Form_DB_Set_Local_Remote*>(d);
        EXPECT_EQ(r->Label_ID->text(), "12345");
        code = r->Label_Code->text();
        r->close();
    });
    Click(w.Image_Remote_Add);
    ASSERT_TRUE(Wait_Until([&] { return !code.isEmpty(); }));
    EXPECT_EQ(code, Module_DB::DB_Code("203", "12345"));
    EXPECT_EQ(code.size(), 8);
    ASSERT_EQ(w.List_RA_Show->count(), 1);
    EXPECT_EQ(w.List_RA_Show->currentRow(), 0);
    EXPECT_EQ(Info("203"), before);
    Click(w.Label_Ok);
    ASSERT_TRUE(Wait_Until([&] { return !w.isVisible(); }));
    EXPECT_TRUE(Info("203").contains(F("per_0", Full) + F("ac_12345", "1") + "<hash>"));
}

TEST_F(DB_Windows, Related_Window_Writes_The_Link_Fields_And_No_Remote_Access) {
    Put_DB("204", "Partner", "related", F("per_0", Full) + F("ac_9", "1"));
    Form_DB_Set_Remote w;
    w.Load_DB_Set(Index("204"));
    w.show();
    EXPECT_EQ(w.windowTitle(), "Remote database settings");
    EXPECT_EQ(w.Label_Local_ID->text(), "204");
    EXPECT_TRUE(w.Option_Local->isChecked());
    EXPECT_TRUE(w.Text_Remote_VostID->text().isEmpty());
    Click(w.Label_Check_Connection);
    Click(w.Label_Ok);
    ASSERT_TRUE(Wait_Until([&] { return !w.isVisible(); }));
    const QString body = Head + F("name", "Partner") + F("type", "related") + F("pin", "204") +
                         F("owner", "1000") + F("per_0", Full) + F("related_type", "local") +
                         F("related_to", "") + F("related_db_id", "") + F("related_code", "");
    EXPECT_EQ(Info("204"),
              body + "<hash>" + Module_Hash::Hash_Text(body, QString()) + "</hash>\r\n");

    Put_DB("205", "Other", "related", F("per_0", Full) + F("related_type", "Cloud"));
    Form_DB_Set_Remote v;
    v.Load_DB_Set(Index("205"));
    v.show();
    EXPECT_TRUE(v.Option_Local->isChecked());
    v.Option_Cloud->setChecked(true);
    v.Text_Remote_VostID->setText("2000");
    v.Text_Remote_DB_IN->setText("77");
    v.TextRemote_Access_Code->setText("<x>");
    Click(v.Label_Ok);
    ASSERT_TRUE(Wait_Until([&] { return Script.Messages.size() == 1; }));
    EXPECT_EQ(Script.Messages[0].Title, "Invalid value");
    EXPECT_TRUE(v.isVisible());
    v.TextRemote_Access_Code->setText("ab cd 12");
    Click(v.Label_Ok);
    ASSERT_TRUE(Wait_Until([&] { return !v.isVisible(); }));
    EXPECT_TRUE(Info("205").contains(F("related_type", "cloud") + F("related_to", "2000") +
                                     F("related_db_id", "77") + F("related_code", "ab cd 12")));
}

TEST_F(DB_Windows, Broken_Info_Files_Are_Shown_At_Load_And_Nothing_Is_Written_Back) {
    const QString good = Module_Fun::Seal_Hash(Head + F("name", "x") + F("type", "local") +
                                               F("pin", "301") + F("per_0", Full));
    QString tampered = good;
    tampered.replace("<name>x</name>", "<name>y</name>");
    const struct {
        const char* what;
        QByteArray bytes;  // null: no info file
        const char* shown;
        bool refused;
    } cases[] = {
        {"missing", QByteArray(), "Error,", true},
        {"empty", "", "Error,", true},
        {"another id", Module_Fun::Seal_Hash(Head + F("pin", "999")).toUtf8(), "Error,", true},
        {"tampered", tampered.toUtf8(), "error db hash", false},
        {"unsealed", (Head + F("pin", "301")).toUtf8(), "empty db hash", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Root.File("DB/301")).removeRecursively();
        QDir().mkpath(Root.File("DB/301"));
        if (!c.bytes.isNull()) Root.Put("DB/301/info.kv1", c.bytes);
        Script.Messages.clear();
        Plain.clear();
        Service.Clear_Requests();
        Form_DB_Set_Local w;
        w.Load_DB_Set(Index("301"));
        w.show();
        const QStringList shown = Script.Titles() + Plain;
        EXPECT_TRUE(shown.contains(c.shown)) << shown.join('|').toStdString();
        if (!c.refused) continue;
        Script.Messages.clear();
        w.Text_Name->setText("new");
        int refusals = 0;
        for (QWidget* action :
             {static_cast<QWidget*>(w.Label_Ok), static_cast<QWidget*>(w.Image_Remote_Add),
              static_cast<QWidget*>(w.Label_Remove_Over),
              static_cast<QWidget*>(w.Label_Sync_Over)}) {
            Click(action);
            ++refusals;
            ASSERT_TRUE(Wait_Until([&] { return Script.Messages.size() == refusals; }));
            EXPECT_EQ(Script.Messages.last().Title, "Error,");
        }
        EXPECT_EQ(Service.Count(), 0);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(Root.Get("DB/301/info.kv1"), c.bytes.isNull() ? QByteArray() : c.bytes);
        EXPECT_TRUE(QFileInfo(Root.File("DB/301")).isDir());
    }
    // Names that cannot go in unencoded.
    Root.Put("DB/301/info.kv1", (good + "\r\n").toUtf8());
    Form_DB_Set_Local w;
    w.Load_DB_Set(Index("301"));
    w.show();
    for (const char* name : {"   ", "", "a<x>b"}) {
        SCOPED_TRACE(name);
        Script.Messages.clear();
        w.Text_Name->setText(name);
        Click(w.Label_Ok);
        ASSERT_TRUE(Wait_Until([&] { return Script.Messages.size() == 1; }));
        EXPECT_EQ(Script.Messages[0].Title, "Invalid name");
    }
    EXPECT_EQ(Info("301"), good + "\r\n");
}

// ---- Export, removal, synchronisation ----

TEST_F(DB_Windows, Export_From_Folder_And_From_Memory_Imports_Back) {
    Put_DB("401", "Clinic", "local", F("per_0", Full));
    Put_Patient("401", "11");
    Put_Patient("401", "12");
    QDir().mkpath(Root.File("out"));
    {
        Form_DB_Set_Local w;
        w.Load_DB_Set(Index("401"));
        w.show();
        Choose_File(Root.File("out/plain"));
        Click(w.Label_Export_Over);
        ASSERT_TRUE(Wait_Until([&] { return QFile::exists(Root.File("out/plain.qb1")); }));
        EXPECT_EQ(Module_DB_Set::Export_Path("a.QB1"), "a.QB1");
        EXPECT_EQ(Module_DB_Set::Export_Path("a.qb"), "a.qb.qb1");
    }
    ASSERT_EQ(Module_DB::Open_DB("401", true, false), Module_DB::DB_Opened);
    {
        Form_DB_Set_Local w;
        w.Load_DB_Set(Index("401"));
        w.show();
        Choose_File(Root.File("out/open.qb1"));
        Click(w.Label_Export_Over);
        ASSERT_TRUE(Wait_Until([&] { return QFile::exists(Root.File("out/open.qb1")); }));
    }
    for (const char* file : {"out/plain.qb1", "out/open.qb1"}) {
        SCOPED_TRACE(file);
        const int before = Module_DB::DB_Count();
        ASSERT_EQ(Module_DB::Import_DB(Root.File(file)), Module_DB::Import_Done);
        ASSERT_EQ(Module_DB::DB_Count(), before + 1);
        const QString id = Module_DB::DB_Folder_By_Index(before);
        EXPECT_EQ(Module_DB::Patient_File_Names(Root.File("DB/" + id + "/")),
                  QStringList({"11.kv1", "12.kv1"}));
    }
}

TEST_F(DB_Windows, Removing_The_Open_Database_Keeps_A_Verified_Copy_And_Closes_It) {
    Put_DB("402", "Clinic", "local", F("per_0", Full));
    Put_Patient("402", "21");
    Root.Put("DB/402/att/a.bin", "attachment");
    const QByteArray info = Root.Get("DB/402/info.kv1");
    // A copy that cannot be made deletes nothing.
    Root.Put("db_recover", "not a folder");
    {
        Form_DB_Set_Local w;
        w.Load_DB_Set(Index("402"));
        w.show();
        Script.Then("Form_MSG", [](QWidget* m) { Click(static_cast<Form_MSG*>(m)->Label1); });
        Click(w.Label_Remove_Over);
        ASSERT_TRUE(Wait_Until([&] { return Script.Messages.size() == 1; }));
        EXPECT_EQ(Script.Messages[0].Title, "Error,");
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(Root.Get("DB/402/info.kv1"), info);
        // Cancel leaves everything.
        Script.Then("Form_MSG", [](QWidget* m) { Click(static_cast<Form_MSG*>(m)->Label2); });
        Click(w.Label_Remove_Over);
        ASSERT_TRUE(Wait_Until([&] { return Script.Pending() == 0; }));
        QTest::qWait(20);
        EXPECT_TRUE(w.isVisible());
    }
    QFile::remove(Root.File("db_recover"));
    ASSERT_EQ(Module_DB::Open_DB("402", true, false), Module_DB::DB_Opened);
    int refreshed = 0;
    Module_DB::DB_State().Refresh_Main_Window = [&refreshed] { ++refreshed; };
    Form_DB_Set_Local w;
    w.Load_DB_Set(Index("402"));
    w.show();
    Script.Then("Form_MSG", [](QWidget* m) {
        auto* box = static_cast<Form_MSG*>(m);
        EXPECT_EQ(box->Label_Title->text(), "Remove database,");
        EXPECT_EQ(box->Label_Text->text(), "Remove Clinic?");
        Click(box->Label1);
    });
    Click(w.Label_Remove_Over);
    ASSERT_TRUE(Wait_Until([&] { return !w.isVisible(); }));
    EXPECT_FALSE(QFileInfo::exists(Root.File("DB/402")));
    EXPECT_TRUE(Module_DB::Current_DB().DB_Pin.isEmpty());
    EXPECT_EQ(refreshed, 1);
    const QStringList copies =
        QDir(Root.File("db_recover")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(copies[0].startsWith("db_402_"));
    const QString copy = "db_recover/" + copies[0] + "/";
    EXPECT_EQ(Root.Get(copy + "info.kv1"), info);
    EXPECT_EQ(Root.Get(copy + "att/a.bin"), "attachment");
    EXPECT_TRUE(QFile::exists(Root.File(copy + "21.kv1")));
    EXPECT_EQ(Service.Count(), 0);
}

TEST_F(DB_Windows, Sync_Drops_What_The_Database_Lacks_And_Queues_What_The_Service_Lacks) {
    Put_DB("403", "Clinic", "local", F("per_0", Full));
    for (const char* pin : {"2", "3", "4"}) Put_Patient("403", pin);
    Root.Put("DB/403/5.kv1", "removed<removed_profile_info></removed_profile_info>");
    Service.Edit([](Web_Service_Double::Service_State& s) {
        for (const char* pin : {"1", "2", "3"}) s.Patients.append({"403", pin, "x", "", ""});
    });
    Form_DB_Set_Local w;
    w.Load_DB_Set(Index("403"));
    w.show();
    Click(w.Label_Sync_Over);
    ASSERT_TRUE(Wait_Until([&] { return Script.Messages.size() == 1; }));
    EXPECT_EQ(Script.Messages[0].Title, "Done,");
    EXPECT_EQ(Script.Messages[0].Text, "1 file is queued to be sent to the server.");
    const auto removals = Service.Requests_To("sync_remove_pin.php");
    ASSERT_EQ(removals.size(), 1);
    EXPECT_EQ(removals[0].Value("pin"), "'1'");
    const QStringList queue =
        QString::fromUtf8(Root.Get("server/to_upload.kv1")).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(queue.size(), 1);
    EXPECT_TRUE(queue[0].startsWith("p#403#4#")) << queue[0].toStdString();

    // Now the lists agree: an empty removal list, nothing queued, nothing shown.
    Service.Clear_Requests();
    Script.Messages.clear();
    Service.Edit([](Web_Service_Double::Service_State& s) {
        s.Patients.append({"403", "4", "x", "", ""});
    });
    Click(w.Label_Sync_Over);
    ASSERT_TRUE(Wait_Until([&] { return Service.Requests_To("sync_remove_pin.php").size() == 1; }));
    QTest::qWait(20);
    EXPECT_EQ(Service.Requests_To("sync_remove_pin.php")[0].Value("pin"), "");
    EXPECT_TRUE(Script.Messages.isEmpty());
    EXPECT_EQ(QString::fromUtf8(Root.Get("server/to_upload.kv1")).count("\r\n"), 1);
}

TEST_F(DB_Windows, Sync_Sends_Nothing_When_The_Local_List_Is_Not_Complete_Or_The_Service_Fails) {
    Put_DB("404", "Clinic", "local", F("per_0", Full));
    Put_Patient("404", "2");
    Service.Edit([](Web_Service_Double::Service_State& s) {
        s.Patients.append({"404", "1", "x", "", ""});
    });
    Form_DB_Set_Local w;
    w.Load_DB_Set(Index("404"));
    w.show();
    // The open database still loading.
    ASSERT_EQ(Module_DB::Open_DB("404", true, false), Module_DB::DB_Opened);
    Module_DB::DB_State().Loading = true;
    Click(w.Label_Sync_Over);
    ASSERT_TRUE(Wait_Until([&] { return Script.Messages.size() == 1; }));
    Module_DB::DB_State().Loading = false;
    EXPECT_EQ(Script.Messages[0].Title, "Unexpected error,");
    EXPECT_TRUE(Service.Requests_To("sync_remove_pin.php").isEmpty());
    // A refusing service.
    Script.Messages.clear();
    Service.Set_Reply("sync_remove_pin.php", 200, "error: refused");
    Click(w.Label_Sync_Over);
    ASSERT_TRUE(Wait_Until([&] { return Script.Messages.size() == 1; }));
    EXPECT_EQ(Script.Messages[0].Title, "Unexpected error,");
    EXPECT_EQ(Script.Messages[0].Text, "error: refused");
    EXPECT_FALSE(QFile::exists(Root.File("server/to_upload.kv1")));
    Service.Clear_Replies();
    // Offline: the first request's answer.
    Script.Messages.clear();
    Go_Offline();
    Click(w.Label_Sync_Over);
    ASSERT_TRUE(Wait_Until([&] { return Script.Messages.size() == 1; }));
    EXPECT_TRUE(Script.Messages[0].Text.startsWith("error:"));
    EXPECT_EQ(Service.Snapshot().Patients.size(), 1);
}

// ---- The permission editor ----

TEST_F(DB_Windows, Permission_Editor_Shows_Flips_And_Returns_The_String) {
    const struct {
        const char* given;
        std::vector<int> clicks;  // rows from 1
        const char* result;
        int icons;  // rows with an icon
    } cases[] = {
        {"", {}, "0000000000000000000", 19},
        {"1111111111111111111", {1, 2, 2, 20}, "0111111111111111111", 19},
        {"101", {3, 5}, "100", 3},
        {"1x0", {2, 3}, "1x1", 2},
        {"0000000000000000000", {7}, "0000001000000000000", 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        Form_Per w;
        w.Load_Per(c.given);
        w.show();
        ASSERT_EQ(w.Image_Per.size(), 20u);
        ASSERT_EQ(w.Label_TXT.size(), 20u);
        EXPECT_EQ(w.Label_TXT[0]->text(), "Add new patient");
        EXPECT_EQ(w.Label_TXT[1]->text(), "Show ID details");
        EXPECT_EQ(w.Label_TXT[19]->text(), "");
        int icons = 0;
        for (QLabel* icon : w.Image_Per) icons += icon->pixmap().isNull() ? 0 : 1;
        EXPECT_EQ(icons, c.icons);
        EXPECT_TRUE(w.Image_Per[19]->pixmap().isNull());
        for (int row : c.clicks) Click(w.Label_TXT[size_t(row - 1)]);
        Module_Users::Users().Per_Edit_Result = "kept";
        Click(w.Label_Ok);
        EXPECT_EQ(Module_Users::Users().Per_Edit_Result, c.result);
        EXPECT_FALSE(w.isVisible());
    }
    // 20 rows do not fit: the frame scrolls; the close box leaves the result.
    Form_Per w;
    w.Load_Per("1");
    w.show();
    ASSERT_TRUE(w.Scroll1->isVisible());
    w.Scroll1->Set_Value(w.Scroll1->Max());
    EXPECT_EQ(w.Picture_Frame->y(), -w.Scroll1->Max());
    Module_Users::Users().Per_Edit_Result = "kept";
    w.close();
    EXPECT_EQ(Module_Users::Users().Per_Edit_Result, "kept");
}

// Every description of the database types shows whole on its lines, in both directions
// ("Suitable for clinics." used to be cut off below the box).
TEST_F(DB_Windows, The_Types_Window_Shows_Each_Description_Whole) {
    Install_Shipped(Root, "lng");
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        ASSERT_EQ(Module_LNG::LNG_Load(language), 0);
        Form_DB_Types w;
        w.show();
        const QList<QLabel*>& texts = w.Description_Labels();
        ASSERT_EQ(texts.size(), 4);
        EXPECT_TRUE(texts[0]->text().endsWith(Module_LNG::Translate("Suitable for clinics.")));
        int below = 0;
        for (QLabel* t : texts) {
            SCOPED_TRACE(t->text().toStdString());
            EXPECT_TRUE(t->wordWrap());
            EXPECT_GE(t->height(), t->heightForWidth(t->width()));
            EXPECT_TRUE(w.rect().contains(t->geometry()));
            EXPECT_GT(t->y(), below);
            below = t->geometry().bottom();
        }
        Save_Screenshot(&w,
                        QString("database_types_") + (language == QString("en") ? "en" : "rtl"));
    }
    Module_LNG::LNG_Load("en");
}
