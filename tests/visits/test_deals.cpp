/*
 * Checks how dental agreements on a patient's record are priced, saved and removed. The first
 * tests run tables through the functions that turn typed prices, discounts and status entries into
 * stored values, and through the catalogue's default prices. The rest call Save and Remove against
 * a patient whose file lies on disk, then compare the returned outcome, the record in memory, the
 * change log and the file. The last test makes the file unwritable to see that memory and disk
 * stay in step.
 */
#include <QDir>
#include <QFile>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_settings.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_fun_lookups.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/patient_db_state.h"
#include "visits/module_deals.h"
#include "visits_fixture.h"

namespace D = Module_Deals;

namespace {

class Deals : public Visits_Test {
  protected:
    // Leaves d1 finished and d2 open, the state the later row numbers and the finished flag depend
    // on. The write at the end puts 7201.kv1 on disk, which File() reads and Block() moves aside.
    Deals() {
        Ann = Add_Patient("7201", "Ann", "2024/05/10");
        EXPECT_TRUE(Patient(Ann).Add_New_Deal("d1", "Crown", "11.12", "2024/05/01", "finish", "100",
                                              "0", "first"));
        EXPECT_TRUE(
            Patient(Ann).Add_New_Deal("d2", "Veneer", "", "2024/05/02", "", "50", "-10%", ""));
        EXPECT_EQ(Module_DB::Write_Patient_File("7201", true, "id_change"),
                  Module_DB::Save_Result::Stored);
    }
    QString File() const {
        return QString::fromUtf8(Root.Get("DB/" + Module_DB::Current_DB().DB_Pin + "/7201.kv1"));
    }
    // A folder where the patient's file should be: it cannot be written.
    void Block(bool blocked) {
        const QString path = Module_DB::Current_DB().DB_Folder + "7201.kv1";
        if (blocked) {
            // The content has to be read before the file goes, since it is what Block(false)
            // writes back. Root takes paths relative to its own folder, hence the conversion.
            Kept = Root.Get(QDir(Root.Path()).relativeFilePath(path));
            ASSERT_TRUE(QFile::remove(path));
            // A folder cannot be created while a file holds the same name, so the removal comes
            // first.
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            ASSERT_TRUE(QDir(path).removeRecursively());
            Root.Put(QDir(Root.Path()).relativeFilePath(path), Kept);
        }
    }
    // Filled by Block(true) and used by Block(false), so the two are called in that order.
    QByteArray Kept;
    // A status of -1 stands for no entry chosen, which keeps the stored status.
    static D::Values Values(const QString& proc, int status = -1) {
        D::Values v;
        v.Date = "2024/06/01";
        v.Proc = proc;
        v.Teeth = "18.21";
        v.Price = "300";
        v.Discount = "-5%";
        v.Note = "n";
        v.Status_Entry = status;
        return v;
    }
    int Ann = 0;
};

}  // namespace

