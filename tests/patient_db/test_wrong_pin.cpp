/*
 * Checks that a patient database holds one patient per PIN when file names, file contents and
 * container items disagree about it. The fixture prepares a temporary data root, a service double
 * and one sealed patient text, which the tests edit, seal again and place in the database folder,
 * in an import container or behind server change lines. Each test then opens, imports, exports or
 * applies changes, and compares the patient table, the folder listing and the messages collected
 * in Shown. Those messages pile up over a test, so they are cleared just before the step whose
 * messages are compared.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_fun.h"
#include "core/module_fun_helpers.h"
#include "core/module_io.h"
#include "db_fixture.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_db_create.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/module_profile_save.h"
#include "patient_db/module_server_change.h"
#include "patient_db/patient_db_state.h"
#include "patient_fixture.h"
#include "temp_data_root.h"

namespace F = Patient_Fixture;
namespace D = DB_Fixture;
using namespace Module_DB;

namespace {

// Database 5502 on the prepared data root, and Lina's file (PIN 5503) as the writer makes it.
class Wrong_PIN_Test : public ::testing::Test {
  protected:
    // Lina is kept trimmed so that the helpers can edit and seal the bare text; they put the line
    // end back when they make file bytes. The tmp folder is made here because the containers are
    // written into it.
    Wrong_PIN_Test() {
        F::Prepare(Root.Path());
        Service.Use();
        QDir().mkpath(Root.File("tmp"));
        Lina = QString::fromUtf8(D::Patient_File(Root, "5503", "Lina")).trimmed();
    }
    // Writes info.kv1 before opening, so a test may delete the whole folder, put patient files
    // back and call this again. A failed assertion here ends this helper, not the test that called
    // it.
    void Open(const QString& type) {
        D::Put_Info(Root, "5502", D::Info("5502", type));
        ASSERT_EQ(Open_DB("5502", true, false), DB_Opened);
    }
    // Lina's file with one change, sealed again.
    QByteArray Lina_With(const QString& from, const QString& to) const {
        // The edit is made on a copy, since replace changes its string in place. It changes each
        // occurrence of the text, and a text that is not found leaves the file as it was, so a new
        // case must quote the file exactly.
        return Sealed(QString(Lina).replace(from, to));
    }
    // The new seal covers the edited text, so what a case tests is its PIN or its elements and not
    // a seal that no longer fits.
    static QByteArray Sealed(const QString& text) {
        return (Module_Fun::Seal_Hash(text) + "\r\n").toUtf8();
    }
    QByteArray Lina_As_Written() const { return (Lina + "\r\n").toUtf8(); }
    // Imports a container of the items, which must succeed: the new database's id.
    QString Import_Items(const QStringList& items,
                         const std::function<void(int, int)>& progress = {}) {
        // The items go into the container in the order given, which matters to the tests where an
        // earlier item of a PIN wins.
        Root.Put("tmp/in.qb1", DB_Export_Text(D::Info("5502", "local"), items).toUtf8());
        // The new database's id is not known beforehand; it is found as the folder that was not
        // there before the import.
        const QStringList before =
            QDir(Root.File("DB")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Cleared here so that, after the call, a test can compare the boxes with exactly what
        // this import showed.
        Shown.Boxes.clear();
        EXPECT_EQ(Import_DB(Root.File("tmp/in.qb1"), progress), Import_Done);
        for (const QString& folder :
             QDir(Root.File("DB")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (!before.contains(folder)) return folder;
        // Reached when no folder was added; callers assert that the id is not empty before they
        // build paths from it.
        return {};
    }
    // The held PIN is an empty string for a file in which no PIN element is found, so the message
    // then shows an empty pair of quotes.
    static QString Refused(const QString& file, const QString& held) {
        return "A damaged patient file was not loaded: " + file + " holds the PIN \"" + held +
               "\" instead of its own.";
    }
    static QString Two_PINs(const QString& file, const QString& first, const QString& second) {
        return "A damaged patient file was not loaded: " + file + " holds two PINs, \"" + first +
               "\" and \"" + second + "\".";
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    Temp_Data_Root Root;
    D::Service Service;  // an import creates its database on the service first
    D::Shown Shown;
    QString Lina;
};

}  // namespace

TEST_F(Wrong_PIN_Test, A_File_Named_By_One_PIN_Holding_Another_Is_Refused_By_Every_Reader) {
    // The message decides the other expectations too: with an empty one the file must load,
    // otherwise its slot stays blank and a row already in the table is left alone.
    const struct {
        const char* name;
        QString file;  // Lina's file under this name
        QByteArray content;
        QString message;  // "" when the file loads
    } cases[] = {
        {"another patient's PIN", "5504", Lina_As_Written(), Refused("5504.kv1", "5503")},
        {"no PIN", "5505", Lina_With("<pin>5503</pin>", ""), Refused("5505.kv1", "")},
        {"a second PIN of another patient", "5503",
         Lina_With("</contents>", "<pin>5601</pin></contents>"),
         Two_PINs("5503.kv1", "5503", "5601")},
        {"its own PIN with blanks around it", "5503",
         Lina_With("<pin>5503</pin>", "<pin> 5503 </pin>"), ""},
        {"its own PIN twice, once with blanks", "5503",
         Lina_With("</contents>", "<pin> 5503 </pin></contents>"), ""},
        // Only a piece that lost its "<" at the very start holds it: no element.
        {"a PIN where the text lost its first \"<\"", "5503",
         Sealed(
             QString(Lina).remove("<pin>5503</pin>").replace("<header>", "pin>5503</pin><header>")),
         Refused("5503.kv1", "")},
        {"extension in capitals", "5503", Lina_As_Written(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The extension follows from the case's name: one that contains "capitals" is written as
        // .KV1. Rewording that name changes what the case tests.
        const QString name = c.file + (QString(c.name).contains("capitals") ? ".KV1" : ".kv1");
        const QString loads = c.message.isEmpty() ? "5503" : "";

        // At opening: the damaged file keeps an empty slot, said once.
        QDir(Root.File("DB/5502")).removeRecursively();
        Root.Put("DB/5502/" + name, c.content);
        Shown.Plain.clear();
        Open("local");
        // A damaged file still counts as one slot, so the count is 1 in every case and the blank
        // PIN below tells the two outcomes apart.
        ASSERT_EQ(Module_Profile::Patient_Count(), 1);
        // Trimmed because one case loads a PIN written with blanks around it, which the record may
        // still carry.
        EXPECT_EQ(Module_Profile::Patient(0)->Patient_PIN.Get().trimmed(), loads);
        EXPECT_EQ(Shown.Plain, c.message.isEmpty() ? QStringList() : QStringList{c.message});

        // At a server change: no row for it, and one already there keeps what it held.
        QDir(Root.File("DB/5502")).removeRecursively();
        // The sound file is opened first, so the table has a row for 5503 before the case's file
        // arrives by a server change.
        Root.Put("DB/5502/5503.kv1", Lina.toUtf8());
        Open("cloud");
        // Set in memory only, as a marker: a reload from the file turns it back into "Lina", while
        // a refused file leaves "Held" standing.
        Module_Profile::Patient(0)->Patient_ID_First_Name = "Held";
        Root.Put("DB/5502/" + name, c.content);
        Shown.Plain.clear();
        // The same change is applied three times, yet the messages compared below hold at most one
        // entry, so a repeated refusal must stay silent.
        for (int i = 0; i < 3; ++i) (void)Apply_Server_Change("patient-cloud;5502;" + c.file);
        EXPECT_EQ(D::Table_PINs().size(), 1);
        EXPECT_EQ(Shown.Plain, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // The cases named 5504 and 5505 announce a PIN that has no row, so for them the single row
        // counted above is the whole check.
        if (c.file == "5503") {
            EXPECT_EQ(Module_Profile::Patient(0)->Patient_ID_First_Name,
                      c.message.isEmpty() ? "Lina" : "Held");
        }
    }
}

TEST_F(Wrong_PIN_Test, An_Imported_Item_Of_Two_PINs_Is_Left_Out) {
    const QString omar = QString::fromUtf8(D::Patient_File(Root, "5700", "Omar")).trimmed();
    // The second PIN belongs to Lina, who is in the same container. Were this item written as
    // 5700.kv1, the new database would hold a file that claims her PIN.
    const QString forged =
        Module_Fun::Seal_Hash(QString(omar).replace("</contents>", "<pin>5503</pin></contents>"));
    Root.Put("tmp/in.qb1", DB_Export_Text(D::Info("5502", "local"), {Lina, forged}).toUtf8());
    EXPECT_EQ(Import_DB(Root.File("tmp/in.qb1")), Import_Done);
    QString id;
    // The id is taken from the list of databases and not from the folders, so this also shows that
    // the imported database is listed.
    for (int i = 0; i < DB_Count(); ++i)
        if (DB_Pin_By_Index(i) != "5502") id = DB_Pin_By_Index(i);
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(QDir(Root.File("DB/" + id)).entryList(QDir::Files),
              QStringList({"5503.kv1", "info.kv1"}));
    EXPECT_EQ(Shown.Boxes,
              QStringList{"Warning,|Damaged patient files that were not imported: 1."});
    // The database opens with Lina once.
    Shown.Plain.clear();
    ASSERT_EQ(Open_DB(id, true, false), DB_Opened);
    EXPECT_EQ(D::Table_PINs(), QStringList{"5503"});
}

TEST_F(Wrong_PIN_Test, An_Import_Keeps_The_First_Item_Of_A_PIN_And_Names_The_Others) {
    const QString omar = QString::fromUtf8(D::Patient_File(Root, "5700", "Omar")).trimmed();
    // Names are stored in Base64, so the encoded form is what gets replaced. The two texts share
    // the PIN and differ in the name, which later shows which item was written.
    const QString other_lina = Module_Fun::Seal_Hash(QString(Lina).replace(
        Module_Base64::Base64_Encode("Lina", false), Module_Base64::Base64_Encode("Leen", false)));
    const struct {
        const char* name;
        QStringList items;
        QStringList files;
        QString told;
    } cases[] = {
        {"a second and a fourth item of Lina's PIN",
         {Lina, other_lina, omar, other_lina},
         {"5503.kv1", "5700.kv1", "info.kv1"},
         "2 (PIN 5503)."},
        {"every item of one PIN",
         {Lina, other_lina, other_lina, other_lina, other_lina},
         {"5503.kv1", "info.kv1"},
         "4 (PIN 5503)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QPair<int, int>> steps;
        const QStringList before =
            QDir(Root.File("DB")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // While its files are written, the database is not listed.
        const QString id = Import_Items(c.items, [&](int done, int total) {
            // Runs during the import, once for each progress call; the folder check beside it
            // therefore holds at each step, the last one included.
            steps << qMakePair(done, total);
            EXPECT_EQ(QDir(Root.File("DB")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), before);
        });
        const int n = int(c.items.size());
        // Progress starts at zero and counts left-out items too: four items give five calls, from
        // (0, 4) to (4, 4), though only two patient files are written. The loop below indexes the
        // list, so the size must be right first.
        ASSERT_EQ(steps.size(), n + 1);
        for (int i = 0; i <= n; ++i) EXPECT_EQ(steps[i], qMakePair(i, n));
        ASSERT_FALSE(id.isEmpty());
        EXPECT_EQ(QDir(Root.File("DB/" + id)).entryList(QDir::Files), c.files);
        // The first item of the PIN is the one written.
        EXPECT_EQ(Module_IO::Get_Tag_Value(
                      Module_IO::Read_File(Root.File("DB/" + id + "/5503.kv1"), true, true),
                      "first_name", ""),
                  Module_Base64::Base64_Encode("Lina", false));
        EXPECT_EQ(Shown.Boxes, QStringList{"Warning,|Patient files of a PIN an earlier one "
                                           "holds, so they were not imported (the first one "
                                           "was kept): " +
                                           c.told});
        // Only folders are looked for, because the container itself still lies in tmp as a file.
        // The import must leave no folder of its own behind.
        EXPECT_TRUE(QDir(Root.File("tmp")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }
}

TEST_F(Wrong_PIN_Test, An_Import_Writes_Only_Patient_Files_That_Open_As_Written) {
    const QString omar = QString::fromUtf8(D::Patient_File(Root, "5700", "Omar")).trimmed();
    const QString kind = "<file_type>patient_info</file_type>";
    // Lina's file as another kind of file, her PIN kept.
    const auto as_kind = [&](const QString& other) {
        // The file is sound and sealed apart from its kind, so the kind alone is the reason to
        // leave it out.
        return Module_Fun::Seal_Hash(
            QString(Lina).replace(kind, "<file_type>" + other + "</file_type>"));
    };
    // Lina's file with an element moved inside one the import stamps, in place of its value.
    const auto inside = [&](const QString& element, const QString& moved) {
        // The old value is read first, then the moved element is cut from its place and put in as
        // the whole content of the other element. Cutting comes before inserting, or the inserted
        // copy would be removed as well. With the PIN inside db_in, stamping db_in overwrites the
        // only PIN the file has.
        const QString value = Module_IO::Get_Tag_Value(Lina, element, "");
        return Module_Fun::Seal_Hash(QString(Lina).remove(moved).replace(
            "<" + element + ">" + value + "</", "<" + element + ">" + moved + "</"));
    };
    const QString stamped_out =
        "Patient files that would not open once stamped for the new "
        "database, so they were not imported: ";
    // The message numbers items from 1 and gives the kind each one holds; an item without a kind
    // shows nothing after its colon, as item 4 does below.
    const QString other_kind = "Items that are not patient files, so they were not imported: ";
    // An item that is left out does not use up its PIN. In the first case a user_info item with
    // PIN 5503 comes first, and Lina's own file after it is still written and not reported as a
    // second one.
    const struct {
        const char* name;
        QStringList items;
        QStringList files;
        QString told;  // the "Warning," box's text, if any
    } cases[] = {
        {"a profile of Lina's PIN before her file",
         {as_kind("user_info"), Lina, omar},
         {"5503.kv1", "5700.kv1", "info.kv1"},
         other_kind + "1 (item 1: user_info)."},
        {"every item of another kind",
         {as_kind("user_info"), D::Info("5503", "local"), as_kind("patient"),
          Module_Fun::Seal_Hash("<pin>5503</pin>")},
         {"info.kv1"},
         other_kind +
             "4 (item 1: user_info, item 2: vostrika_db_info, item 3: patient, item 4: )."},
        {"the PIN inside db_in, then Lina's own file",
         {inside("db_in", "<pin>5503</pin>"), omar, Lina},
         {"5503.kv1", "5700.kv1", "info.kv1"},
         stamped_out + "1 (PIN 5503)."},
        {"the PIN inside db_name, user_in and user_name",
         {inside("db_name", "<pin>5503</pin>"), inside("user_in", "<pin>5503</pin>"),
          inside("user_name", "<pin>5503</pin>"), omar},
         {"5700.kv1", "info.kv1"},
         stamped_out + "3 (PIN 5503)."},
        // Its new seal holds: the opening that was never closed goes with the old seal.
        {"a seal element that is never closed",
         {QString(Lina).replace("</hash>", "=/hash>"), omar},
         {"5503.kv1", "5700.kv1", "info.kv1"},
         {}},
        {"the kind inside user_name",
         {inside("user_name", kind), omar},
         {"5700.kv1", "info.kv1"},
         stamped_out + "1 (PIN 5503)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = Import_Items(c.items);
        ASSERT_FALSE(id.isEmpty());
        EXPECT_EQ(QDir(Root.File("DB/" + id)).entryList(QDir::Files), c.files);
        EXPECT_EQ(Shown.Boxes,
                  c.told.isEmpty() ? QStringList() : QStringList{"Warning,|" + c.told});
        // What was written opens whole and as itself; Lina's is her own file.
        Shown.Plain.clear();
        // Opening reads back what the import wrote, and no message may appear: a file that the
        // import accepted but opening refuses would show up here.
        ASSERT_EQ(Open_DB(id, true, false), DB_Opened);
        EXPECT_EQ(Shown.Plain, QStringList());
        QStringList pins;
        // The expected PINs come from the file names: chopping four characters turns 5503.kv1 into
        // 5503. The names are listed in the order of the table.
        for (const QString& file : c.files)
            if (file != "info.kv1") pins << file.chopped(4);
        EXPECT_EQ(D::Table_PINs(), pins);
        // Her row is the first whenever her file is there, since 5503 sorts before 5700.
        if (c.files.contains("5503.kv1")) {
            EXPECT_EQ(Module_Profile::Patient(0)->Patient_ID_First_Name.Get(), "Lina");
        }
    }
}

TEST_F(Wrong_PIN_Test, Seven_Hundred_Changes_For_One_PIN_Give_One_Row_And_One_File) {
    Root.Put("DB/5502/5503.kv1", Lina.toUtf8());
    // Opened while the folder holds only Lina's file, so 5600 and 5700 can reach the table only
    // through the change lines.
    Open("cloud");
    // 5600's file holds Lina's PIN; 5700 is a patient new to the table.
    Root.Put("DB/5502/5600.kv1", Lina.toUtf8());
    Root.Put("DB/5502/5700.kv1", D::Patient_File(Root, "5700", "Omar"));
    QByteArray lines;
    // Each turn adds two lines, so 700 turns give the 1400 results expected below, one for each
    // line.
    for (int i = 0; i < 700; ++i) lines += "patient-cloud;5502;5600\r\npatient-cloud;5502;5700\r\n";
    Root.Put("server/server_change.kv1", lines);
    QList<int> results;
    ASSERT_TRUE(Apply_Server_Change_File([&results](int r) { results << r; }));
    ASSERT_EQ(results.size(), 1400);
    // The first line for 5700 adds the row and its other 699 reload it. The 700 lines for 5600
    // count as neither.
    EXPECT_EQ(results.count(Change_Added), 1);
    EXPECT_EQ(results.count(Change_Reloaded), 699);
    EXPECT_EQ(D::Table_PINs(), QStringList({"5503", "5700"}));
    // The refused file stays on disk under its own name, neither removed nor renamed.
    EXPECT_EQ(QDir(Root.File("DB/5502")).entryList(QDir::Files),
              QStringList({"5503.kv1", "5600.kv1", "5700.kv1", "info.kv1"}));
    EXPECT_EQ(Shown.Plain, QStringList{Refused("5600.kv1", "5503")});
    // Opened again, the damaged file is said again, once.
    Shown.Plain.clear();
    ASSERT_EQ(Open_DB("5502", true, false), DB_Opened);
    EXPECT_EQ(Shown.Plain, QStringList{Refused("5600.kv1", "5503")});
    // Opening gives the damaged file a blank slot at its place in name order, so there are three
    // rows here where the changes alone left two.
    EXPECT_EQ(D::Table_PINs(), QStringList({"5503", "", "5700"}));
}

TEST_F(Wrong_PIN_Test, A_Database_Id_That_Would_Split_A_Queue_Line_Is_No_Id) {
    // (A CR never reaches the id: files are read without them.)
    Clear_DB();
    // Each id holds a character with a meaning in line-based text: the semicolon, for one, parts
    // the fields of a change line such as patient-cloud;5502;5600.
    for (const char* id : {"55#02", "55;02", "55\n02"}) {
        SCOPED_TRACE(QString(id).toStdString());
        QDir(Root.File("DB")).removeRecursively();
        // As a copied or hand-made file may hold it: unsealed, the line break kept.
        D::Put_Info(Root, "5502",
                    QString("<file_type>vostrika_db_info</file_type><file_version>1</file_version>"
                            "<name>Main</name><type>local</type><pin>") +
                        id + "</pin><per_5501>1111111111111111111</per_5501>");
        // The PIN element is there and filled, yet the whole id reads as empty; it is not cut at
        // the odd character, which would give 55.
        EXPECT_EQ(Module_Fun::DB_Info_Pin(
                      Module_IO::Read_File(Root.File("DB/5502/info.kv1"), true, true)),
                  "");
        EXPECT_EQ(DB_Pin_By_Index(0), "");
        EXPECT_EQ(DB_Index_By_Pin(id), "-1");
        EXPECT_EQ(Open_DB(id, true, false), DB_Not_Found);
        // As this database's id reads as empty, a request for an empty id must not match it.
        EXPECT_EQ(Open_DB("", true, false), DB_Not_Found);
    }
    EXPECT_EQ(Current_DB().DB_Pin, "");  // none was opened
    // The same folder with a plain id is found again, which shows that the id alone caused the
    // results above.
    D::Put_Info(Root, "5502", D::Info("5502", "local"));
    EXPECT_EQ(DB_Pin_By_Index(0), "5502");
}

TEST_F(Wrong_PIN_Test, Names_Of_One_PIN_That_Differ_Only_In_Case_Hold_One_Patient) {
    const QByteArray lina = Lina_As_Written();
    // An older copy of Lina's file, from before a change of her name.
    const QByteArray leen = Lina_With(Module_Base64::Base64_Encode("Lina", false),
                                      Module_Base64::Base64_Encode("Leen", false));
    const QByteArray omar = D::Patient_File(Root, "5504", "Omar");
    const QByteArray sara = D::Patient_File(Root, "5505", "Sara");
    // Several cases put names side by side that differ only in case, so the test needs a file
    // system that keeps them apart. Older copies hold the name Leen; finding it in the table would
    // mean that the wrong file was loaded.
    const struct {
        const char* name;
        QList<QPair<QString, QByteArray>> files;
        QStringList loaded;  // the files the table holds, in its order
        QStringList copies;  // the names left out
    } cases[] = {
        {"the program's name and an older copy in capitals",
         {{"5503.kv1", lina}, {"5503.KV1", leen}},
         {"5503.kv1"},
         {"5503.KV1"}},
        {"a copy in capitals alone", {{"5504.KV1", omar}}, {"5504.KV1"}, {}},
        {"three case variants beside the program's name",
         {{"5503.KV1", leen}, {"5503.Kv1", leen}, {"5503.kV1", leen}, {"5503.kv1", lina}},
         {"5503.kv1"},
         {"5503.KV1", "5503.Kv1", "5503.kV1"}},
        // A copy kept by hand under another extension sorts before the program's name: the
        // message still names the file the table holds.
        {"case variants and a kept copy beside the program's name",
         {{"5503.kv1", lina}, {"5503.KV1", leen}, {"5503.Kv1", leen}, {"5503.bak", leen}},
         {"5503.kv1"},
         {"5503.KV1", "5503.Kv1"}},
        {"three case variants alone: the first in name order",
         {{"5503.kV1", leen}, {"5503.Kv1", leen}, {"5503.KV1", lina}},
         {"5503.KV1"},
         {"5503.Kv1", "5503.kV1"}},
        {"a mixed-case name beside other patients",
         {{"5503.kv1", lina}, {"5504.KV1", omar}, {"5505.Kv1", sara}},
         {"5503.kv1", "5504.KV1", "5505.Kv1"},
         {}},
    };
    const QString folder = Root.File("DB/5502/");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the whole DB folder, since file names left from the case before would count as
        // further copies.
        QDir(Root.File("DB")).removeRecursively();
        for (const auto& [name, bytes] : c.files) Root.Put("DB/5502/" + name, bytes);
        // Each message names the first loaded file as the patient's own, so in a case with copies
        // the patient they belong to must come first in the loaded list.
        QStringList told;
        for (const QString& copy : c.copies)
            told << "A second file of a patient was not loaded: " + copy +
                        " (the patient's file is " + c.loaded[0] + ").";
        Shown.Plain.clear();
        Open("local");
        EXPECT_EQ(Shown.Plain, told);
        QStringList copies;
        // The listing function is asked directly as well, and must agree with what opening loads.
        // A name with another extension, such as 5503.bak, appears in neither list.
        EXPECT_EQ(Patient_File_Names(folder, nullptr, &copies), c.loaded);
        EXPECT_EQ(copies, c.copies);
        QStringList opened;
        // Patient_FN holds the full path; the folder text ends in a slash, so cutting off its
        // length leaves the bare file name.
        for (int i = 0; i < Module_Profile::Patient_Count(); ++i)
            opened << Module_Profile::Patient(i)->Patient_FN.mid(folder.size());
        ASSERT_EQ(opened, c.loaded);
        EXPECT_EQ(Module_Profile::Patient(0)->Patient_ID_First_Name,
                  c.loaded[0].startsWith("5503") ? "Lina" : "Omar");

        // Each container holds the patient once, from the file opening showed, and names
        // the others.
        const QString note =
            c.copies.isEmpty()
                ? QString()
                : "Not every patient was loaded,|Second files of patients that the database "
                  "does not load, so they are not in it: " +
                      QString::number(c.copies.size()) + " (" + c.copies.join(", ") + ").";
        const QString exported = Root.File("tmp/export.qb1");
        // Both ways of exporting must give the same result. They write to the same path, so each
        // container is imported before the next one replaces it.
        const struct {
            const char* name;
            std::function<bool()> write;
        } containers[] = {
            {"export of the folder", [&] { return Export_DB("5502", exported); }},
            {"export of the open database",
             [&] { return Export_Loaded_DB("5502", exported, false); }},
        };
        for (const auto& k : containers) {
            SCOPED_TRACE(k.name);
            Shown.Boxes.clear();
            ASSERT_TRUE(k.write());
            EXPECT_EQ(Shown.Boxes, note.isEmpty() ? QStringList() : QStringList{note});
            const QStringList before =
                QDir(Root.File("DB")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            Shown.Boxes.clear();
            ASSERT_EQ(Import_DB(exported), Import_Done);
            EXPECT_EQ(Shown.Boxes, QStringList());  // no item of a PIN twice
            QString id;
            for (const QString& f :
                 QDir(Root.File("DB")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                if (!before.contains(f)) id = f;
            ASSERT_FALSE(id.isEmpty());
            QStringList expected;
            // The import writes its own lower-case extension whatever the source was called: a
            // patient loaded from 5504.KV1 arrives as 5504.kv1.
            for (const QString& name : c.loaded) expected << name.chopped(4) + ".kv1";
            expected << "info.kv1";
            EXPECT_EQ(QDir(Root.File("DB/" + id)).entryList(QDir::Files), expected);
            for (const QString& name : c.loaded) {
                // Takes out the elements that belong to the database and the user, and the seal,
                // which changes with them. The rest of the text must come through export and
                // import unchanged.
                const auto unstamped = [](QString text) {
                    for (const char* tag : {"db_in", "db_name", "user_in", "user_name", "hash"})
                        text = Module_IO::Remove_Tag(text, tag);
                    return text;
                };
                EXPECT_EQ(unstamped(Module_IO::Read_File(
                              Root.File("DB/" + id + "/" + name.chopped(4) + ".kv1"), true, true)),
                          unstamped(Module_IO::Read_File(folder + name, true, true)));
            }
            // Removed so that the next container is exported and imported with only the case's own
            // database in the folder.
            QDir(Root.File("DB/" + id)).removeRecursively();
        }
    }
}

TEST_F(Wrong_PIN_Test, A_Save_Of_A_Patient_Opened_From_A_Case_Copy_Leaves_One_File) {
    // The capital extension is the only file of this patient, so opening loads it and the record
    // starts out with that path.
    Root.Put("DB/5502/5504.KV1", D::Patient_File(Root, "5504", "Omar"));
    Open("local");
    ASSERT_EQ(Module_Profile::Save_Patient_Change("5504", "id_change",
                                                  [](Class_Patient_Info& r) {
                                                      r.Patient_ID_First_Name = "Omar2";
                                                      return true;
                                                  }),
              Module_Profile::Change_Result::Saved);
    // The save writes the lower-case name and the capital one is gone. Had both stayed, the next
    // opening would report a second file of the patient.
    EXPECT_EQ(QDir(Root.File("DB/5502")).entryList(QDir::Files),
              QStringList({"5504.kv1", "info.kv1"}));
    Shown.Plain.clear();
    ASSERT_EQ(Open_DB("5502", true, false), DB_Opened);
    EXPECT_EQ(Shown.Plain, QStringList());
    ASSERT_EQ(D::Table_PINs(), QStringList{"5504"});
    // Read after the database was opened again, so the new name comes from the stored file and not
    // from the record edited in memory.
    EXPECT_EQ(Module_Profile::Patient(0)->Patient_ID_First_Name, "Omar2");
}
