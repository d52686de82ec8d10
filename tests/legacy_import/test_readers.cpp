// The readers of an older patient folder's files, each on the decoded text of its file.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/app_state.h"
#include "legacy_import/old_files/module_old_id.h"
#include "legacy_import/old_files/module_old_patient.h"
#include "legacy_import/old_files/module_old_visits.h"
#include "old_install.h"
#include "patient_db/class_patient_info.h"
#include "qt_print.h"
#include "temp_data_root.h"

using namespace Module_Old_Fun;
using Old_Install::Codes;
using Old_Install::Lines;

namespace {

// Readers that decode coded text take the code page as an argument; the ones for plain text, such
// as `Old_Deals`, do without it.
constexpr Code_Page W1252 = Code_Page::Windows_1252;

// Resets the record before filling it, so a field that the text does not set shows its default
// rather than leftover memory. The tests can then check defaults and parsed values on the same
// returned record.
Class_Patient_Info Identity(const QString& text) {
    Class_Patient_Info r;
    r.Reset_All();
    Module_Old_ID::Fill_Old_Identity(r, text, W1252);
    return r;
}

}  // namespace

TEST(Old_Readers, Identity_Without_File) {
    const Class_Patient_Info r = Identity("");
    for (const QString& v :
         {QString(r.Patient_ID_First_Name), QString(r.Patient_ID_Sur_Name),
          QString(r.Patient_ID_Mobile), QString(r.Patient_ID_Create_date),
          QString(r.Patient_ID_Birthday), QString(r.Patient_ID_IMG),
          QString(r.Patient_ID_Create_Email), QString(r.Patient_ID_Telephone_Title)})
        EXPECT_EQ(v, "");
    // A missing flag counts as shown. In the next test a stored "2" and "x" also give "1"; it
    // takes a "0" to hide a field.
    for (const QString& v :
         {QString(r.Patient_ID_Nick_Name_Show), QString(r.Patient_ID_Mobile_Show),
          QString(r.Patient_ID_Telephone_Show), QString(r.Patient_ID_Email_Show),
          QString(r.Patient_ID_work_Show), QString(r.Patient_ID_Birthday_Show),
          QString(r.Patient_ID_Adress_Show), QString(r.Patient_ID_Note_Show)})
        EXPECT_EQ(v, "1");
    // The built-in titles carry their colon and are compared exactly, spelling included. The
    // telephone title is the exception: it stays empty, as checked above.
    EXPECT_EQ(QStringList({r.Patient_ID_Nick_Name_Title, r.Patient_ID_Mobile_Title,
                           r.Patient_ID_Email_Title, r.Patient_ID_work_Title,
                           r.Patient_ID_Adress_Title, r.Patient_ID_Note_Title}),
              QStringList({"Nickname:", "Mobile:", "Email:", "Work:", "Adress:", "Note:"}));
    EXPECT_EQ(r.Patient_ID_Gender, "male");
    EXPECT_EQ(r.Patient_ID_Lock_Changesid, "0");
}

