/*
 * Checks that Patient_Index_By_PIN gives the slot that a plain scan of the patient table would
 * find, however the table was changed. One test runs named cases, each from six fresh patients in
 * its own data root; the other makes 800 random changes in a row on one table. After each change
 * Pin_Index_Disagreement compares look-up and table and returns an empty text when they agree.
 * Records are changed directly through Patient(slot), so the look-up has to notice plain
 * assignments as well as calls on the table.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "core/app_state.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_db.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/patient_db_state.h"
#include "patient_fixture.h"
#include "pin_index_check.h"
#include "temp_data_root.h"

namespace F = Patient_Fixture;
using Module_Profile::Patient;
using Module_Profile::Patient_Index_By_PIN;

namespace {

// The slot is added empty and gets its PIN afterwards, so even this helper relies on the look-up
// following an assignment to Patient_PIN.
int Add(const QString& pin) {
    const int slot = Module_Profile::Add_Patient_Slot();
    Patient(slot)->Patient_PIN = pin;
    Patient(slot)->Patient_ID_First_Name = QStringLiteral("P") + pin;
    return slot;
}

// Removes the first slot holding the PIN, as a patient's removal does.
void Drop(const QString& pin) {
    // The look-up answers as text, with "-1" for a PIN not held. Of two holders the lower slot is
    // found, so that one is erased.
    Module_DB::DB_State().Patient_Array.Erase(Patient_Index_By_PIN(pin).toInt());
}

// Slots 0 to 5 hold the PINs 101 to 106; each case changes the table one way and says where
// some PINs must then be found (-1: nowhere). After every case, every PIN the table holds
// is also found where a scan of the slots finds it.
struct Index_Case {
    // Printed with a failed check, which would otherwise not tell which case was running.
    const char* Name;
    std::function<void()> Change;
    std::vector<std::pair<QString, int>> Expected;
};

// Built once on first use. The lambdas capture nothing and work on whatever table is current when
// they run, so each case can have its own data root.
const std::vector<Index_Case>& Index_Cases() {
    static const std::vector<Index_Case> cases = {
        {"added", [] { (void)Add("107"); }, {{"107", 6}, {"101", 0}}},
        {"PIN changed in place",
         [] { Patient(2)->Patient_PIN = "201"; },
         {{"103", -1}, {"201", 2}}},
        {"record assigned over a held one",
         [] {
             Class_Patient_Info other;
             other.Patient_PIN = "301";
             *Patient(1) = other;
             other.Patient_PIN = "302";  // the copy outside the table tells the table nothing
         },
         {{"102", -1}, {"301", 1}, {"302", -1}}},
        {"record moved into a new slot, as the import adds one",
         [] {
             Class_Patient_Info r;
             r.Patient_PIN = "401";
             *Patient(Module_Profile::Add_Patient_Slot()) = std::move(r);
         },
         {{"401", 6}}},
        {"a copy of a held record is no slot of its own",
         [] {
             // The copy keeps no tie to slot 3: after its PIN becomes 402, slot 3 must still be
             // found under 104 and 402 nowhere.
             Class_Patient_Info copy = *Patient(3);
             copy.Patient_PIN = "402";
             Patient(4)->Patient_PIN = "104";  // a second holder of 104 after the first
         },
         {{"402", -1}, {"104", 3}, {"105", -1}}},
        {"emptied but for its PIN", [] { Patient(3)->Reset_All(); }, {{"104", 3}}},
        {"removed from the middle: the later ones move down",
         [] { Drop("102"); },
         {{"102", -1}, {"103", 1}, {"106", 4}}},
        {"last slot removed",
         [] { Module_DB::DB_State().Patient_Array.Pop_Back(); },
         {{"106", -1}, {"105", 4}}},
        {"PIN held twice, the first removed",
         [] {
             (void)Add("103");
             // The second 103 went into slot 6. Erasing slot 2 moves it down by one, so it must
             // now be found at 5.
             Drop("103");
         },
         {{"103", 5}}},
        {"PIN held twice, the first changed",
         [] {
             (void)Add("101");
             // Slot 0 gives up 101, so the answer must pass to the other holder in slot 6 instead
             // of becoming -1.
             Patient(0)->Patient_PIN = "x1";
         },
         {{"101", 6}, {"x1", 0}}},
        {"PIN with spaces",
         [] { Patient(4)->Patient_PIN = " 505 "; },
         {{"505", 4}, {" 505", 4}, {"105", -1}}},
        {"empty slot and empty PIN",
         [] {
             (void)Module_Profile::Add_Patient_Slot();
             // Slot 2 held 103. An empty PIN is never found, though two slots now have one.
             Patient(2)->Patient_PIN = "";
         },
         {{"", -1}, {"103", -1}, {"104", 3}}},
        {"slot given a fresh record",
         [] { Module_DB::DB_State().Patient_Array.Renew(2); },
         {{"103", -1}, {"104", 3}}},
        {"table emptied and filled again",
         [] {
             Module_Profile::Erase_Patient_Array();
             (void)Add("106");
         },
         {{"106", 0}, {"101", -1}}},
        {"records taken out of the table tell it nothing",
         [] {
             // The vector keeps the records alive outside the table. Changing one must not reach
             // the look-up, and 602 starts again at slot 0 because the table is empty.
             std::vector<Patient_Table::Slot_Record> out =
                 Module_DB::DB_State().Patient_Array.Take_All();
             out[0]->Patient_PIN = "601";
             (void)Add("602");
         },
         {{"101", -1}, {"601", -1}, {"602", 0}}},
        {"reader puts another patient's file into a held slot",
         [] {
             // Patient 777 is in the table only long enough to make a file text. That text is then
             // read into slot 1, so 102 must vanish and 777 be found there.
             const int slot = Add("777");
             const QString text = Module_DB::Patient_File_Text("777", false, {}, {});
             Module_DB::DB_State().Patient_Array.Pop_Back();
             ASSERT_EQ(Module_DB::Read_Patient_Text(1, "777.kv1", {}, text), 0);
             (void)slot;
         },
         {{"102", -1}, {"777", 1}}},
        {"reloaded from its file after the PIN changed in memory",
         [] {
             ASSERT_EQ(Module_DB::Write_Patient_File("101", true, "id_change"),
                       Module_DB::Save_Result::Stored);
             // The file still says 101, so reloading slot 0 has to undo 999 in the look-up as
             // well.
             Patient(0)->Patient_PIN = "999";
             Module_DB::Reload_Patient("0");
         },
         {{"999", -1}, {"101", 0}}},
        {"reopened: every patient where the loader put it",
         [] {
             // Opening the database reads patients from disk, so all six need a file first. Their
             // slots are the loader's choice, which is why only the scan checks them.
             for (const char* pin : {"101", "102", "103", "104", "105", "106"})
                 ASSERT_EQ(Module_DB::Write_Patient_File(pin, true, "id_change"),
                           Module_DB::Save_Result::Stored);
             ASSERT_EQ(Module_DB::Open_DB(F::DB_Id, true, false), Module_DB::DB_Opened);
             ASSERT_EQ(Module_Profile::Patient_Count(), 6);
         },
         {{"777", -1}}},
    };
    return cases;
}

TEST(Pin_Index, Every_Change_Of_The_Table_Keeps_The_Lookup_Right) {
    for (const Index_Case& c : Index_Cases()) {
        SCOPED_TRACE(c.Name);
        Temp_Data_Root root;
        F::Prepare(root.Path());
        // The returned slot is checked too, since the cases name their slots by number: 101 is in
        // slot 0, 106 in slot 5.
        for (int n = 101; n <= 106; ++n) ASSERT_EQ(Add(QString::number(n)), n - 101);
        ASSERT_EQ(Pin_Index_Disagreement(), "");
        c.Change();
        for (const auto& [pin, slot] : c.Expected)
            EXPECT_EQ(Patient_Index_By_PIN(pin), QString::number(slot))
                << "PIN " << pin.toStdString();
        // The list includes PINs that a case may have taken out of the table, so that an answer
        // left behind for one of them shows.
        EXPECT_EQ(Pin_Index_Disagreement({"101", "102", "103", "104", "105", "106", "777"}), "");
    }
}

// Thousands of changes of every kind in random order, on few PINs so that some are held
// twice: after each, the lookup answers as a scan of the slots does.
TEST(Pin_Index, Random_Changes_Agree_With_A_Scan) {
    Temp_Data_Root root;
    F::Prepare(root.Path());
    // A fixed seed, so a failing step comes back on the next run with the same standard library.
    std::mt19937 rng(45);
    const auto pick = [&rng](int n) {
        return int(std::uniform_int_distribution<int>(0, n - 1)(rng));
    };
    // Forty PINs, and about one in eight gets a space at its end. The look-up ignores outer
    // spaces, so such a PIN collides with its plain form.
    const auto pin = [&] { return QString::number(1000 + pick(40)) + (pick(8) == 0 ? " " : ""); };
    QStringList all;
    for (int n = 0; n < 40; ++n) all << QString::number(1000 + n);
    for (int step = 0; step < 800; ++step) {
        const int count = Module_Profile::Patient_Count();
        const int slot = count ? pick(count) : 0;
        // Below five patients only the first two cases can come up, and both add. The others can
        // therefore rely on slot being a held one.
        switch (pick(count < 5 ? 2 : 9)) {
            case 0:
            case 1:
                (void)Add(pin());
                break;
            case 2:
                Patient(slot)->Patient_PIN = pin();
                break;
            case 3: {
                Class_Patient_Info r;
                r.Patient_PIN = pin();
                *Patient(slot) = r;
                break;
            }
            case 4:
                // With a PIN held twice, the patient removed may sit in a lower slot than the one
                // picked.
                Drop(QString(Patient(slot)->Patient_PIN));
                break;
            case 5:
                Module_DB::DB_State().Patient_Array.Pop_Back();
                break;
            case 6:
                Patient(slot)->Reset_All();
                break;
            case 7:
                (void)Module_Profile::Add_Patient_Slot();  // an empty slot
                break;
            case 8:
                Module_DB::DB_State().Patient_Array.Renew(slot);
                break;
        }
        const QString wrong = Pin_Index_Disagreement(all);
        // Stops at the first wrong step, as every later one would build on the same broken state.
        ASSERT_EQ(wrong, "") << "step " << step;
    }
}

}  // namespace
