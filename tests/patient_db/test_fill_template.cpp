/*
 * Checks how a text template is filled with data of the user, a patient, a visit and the clock,
 * and how a filled template becomes a file name. Most tests build a Template_Fixture, change its
 * patient or the shared state where needed, and compare the filled text with a literal. Patient
 * slot, visit index and time are passed to the call, so no result depends on the day the tests
 * run. %UniqueID% takes a number that is written to disk, so tests compare IN.KV1 before and after
 * to see whether a fill took one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_fun_template.h"
#include "patient_db/module_profile.h"
#include "patient_fixture.h"
#include "temp_data_root.h"

using Module_Fun::Clean_File_Name;
using Module_Fun::Fill_Template;
using Module_Fun::Fill_Template_File_Name;

namespace {

// Thursday 5 March 2026, 07:08:09: every part below ten shows without a leading zero.
const QDateTime Clock(QDate(2026, 3, 5), QTime(7, 8, 9));

// A practice, a user and one patient in slot 0 with two visits, agreements and health.
struct Template_Fixture {
    // Must be ready before the constructor body, which needs its path, and lives as long as the
    // fixture so that tests can still read and replace files below it.
    Temp_Data_Root Root;
    // Borrowed from Module_Profile and not freed here. Tests change the patient through it between
    // two fills.
    Class_Patient_Info* P = nullptr;

    Template_Fixture() {
        Patient_Fixture::Prepare(Root.Path());
        State().Settings.currency = QStringLiteral("SAR");
        P = Module_Profile::Patient(Module_Profile::Add_Patient_Slot());
        Class_Patient_Info& p = *P;
        p.Patient_PIN = "5503";
        p.Patient_ID_First_Name = QStringLiteral("Nour");
        p.Patient_ID_Father_Name = QStringLiteral("Sami");
        p.Patient_ID_Sur_Name = QStringLiteral("Khoury");
        p.Patient_ID_Nick_Name = QStringLiteral("Nono");
        p.Patient_ID_Mobile = "+966 50 123 4567";
        p.Patient_ID_Telephone = "011 456 7890";
        p.Patient_ID_Gender = "female";
        p.Patient_ID_Birthday = "1988/07/21";
        p.Patient_ID_Email = QStringLiteral("nour@example.org");
        p.Patient_ID_work = QStringLiteral("Teacher");
        p.Patient_ID_Adress = QStringLiteral("12 Cedar St.");
        p.Health_Weight = "61.5";
        p.Health_Height = "165";
        // 120 - 10% = 108 and 0.5: 108.5, rounded once to 108.
        EXPECT_TRUE(p.Add_New_Deal("d1", "Crown", "11", "2026/02/01", "", "120", "-10%", ""));
        EXPECT_TRUE(p.Add_New_Deal("d2", "Check", "", "2026/02/01", "", "0.5", "", ""));
        // A removed deal must stay out of the sum: with its 900, %TotalDeal% would be above 1000
        // instead of 108.
        EXPECT_TRUE(p.Add_New_Deal("d3", "Gone", "", "2026/02/01", "removed", "900", "", ""));
        // Visit 0: Tuesday, next appointment a week later.
        int v = p.Add_Visit();
        p.Set_Visit_Date(v, "2026/03/10");
        p.Set_Visit_Time(v, "09:00:00");
        p.Set_Visit_Pay(v, "50");
        p.Set_Visit_Next(v, "2026/03/17");
        // Set without seconds, yet the placeholder is expected to show 10:30:00.
        p.Set_Visit_Next_Time(v, "10:30");
        // Visit 1, the last one: Saturday, next appointment on a Wednesday. 50 + 25.5 = 76.
        v = p.Add_Visit();
        p.Set_Visit_Date(v, "2026/03/14");
        p.Set_Visit_Time(v, "11:15:00");
        // %Rest% is taken from the rounded sums: 108 - 76 = 32, where the exact 108.5 - 75.5 would
        // give 33. Both halves go to the even neighbour, so plain rounding up would turn 108.5
        // into 109 and break the expected total.
        p.Set_Visit_Pay(v, "25.5");
        p.Set_Visit_Next(v, "2026/04/01");
        p.Set_Visit_Next_Time(v, "08:00:00");
    }

    // The raw list of numbers given out so far. Equal text before and after a fill means that the
    // fill took no number.
    QString IN_List() const { return QString::fromUtf8(Root.Get("IN.KV1")); }
};

// One row of a table test. The first field may also be a whole template with several marks, as in
// the letter case test.
struct Case {
    const char* placeholder;
    const char* expected;
};

}  // namespace

TEST(Fill_Template, Every_Placeholder_For_A_Patient_And_Visit) {
    Template_Fixture f;
    const QString before = f.IN_List();
    const Case cases[] = {
        {"%UserName%", "Dana Rivers"},
        {"%PatientFirstName%", "Nour"},
        {"%PatientFatherName%", "Sami"},
        {"%PatientNickName%", "Nono"},
        {"%PatientSurname%", "Khoury"},
        {"%PatientCompleteName%", "Nour Sami Khoury"},
        {"%PatientMobile%", "+966 50 123 4567"},
        {"%PatientTelephone%", "011 456 7890"},
        {"%PatientGender%", "female"},
        {"%PatientAge%", "37"},  // the birthday in July is still to come
        {"%PatientEmail%", "nour@example.org"},
        {"%PatientWork%", "Teacher"},
        {"%PatientBirthday%", "1988/07/21"},
        {"%PatientAdress%", "12 Cedar St."},
        {"%PatientID%", "0"},
        {"%PatientIN%", "5503"},
        {"%TotalDeal%", "108"},
        {"%Payment%", "76"},
        {"%Rest%", "32"},
        {"%LocalCurrency%", "SAR"},
        {"%VisitDate%", "2026/03/10"},
        {"%VisitDateDayName%", "Tue"},
        {"%VisitTime%", "09:00:00"},
        {"%VisitPay%", "50"},
        {"%VisitNextAppointment%", "2026/03/17"},
        {"%VisitNextAppointmentTime%", "10:30:00"},
        {"%VisitNextAppointmentDays%", "7"},
        {"%VisitNextAppointmentDayName%", "Tue"},
        {"%NextAppointment%", "2026/04/01"},    // of the last visit
        {"%NextAppointmentTime%", "11:15:00"},  // the last visit's own start time
        {"%TodayDate%", "5/3/2026"},
        {"%TodayDay%", "5"},
        {"%TodayMonth%", "3"},
        {"%TodayYear%", "2026"},
        {"%TodayHour%", "7"},
        {"%TodayMinute%", "8"},
        {"%TodaySecond%", "9"},
        {"%PatientWeight%", "61.5"},
        {"%PatientHeight%", "165"},
    };
    // Collects all placeholders and all values in the same order, for one long template without
    // any text between the marks.
    QString all, all_expected;
    for (const Case& c : cases) {
        // The brackets show that the text around a mark is kept and that nothing extra, such as a
        // space, comes with the value.
        EXPECT_EQ(Fill_Template(QString("[%1]").arg(c.placeholder), 0, 0, Clock),
                  QString("[%1]").arg(c.expected))
            << c.placeholder;
        all += c.placeholder;
        all_expected += c.expected;
    }
    // Side by side, every placeholder closes its own "%".
    EXPECT_EQ(Fill_Template(all, 0, 0, Clock), all_expected);
    EXPECT_EQ(f.IN_List(), before) << "no placeholder above takes a number";
}

TEST(Fill_Template, Unique_ID_Is_One_New_Number_Per_Call) {
    Template_Fixture f;
    // Two spellings of the placeholder in one template must share a number, which is looked up
    // without regard to letter case.
    const QString first = Fill_Template("%UniqueID%-%uniqueid%", 0, -1, Clock);
    const QRegularExpressionMatch m = QRegularExpression("^(550\\d+)-(550\\d+)$").match(first);
    ASSERT_TRUE(m.hasMatch()) << first.toStdString();
    EXPECT_EQ(m.captured(1), m.captured(2));
    const QString second = Fill_Template("%UniqueID%", 0, -1, Clock);
    EXPECT_NE(second, m.captured(1));
    // The list must end with exactly these two numbers in call order. Had the doubled placeholder
    // taken two numbers, another line would stand between them.
    EXPECT_TRUE(f.IN_List().endsWith(m.captured(1) + "\r\n" + second + "\r\n"));
    const QString info = QString::fromUtf8(f.Root.Get("IN_Info.KV1"));
    EXPECT_TRUE(info.contains(m.captured(1) + " sms unique id")) << info.toStdString();

    // An IN list that cannot be read gives no number, and the placeholder goes.
    ASSERT_TRUE(QFile::remove(f.Root.File("IN.KV1")));
    // A directory under the file's name makes reading the list fail. The file has to be removed
    // first, because a directory cannot be made where a file of that name exists.
    ASSERT_TRUE(QDir().mkpath(f.Root.File("IN.KV1")));
    EXPECT_EQ(Fill_Template("id:%UniqueID%.", 0, -1, Clock), "id:.");
}

TEST(Fill_Template, Letter_Case_Other_Words_And_Stray_Marks) {
    Template_Fixture f;
    const QString before = f.IN_List();
    // Unknown words and unpaired marks stay as typed. In "%Foo%PatientSurname%" the second mark
    // does not get used up by the unknown word: it opens the next placeholder, which gives
    // "%FooKhoury".
    const Case cases[] = {
        {"%patientfirstname% %PATIENTSURNAME% %pAtIeNtIn%", "Nour Khoury 5503"},
        {"Dear %PatientFirstNam%, 100% sure", "Dear %PatientFirstNam%, 100% sure"},
        {"%% %Foo%PatientSurname% %", "%% %FooKhoury %"},
        {"%Patient FirstName% %UserName", "%Patient FirstName% %UserName"},
        {"no marks at all", "no marks at all"},
        {"", ""},
        {"%TodayYear%%TodayYear%", "20262026"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fill_Template(c.placeholder, 0, 0, Clock), c.expected) << c.placeholder;
    EXPECT_EQ(f.IN_List(), before) << "a template without %UniqueID% takes no number";
}

TEST(Fill_Template, Visit_Index_None_Out_Of_Range_And_Missing_Dates) {
    Template_Fixture f;
    // Separated by bars so that an empty value, a value and a placeholder left standing can be
    // told apart by position.
    const QString visit_words =
        "%VisitDate%|%VisitDateDayName%|%VisitTime%|%VisitPay%|%VisitNextAppointment%|"
        "%VisitNextAppointmentTime%|%VisitNextAppointmentDays%|%VisitNextAppointmentDayName%";
    const QString last = "|%NextAppointment%|%NextAppointmentTime%";
    const QString text = visit_words + last;

    // No visit: the visit placeholders go, the last visit's still show.
    EXPECT_EQ(Fill_Template(text, 0, -1, Clock),
              "|||||||"
              "|2026/04/01|11:15:00");

    // A position that is no visit reads as an empty visit.
    EXPECT_EQ(Fill_Template(text, 0, 2, Clock),
              "|%VisitDateDayName%||0|||%VisitNextAppointmentDays%|%VisitNextAppointmentDayName%"
              "|2026/04/01|11:15:00");
    // Below -1 is treated like past the end, not like "no visit": the pay reads 0, and words
    // worked out from a date stay as placeholders because there is no date.
    EXPECT_EQ(Fill_Template(text, 0, -2, Clock), Fill_Template(text, 0, 2, Clock));

    // A visit without a next appointment and with a date that is no date.
    const int v = f.P->Add_Visit();
    f.P->Set_Visit_Date(v, "soon");
    f.P->Set_Visit_Time(v, "12:00:00");
    EXPECT_EQ(Fill_Template(text, 0, v, Clock),
              "soon|%VisitDateDayName%|12:00:00|0|||%VisitNextAppointmentDays%|"
              "%VisitNextAppointmentDayName%||12:00:00");
    // With a readable date the day name appears, while the day count still lacks its second date
    // and stays.
    f.P->Set_Visit_Date(v, "2026/03/15");
    EXPECT_EQ(Fill_Template("%VisitDateDayName% %VisitNextAppointmentDays%", 0, v, Clock),
              "Sun %VisitNextAppointmentDays%");

    // A next appointment before the visit counts negative days.
    f.P->Set_Visit_Next(v, "2026/03/01");
    // From 15 March back to 1 March is 14 days, so the count is -14 and not cut off at zero.
    EXPECT_EQ(
        Fill_Template("%VisitNextAppointmentDays% %VisitNextAppointmentDayName%", 0, v, Clock),
        "-14 Sun");
}

TEST(Fill_Template, Patient_Outside_The_Table_Empty_Slot_And_No_Visits) {
    Template_Fixture f;
    // Mixes words that need a patient record with words that do not, to show that only the first
    // kind stays unfilled when the patient is outside the table.
    const QString text =
        "%UserName%|%PatientFirstName%|%PatientAge%|%PatientID%|%TotalDeal%|%Rest%|"
        "%LocalCurrency%|%VisitDate%|%NextAppointment%|%TodayDay%|%PatientWeight%";
    // Only slot 0 exists, so these are below the table, just past its end and far past it.
    // %PatientID% shows the index as passed, without asking whether such a patient exists.
    for (const int index : {-1, 1, 99}) {
        const QString id = QString::number(index);
        EXPECT_EQ(Fill_Template(text, index, -1, Clock),
                  "Dana Rivers|%PatientFirstName%|%PatientAge%|" + id +
                      "|%TotalDeal%|%Rest%|SAR||%NextAppointment%|5|%PatientWeight%");
        // With a visit index given, %VisitDate% needs the patient and stays standing; with -1
        // above, it was emptied before the patient mattered.
        EXPECT_EQ(Fill_Template(text, index, 0, Clock),
                  "Dana Rivers|%PatientFirstName%|%PatientAge%|" + id +
                      "|%TotalDeal%|%Rest%|SAR|%VisitDate%|%NextAppointment%|5|%PatientWeight%");
    }
    // Asking for slots outside the table must not have added them.
    EXPECT_EQ(Module_Profile::Patient_Count(), 1);

    // A slot without a record reads as an empty patient with no visits.
    const int slot = Module_Profile::Add_Patient_Slot();
    // Unlike an index outside the table, an existing slot fills its patient words: texts become
    // empty, and age and sums become 0.
    EXPECT_EQ(
        Fill_Template(text + "|%NextAppointmentTime%|%VisitNextAppointmentDays%", slot, 0, Clock),
        "Dana Rivers||0|1|0|0|SAR|||5|||%VisitNextAppointmentDays%");

    // Ages that cannot be told, and a patient who paid more than agreed.
    Class_Patient_Info& p = *Module_Profile::Patient(slot);
    for (const char* birthday : {"", "abc", "2030/01/01"}) {
        p.Patient_ID_Birthday = birthday;
        EXPECT_EQ(Fill_Template("%PatientAge%", slot, -1, Clock), "0") << birthday;
    }
    // A year alone is enough for an age: 2026 - 1990 = 36.
    p.Patient_ID_Birthday = "1990";
    EXPECT_EQ(Fill_Template("%PatientAge%", slot, -1, Clock), "36");
    // No deals and 40 paid leave 0 - 40 = -40, so a credit shows as a negative rest.
    p.Set_Visit_Pay(p.Add_Visit(), "40");
    EXPECT_EQ(Fill_Template("%TotalDeal% %Payment% %Rest%", slot, -1, Clock), "0 40 -40");
}

TEST(Fill_Template, Inserted_Values_Are_Never_Filled_Again) {
    Template_Fixture f;
    const QString before = f.IN_List();
    // Each value is itself a valid placeholder. Filling has to be a single pass over the template;
    // a second pass would replace these values, and the nickname would even take a number.
    f.P->Patient_ID_First_Name = QStringLiteral("%PatientSurname%");
    f.P->Patient_ID_Sur_Name = QStringLiteral("%UserName%");
    f.P->Patient_ID_Nick_Name = QStringLiteral("%UniqueID%");
    // Lacks its closing mark on purpose. The spare mark in the template below completes it to
    // "%Payment%", which must still come out as text and not as a sum.
    f.P->Patient_ID_work = QStringLiteral("%Payment");
    State().User.Name = QStringLiteral("%TodayYear%");
    EXPECT_EQ(Fill_Template("%PatientFirstName%/%PatientSurname%/%PatientNickName%/%UserName%", 0,
                            -1, Clock),
              "%PatientSurname%/%UserName%/%UniqueID%/%TodayYear%");
    // A value ending in "%" cannot pair with a mark of the template either.
    EXPECT_EQ(Fill_Template("%PatientWork%%", 0, -1, Clock), "%Payment%");
    EXPECT_EQ(f.IN_List(), before);
}

TEST(Fill_Template, Translates_Currency_Day_Names_And_Gender_Only) {
    Template_Fixture f;
    // Builds one vocabulary entry: "$", the encoded key, "#", the encoded translation.
    const auto entry = [](const char* key, const char* text) {
        return "$" + Module_Base64::Base64_Encode(key, false) + "#" +
               Module_Base64::Base64_Encode(QString::fromUtf8(text), false);
    };
    const QString file =
        "<file_type>language</file_type><code>tt</code><version>1</version>"
        "<vocabulary>" +
        entry("SAR", "ريال") + entry("Tue", "الثلاثاء") + entry("female", "أنثى") +
        entry("Nour", "X") + "</vocabulary>\r\n";
    f.Root.Put("lng/tt.kv1", Module_IO::To_File_Bytes(file));
    ASSERT_EQ(Module_LNG::LNG_Load("tt"), 0);
    EXPECT_EQ(Fill_Template("%LocalCurrency% %VisitDateDayName% %PatientGender% %PatientFirstName%",
                            0, 0, Clock),
              QString::fromUtf8("ريال الثلاثاء أنثى Nour"));
}

TEST(Fill_Template, File_Names_Are_One_Plain_Name) {
    Temp_Data_Root root;
    const QString arabic = QString::fromUtf8("م");  // 2 bytes
    const QString emoji = QString::fromUtf8("😀");   // 4 bytes, a surrogate pair
    // Separators become "_", control characters and line separators vanish, and dots and blanks at
    // the front are dropped. "../../etc/passwd" thus loses its first two dots and keeps the later
    // pair. A name with nothing left becomes "file".
    const struct {
        QString name;
        QString expected;
    } cases[] = {
        {"Nour Sami Khoury", "Nour Sami Khoury"},
        {"a/b\\c", "a_b_c"},
        {"../../etc/passwd", "_.._etc_passwd"},
        {"..hidden", "hidden"},
        {" . .x", "x"},
        {".", "file"},
        {"..", "file"},
        {"", "file"},
        {"  \t ", "file"},
        {"line\r\nbreak\x01\x7f\tend", "linebreakend"},
        {QString("a") + QChar(0x2028) + "b", "ab"},
        {QString("a") + QChar(0xD800) + "b", "ab"},  // a lone half of a pair
        {"name.jpg", "name.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Clean_File_Name(c.name), c.expected) << c.name.toStdString();

    // Long names are cut to whole characters within the byte limit.
    for (const QString& unit : {QString("x"), arabic, emoji}) {
        const QString cleaned = Clean_File_Name(unit.repeated(300));
        EXPECT_LE(cleaned.toUtf8().size(), Module_Fun::File_Name_Max_Bytes);
        // Dropping a character that does not fit wastes at most 3 bytes, as the longest takes 4. A
        // shorter result would mean that too much was cut.
        EXPECT_GT(cleaned.toUtf8().size(), Module_Fun::File_Name_Max_Bytes - 4);
        // Sizes here count UTF-16 units, two for the emoji. Half a pair at the end would make the
        // size odd, and the rebuilt text would differ.
        EXPECT_EQ(cleaned, unit.repeated(cleaned.size() / unit.size())) << unit.toStdString();
    }
    // The name has 201 bytes. Neither the y nor the blank before it remains, so a cut does not
    // leave a name ending in a blank.
    EXPECT_EQ(Clean_File_Name(QString(199, 'x') + " y"), QString(199, 'x'));
}

TEST(Fill_Template, Attachment_Copy_Name_From_A_Hostile_Patient_Name) {
    Template_Fixture f;
    f.P->Patient_ID_First_Name = QStringLiteral("../../x");
    f.P->Patient_ID_Father_Name.clear();
    f.P->Patient_ID_Sur_Name = QStringLiteral("a\\b\r\n");
    // Cleaning works on the filled result, not on each value: the number stands in front, so the
    // first two dots of the patient's name are no longer leading and stay, while both kinds of
    // slash become "_".
    const QString name = Fill_Template_File_Name("%UniqueID%_%PatientCompleteName%", 0, -1, Clock);
    EXPECT_TRUE(QRegularExpression("^550\\d+_\\.\\._\\.\\._x a_b$").match(name).hasMatch())
        << name.toStdString();
    // Nothing left but dots and marks: still a name.
    f.P->Patient_ID_First_Name = QStringLiteral("..");
    f.P->Patient_ID_Sur_Name.clear();
    EXPECT_EQ(Fill_Template_File_Name("%PatientCompleteName%", 0, -1, Clock), "file");
}