TEST(Old_Readers, Identity_Fields_And_Rules) {
    // Each field is coded on its own before the join, which leaves "#" free as the separator. The
    // order is first name, four creator fields and their date, four last-change fields and their
    // date, then the lock flag.
    const QString line0 =
        QStringList({Codes("Anna"), Codes("7001"), Codes("Old clinic"), Codes("Dr Old"),
                     Codes("7002"), Codes("12/03/2015"), Codes("7003"), Codes("New clinic"),
                     Codes("Dr New"), Codes("7004"), Codes("not a date"), Codes("1")})
            .join("#");
    const Class_Patient_Info r = Identity(Lines({
        line0,
        Codes("Berg") + "#" + Codes("Carl"),
        Codes("Annie") + "#" + Codes("0") + "#" + Codes("Called"),  // a coded "0" shows
        "1",
        Codes("0700") + "#" + Codes("evenings") + "$tail#x#" + Codes("Cell"),
        Codes("0200") + "#" + Codes("home") + "#0",
        Codes("a@b.c") + "#2#",
        Codes("Baker") + "#0#" + Codes("Job"),
        "01/02/1980#0",
        Codes("1 High St") + "#1#" + Codes("Home"),
        Codes("careful") + "#" + Codes("0") + "#" + Codes("Remark:"),
        "C:\\pics\\anna.jpg",
        "line 12 is never read",
    }));
    EXPECT_EQ(r.Patient_ID_First_Name, "Anna");
    EXPECT_EQ(r.Patient_ID_Create_VostID, "7001");
    EXPECT_EQ(r.Patient_ID_Create_VostID_Name, "Old clinic");
    EXPECT_EQ(r.Patient_ID_Create_UserName, "Dr Old");
    EXPECT_EQ(r.Patient_ID_Create_UIN, "7002");
    // Stored dates are day first: 12/03/2015 is 12 March and becomes 2015/03/12.
    EXPECT_EQ(r.Patient_ID_Create_date, "2015/03/12");
    EXPECT_EQ(r.Patient_ID_Last_Change_VostID, "7003");
    EXPECT_EQ(r.Patient_ID_Last_Change_VostID_Name, "New clinic");
    EXPECT_EQ(r.Patient_ID_Last_Changeun, "Dr New");
    EXPECT_EQ(r.Patient_ID_Last_Changeuin, "7004");
    // Text that does not parse as a date gives an empty string, not the raw text.
    EXPECT_EQ(r.Patient_ID_Last_Changedate, "");
    EXPECT_EQ(r.Patient_ID_Lock_Changesid, "1");
    EXPECT_EQ(r.Patient_ID_Sur_Name, "Berg");
    EXPECT_EQ(r.Patient_ID_Father_Name, "Carl");
    EXPECT_EQ(r.Patient_ID_Nick_Name, "Annie");
    EXPECT_EQ(r.Patient_ID_Nick_Name_Show, "1");
    // A stored title without a colon gains one, while "Remark:" below keeps its single colon.
    EXPECT_EQ(r.Patient_ID_Nick_Name_Title, "Called:");
    EXPECT_EQ(r.Patient_ID_Gender, "female");
    EXPECT_EQ(r.Patient_ID_Mobile, "0700");
    // The note stops at the "$", so "$tail" is dropped. The cut applies to this field alone: the
    // flag and the title are still found at fields 2 and 3.
    EXPECT_EQ(r.Patient_ID_Mobile_Note, "evenings");
    EXPECT_EQ(r.Patient_ID_Mobile_Show, "1");  // field 2 of the whole line is "x"
    EXPECT_EQ(r.Patient_ID_Mobile_Title, "Cell:");
    EXPECT_EQ(r.Patient_ID_Telephone, "0200");
    EXPECT_EQ(r.Patient_ID_Telephone_Note, "home");
    EXPECT_EQ(r.Patient_ID_Telephone_Show, "0");
    EXPECT_EQ(r.Patient_ID_Email, "a@b.c");
    EXPECT_EQ(r.Patient_ID_Email_Show, "1");
    // The title field is present but empty here, and the default title stands.
    EXPECT_EQ(r.Patient_ID_Email_Title, "Email:");
    EXPECT_EQ(r.Patient_ID_work, "Baker");
    EXPECT_EQ(r.Patient_ID_work_Show, "0");
    EXPECT_EQ(r.Patient_ID_work_Title, "Job:");
    // Unlike the creation date, the birthday keeps its stored day-first form.
    EXPECT_EQ(r.Patient_ID_Birthday, "01/02/1980");
    EXPECT_EQ(r.Patient_ID_Birthday_Show, "0");
    EXPECT_EQ(r.Patient_ID_Adress, "1 High St");
    EXPECT_EQ(r.Patient_ID_Adress_Title, "Home:");
    EXPECT_EQ(r.Patient_ID_Note, "careful");
    EXPECT_EQ(r.Patient_ID_Note_Show, "0");  // decoded before the test
    EXPECT_EQ(r.Patient_ID_Note_Title, "Remark:");
    EXPECT_EQ(r.Patient_ID_IMG, "C:\\pics\\anna.jpg");

    // The whole gender line must be "1" to give female. It is not trimmed, so "1 " with a space
    // falls back to male like an empty line.
    for (const char* gender : {"0", "2", "", "049", "1 "})
        EXPECT_EQ(Identity(Lines({"", "", "", gender})).Patient_ID_Gender, "male") << gender;
}