TEST(Deal_Values, Net_And_Checks) {
    // A plain discount is added as an amount and one ending in "%" as a share: 200 with "-10%"
    // gives 180, with "-50" 150. Halves round to the even neighbour: 10 plus 5% is 10.5 and gives
    // 10, 30 plus 5% is 31.5 and gives 32. A percentage without a number changes nothing, and an
    // unreadable price counts as 0.
    const struct {
        const char *Price, *Discount, *Net;
    } nets[] = {
        {"200", "5%", "210"},
        {"200", "-10%", "180"},
        {"200", "-50", "150"},
        {"200", "abc%", "200"},
        {"200", "%", "200"},
        {"10", "5%", "10"},
        {"30", "5%", "32"},
        {"200", "", "200"},
        {"12a", "", "0"},
        {"1e400", "", "0"},
        {"2*150", "", "0"},
        {"-2147483648", "", "-2147483648"},
        // The net is as wide as the amounts: the row and the totals show the same.
        {"3000000000", "", "3000000000"},
        {"2000000000", "100%", "4000000000"},
        {"1,000", "", "0"},
        {"1e2", "", "0"},
    };
    for (const auto& n : nets)
        EXPECT_EQ(D::Net_Text(n.Price, n.Discount), n.Net) << n.Price << " " << n.Discount;

    // Blank values become "0" only when the check passes: the "12a" row keeps its empty discount.
    // Text after the percent sign is refused, while "abc%" passes and counts as no change in the
    // net above.
    const struct {
        const char *Price, *Discount;
        D::Check Result;
        const char *Price_After, *Discount_After;
    } checks[] = {
        {"", "", D::Check::Ok, "0", "0"},
        {"12a", "", D::Check::Bad_Price, "12a", ""},
        {"1e400", "5", D::Check::Bad_Price, "1e400", "5"},
        {"10", "5%3", D::Check::Bad_Discount, "10", "5%3"},
        {"10", "abc%", D::Check::Ok, "10", "abc%"},
        {"10.5", "-3", D::Check::Ok, "10.5", "-3"},
    };
    for (const auto& c : checks) {
        // Check_Values writes to its arguments, so each case gets its own strings.
        QString price = c.Price, discount = c.Discount;
        EXPECT_EQ(D::Check_Values(price, discount), c.Result) << c.Price << " " << c.Discount;
        EXPECT_EQ(price, c.Price_After);
        EXPECT_EQ(discount, c.Discount_After);
    }
    EXPECT_EQ(D::Check_Message(D::Check::Bad_Price), "Invalid price value");
    EXPECT_EQ(D::Check_Message(D::Check::Bad_Discount), "Invalid discount/tax value");

    // Stored statuses that are none of the three open with the empty entry.
    EXPECT_EQ(D::Status_Entry("warning"), 2);
    // The match is case-sensitive: "Finish" is not "finish" and falls to entry 0, the empty one.
    EXPECT_EQ(D::Status_Entry("Finish"), 0);
    // Without a chosen entry the stored status survives, even one the list does not offer.
    EXPECT_EQ(D::Entry_Status(-1, "odd"), "odd");
    EXPECT_EQ(D::Entry_Status(3, "odd"), "removed");
}

TEST(Deal_Values, Catalogue_Prices_Fill_A_Price_Box_The_Save_Takes) {
    Temp_Data_Root root;
    // Base64 text contains neither "#" nor ";", so an encoded name cannot break the field and
    // record separators.
    const auto record = [](const char* name, const char* price) {
        return Module_Base64::Base64_Encode(name, false) + "#" + price + "#0#0#####111";
    };
    // Read as the settings file is read: a price that is no plain decimal becomes "0".
    Module_Fun::Parse_Procedures_String(record("Whole", "150") + ";" + record("Half", "12.5") +
                                        ";" + record("Exponent", "1.5e2") + ";" +
                                        record("Grouped", "1,000"));
    EXPECT_EQ(State().Settings.Proc_Price_List.List(2), "0");
    EXPECT_EQ(State().Settings.Proc_Price_List.List(3), "0");
    // A price set in memory that is no number gives way like an unpriced one.
    (void)State().Settings.Proc_Name_List.AddItem("Typed");
    (void)State().Settings.Proc_Price_List.AddItem("1e2");
    (void)State().Settings.Proc_Price_For_All_List.AddItem("1");
    const struct {
        const char *Name, *Teeth, *Price;
    } cases[] = {
        {"Whole", "11", "150"},  {"Whole", "11.12", "300"}, {"Half", "11", "12.5"},
        {"Half", "11.12", "25"}, {"Exponent", "11", "0"},   {"Exponent", "11.12", "0"},
        {"Grouped", "11", "0"},  {"Grouped", "11.12", "0"}, {"Typed", "11.12", "0"},
    };
    for (const auto& c : cases) {
        // The default price is the catalogue price times the number of teeth in the dotted list:
        // "Half" at 12.5 for "11.12" gives 25. The result must also pass the check that Save's
        // input goes through, here with an empty discount.
        QString price = Module_Fun::Get_Proc_Default_Price(c.Name, c.Teeth), discount;
        EXPECT_EQ(price, c.Price) << c.Name << " " << c.Teeth;
        EXPECT_EQ(D::Check_Values(price, discount), D::Check::Ok) << c.Name << " " << c.Teeth;
    }
}

TEST_F(Deals, Remove_deal_Takes_Out_The_Agreement_With_That_IN) {
    Class_Patient_Info& p = Patient(Ann);
    // INs are compared with case, so "D2" finds nothing and the record keeps both agreements.
    EXPECT_EQ(p.Remove_deal("D2"), -1);
    EXPECT_EQ(p.Remove_deal("d2"), 1);
    EXPECT_EQ(p.Get_Deal_Count(), 1);
    EXPECT_EQ(p.Get_Deal_IN(0), "d1");
    EXPECT_EQ(p.Get_Deal_Note(0), "first");
    EXPECT_EQ(p.Remove_deal("d2"), -1);
}

