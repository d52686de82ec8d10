// The import run over installations built here: every field read back from the written
// patient files, the numbers it takes, re-importing, stops and bad input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <functional>
#include <optional>

#include "core/app_state.h"
#include "import_fixture.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "pin_index_check.h"
#include "qt_print.h"
#include "read_only_folder.h"
#include "root_canal/form_patient_endo.h"
#include "ui_common/ui_state.h"

using Module_Old_Fun::Code_Page;
using namespace Module_Old_Import;

namespace {

// Every imported value of the record, "what=value", for a compare against a table.
QStringList Read_Back(const Class_Patient_Info& r) {
    // The rows come out in the same order as those of Full_Patient, because the tests compare the
    // two lists by position. A value added here needs its row at the same place there.
    QStringList out;
    const auto add = [&](const QString& what, const QString& value) { out << what + "=" + value; };
    add("first", r.Patient_ID_First_Name);
    add("sur", r.Patient_ID_Sur_Name);
    add("father", r.Patient_ID_Father_Name);
    add("created", QStringList({r.Patient_ID_Create_VostID, r.Patient_ID_Create_VostID_Name,
                                r.Patient_ID_Create_UserName, r.Patient_ID_Create_UIN,
                                r.Patient_ID_Create_date})
                       .join("|"));
    add("changed", QStringList({r.Patient_ID_Last_Change_VostID,
                                r.Patient_ID_Last_Change_VostID_Name, r.Patient_ID_Last_Changeun,
                                r.Patient_ID_Last_Changeuin, r.Patient_ID_Last_Changedate})
                       .join("|"));
    add("lock", r.Patient_ID_Lock_Changesid);
    add("nick", QStringList({r.Patient_ID_Nick_Name, r.Patient_ID_Nick_Name_Show,
                             r.Patient_ID_Nick_Name_Title})
                    .join("|"));
    add("gender", r.Patient_ID_Gender);
    add("mobile", QStringList({r.Patient_ID_Mobile, r.Patient_ID_Mobile_Note,
                               r.Patient_ID_Mobile_Show, r.Patient_ID_Mobile_Title})
                      .join("|"));
    add("telephone", QStringList({r.Patient_ID_Telephone, r.Patient_ID_Telephone_Note,
                                  r.Patient_ID_Telephone_Show})
                         .join("|"));
    add("email",
        QStringList({r.Patient_ID_Email, r.Patient_ID_Email_Show, r.Patient_ID_Email_Title})
            .join("|"));
    add("work", QStringList({r.Patient_ID_work, r.Patient_ID_work_Show, r.Patient_ID_work_Title})
                    .join("|"));
    add("birthday", r.Patient_ID_Birthday + "|" + r.Patient_ID_Birthday_Show);
    add("address",
        QStringList({r.Patient_ID_Adress, r.Patient_ID_Adress_Show, r.Patient_ID_Adress_Title})
            .join("|"));
    add("note", QStringList({r.Patient_ID_Note, r.Patient_ID_Note_Show, r.Patient_ID_Note_Title})
                    .join("|"));
    add("picture", r.Patient_ID_IMG);
    add("chart", r.Str_Endo);
    // The count stands before the joined tags, which tells an empty list from one holding a single
    // empty tag.
    add("tags", QString::number(r.Get_Tag_Count()) + "|" + r.Get_Tag_String("|"));
    // The visit's index is part of each label, so a visit that is lost or doubled shifts the
    // labels and the compare shows where it happened.
    for (int v = 0; v < r.Get_Visit_Count().toInt(); ++v) {
        const QString k = "visit" + QString::number(v);
        add(k, QStringList({r.Get_Visit_Date(v), r.Get_Visit_Time(v), r.Get_Visit_Time_To(v)})
                   .join("|"));
        add(k + " created",
            QStringList({r.Get_Visit_create_VostID(v), r.Get_Visit_create_VostID_Name(v),
                         r.Get_Visit_create_UN(v), r.Get_Visit_create_UIN(v),
                         r.Get_Visit_Create_Email(v), r.Get_Visit_create_Date(v)})
                .join("|"));
        add(k + " changed",
            QStringList({r.Get_Visit_Last_change_VostID(v), r.Get_Visit_Last_change_VostID_Name(v),
                         r.Get_Visit_Last_change_UN(v), r.Get_Visit_Last_change_UIN(v),
                         r.Get_Visit_Last_change_Date(v), r.Get_Visit_Lock_changes(v)})
                .join("|"));
        add(k + " pay",
            QStringList({r.Get_Visit_Pay(v), r.Get_Visit_Pay_Note(v), r.Get_Visit_Pay_Methode(v)})
                .join("|"));
        add(k + " notes", QStringList({r.Get_Visit_Note(v), r.Get_Visit_Complain(v),
                                       r.Get_Visit_Presc(v), r.Get_Visit_Presc_Show(v)})
                              .join("|"));
        add(k + " next",
            QStringList({r.Get_Visit_Next(v), r.Get_Visit_Next_Time(v), r.Get_Visit_Next_Period(v),
                         r.Get_Visit_Next_Period_Time(v), r.Get_Visit_Next_Note(v)})
                .join("|"));
        // Fifteen values per procedure, with empty ones kept as bare bars so that each value has a
        // fixed place. "Cleaning|||||||0|||||||" has its eighth value, the done mark, at 0 and
        // nothing else beside the name.
        for (int p = 0; p < r.Get_Visit_Proc_Count(v); ++p)
            add(k + " proc" + QString::number(p),
                QStringList({r.Get_Visit_Proc_Name(v, p), r.Get_Visit_Proc_Teeth(v, p),
                             r.Get_Visit_Proc_note(v, p), r.Get_Visit_Proc_Lab_ID(v, p),
                             r.Get_Visit_Proc_Lab_Send(v, p), r.Get_Visit_Proc_Lab_Recieve(v, p),
                             r.Get_Visit_Proc_Lab_DoneDate(v, p), r.Get_Visit_Proc_Lab_IsDone(v, p),
                             r.Get_Visit_Proc_Lab_LabID(v, p), r.Get_Visit_Proc_Lab_Name(v, p),
                             r.Get_Visit_Proc_Lab_Proc(v, p), r.Get_Visit_Proc_Lab_Teeth(v, p),
                             r.Get_Visit_Proc_Lab_Price(v, p), r.Get_Visit_Proc_Lab_Payed(v, p),
                             r.Get_Visit_Proc_Lab_Note(v, p)})
                    .join("|"));
    }
    for (int d = 0; d < r.Get_Deal_Count(); ++d)
        add("deal" + QString::number(d),
            QStringList({r.Get_Deal_Proc(d), r.Get_Deal_Teeth(d), r.Get_Deal_Date(d),
                         r.Get_Deal_Status(d), r.Get_Deal_Price(d), r.Get_Deal_Discount(d),
                         r.Get_Deal_Note(d)})
                .join("|"));
    add("deal totals", r.Patient_Deal_Note_Total + "|" + r.Patient_Deal_Discount_Total);
    for (int h = 0; h < r.Get_Health_Count(); ++h)
        add("health" + QString::number(h),
            QStringList({r.Get_Health_Name(h), r.Get_Health_Note(h), r.Get_Health_Icon(h)})
                .join("|"));
    add("height weight", r.Health_Height + "|" + r.Health_Weight);
    // The attachment's number and source path are left out of the row. A test that cares about
    // them reads Get_Att_IN and Get_Att_Path from the record itself.
    for (int a = 0; a < r.Get_Att_Count().toInt(); ++a)
        add("att" + QString::number(a),
            QStringList({r.Get_Att_Ext(a), r.Get_Att_Original_Name(a), r.Get_Att_Title(a),
                         r.Get_Att_Note(a), r.Get_Att_Date(a), r.Get_Att_Teeth_Target(a),
                         r.Get_Att_Teeth_Visible(a), r.Get_Att_Type(a), r.Get_Att_Points(a)})
                .join("|"));
    return out;
}

// A stop's text: what stopped it and how to go on.
QString Stop_Text(const QString& first_line) {
    // The tests compare the whole text, so the advice on how to go on is checked together with the
    // reason for the stop.
    return first_line +
           "\r\nRun the import again to go on from this folder (if asked, choose \"Skip "
           "imported\").";
}

// What Make_Full_Patient's folder reads back as, field by field.
QStringList Full_Patient(Code_Page page) {
    // The two names hold characters whose codes lie above 127, where the pages differ. The other
    // texts are plain ASCII and would read back alike under either page, so these two rows are
    // what reveals a wrong page.
    const bool arabic = page == Code_Page::Windows_1256;
    const QString first = arabic ? QString::fromUtf8("علي") : QString::fromUtf8("Zoë");
    const QString sur = arabic ? QString::fromUtf8("حسن") : QString::fromUtf8("Müller");
    // Visit and agreement dates read back as year/month/day, while the birthday keeps its
    // day-first form. The end of a next appointment is worked out from its start and length:
    // 09:00:00 with 30 minutes gives 09:30:00, and 15:00:00 with 20 gives 15:20:00. A visit
    // without a payment reads back as 0, not as empty.
    return {
        "first=" + first,
        "sur=" + sur,
        "father=Omar",
        "created=7001|Old clinic|Dr Old|7002|2015/03/12",
        "changed=7003|New clinic|Dr New|7004|2016/04/02",
        "lock=1",
        "nick=Zo|0|Called:",
        "gender=female",
        "mobile=0700 555|evenings|1|Cell:",
        "telephone=0200 555|home|0",
        "email=zoe@example.com|1|Email:",
        "work=Baker|0|Job:",
        "birthday=01/02/1980|1",
        "address=1 High Street|1|Adress:",
        "note=careful|0|Note:",
        "picture=C:\\pics\\zoe.jpg",
        "chart=" + Old_Install::Chart(),
        "tags=2|VIP|Recall",
        "visit0=2020/03/05|10:30:00|11:15:00",
        "visit0 created=7001|Old clinic|Dr Old|7002||2020/03/01",
        "visit0 changed=7003|New clinic|Dr New|7004|2020/03/02|1",
        "visit0 pay=150|cash|card",
        "visit0 notes=checked|pain|1#" + Old_Install::Codes("Amoxicillin", page) + "$2#" +
            Old_Install::Codes("Ibuprofen", page) + "|Amoxicillin + Ibuprofen",
        "visit0 next=2020/03/20|09:00:00|30|09:30:00|control",
        "visit0 proc0=Filling|16||||||0|||Filling|16|||",
        "visit0 proc1=Crown|11||lab1|2020/03/05|2020/03/12||1|lab1|Smile Lab|Crown|11|||sent",
        // The next appointment on the visit's own day is dropped, its time and length kept.
        "visit1=2020/03/06|09:00:00|09:00:00",
        "visit1 created=|||||",
        "visit1 changed=|||||0",
        "visit1 pay=0||",
        "visit1 notes=|||",
        "visit1 next=|15:00:00|20|15:20:00|same day",
        "visit1 proc0=Cleaning|||||||0|||||||",
        // visit3.KV0 is the third visit: the gap adds none.
        "visit2=2020/03/08|00:00:00|00:00:00",
        "visit2 created=|||||",
        "visit2 changed=|||||0",
        "visit2 pay=0||",
        "visit2 notes=third|||",
        "visit2 next=||0||",
        "deal0=Crown|11.21|2019/03/04|finish|2500|0|",
        "deal1=Cleaning||2020/01/01||300|0|",
        "deal totals=two parts|-50",
        "health0=Diabetes|insulin|",
        "health1=Asthma||",
        "height weight=172|80",
        "att0=JPG|scan.JPG|Scan|first scan|2020/03/05|11,12|13|other|",
        "att1=png|a.png|Linked|||||other|",
    };
}

}  // namespace