TEST(Old_Readers, Tags_Deals_Health) {
    // An empty line between tags stays in the list as an empty tag, which keeps the others at
    // their positions.
    EXPECT_EQ(Module_Old_Patient::Old_Tags(Lines({"VIP", "", "Recall"})),
              QStringList({"VIP", "", "Recall"}));
    // Only the first line counts, with the blanks around it removed.
    EXPECT_EQ(Module_Old_Patient::Old_Record_Number(" 57 \r\nx"), "57");
    // A number holding a path separator or ".." is refused as a whole and reads as empty.
    for (const char* refused : {"..", "a/b", "a\\b"})
        EXPECT_EQ(Module_Old_Patient::Old_Record_Number(refused), "") << refused;

    using namespace Module_Old_Deal;
    const auto lines = [](int n) {
        QStringList l;
        for (int i = 0; i < n; ++i) l << "1";
        return Lines(l);
    };
    // Two header lines come first, then three lines per deal, and an incomplete last group is
    // dropped: 7 lines give (7 - 2) / 3 = 1 deal, 8 give 2.
    const std::pair<int, int> counts[] = {{0, 0}, {4, 0}, {5, 1}, {7, 1}, {8, 2}};
    for (const auto& [n, deals] : counts) {
        EXPECT_EQ(Old_Deal_Count(lines(n)), deals) << n;
        EXPECT_EQ(int(Old_Deals(lines(n)).size()), deals) << n;
    }
    const QString deal_text = Lines({"02/01/2018#x", Codes("Paid in two parts") + "#x#-50",
                                     "Crown.11.21", "1#04/03/2019", "2500",  //
                                     "Cleaning", "0#04/03/2019", "",         //
                                     "Crown.", "", "abc",                    //
                                     "Bridge", "1#not a date", "9",          //
                                     "Inlay", "7#04/03/2019#x", "1"});
    const std::vector<Old_Deal> d = Old_Deals(deal_text);
    // Asserted rather than expected, because the checks below index up to `d[4]`.
    ASSERT_EQ(d.size(), 5u);
    EXPECT_TRUE(d[0].Readable);
    // The first dot parts the name from the teeth, so later dots stay: "Crown.11.21" gives "Crown"
    // and "11.21".
    EXPECT_EQ(QStringList({d[0].Proc, d[0].Teeth, d[0].Date, d[0].Status, d[0].Price}),
              QStringList({"Crown", "11.21", "2019/03/04", "finish", "2500"}));
    // Status "0" becomes empty and an empty price becomes "0".
    EXPECT_EQ(QStringList({d[1].Proc, d[1].Teeth, d[1].Status, d[1].Price}),
              QStringList({"Cleaning", "", "", "0"}));
    EXPECT_FALSE(d[2].Readable);  // an empty status line
    // The deal's own date does not parse, so it takes the header's 02/01/2018. The status beside
    // it is still read.
    EXPECT_EQ(d[3].Date, "2018/01/02");
    EXPECT_EQ(d[3].Status, "finish");
    EXPECT_EQ(d[4].Date, "2018/01/02");  // three fields: no date of its own
    EXPECT_EQ(d[4].Status, "");
    EXPECT_EQ(Old_Deal_Note_Total(deal_text, W1252), "Paid in two parts");
    EXPECT_EQ(Old_Deal_Discount_Total(deal_text), "-50");
    EXPECT_EQ(Old_Deal_Discount_Total("x\r\nabc#x"), "0");
    EXPECT_EQ(Old_Deal_Discount_Total("x\r\n12"), "12");
    EXPECT_EQ(Old_Deal_Discount_Total("x\r\na#b#10%"), "0");
    EXPECT_EQ(Old_Deal_Discount_Total("x"), "0");
    EXPECT_EQ(Old_Deal_Note_Total("x", W1252), "");
    // With no usable date in the deal or in the header, the date stays empty.
    EXPECT_EQ(Old_Deals(Lines({"not a date", "", "A", "1", "5"}))[0].Date, "");

    using namespace Module_Old_Med;
    // The name is field 1 and the note field 5. A line too short for either still yields an entry,
    // with that part empty.
    const std::vector<Old_Condition> c = Old_Health(
        Lines({"1#Diabetes#x#x#x#" + Codes("insulin"), "", "1#Asthma", "b#", "", ""}), W1252);
    ASSERT_EQ(c.size(), 3u);  // every non-empty line
    EXPECT_EQ(c[0].Name, "Diabetes");
    EXPECT_EQ(c[0].Note, "insulin");
    EXPECT_EQ(c[1].Name, "Asthma");
    EXPECT_EQ(c[1].Note, "");
    EXPECT_EQ(c[2].Name, "");
    EXPECT_EQ(Old_Height("172#80"), "172");
    EXPECT_EQ(Old_Weight("172#80"), "80");
    EXPECT_EQ(Old_Weight("172"), "");
    // Height and weight are checked separately: a bad height reads as empty without spoiling the
    // weight after it.
    EXPECT_EQ(Old_Height("abc#80"), "");
    EXPECT_EQ(Old_Weight("abc#80.5"), "80.5");
}

