/*
 * Builds a demo practice in a temporary folder and checks that the program itself accepts the
 * result. Each test starts from Temp_Data_Root and runs Demo_Data::Build, directly or through the
 * command line tool, then looks at the outcome as raw files and tags, through the program's own
 * loaders (Open_DB, Load_Info_Settings), or both. Settings, signed-in user, clock and patient
 * table are process-wide state, so the order of setting, building, clearing and opening inside a
 * test matters. The shipped data is found through the environment variable VOSTRIKA_TEST_DATA.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QSet>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_hash.h"
#include "core/module_in.h"
#include "core/module_io.h"
#include "core/module_settings.h"
#include "db_fixture.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/demo_data.h"
#include "patient_db/module_db.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_fixture.h"
#include "temp_data_root.h"

using namespace Module_DB;

namespace {

// Today is pinned because the tests compare appointments with 2026/03/14; with the real date the
// counts would change from day to day. Options not set here keep their defaults, so two calls with
// the same number of patients differ only in the root.
Demo_Data::Options Options(const QString& root, int patients) {
    Demo_Data::Options o;
    o.Root = root;
    o.Patients = patients;
    o.Shipped_Data = qEnvironmentVariable("VOSTRIKA_TEST_DATA");
    o.Today = QDate(2026, 3, 14);
    return o;
}

QString Tag(const QString& text, const char* name) {
    return Module_IO::Get_Tag_Value(text, name, {});
}

}  // namespace

TEST(Demo_Data, A_Practice_A_User_And_A_Database_The_Program_Opens) {
    Temp_Data_Root root;
    DB_Fixture::Shown shown;
    // Set before Build, so that a time taken from DB_State during the build is the fixed one.
    Module_DB::DB_State().Now = [] { return Patient_Fixture::Fixed_Now(); };
    const Demo_Data::Result r = Demo_Data::Build(Options(root.Path(), 40));
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();

    const QString settings = Module_IO::Read_File(root.File("Info.KV1"), true, true);
    EXPECT_TRUE(Module_Fun::Verify_Seal(settings, {}));
    EXPECT_EQ(Tag(settings, "vostid"), "1000");
    const QString user =
        Module_IO::Read_File(root.File("users/" + r.User_PIN + "/user_info.kv1"), true, true);
    EXPECT_TRUE(Module_Fun::Verify_Seal(user, "1000"));  // sealed with the account
    // The counterpart of the check with "1000": a seal that ignored the account would pass that
    // one and fail here.
    EXPECT_FALSE(Module_Fun::Verify_Seal(user, {}));
    EXPECT_EQ(Tag(user, "file_type"), "user_info");
    EXPECT_EQ(Tag(user, "pin"), r.User_PIN);
    EXPECT_EQ(Tag(user, "default_db"), r.DB_ID);
    // Searches the raw text, so the tag must be absent altogether; an empty one fails too.
    EXPECT_FALSE(user.contains("<pwh>"));
    // What the user settings window checks on every save holds, and the shipped e-mail
    // template with two message templates to pick from.
    const QString email = Tag(user, "email");
    EXPECT_EQ(Tag(user, "email_auth"), Module_Hash::Email_Auth_Code(email, r.User_PIN));
    EXPECT_TRUE(Module_Fun::Is_Valid_Identifier(r.User_Name)) << r.User_Name.toStdString();
    EXPECT_EQ(Tag(user, "email_template_code"), "standard_vostrika_email_template");
    // The separator stands between entries, so one '#' means two templates.
    EXPECT_EQ(Tag(user, "messages_templates").count('#'), 1);
    EXPECT_EQ(DB_Access_By_Index(DB_Index_By_Pin(r.DB_ID).toInt(), r.User_PIN), "full");

    // Opened afresh by its user, as at login.
    State().User.PIN = r.User_PIN;
    ASSERT_EQ(Open_DB(r.DB_ID, false, true), DB_Opened);
    EXPECT_TRUE(shown.Plain.isEmpty()) << shown.Plain.join(",").toStdString();
    // Has to stop the test on a mismatch, since the loop below dereferences slots 0 to 39 without
    // a null check.
    ASSERT_EQ(Module_Profile::Patient_Count(), 40);

    // Dates are compared as text. That gives calendar order only because the year comes first and
    // month and day are padded: "2026/03/14" sorts before "2026/11/02", while "2026/3/14" would
    // sort after it.
    const QString today = "2026/03/14";
    int today_appointments = 0, later_appointments = 0, visits = 0, deals = 0, paid = 0, tags = 0,
        health = 0;
    QSet<QString> genders, pins;
    const QString in_list = Module_IO::Read_File(root.File("IN.KV1"), true, true);
    for (int i = 0; i < 40; ++i) {
        const Class_Patient_Info& p = *Module_Profile::Patient(i);
        EXPECT_FALSE(p.Patient_ID_First_Name.isEmpty());
        EXPECT_FALSE(p.Health_Weight.isEmpty());
        genders << p.Patient_ID_Gender;
        pins << p.Patient_PIN;
        EXPECT_TRUE(in_list.contains("\n" + p.Patient_PIN.Get() + "\n"));
        for (int v = 0; v < p.Get_Visit_Count().toInt(); ++v) {
            ++visits;
            // Recorded in the order they took place.
            if (v > 0) {
                // With the date in front, the time decides only between visits of the same day.
                // Two visits at the same moment are accepted.
                EXPECT_LE(p.Get_Visit_Date(v - 1) + p.Get_Visit_Time(v - 1),
                          p.Get_Visit_Date(v) + p.Get_Visit_Time(v))
                    << p.Patient_PIN.Get().toStdString() << " visit " << v;
            }
            // Strictly before today: the day itself holds appointments but no recorded visit.
            EXPECT_LT(p.Get_Visit_Date(v), today);
            if (p.Get_Visit_Pay(v) != "0") ++paid;
            const QString next = p.Get_Visit_Next(v);
            // A visit without a next appointment has an empty text here, which neither equals
            // today nor sorts after it, so it counts in neither total. Appointments already past
            // drop out the same way.
            if (next == today) ++today_appointments;
            if (next > today) ++later_appointments;
        }
        deals += p.Get_Deal_Count();
        tags += p.Get_Tag_Count();
        // The set folds equal titles together, so its size matches the tag count only if no title
        // is given twice: three tags with two alike give 2 against 3.
        QSet<QString> titles;
        for (int t = 0; t < p.Get_Tag_Count(); ++t) titles << p.Get_TAG_Title(t);
        EXPECT_EQ(titles.size(), p.Get_Tag_Count()) << p.Get_Tag_String(", ").toStdString();
        health += p.Get_Health_Count();
    }
    EXPECT_EQ(pins.size(), 40);
    // Equality of sets asks for both values to occur and for no third one, an empty gender
    // included.
    EXPECT_EQ(genders, QSet<QString>({"male", "female"}));
    EXPECT_GE(today_appointments, 10);  // every fourth patient
    EXPECT_GT(later_appointments, 0);
    EXPECT_GT(visits, 40);
    EXPECT_GT(paid, 0);
    EXPECT_GT(deals, 0);
    EXPECT_GT(tags, 0);
    EXPECT_GT(health, 0);
    // The numbers the demo took are recorded, so the program never issues them again.
    const QString next = Module_Fun::New_IN("new patient");
    EXPECT_FALSE(pins.contains(next));
    // New_IN answers "" when it could take no number, and the check above would let that pass.
    EXPECT_FALSE(next.isEmpty());
}

TEST(Demo_Data, Same_Seed_Same_Files_And_A_Practice_Is_Never_Overwritten) {
    QStringList listings[2];
    QByteArray first_file[2];
    for (int run = 0; run < 2; ++run) {
        Temp_Data_Root root;
        Module_DB::DB_State().Now = [] { return Patient_Fixture::Fixed_Now(); };
        const Demo_Data::Result r = Demo_Data::Build(Options(root.Path(), 5));
        ASSERT_TRUE(r.Ok) << r.Error.toStdString();
        // Sorted by name, so the two runs can be compared entry by entry and first() picks the
        // same file in both.
        listings[run] = QDir(root.File("DB/" + r.DB_ID)).entryList(QDir::Files, QDir::Name);
        first_file[run] = root.Get("DB/" + r.DB_ID + "/" + listings[run].first());

        // Taken before the second Build on the same root, which has to refuse and leave these
        // bytes as they are.
        const QByteArray settings = root.Get("Info.KV1");
        const Demo_Data::Result again = Demo_Data::Build(Options(root.Path(), 5));
        EXPECT_FALSE(again.Ok);
        EXPECT_EQ(root.Get("Info.KV1"), settings);
    }
    EXPECT_EQ(listings[0], listings[1]);
    EXPECT_EQ(first_file[0], first_file[1]);
}

TEST(Demo_Data, Settings_Are_Those_A_Practice_Reads_With_Its_Laboratories) {
    Temp_Data_Root root;
    // A root without Info.KV1 reads as nothing: what memory holds stays, but for who the
    // practice is.
    State().Settings.vostid = "77";
    ASSERT_TRUE(State().Settings.Proc_Name_List.AddItem("Kept"));
    Module_Fun::Load_Info_Settings();
    EXPECT_EQ(State().Settings.vostid, "");
    EXPECT_EQ(State().Settings.Proc_Name_List.List(0), "Kept");
    const Demo_Data::Result r = Demo_Data::Build(Options(root.Path(), 12));
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    const QString settings = Module_IO::Read_File(root.File("Info.KV1"), true, true);
    EXPECT_FALSE(settings.contains(Module_Base64::Base64_Encode("Default LAB", false)));
    // Emptied first, so that neither "Kept" nor anything Build left in memory can pass for a value
    // read from the file.
    State().Settings = Practice_Settings();
    Module_Fun::Load_Info_Settings();
    const Practice_Settings& s = State().Settings;
    EXPECT_EQ(s.Proc_Name_List.ListCount(), 66);
    EXPECT_EQ(s.Proc_Name_List.List(65), "Direct pulp capping");
    ASSERT_EQ(s.LAB_Name_List.ListCount(), 2);
    EXPECT_EQ(s.LAB_Name_List.List(0), "Smile Dental Laboratory");
    // Each laboratory number is one the practice took; the orders of the visits name them.
    const QString in_list = Module_IO::Read_File(root.File("IN_Info.KV1"), true, true);
    QSet<QString> lab_ids;
    for (int i = 0; i < s.LAB_ID_List.ListCount(); ++i) {
        lab_ids << s.LAB_ID_List.List(i);
        EXPECT_TRUE(in_list.contains(s.LAB_ID_List.List(i) + " lab id"));
    }
    EXPECT_EQ(s.admin_hsh, Module_Fun::Initial_Admin_Hash());
    int orders = 0;
    // Open_DB is not called in this test: the patients walked here are those Build left in the
    // table.
    for (int i = 0; i < Module_Profile::Patient_Count(); ++i) {
        const Class_Patient_Info& p = *Module_Profile::Patient(i);
        for (int v = 0; v < p.Get_Visit_Count().toInt(); ++v)
            for (int k = 0; k < p.Get_Visit_Proc_Count(v); ++k) {
                const QString lab = p.Get_Visit_Proc_Lab_ID(v, k);
                // A procedure that needed no laboratory has an empty id. The count of orders
                // afterwards shows that the loop did not skip every procedure.
                if (lab.isEmpty()) continue;
                ++orders;
                EXPECT_TRUE(lab_ids.contains(lab)) << lab.toStdString();
            }
    }
    EXPECT_GT(orders, 0);
}

TEST(Demo_Data, The_Generator_Says_How_To_Sign_In) {
    Temp_Data_Root root;
    QProcess tool;
    tool.start(DEMO_DATA_TOOL,
               {"--root", root.File("demo"), "--patients", "2", "--data",
                qEnvironmentVariable("VOSTRIKA_TEST_DATA"), "--admin-password", "open sesame"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // Skipping empty parts drops the one after the final line break, so last() is the last line
    // printed.
    const QStringList lines =
        QString::fromUtf8(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(),
              "sign in: user \"Demo_Dentist\" (no password); administrator password: open sesame");
    // The password is the one the practice asks.
    const QString settings = Module_IO::Read_File(root.File("demo/Info.KV1"), true, true);
    EXPECT_EQ(Tag(settings, "admin_hsh"), Module_Hash::Hash_Text("open sesame", ""));
}

// Opening a database over a filled table must leave nothing of the earlier patients behind. The
// table is read once after reopening and once after Clear_DB and a new opening, and the two must
// agree.
TEST(Demo_Data, A_Reopened_Table_Holds_What_A_Fresh_One_Holds) {
    Temp_Data_Root root;
    DB_Fixture::Shown shown;
    Module_DB::DB_State().Now = [] { return Patient_Fixture::Fixed_Now(); };
    const Demo_Data::Result r = Demo_Data::Build(Options(root.Path(), 40));
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    const QString folder = root.File("DB/" + r.DB_ID + "/");
    ASSERT_EQ(Open_DB(r.DB_ID, true, false), DB_Opened);
    // Marks on two slots whose files are about to change; one that survived the reopening would
    // show up as a difference from the fresh table.
    Module_Profile::Patient(3)->Hash_Error = true;
    Module_Profile::Patient(5)->Load_Overflow = true;
    // Every slot gets another patient than the one it held (each of other visits,
    // agreements and tags), one of them with a broken seal, one not a patient file.
    const QStringList names = Patient_File_Names(folder);
    ASSERT_EQ(names.size(), 40);
    // Removing the first seven names moves the others down by seven: slot 0 gets names[7],
    // names[12] lands in slot 5 and names[20] in slot 13, with 33 slots left.
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(QFile::remove(folder + names[i]));
    QByteArray broken = root.Get("DB/" + r.DB_ID + "/" + names[12]);
    // The text changes but the seal is not renewed, so the two no longer match.
    broken.replace("<gender>", "<gender>x");
    root.Put("DB/" + r.DB_ID + "/" + names[12], broken);
    root.Put("DB/" + r.DB_ID + "/" + names[20], "<file_type>other</file_type>");

    const auto table = [] {
        QStringList rows;
        for (int i = 0; i < Module_Profile::Patient_Count(); ++i) {
            // Read from the array itself, because the slot of a file that is no patient file holds
            // a null pointer.
            const Class_Patient_Info* p = Module_DB::DB_State().Patient_Array[size_t(i)].get();
            if (!p) {
                rows << "(empty)";
                continue;
            }
            // The values go into one arg() call, which replaces all markers in a single pass; in
            // chained calls a "%1" inside a patient's text would be taken for a marker.
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(p->Patient_FN, p->Hash_Error ? "seal" : "-",
                             p->Load_Overflow ? "overflow" : "-", p->Get_Visit_Count(),
                             Module_DB::Patient_File_Text(p->Patient_PIN, false, {}, {}));
        }
        return rows;
    };
    ASSERT_EQ(Open_DB(r.DB_ID, true, false), DB_Opened);
    const QStringList reopened = table();
    Clear_DB();
    ASSERT_EQ(Open_DB(r.DB_ID, true, false), DB_Opened);
    const QStringList fresh = table();
    ASSERT_EQ(reopened.size(), 33);
    EXPECT_TRUE(reopened[5].contains(" seal "));
    EXPECT_EQ(reopened[13], "(empty)");
    for (int i = 0; i < fresh.size(); ++i) EXPECT_EQ(reopened[i], fresh[i]) << "slot " << i;
}