// Adds only the code page as a parameter, so the same checks run once per page on the same patient
// folder.
class Import_Code_Pages : public Import_Test, public ::testing::WithParamInterface<Code_Page> {};

// Imports one full folder and checks it twice: the record as the run left it in memory, and the
// record loaded again from its file. The older tree, the temporary folder, the attachments and the
// numbers taken are checked around that.
TEST_P(Import_Code_Pages, Every_Field_Read_Back_From_The_Written_File) {
    const Code_Page page = GetParam();
    Make_Full_Patient("12", page);
    // Taken after the folder is made and before the run, so any difference later comes from the
    // import.
    const QStringList tree = Old_Install::Tree(Old_Root());
    // The numbers taken so far are counted now, so that the check at the end can skip them and see
    // just what came after.
    const int numbers_before = int(Descriptions().size());
    const int table_before = Module_Profile::Patient_Count();
    State().User.Att_Place = 0;  // links only: the import still copies

    const Run_Result result = Run(page);
    ASSERT_EQ(result.End, Run_End::Finished) << result.Text;
    EXPECT_EQ(result.Text, "finished");
    EXPECT_EQ(result.Written, 1);
    // The text carries the folder's position counted from 0, so a single folder shows "0 of 1" and
    // there is no closing "1 of 1".
    EXPECT_EQ(Progress, QStringList({"Reading 0 of 1"}));
    EXPECT_EQ(Module_Profile::Patient_Count(), table_before + 1);
    ASSERT_EQ(Imported_PINs().size(), 1);
    const QString pin = Imported_PINs()[0];
    ASSERT_TRUE(Record(pin));
    // Copied out as text before the database is opened again, so the later compare doesn't depend
    // on this record object outliving the reload.
    const QStringList in_memory = Read_Back(*Record(pin));

    // The older tree is only read.
    EXPECT_EQ(Old_Install::Tree(Old_Root()), tree);
    // No copy is left over in tmp/.
    EXPECT_TRUE(
        QDir(Root.File("tmp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    // Opening the current database again loads the records from their files. Without it the checks
    // below would look at memory once more and miss a value that was never written.
    ASSERT_EQ(Module_DB::Open_DB(Module_DB::Current_DB().DB_Pin, true, false),
              Module_DB::DB_Opened);
    // Looked up anew by PIN, since a pointer from before the reload may no longer hold.
    const Class_Patient_Info* r = Record(pin);
    ASSERT_TRUE(r);
    const QStringList expected = Full_Patient(page);
    const QStringList read_back = Read_Back(*r);
    // The sizes are compared on their own and the loop stops at the shorter list. A missing row is
    // then reported without reading past an end, and each differing row is named by itself.
    EXPECT_EQ(read_back.size(), expected.size());
    for (int i = 0; i < std::min(read_back.size(), expected.size()); ++i)
        EXPECT_EQ(read_back[i], expected[i]);
    EXPECT_EQ(in_memory, read_back);  // memory and file agree

    // The stored copy came into att/ as a copy under the stored file's extension, the link
    // as the user's setting keeps it (here a link file); each keeps the file it came from.
    const QString att = Module_DB::Current_DB().DB_Folder + "att/";
    QFile copy(att + r->Get_Att_IN(0) + ".JPG");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // A JPEG starts with these two bytes, so this shows that the picture itself was copied. A link
    // file would start with "target_path=".
    EXPECT_TRUE(copy.readAll().startsWith("\xFF\xD8"));
    // Root.Get is given a path below the root, so the root's own path is cut from the front.
    EXPECT_EQ(Root.Get(QString(att + r->Get_Att_IN(1) + ".png").mid(Root.Path().size())),
              "target_path=" + Root.File("scans/a.png").toUtf8() + "\r\n");
    EXPECT_EQ(r->Get_Att_Path(0),
              Old_Root() + "vostrika/DB/Attachment/57/Attachment/1-OriginalFile.t");
    EXPECT_EQ(r->Get_Att_Path(1), Root.File("scans/a.png"));

    // The numbers, in the order of the steps, each described after its origin.
    const QString of = " for patient " + pin;
    // The writer's own numbers aside.
    QStringList numbers = Descriptions(numbers_before);
    // Saving a patient takes numbers of its own. They are removed first, because the count and the
    // positions below cover only the import's steps.
    numbers.removeAll("last change time id");
    // One patient, three visits, three procedures (two in the first visit, one in the second, none
    // in the third), two agreements and two attachments: 1 + 3 + 3 + 2 + 2 = 11.
    ASSERT_EQ(numbers.size(), 11) << numbers.join("\n");
    EXPECT_EQ(
        numbers.mid(0, 10),
        QStringList({"patient id from old version", "visit id from old version" + of,
                     "visit procedure id", "visit procedure id", "visit id from old version" + of,
                     "visit procedure id", "visit id from old version" + of,
                     "deal id from old version" + of, "deal id from old version" + of,
                     "attachment for patient " + pin + ": " + r->Get_Att_Path(0)}));
    EXPECT_EQ(numbers[10], "attachment for patient " + pin + ": " + Root.File("scans/a.png"));
}

// The names are given by hand because a test name may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pages, Import_Code_Pages,
                         ::testing::Values(Code_Page::Windows_1252, Code_Page::Windows_1256),
                         [](const auto& info) {
                             return info.param == Code_Page::Windows_1252 ? "Windows_1252"
                                                                          : "Windows_1256";
                         });

// Follows the chart from the older file into the window that draws it. Comparing the stored text
// alone would not show that the window can still split and decode it.
TEST_F(Import_Test, The_Chart_Shows_In_The_Chart_Window) {
    Make_Full_Patient("12", Code_Page::Windows_1252);
    ASSERT_EQ(Run().End, Run_End::Finished);
    Form_Patient_Endo w;
    w.LoadEndo(Imported_PINs()[0]);
    // The record was put in slot 2 in coded form and must come out there as plain text, with slot
    // 0 left empty.
    EXPECT_EQ(w.Model.List1[2], "2$20;255;@21;65535;$");
    EXPECT_EQ(w.Model.List1[0], "");
}

// Four runs over the same three folders: closed early, cancelled at the question, resumed, and
// imported again. The table grows by 2, 0, 1 and 3 patients, which makes 6 in all.
TEST_F(Import_Test, A_Stopped_Run_Then_Skip_Imported_Doubles_Nobody) {
    // Each patient's first name is the name of its folder, so the names read back later tell which
    // folders were imported and in which order.
    for (const char* folder : {"1", "2", "3"})
        Old_Install::Put_Coded(Old_DB() + folder + "/ID.KV0", Old_Install::Codes(folder));
    const int before = Module_Profile::Patient_Count();
    // This text appears when the second folder begins, so the run is told to stop while that
    // folder is still to be read.
    Close_After = "Reading 1 of 3";
    const Run_Result stopped = Run();
    EXPECT_EQ(stopped.End, Run_End::Closed);
    EXPECT_EQ(stopped.Written, 2);  // the patient being read when the window closed is finished
    EXPECT_EQ(Progress, QStringList({"Reading 0 of 3", "Reading 1 of 3"}));
    // The database had no imported patients yet, so there was nothing to ask about.
    EXPECT_EQ(Asked, 0);
    // A run that is closed early must release the loading mark too, or the next run would not
    // start.
    EXPECT_FALSE(Module_DB::DB_State().Loading);
    EXPECT_EQ(Imported_PINs().size(), 2);

    // Both must be cleared. With the stop text left in place, the "Import again" run below would
    // end at its second folder, and the old progress texts would hide whether the cancelled run
    // read anything.
    Close_After.clear();
    Progress.clear();
    // The question comes before the first folder is read: Cancel leaves the progress empty and the
    // table as it was.
    EXPECT_EQ(Run(Code_Page::Windows_1252, Reimport::Cancel).End, Run_End::Cancelled);
    EXPECT_EQ(Asked, 1);
    EXPECT_TRUE(Progress.isEmpty());
    EXPECT_EQ(Module_Profile::Patient_Count(), before + 2);

    const Run_Result rest = Run(Code_Page::Windows_1252, Reimport::Skip_Imported);
    EXPECT_EQ(rest.End, Run_End::Finished);
    EXPECT_EQ(rest.Written, 1);
    // Skipped folders show no text but still count, so the one folder left appears as position 2
    // of 3 and not as 0 of 1.
    EXPECT_EQ(Progress, QStringList({"Reading 2 of 3"}));
    EXPECT_EQ(Module_Profile::Patient_Count(), before + 3);
    QStringList names;
    for (const QString& pin : Imported_PINs()) names << Record(pin)->Patient_ID_First_Name;
    EXPECT_EQ(names, QStringList({"1", "2", "3"}));

    // "Import again" adds them all once more, with new numbers.
    EXPECT_EQ(Run(Code_Page::Windows_1252, Reimport::Import_Again).Written, 3);
    // One question each for the cancelled, the resumed and the repeated run.
    EXPECT_EQ(Asked, 3);
    EXPECT_EQ(Module_Profile::Patient_Count(), before + 6);
    const QStringList pins = Imported_PINs();
    // The list keeps the three earlier PINs and gains three. Putting them in a set shows that none
    // was used twice.
    EXPECT_EQ(QSet<QString>(pins.begin(), pins.end()).size(), 6);

    // Another database of the same installation was never imported: nothing is asked.
    const QString other = Old_Install::Make_Database(Old_Root(), "DB2", "Second");
    Old_Install::Put_Coded(other + "1/ID.KV0", "x");
    // The run is started directly because the fixture's Run takes no folder. The hook answers
    // Cancel, so an unexpected question would raise Asked and also end the run with nothing
    // written.
    Module_Old_Import::Run_Hooks hooks;
    hooks.Ask_Reimport = [this] {
        ++Asked;
        return Reimport::Cancel;
    };
    EXPECT_EQ(Import_Database(other, Code_Page::Windows_1252, hooks).Written, 1);
    EXPECT_EQ(Asked, 3);
}

// Refuses the very first patient file, then runs again with the folder writable. The stop must
// leave no record, no finished list entry and no loading mark, so that the second run behaves like
// a first one.
TEST_F(Import_Test, An_Unwritable_Database_Stops_The_Run) {
    for (const char* folder : {"1", "2"})
        Old_Install::Put_Coded(Old_DB() + folder + "/ID.KV0", Old_Install::Codes(folder));
    const int before = Module_Profile::Patient_Count();
    // Declared outside the block so that the result outlives the lock, which must be gone before
    // the second run.
    Run_Result result;
    {
        QString folder = Module_DB::Current_DB().DB_Folder;
        // Cuts the closing "/" from the folder path.
        folder.chop(1);
        Read_Only_Folder locked(folder);
        result = Run();
    }
    EXPECT_EQ(result.End, Run_End::Failed);
    EXPECT_EQ(result.Written, 0);
    EXPECT_EQ(result.Text, Stop_Text("Import stopped at folder 1: the patient file could not be "
                                     "written."));
    EXPECT_FALSE(result.Text.contains("finished"));
    EXPECT_EQ(Progress, QStringList({"Reading 0 of 2"}));
    EXPECT_EQ(Module_Profile::Patient_Count(), before);  // the record is dropped
    // The list must not name the patient as imported; otherwise a resumed run would skip folder 1
    // and the patient would be lost.
    EXPECT_TRUE(Imported_PINs().isEmpty());
    EXPECT_FALSE(Module_DB::DB_State().Loading);

    // Nothing of it was stored: the next run asks nothing and imports both, once.
    Progress.clear();
    const Run_Result again = Run();
    EXPECT_EQ(again.End, Run_End::Finished) << again.Text;
    EXPECT_EQ(again.Written, 2);
    // With no patient imported there is no question, although a run was already tried on this
    // database.
    EXPECT_EQ(Asked, 0);
    EXPECT_EQ(Module_Profile::Patient_Count(), before + 2);
    EXPECT_EQ(Imported_PINs().size(), 2);
}

// Checks the two conditions that keep a run from starting, one at a time, and then that the same
// folder does import once both are lifted.
TEST_F(Import_Test, Nothing_Runs_Without_An_Open_Database_Or_While_One_Loads) {
    Old_Install::Put_Coded(Old_DB() + "1/ID.KV0", "x");
    const int before = Module_Profile::Patient_Count();
    // The mark is shared state, so it is put back before the next check. If it stayed set, the
    // check without a database would pass for the wrong reason.
    Module_DB::DB_State().Loading = true;
    EXPECT_EQ(Run().End, Run_End::Not_Started);
    Module_DB::DB_State().Loading = false;
    // Kept aside because an empty PIN is what stands for "no open database" here, and the last run
    // needs the real one again.
    const QString db = Module_DB::Current_DB().DB_Pin;
    Module_DB::Current_DB().DB_Pin.clear();
    EXPECT_EQ(Run().End, Run_End::Not_Started);
    Module_DB::Current_DB().DB_Pin = db;
    EXPECT_EQ(Module_Profile::Patient_Count(), before);
    // While it runs, server changes and a reopening wait as for a load.
    bool loading = false;
    Module_Old_Import::Run_Hooks hooks;
    // The mark can only be seen while the run is under way, so it is sampled from the progress
    // hook. After the run it is down again, and a check made then would prove nothing.
    hooks.Progress = [&](const QString&) { loading = Module_DB::DB_State().Loading; };
    EXPECT_EQ(Import_Database(Old_DB(), Code_Page::Windows_1252, hooks).End, Run_End::Finished);
    EXPECT_TRUE(loading);
    EXPECT_FALSE(Module_DB::DB_State().Loading);
}

// Feeds the import folders and files it can't make sense of and expects empty or default values,
// never a stopped run. Folder 7 has no files at all; folder 8 has one bad file of nearly every
// kind and more visits than a list holds.
TEST_F(Import_Test, Bad_Input_Gives_Empty_Values) {
    using Old_Install::Put;
    // None of these names is made of the digits 0 to 9 alone. The last is a full-width 7, which
    // Unicode counts as a digit, so a check for any digit character would let it through.
    for (const char* folder : {"Backup", "-1", "1.5", "７"})
        Put(Old_DB() + folder + "/ID.KV0", "065");
    QDir().mkpath(Old_DB() + "7");  // an empty patient folder
    const QString f = Old_DB() + "8/";
    // The first line holds no code run and stays as it is. The second splits at "#" into the
    // surname 999, which is too large for a character code and so stays text, and the father's
    // name abc.
    Put(f + "ID.KV0", "not a code run\r\n999#abc\r\n");
    // The length is given because the zero byte in the middle would otherwise end the array after
    // one byte.
    Put(f + "Endo.KV0", QByteArray("\xFF\x00\x01", 3));
    QDir().mkpath(f + "TAG.KV0");  // no file to read
    Put(f + "Deal.KV0", "999");
    // Three lines: a lone separator, an empty line, and an entry with a note but no name. Two
    // health entries are expected from them.
    Put(f + "Med.KV0", Old_Install::Codes("#\r\n\r\n#a").toLatin1());
    Put(f + "MedGI.KV0", "");
    // The older record number leads to the attachment folder, and this one is a path instead of a
    // number. The patient must end up with no attachments.
    Put(f + "IN.KV0", Old_Install::Codes("../..").toLatin1());
    // A list keeps at most 301 visits, so 400 files leave 400 - 301 = 99 to be reported. Each
    // visit has two procedures, which lets the last one kept be checked for completeness.
    for (int k = 0; k < 400; ++k)
        Old_Install::Put_Coded(
            f + QString("visit%1.KV0").arg(k),
            Old_Install::Lines({QString("01/01/2020#"), "", "", "", "", "A.1", "B.2"}));
    // Taken once all the odd files are in place, to show that bad input isn't repaired or moved in
    // the older tree.
    const QStringList tree = Old_Install::Tree(Old_Root());

    const Run_Result result = Run();
    ASSERT_EQ(result.End, Run_End::Finished);
    // Folder 7 counts as well: an empty patient folder still becomes a patient.
    EXPECT_EQ(result.Written, 2);
    // Every subfolder counts; only names of digits are read.
    EXPECT_EQ(Progress, QStringList({"Reading 2 of 6", "Reading 3 of 6"}));
    EXPECT_EQ(
        result.Text.split("\r\n"),
        QStringList({"finished", "Folder 8: visits not imported: 99 (a list keeps at most 301)."}))
        << result.Text;
    EXPECT_EQ(Old_Install::Tree(Old_Root()), tree);

    ASSERT_EQ(Module_DB::Open_DB(Module_DB::Current_DB().DB_Pin, true, false),
              Module_DB::DB_Opened);
    // The PINs are listed in the order the folders were read, so the first belongs to folder 7 and
    // the second to folder 8.
    const QStringList pins = Imported_PINs();
    ASSERT_EQ(pins.size(), 2);
    const Class_Patient_Info* empty = Record(pins[0]);
    const Class_Patient_Info* full = Record(pins[1]);
    ASSERT_TRUE(empty && full);
    EXPECT_EQ(empty->Patient_ID_First_Name, "");
    // The value a patient gets when there is no identity file to read.
    EXPECT_EQ(empty->Patient_ID_Gender, "male");
    EXPECT_EQ(empty->Get_Visit_Count(), "0");
    EXPECT_EQ(full->Patient_ID_First_Name, "not a code run");  // no code run: as it stands
    EXPECT_EQ(full->Patient_ID_Sur_Name, "999");
    EXPECT_EQ(full->Patient_ID_Father_Name, "abc");
    EXPECT_EQ(full->Get_Tag_Count(), 0);
    EXPECT_EQ(full->Get_Deal_Count(), 0);
    EXPECT_EQ(full->Patient_Deal_Discount_Total, "0");
    EXPECT_EQ(full->Get_Health_Count(), 2);
    EXPECT_EQ(full->Get_Att_Count(), "0");
    EXPECT_EQ(full->Get_Visit_Count(), "301");
    // Index 300 is the last of the 301 places. Its date and two procedures show that the visit at
    // the limit was stored whole.
    EXPECT_EQ(full->Get_Visit_Date(300), "2020/01/01");
    EXPECT_EQ(full->Get_Visit_Proc_Count(300), 2);
}

// ---- a run stopped at any step, then resumed with "Skip imported" ----

namespace {

// The writes that can be refused during folder 12, from the list line before it to the recovery
// copies of its saves. The first three stop the run. The last only warns, because the patient file
// itself was stored.
enum class Fault {
    DB_Locked_At_Second_Attachment,   // the patient file's write after its first attachment
    List_Full_At_The_Folder,          // the list line before the patient's first write
    List_Refused_During_Attachments,  // the list line after the patient file
    Recovery_Copy_Refused,            // the recovery copy of every save from the folder on
};

// One row of the table the stopped runs are tested with: the fault, what the first run must
// report, and how many patients the resumed run must write. Name becomes part of the test's name,
// so it holds only letters, digits and underscores.
struct Stop_Case {
    const char* Name;
    Fault What;
    Run_End First_End;
    QString First_Text;
    // A patient finished by the resumed run counts there again, so the two numbers may add up to
    // more than the three folders.
    int First_Written, Second_Written;
};

std::vector<Stop_Case> Stop_Cases() {
    const QString list_refused =
        "the list of imported patients (old_import.kv1) could not be written.";
    const QString copy_refused = "Saved, but the recovery copy could not be written.";
    // Folder 1 is done before any fault sets in, hence at least one patient written. When the list
    // is refused after folder 12, that patient's file is already whole and counts: 2 in the first
    // run. The second run completes folder 12 and reads 13, which is 2 again. With only the
    // recovery copy refused, all three are stored at once and none is left.
    return {
        {"patient_file_after_the_first_attachment", Fault::DB_Locked_At_Second_Attachment,
         Run_End::Failed,
         Stop_Text("Import stopped at folder 12: the patient file could not be written."), 1, 2},
        {"list_line_before_the_patient", Fault::List_Full_At_The_Folder, Run_End::Failed,
         Stop_Text("Import stopped at folder 12: " + list_refused), 1, 2},
        {"list_line_after_the_patient", Fault::List_Refused_During_Attachments, Run_End::Failed,
         Stop_Text("Import stopped after folder 12: " + list_refused), 2, 2},
        {"recovery_copy", Fault::Recovery_Copy_Refused, Run_End::Finished,
         "finished\r\nFolder 12: " + copy_refused + "\r\nFolder 13: " + copy_refused, 3, 0},
    };
}

// Each record of the table read back, by PIN; the PINs given only as being there (their
// files were saved stamped, a stamp the record does not take up).
QMap<QString, QStringList> Table_Read_Back(const QStringList& only_pins) {
    // The map is ordered by PIN, so two readings compare equal even when a reload puts the table
    // in another order.
    QMap<QString, QStringList> out;
    for (int i = 0; i < Module_Profile::Patient_Count(); ++i)
        if (const Class_Patient_Info* r = Module_Profile::Patient(i))
            out.insert(r->Patient_PIN,
                       only_pins.contains(r->Patient_PIN) ? QStringList() : Read_Back(*r));
    return out;
}

// Folders 1, 12 (every kind of file, two attachments) and 13 of the older database; the
// media tool is a script that does a test's action at its n-th run (a thumbnail is made
// between an attachment's copy and its save).
class Import_Stops : public Import_Test, public ::testing::WithParamInterface<Stop_Case> {
  protected:
    // Folder 12 stands between two small ones, so each case has a patient done before the fault
    // and one still to come. Nothing is imported here; the test starts both runs itself.
    Import_Stops() {
        Old_Install::Put_Coded(Old_DB() + "1/ID.KV0", Old_Install::Codes("One"));
        Make_Full_Patient("12", Code_Page::Windows_1252);
        Old_Install::Put_Coded(Old_DB() + "13/ID.KV0", Old_Install::Codes("Thirteen"));
        State().User.Att_Place = 0;
        // Kept without the closing "/", since the shell commands and the att/ paths below are
        // built from the bare folder.
        DB = Module_DB::Current_DB().DB_Folder;
        DB.chop(1);
        // Collected before any import, so the list holds the practice's own patients and none of
        // the imported ones.
        for (int i = 0; i < Module_Profile::Patient_Count(); ++i)
            Demo_PINs << Module_Profile::Patient(i)->Patient_PIN;
        List = Module_Old_Import::Imported_List_File();
    }
    // An assertion or a skip can leave the test with a folder still locked. Putting things back
    // here runs before the base class is torn down, while Root can still be used.
    ~Import_Stops() override { Put_Back(); }

    // Each start of the tool is a new process, so the script counts its runs in a file; no file
    // yet counts as 0. The action happens at exactly one run, and the script reports success
    // whatever the action did. The action's text is filled in last, so place marks inside it would
    // stay as they are.
    void Tool_Acts_At(int run, const QString& action) {
        Root.Put("tool/media", QString("#!/bin/sh\n"
                                       "n=$(( $(cat '%1' 2>/dev/null || echo 0) + 1 ))\n"
                                       "echo $n > '%1'\n"
                                       "if [ $n = %2 ]; then %3; fi\n"
                                       "exit 0\n")
                                   .arg(Root.File("tool/runs"))
                                   .arg(run)
                                   .arg(action)
                                   .toUtf8());
        // A newly written file can't be executed, and the program could not start the tool without
        // this.
        QFile::setPermissions(Root.File("tool/media"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Ui_State().Media_Tool = Root.File("tool/media");
    }
    // The database folder keeps its files readable but takes no new one and no rename: as
    // root, whom permissions do not stop, through the immutable mark.
    QString Lock_DB_Command() const {
        // The marker file is made only if the lock command succeeded. The test reads it to learn
        // whether the fault happened at all, and Put_Back to learn whether there is a lock to
        // lift.
        return QString(::geteuid() == 0 ? "chattr +i '%1'" : "chmod a-w '%1'").arg(DB) +
               " && touch '" + Root.File("tool/locked") + "'";
    }
    // The list on a full disk: every write of it fails for want of space.
    void Fill_List_Disk() {
        // The list must exist by now, which holds once folder 1 is imported. It is moved away
        // first because a link can't be made over an existing file.
        ASSERT_TRUE(QDir().rename(List, List + ".aside"));
        ASSERT_TRUE(QFile::link("/dev/full", List));
    }
    // Undoes whichever fault was set up. Each part looks for its own trace first, so calling this
    // in the test and again from the destructor does no harm, nor does calling it when no fault
    // took place.
    void Put_Back() {
        if (QFileInfo::exists(Root.File("tool/locked"))) {
            // Must take the same branch as Lock_DB_Command: write permission given back would not
            // lift the immutable mark.
            if (::geteuid() == 0)
                QProcess::execute("chattr", {"-i", DB});
            else
                QFile::setPermissions(DB, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::remove(Root.File("tool/locked"));
        }
        if (QFileInfo::exists(List + ".aside")) {
            // Either a link or an empty folder stands in the list's place. Removing it as a file
            // works for the link and fails for the folder, which rmdir then takes; only after that
            // is the name free for the real list.
            if (!QFile::remove(List)) QDir().rmdir(List);
            QDir().rename(List + ".aside", List);
        }
        Recovery_Locked.reset();
    }
    // Runs the import as a user would who chooses "Skip imported" whenever asked. The text is
    // recorded before the test's own action runs, and an empty function means no action.
    Run_Result Run_Skipping(const std::function<void(const QString&)>& at_progress) {
        Module_Old_Import::Run_Hooks hooks;
        hooks.Progress = [&](const QString& text) {
            Progress << text;
            if (at_progress) at_progress(text);
        };
        hooks.Ask_Reimport = [this] {
            ++Asked;
            return Reimport::Skip_Imported;
        };
        return Import_Database(Old_DB(), Code_Page::Windows_1252, hooks);
    }
    // The records as the table holds them, then as the database's files give them.
    void Expect_Memory_As_Files(const char* when) {
        // The PIN index is checked before and after the reload, because one is kept up by the
        // import and the other built by loading. The records are copied in between, while memory
        // still shows what the import left there.
        EXPECT_EQ(Pin_Index_Disagreement(Imported_PINs()), "") << when;
        const QMap<QString, QStringList> memory = Table_Read_Back(Demo_PINs);
        ASSERT_EQ(Module_DB::Open_DB(Module_DB::Current_DB().DB_Pin, true, false),
                  Module_DB::DB_Opened);
        EXPECT_EQ(Table_Read_Back(Demo_PINs), memory) << when;
        EXPECT_EQ(Pin_Index_Disagreement(Imported_PINs()), "") << when << ", reopened";
        // Each patient file is named by its PIN, so cutting the four characters ".kv1" gives the
        // PIN. The database's own info.kv1 is no patient and is taken out.
        QStringList files = QDir(DB).entryList({"*.kv1"}, QDir::Files);
        files.removeAll("info.kv1");
        for (QString& f : files) f.chop(4);
        QStringList pins = memory.keys();
        files.sort();
        pins.sort();
        // Comparing names in both directions finds a file left behind by a dropped record as well
        // as a record that has no file.
        EXPECT_EQ(files, pins) << when << ": a patient file the table does not hold";
    }

    QString DB, List;
    QStringList Demo_PINs;  // the practice's own patients, saved stamped before the test
    // Optional so that the lock can begin in the middle of a run, from a progress text, and end in
    // Put_Back.
    std::optional<Read_Only_Folder> Recovery_Locked;
};

}  // namespace

// Breaks the first run at one step, checks what it left, lifts the fault and resumes. Whatever the
// step was, the end must be the same: three new patients, the full one equal to an undisturbed
// import, no attachment doubled and no file left over.
TEST_P(Import_Stops, Each_Older_Patient_Once_With_No_Partial_File) {
    const Stop_Case& c = GetParam();
    const int before = Module_Profile::Patient_Count();
    // Stays empty for the two faults that the media tool sets off, since those must strike inside
    // a folder, where no progress text is shown.
    std::function<void(const QString&)> at_progress;
    switch (c.What) {
        case Fault::DB_Locked_At_Second_Attachment:
            // The tool runs once per attachment, between copy and save. At its second run the
            // first attachment is already saved and the second is copied but not yet in the
            // patient file.
            Tool_Acts_At(2, Lock_DB_Command());
            break;
        case Fault::List_Full_At_The_Folder:
            at_progress = [this](const QString& text) {
                // Shown as folder 12 begins. Folder 1 is in the list by then, and the next line to
                // be written is the one for folder 12.
                if (text == "Reading 1 of 3") Fill_List_Disk();
            };
            break;
        case Fault::List_Refused_During_Attachments:  // a folder in the list's place
            // At the first attachment the list line before the patient has been written. The next
            // one comes after the patient, so the refusal falls on a patient whose file is
            // complete.
            Tool_Acts_At(1, QString("mv '%1' '%1.aside' && mkdir '%1'").arg(List));
            break;
        case Fault::Recovery_Copy_Refused:
            at_progress = [this](const QString& text) {
                if (text == "Reading 1 of 3") Recovery_Locked.emplace(Root.File("db_recover"));
            };
            break;
    }

    const Run_Result first = Run_Skipping(at_progress);
    // Without the marker the lock command failed and the run was never disturbed, so its result
    // says nothing about this case.
    if (c.What == Fault::DB_Locked_At_Second_Attachment &&
        !QFileInfo::exists(Root.File("tool/locked")))
        GTEST_SKIP() << "this file system cannot make a folder unwritable for root";
    EXPECT_EQ(first.End, c.First_End);
    EXPECT_EQ(first.Text, c.First_Text);
    EXPECT_EQ(first.Written, c.First_Written);
    // A failed run stops with folder 12 and doesn't go on to 13; the run that only warns reaches
    // the last folder.
    EXPECT_EQ(Progress.last(),
              c.First_End == Run_End::Failed ? "Reading 1 of 3" : "Reading 2 of 3");
    EXPECT_FALSE(Module_DB::DB_State().Loading);
    if (c.What == Fault::Recovery_Copy_Refused) {
        // Every save was stored: the warning once, each folder it concerned after the run.
        EXPECT_EQ(Plain.filter("Warning,").size(), 1) << Plain.join("\n");
        // All three patients are there after the first run, because a refused recovery copy loses
        // nothing that was saved.
        EXPECT_EQ(Module_Profile::Patient_Count(), before + 3);
    }
    if (c.What == Fault::DB_Locked_At_Second_Attachment) {
        // The patient stays as its file holds it: with the first attachment only.
        const QString pin = Module_Old_Import::Read_Imported(Old_DB()).Unfinished.value("12");
        ASSERT_TRUE(Record(pin));
        EXPECT_EQ(Record(pin)->Get_Att_Count(), "1");
    }
    // The fault is lifted before the files are read again and the run resumed: the real list has
    // to be back, or the resumed run would not know what was imported.
    Put_Back();
    Expect_Memory_As_Files("after the stop");

    // Messages and progress of the first run are dropped, so the checks below speak for the
    // resumed run alone.
    Plain.clear();
    Progress.clear();
    // The media tool stays in place, but its counter goes on from the first run. Its one action is
    // already behind it and doesn't strike again.
    const Run_Result second = Run_Skipping(nullptr);
    EXPECT_EQ(second.End, Run_End::Finished) << second.Text;
    EXPECT_EQ(second.Text, "finished");
    EXPECT_EQ(second.Written, c.Second_Written);
    // The first run found no imported patients and asked nothing; only the resumed run had a
    // reason to.
    EXPECT_EQ(Asked, 1);
    EXPECT_TRUE(Plain.isEmpty()) << Plain.join("\n");
    Expect_Memory_As_Files("after the resumed run");

    // Each older patient once, the full one whole.
    EXPECT_EQ(Module_Profile::Patient_Count(), before + 3);
    QStringList names;
    for (const QString& pin : Imported_PINs()) {
        ASSERT_TRUE(Record(pin)) << pin;
        names << Record(pin)->Patient_ID_First_Name;
    }
    EXPECT_EQ(names, QStringList({"One", QString::fromUtf8("Zoë"), "Thirteen"}));
    // No folder may stay marked as begun, or a further run would take it up again.
    EXPECT_TRUE(Module_Old_Import::Read_Imported(Old_DB()).Unfinished.isEmpty());
    // Folder 12 was the second to be completed. Asking with value() gives an empty PIN if the list
    // is too short, instead of reading past its end.
    const Class_Patient_Info* full = Record(Imported_PINs().value(1));
    ASSERT_TRUE(full);
    // The patient that was interrupted must equal one imported in a single run, with no visit or
    // attachment added twice.
    EXPECT_EQ(Read_Back(*full), Full_Patient(Code_Page::Windows_1252));

    // att/ holds the files of the attachments the patients list, and nothing else.
    QStringList ins;
    for (int i = 0; i < Module_Profile::Patient_Count(); ++i) {
        const Class_Patient_Info* r = Module_Profile::Patient(i);
        // A table place without a record ends the loop at once, because r is tested before its
        // attachments are counted.
        for (int a = 0; r && a < r->Get_Att_Count().toInt(); ++a) {
            ins << r->Get_Att_IN(a);
            EXPECT_TRUE(
                QFileInfo(DB + "/att/" + r->Get_Att_IN(a) + "." + r->Get_Att_Ext(a)).isFile())
                << r->Get_Att_IN(a);
        }
    }
    for (const QString& file : QDir(DB + "/att").entryList(QDir::Files | QDir::Hidden)) {
        // A thumbnail shares its attachment's number: 58_thmb.jpg and 58.JPG both give 58. A file
        // whose number no patient lists was left by a step that didn't finish.
        const QString in = file.section('.', 0, 0).remove("_thmb");
        EXPECT_TRUE(ins.contains(in)) << "left over in att/: " << file;
    }
    EXPECT_TRUE(
        QDir(Root.File("tmp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// The cases are named in the table, so a failed test tells the step at which the run was broken.
INSTANTIATE_TEST_SUITE_P(Steps, Import_Stops, ::testing::ValuesIn(Stop_Cases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// A stored attachment is copied through tmp/ first, a link is not. With tmp/ closed the one is
// left out and reported, while the other and the rest of the patient are imported.
TEST_F(Import_Test, A_Stored_Attachment_Without_Its_Copy_In_Tmp_Is_Named) {
    Make_Full_Patient("12", Code_Page::Windows_1252);
    State().User.Att_Place = 0;
    Run_Result result;
    {
        // The lock covers the run alone and ends with the block, before the database is opened
        // again.
        const Read_Only_Folder locked(Root.File("tmp"));
        result = Run();
    }
    ASSERT_EQ(result.End, Run_End::Finished) << result.Text;
    // A lost attachment doesn't stop the run: it ends as finished, with a line that names the
    // folder and how many are missing.
    EXPECT_EQ(
        result.Text,
        "finished\r\nFolder 12: attachments not imported: 1 (no copy could be made in tmp/).");
    // The link needs no copy: it is there, and memory holds what the file holds.
    const Class_Patient_Info* r = Record(Imported_PINs().value(0));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->Get_Att_Count(), "1");
    // The link moves up to index 0, where the stored picture stands in a full import; no empty
    // entry is kept in the picture's place.
    EXPECT_EQ(r->Get_Att_Title(0), "Linked");
    // Read before the reload, so an attachment held only in memory, or only in the file, would
    // make the two readings differ.
    const QStringList memory = Read_Back(*r);
    ASSERT_EQ(Module_DB::Open_DB(Module_DB::Current_DB().DB_Pin, true, false),
              Module_DB::DB_Opened);
    ASSERT_TRUE(Record(Imported_PINs().value(0)));
    EXPECT_EQ(Read_Back(*Record(Imported_PINs().value(0))), memory);
}