TEST(Old_Readers, Visit_Fields) {
    using namespace Module_Old_Visits;
    const QString stamp =
        QStringList({Codes("7001"), Codes("Old clinic"), Codes("Dr Old"), Codes("7002"),
                     Codes("01/03/2020"), Codes("7003"), Codes("New clinic"), Codes("Dr New"),
                     Codes("7004"), Codes("02/03/2020"), Codes("1")})
            .join("#");
    const Old_Visit v = Read_Old_Visit(
        Lines({"05/03/2020 10:30:00#11:15:00#" + stamp, "0#" + Codes("cash") + "#" + Codes("card"),
               Codes("checked") + "#" +
                   Codes("1#" + Codes("Amoxicillin") + "$2#" + Codes("Ibuprofen")) + "#" +
                   Codes("pain"),
               "20/03/2020 09:00:00-30-x", Codes("control")}),
        W1252, QString());
    EXPECT_EQ(v.Date, "2020/03/05");
    EXPECT_EQ(v.Time, "10:30:00");
    EXPECT_EQ(v.Time_To, "11:15:00");
    EXPECT_EQ(QStringList({v.create_VostID, v.create_VostID_Name, v.create_UN, v.create_UIN,
                           v.create_Date}),
              QStringList({"7001", "Old clinic", "Dr Old", "7002", "2020/03/01"}));
    EXPECT_EQ(QStringList({v.Last_change_VostID, v.Last_change_VostID_Name, v.Last_change_UN,
                           v.Last_change_UIN, v.Last_change_Date}),
              QStringList({"7003", "New clinic", "Dr New", "7004", "2020/03/02"}));
    EXPECT_EQ(v.Lock_changes, "1");
    EXPECT_EQ(v.Pay, "");  // exactly "0"
    EXPECT_EQ(v.Pay_Note, "cash");
    EXPECT_EQ(v.Pay_Methode, "card");
    EXPECT_EQ(v.Note, "checked");
    EXPECT_EQ(v.Complain, "pain");
    // Only the outer coding is removed here; the names stay coded until the display text is built.
    EXPECT_EQ(v.Presc, "1#" + Codes("Amoxicillin") + "$2#" + Codes("Ibuprofen"));
    EXPECT_EQ(v.Presc_Show, "Amoxicillin + Ibuprofen");
    EXPECT_EQ(v.Next, "2020/03/20");
    EXPECT_EQ(v.Next_Time, "09:00:00");
    EXPECT_EQ(v.Next_Period, "30");
    EXPECT_EQ(v.Next_Note, "control");
    EXPECT_TRUE(v.Procs.empty());

    // Without a "#", a bare visit date sets both times to midnight; an empty end field leaves
    // `Time_To` empty. A next visit without a time gets none, and a missing or non-numeric period
    // becomes "0".
    struct Case {
        QString Line0, Line3, Date, Time, Time_To, Next, Next_Time, Period, Lock;
    } cases[] = {
        {"05/03/2020", "", "2020/03/05", "00:00:00", "00:00:00", "", "", "0", "0"},
        {"05/03/2020 10:00#", "20/03/2020", "2020/03/05", "10:00:00", "", "2020/03/20", "", "0",
         "0"},
        {"no date#x", "-30", "", "", "", "", "", "30", "0"},
        {"", "20/03/2020 08:00-ab", "", "", "", "2020/03/20", "08:00:00", "0", "0"},
    };
    for (const Case& c : cases) {
        const Old_Visit w = Read_Old_Visit(Lines({c.Line0, "", "", c.Line3}), W1252, QString());
        EXPECT_EQ(QStringList({w.Date, w.Time, w.Time_To, w.Next, w.Next_Time, w.Next_Period,
                               w.Lock_changes}),
                  QStringList({c.Date, c.Time, c.Time_To, c.Next, c.Next_Time, c.Period, c.Lock}))
            << c.Line0 << " / " << c.Line3;
    }

    EXPECT_EQ(Old_Presc_Show_Text("", W1252), "");
    // An entry without field 1 is left out of the display text.
    EXPECT_EQ(Old_Presc_Show_Text("1#" + Codes("A") + "$", W1252), "A");
    EXPECT_EQ(Old_Presc_Show_Text("x$1#" + Codes("B"), W1252), "B");
}