TEST_F(Deals, Save_Appends_Or_Updates_And_Writes_Once) {
    const int before = Change_Log_Lines("deal_change");
    // An empty IN asks for a new agreement, which lands after the two existing rows and receives a
    // generated IN.
    const D::Outcome added = D::Save("7201", "", Values("Bridge"));
    ASSERT_EQ(added.Kind, D::Result::Saved);
    EXPECT_EQ(added.Index, 2);
    Class_Patient_Info& p = Patient(Ann);
    ASSERT_EQ(p.Get_Deal_Count(), 3);
    EXPECT_EQ(p.Get_Deal_IN(2), added.IN);
    EXPECT_FALSE(added.IN.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(Root.Get("IN_Info.KV1")).contains("new deal for patient 7201"));
    // No status entry was chosen and a new agreement has no stored one to keep, so it stays empty
    // and therefore open.
    EXPECT_EQ(p.Get_Deal_Status(2), "");
    EXPECT_EQ(p.Get_Deal_Teeth(2), "18.21");
    EXPECT_EQ(p.Get_Deal_Discount(2), "-5%");
    EXPECT_EQ(Change_Log_Lines("deal_change"), before + 1);
    EXPECT_FALSE(p.Get_Deal_Finished_All);

    // Finishing the open ones marks the patient finished.
    for (const QString& in : {QString("d2"), added.IN})
        ASSERT_EQ(D::Save("7201", in, Values("Veneer", 1)).Kind, D::Result::Saved);
    // d1 was finished from the start, so finishing d2 and the new one leaves none open.
    EXPECT_TRUE(p.Get_Deal_Finished_All);
    EXPECT_EQ(p.Get_Deal_Status(1), "finish");

    // An IN that matches nothing is reported and not appended as new; the count below still is 3.
    EXPECT_EQ(D::Save("7201", "gone", Values("x")).Kind, D::Result::Deal_Gone);
    EXPECT_EQ(D::Save("7999", "", Values("x")).Kind, D::Result::Patient_Gone);
    EXPECT_EQ(p.Get_Deal_Count(), 3);
}

TEST_F(Deals, Removal_Writes_The_Removed_IN_And_Recomputes_The_Flag) {
    Class_Patient_Info& p = Patient(Ann);
    // Cleared by hand so that a true value at the end can only come from the removal recomputing
    // it.
    p.Get_Deal_Finished_All = false;
    // Unlike in Save, an empty IN has no special meaning here and simply matches nothing.
    EXPECT_EQ(D::Remove("7201", "").Kind, D::Result::Not_Found);
    EXPECT_EQ(D::Remove("7201", "zz").Kind, D::Result::Not_Found);
    const D::Outcome r = D::Remove("7201", "d2");
    ASSERT_EQ(r.Kind, D::Result::Removed);
    // The index is the row the agreement held before it was taken out.
    EXPECT_EQ(r.Index, 1);
    EXPECT_EQ(Change_Log_Lines("deal_remove_d2"), 1);
    EXPECT_TRUE(File().contains("deal_remove_d2"));
    // Only the finished one is left.
    EXPECT_TRUE(p.Get_Deal_Finished_All);
}

TEST_F(Deals, A_Failed_Write_Keeps_The_Record_As_It_Was) {
    const QString file = File();
    // The three calls cover an append, an update and a removal, each of which has to be undone in
    // memory when the write fails.
    Block(true);
    EXPECT_EQ(D::Save("7201", "", Values("Bridge")).Kind, D::Result::Write_Failed);
    EXPECT_EQ(D::Save("7201", "d1", Values("Bridge", 2)).Kind, D::Result::Write_Failed);
    EXPECT_EQ(D::Remove("7201", "d2").Kind, D::Result::Write_Failed);
    // The file has to be back in place before File() can be compared with the copy taken at the
    // start.
    Block(false);
    const Class_Patient_Info& p = Patient(Ann);
    ASSERT_EQ(p.Get_Deal_Count(), 2);
    EXPECT_EQ(p.Get_Deal_Proc(0), "Crown");
    EXPECT_EQ(p.Get_Deal_Status(0), "finish");
    // d2 is back in its old row, not merely somewhere in the list.
    EXPECT_EQ(p.Get_Deal_IN(1), "d2");
    EXPECT_EQ(File(), file);
    // One message for each of the three failed writes.
    EXPECT_EQ(Script.Messages.size(), 3);
}