TEST(Old_Readers, Procedures_And_Laboratory) {
    using namespace Module_Old_Visits;
    QTemporaryDir dir;
    const QString lab = dir.path() + "/DATA/lab/";
    // The laboratory's display name lives in a file inside its folder, and a procedure refers to
    // it by the folder name "lab1".
    Old_Install::Put_Coded(lab + "lab1/LabName.KV0", "Smile Lab");
    // The working line drops the first dot, and the name then ends at the next one. "Crown..11"
    // becomes "Crown.11", but "Filling.16" becomes "Filling16", a name without teeth. After "#"
    // come send date, receive date, folder, done flag and note, parted by "="; with only three
    // parts the last is taken as the note.
    struct Case {
        QString Line, Working, Name, Teeth, Send, Recieve, Folder, Done, Lab_Name, Lab_Proc, Note;
    } cases[] = {
        {"Crown..11.21.", "Crown.11.21.", "Crown", "11.21.", "", "", "", "0", "", "Crown", ""},
        {"Filling.16", "Filling16", "Filling16", "", "", "", "", "0", "", "", ""},
        {"Crown...", "Crown..", "Crown", "", "", "", "", "0", "", "Crown", ""},
        {"Crown..11#05/01/2020=10/01/2020=lab1=1=" + Codes("sent"),
         "Crown.11#05/01/2020=10/01/2020=lab1=1=" + Codes("sent"), "Crown",
         "11",  // the teeth end before the first "#"
         "05/01/2020", "10/01/2020", "lab1", "1", "Smile Lab", "Crown", "sent"},
        {"Crown..11#==lab1=0=", "Crown.11#==lab1=0=", "Crown", "11", "", "", "lab1", "0",
         "Smile Lab", "Crown", ""},
        {"Crown..11#x=10/01/2020=lab1=1=", "Crown.11#x=10/01/2020=lab1=1=", "Crown", "11", "",
         "10/01/2020", "lab1", "1", "Smile Lab", "Crown", ""},
        {"Crown..11#05/01/2020=10/01/2020=lab1", "Crown.11#05/01/2020=10/01/2020=lab1", "Crown",
         "11", "05/01/2020", "10/01/2020", "", "0", "", "Crown", "lab1"},
        {"Crown..11#05/01/2020", "Crown.11#05/01/2020", "Crown", "11", "", "", "", "0", "", "Crown",
         ""},
        // A laboratory folder that could leave DATA/lab/ reads as none.
        {"Crown..11#==..=1=", "Crown.11#==..=1=", "Crown", "11", "", "", "", "1", "", "Crown", ""},
        {"Crown..11#==a/b=1=", "Crown.11#==a/b=1=", "Crown", "11", "", "", "", "1", "", "Crown",
         ""},
    };
    for (const Case& c : cases) {
        const QString visit = Lines({"", "", "", "", "", c.Line});
        EXPECT_EQ(Old_Visit_Proc_Lines(visit), c.Working) << c.Line;
        const std::vector<Old_Proc> procs = Read_Old_Visit(visit, W1252, lab).Procs;
        ASSERT_EQ(procs.size(), 1u) << c.Line;
        const Old_Proc& p = procs[0];
        // The table keeps dates as stored, so the expected side goes through `Old_YMD` too; the
        // unreadable send date "x" is listed as empty.
        EXPECT_EQ(QStringList({p.Name, p.Teeth, p.Lab_Send, p.Lab_Recieve, p.Lab_Folder,
                               p.Lab_IsDone, p.Lab_Name, p.Lab_Proc, p.Lab_Note}),
                  QStringList({c.Name, c.Teeth, Old_YMD(c.Send), Old_YMD(c.Recieve), c.Folder,
                               c.Done, c.Lab_Name, c.Lab_Proc, c.Note}))
            << c.Line;
    }
    // Lines 0 to 4 are never procedures; empty lines among them are skipped.
    EXPECT_EQ(Old_Visit_Proc_Lines(Lines({"A.1", "B.2", "C.3", "D.4", "E.5", "", "F..6", ""})),
              "F.6");
    // Without a laboratory folder given no name file is read.
    EXPECT_EQ(Old_Lab_Name("Crown.11#==lab1=1=", W1252, QString()), "");
}

TEST(Old_Readers, Visit_Files_By_Number) {
    QTemporaryDir dir;
    const QString at = dir.path() + "/";
    // A name must be "visit", digits and ".KV0", in either letter case. A sign, a decimal point,
    // no number or another extension excludes it.
    for (const char* name : {"visit0.KV0", "VISIT1.kv0", "visit3.KV0", "visit10.KV0", "visit2.txt",
                             "visits.KV0", "visit-1.KV0", "visit1.5.KV0"})
        Old_Install::Put(at + name, "x");
    QDir().mkpath(at + "visit4.KV0");  // a folder
    const QStringList files = Module_Old_Visits::Old_Visit_Files(Old_Folder(at));
    // Sorted by number, so 3 precedes 10, where text order would reverse them. The gap at 2 does
    // not end the list, and paths keep their spelling on disk.
    EXPECT_EQ(files, QStringList({at + "visit0.KV0", at + "VISIT1.kv0", at + "visit3.KV0",
                                  at + "visit10.KV0"}));
}
