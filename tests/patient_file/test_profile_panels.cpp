/*
 * Checks the texts and positions that the profile panels show for a patient: agreements, identity,
 * tags, health and the attachment strip. The panel functions take a record and return plain
 * structures, so the tests fill a patient, call the function and compare strings and numbers
 * without painting a window. Where a record changes within a test, the function is called again,
 * because a returned structure is not updated afterwards. Weight and height estimates additionally
 * need their tables installed and loaded first.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "core/module_tables.h"
#include "patient_file/profile_panels.h"
#include "profile_fixture.h"
#include "temp_data_root.h"
#include "ui_test_support.h"

using namespace Profile_Panels;

// In each row the deals add up to 600 + 400 = 1,000; the removed 700 and the price "x1" count
// nothing. With "-10%" the net is 900, and 400 paid leaves a rest of 500. A leading minus makes a
// discount, other numbers a tax. "0%" still gets a tax line while "0" does not. Once the rest is
// exactly zero the two texts merge into "All paid", whereas paying too much shows a negative rest.
TEST(Profile_Agreements, Totals_Net_Rest_And_Discount_Lines) {
    const struct {
        const char* Discount;
        const char* Paid;
        const char* Discount_Line;
        const char* Net_Rest;
        const char* Payed;
    } cases[] = {
        {"-10%", "400", "Total: 1,000 $, Discount: -10%", "Net: 900 $, Rest: 500 $", "400 $ payed"},
        {"-100", "400", "Total: 1,000 $, Discount: -100 $", "Net: 900 $, Rest: 500 $",
         "400 $ payed"},
        {"5", "400", "Total: 1,000 $, Tax: 5 $", "Net: 1,005 $, Rest: 605 $", "400 $ payed"},
        {"0%", "400", "Total: 1,000 $, Tax: 0%", "Net: 1,000 $, Rest: 600 $", "400 $ payed"},
        {"", "400", "No total discount or tax", "Net: 1,000 $, Rest: 600 $", "400 $ payed"},
        {"0", "400", "No total discount or tax", "Net: 1,000 $, Rest: 600 $", "400 $ payed"},
        {"abc", "400", "No total discount or tax", "Net: 1,000 $, Rest: 600 $", "400 $ payed"},
        // Read as the net reads it: one price adjustment each, ignored here.
        {"5%3", "400", "No total discount or tax", "Net: 1,000 $, Rest: 600 $", "400 $ payed"},
        {"%5", "400", "No total discount or tax", "Net: 1,000 $, Rest: 600 $", "400 $ payed"},
        {"-10%", "900", "Total: 1,000 $, Discount: -10%", "All paid 900 $", ""},
        {"", "1200", "No total discount or tax", "Net: 1,000 $, Rest: -200 $", "1,200 $ payed"},
        // Payments that are no numbers count nothing.
        {"", "abc", "No total discount or tax", "Net: 1,000 $, Rest: 1,000 $", "0 $ payed"},
    };
    for (const auto& c : cases) {
        // Set up again for every row, so that deals and payments do not pile up from one row to
        // the next.
        Temp_Data_Root root;
        Class_Patient_Info& p = Add_Patient("1");
        Add_Deal(p, "2024/05/01", "Crown", "16", "", "600", "");
        Add_Deal(p, "2024/05/01", "Filling", "", "finish", "400", "");
        Add_Deal(p, "2024/05/02", "Bridge", "", "removed", "700", "");
        Add_Deal(p, "2024/05/02", "Check", "", "warning", "x1", "");
        p.Patient_Deal_Discount_Total = QString::fromLatin1(c.Discount);
        Add_Paid_Visit(p, "2024/05/01", QString::fromLatin1(c.Paid));
        const Deal_Texts t = Deals(p);
        EXPECT_EQ(t.Total_Discount, c.Discount_Line) << c.Discount << " " << c.Paid;
        EXPECT_EQ(t.Net_Rest, c.Net_Rest) << c.Discount << " " << c.Paid;
        EXPECT_EQ(t.Payed, c.Payed) << c.Discount << " " << c.Paid;
    }
}

TEST(Profile_Agreements, Rows_Dates_Icons_And_Texts) {
    Temp_Data_Root root;
    Class_Patient_Info& p = Add_Patient("1");
    Add_Deal(p, "2024/05/01", "Endo", "16", "finish", "105", "-10%", "swallow");
    Add_Deal(p, "2024/05/01", "Scaling", "", "", "abc", "");
    Add_Deal(p, "2024/06/03", "Crown", "11.21", "removed", "500", "");
    Add_Deal(p, "2024/05/01", "Check", "", "later", "10", "");
    const Deal_Texts t = Deals(p);
    ASSERT_EQ(t.Count, 4);
    // 105 less 10% is 94.5, shown as 94. The total below uses the same 94, so the rows and the net
    // agree.
    EXPECT_EQ(t.Proc_Lines[0], "Endo.16 (94 $) [swallow] ");
    EXPECT_EQ(t.Proc_Lines[1], "Scaling. (0 $) ");
    // A removed deal keeps showing its price although the net leaves it out.
    EXPECT_EQ(t.Proc_Lines[2], "Crown.11.21 (500 $) ");
    EXPECT_TRUE(t.Date_Lines[0].startsWith("   "));
    // The same day as the row above, so the date is left blank. Only the previous row is compared,
    // which is why the fourth row shows its date again.
    EXPECT_EQ(t.Date_Lines[1], "  ");
    EXPECT_TRUE(t.Date_Lines[2].startsWith("   "));
    EXPECT_TRUE(t.Date_Lines[3].startsWith("   ")) << "a date is shown again after another day";
    EXPECT_EQ(t.Icons[0], Deal_Icon::OK);
    EXPECT_EQ(t.Icons[1], Deal_Icon::Empty);
    EXPECT_EQ(t.Icons[2], Deal_Icon::Removed);
    EXPECT_EQ(t.Icons[3], Deal_Icon::Hidden);
    // 94 + 10; the removed one and the one without a numeric price count nothing.
    EXPECT_EQ(t.Total_Discount, "No total discount or tax");
    EXPECT_EQ(t.Net_Rest, "Net: 104 $, Rest: 104 $");
    EXPECT_EQ(t.Total_Note, "Click to add note");
    EXPECT_EQ(t.Fin, "Financially independent");
    EXPECT_FALSE(t.Finished);
}

TEST(Profile_Agreements, Empty_State_Note_And_Payer_Texts) {
    Temp_Data_Root root;
    Class_Patient_Info& payer = Add_Patient("7", "Huda");
    payer.Patient_ID_Sur_Name = "Aziz";
    Class_Patient_Info& p = Add_Patient("1");
    // Without a deal, payment or note there is nothing to say, not even a zero sum.
    EXPECT_EQ(Deals(p).No_Note, "");
    Add_Paid_Visit(p, "2024/05/01", "250");
    EXPECT_EQ(Deals(p).No_Note, "250 $ total paid so far.");
    p.Patient_Deal_Note_Total = "pays by the month";
    const Deal_Texts t = Deals(p);
    EXPECT_EQ(t.No_Note, "250 $ total paid so far.\r\n\r\npays by the month");
    EXPECT_EQ(t.Total_Note, "Note:\r\npays by the month");
    // Net and rest stay empty as long as there are no deals, even though 250 has been paid.
    EXPECT_TRUE(t.Net_Rest.isEmpty());

    const struct {
        const char* Payer;
        const char* Fin;
    } payers[] = {{"", "Financially independent"},
                  {"PAYER", "Payer"},
                  {"7", "Financially linked to Huda Aziz"},
                  {"777", "Financially linked to Unknown"}};
    // The payer field holds nothing, the word PAYER or the PIN of another patient, whose name is
    // looked up. A PIN that is not found must still give a readable line.
    for (const auto& c : payers) {
        p.Patient_Deal_Payer = QString::fromLatin1(c.Payer);
        EXPECT_EQ(Deals(p).Fin, c.Fin) << c.Payer;
    }
}

TEST(Profile_Agreements, Row_Under_The_Pointer) {
    EXPECT_EQ(Deal_Row_At(0, 16, 5), 0);
    // 2 * 16 + 3 = 35, and 35 / 16 gives row 2.
    EXPECT_EQ(Deal_Row_At(2 * 16 + 3, 16, 5), 2);
    EXPECT_EQ(Deal_Row_At(5 * 16, 16, 5), -1) << "below the rows";
    // Needs its own check: integer division rounds towards zero, so -1 / 16 would be row 0.
    EXPECT_EQ(Deal_Row_At(-1, 16, 5), -1);
    // A row height of zero must be caught before the division.
    EXPECT_EQ(Deal_Row_At(10, 0, 5), -1);
    EXPECT_EQ(Deal_Row_At(10, 16, 0), -1);
}

// A line is made of title, blank, value and the note in brackets. It is empty when its show flag
// is "0" or its value is missing, whatever title or note is stored.
TEST(Profile_Identity, Lines_Flags_Titles_And_Tags) {
    Temp_Data_Root root;
    Class_Patient_Info& p = Add_Patient("1", "Rana");
    p.Patient_ID_Sur_Name = "Aziz";
    p.Patient_ID_Nick_Name = "Ro";
    p.Patient_ID_Mobile = "0911";
    p.Patient_ID_Mobile_Note = "evenings";
    p.Patient_ID_Mobile_Title = "Mobile:";
    p.Patient_ID_Telephone = "555";
    p.Patient_ID_Telephone_Title = "Telephone:";
    p.Patient_ID_Telephone_Show = "0";
    p.Patient_ID_Email = "r@x.org";
    p.Patient_ID_Email_Title = "";
    p.Patient_ID_Note_Title = "Note:";
    p.Patient_ID_Note_Show = "1";
    Identity_Texts t = Identity(p);
    EXPECT_EQ(t.Complete_Name, "Rana Aziz");
    EXPECT_EQ(t.Nick_Name, "Ro");
    EXPECT_EQ(t.Mobile, "Mobile: 0911(evenings)");
    EXPECT_EQ(t.Telephone, "");
    EXPECT_EQ(t.Email, " r@x.org") << "an empty title leaves the blank";
    EXPECT_EQ(t.Note, "") << "an empty value shows nothing";
    p.Patient_ID_Mobile = "";
    p.Patient_ID_Nick_Name_Show = "0";
    t = Identity(p);
    EXPECT_EQ(t.Mobile, "") << "a note without a number is never shown";
    EXPECT_EQ(t.Nick_Name, "");

    EXPECT_TRUE(Tags(p).No_Tags);
    for (const char* tag : {"A", "B", "C", "D", "E", "F", "G"}) ASSERT_TRUE(p.Add_Tag(tag));
    const Tag_Texts tags = Tags(p);
    EXPECT_FALSE(tags.No_Tags);
    // The record takes all seven tags; the limit of five lies in the display and keeps the first
    // ones in order.
    EXPECT_EQ(tags.Chips, QStringList({"A", "B", "C", "D", "E"}));
}

namespace {

// Conditions at odd positions get a note, the others none. The count starts at 0 in each call, so
// adding a single one gives a condition without a note. The function returns void because
// ASSERT_TRUE needs that.
void Add_Conditions(Class_Patient_Info& p, int n) {
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(p.Add_Health(QStringLiteral("Diabetes"),
                                 i % 2 ? QStringLiteral("since 2010") : QString(),
                                 QStringLiteral("drop")));
}

// Counted back from today, so the age stays the same on whatever day the tests run.
QString Years_Ago(int years) {
    return QDate::currentDate().addYears(-years).toString(QStringLiteral("yyyy/MM/dd"));
}

}  // namespace

// A row is 51 high and the frame is centred in 417: one row starts at (417 - 51) / 2 = 183, seven
// rows of 357 at 30. Eight rows make 408, which already scrolls and starts at 0, although it is
// below 417.
TEST(Profile_Health, Placeholder_Centred_Rows_And_Scrolling) {
    Temp_Data_Root root;
    Class_Patient_Info& p = Add_Patient("1");
    Health_Layout h = Health(p, 17);
    ASSERT_TRUE(h.Placeholder);
    ASSERT_EQ(h.Rows.size(), 1u);
    EXPECT_EQ(h.Rows[0].Name, "");
    EXPECT_EQ(h.Rows[0].Note, "No special health condition");
    EXPECT_EQ(h.Rows[0].Icon, "heart_green");
    EXPECT_EQ(h.Frame_Height, 51);
    EXPECT_FALSE(h.Scrolls);
    EXPECT_DOUBLE_EQ(h.Frame_Top, 417 / 2.0 - 51 / 2.0);
    // The add button follows 8 below the frame, here at 183 + 51 + 8 = 242.
    EXPECT_DOUBLE_EQ(h.Add_Top, h.Frame_Top + 51 + 8);

    Add_Conditions(p, 7);
    h = Health(p, 17);
    EXPECT_FALSE(h.Placeholder);
    EXPECT_EQ(h.Frame_Height, 357);
    EXPECT_FALSE(h.Scrolls);
    EXPECT_DOUBLE_EQ(h.Frame_Top, 30);
    // The first row keeps its places; later rows: name 14 below the icon without a note,
    // 4 with one, the note right under the name.
    EXPECT_EQ(h.Rows[0].Name_Top, 4);
    EXPECT_EQ(h.Rows[0].Note_Top, 23);
    EXPECT_EQ(h.Rows[1].Icon_Top, 51);
    // The second row has a note, so its name sits at 51 + 4 = 55 and the note 17 further down, at
    // 72. That 17 is the value passed to Health.
    EXPECT_EQ(h.Rows[1].Name_Top, 55);
    EXPECT_EQ(h.Rows[1].Note_Top, 72);
    EXPECT_EQ(h.Rows[2].Name_Top, 102 + 14);

    Add_Conditions(p, 1);
    h = Health(p, 17);
    EXPECT_EQ(h.Frame_Height, 408);
    EXPECT_TRUE(h.Scrolls);
    EXPECT_DOUBLE_EQ(h.Scroll_Max, 41);
    EXPECT_DOUBLE_EQ(h.Frame_Top, 0);
}

TEST(Profile_Health, Weight_And_Height_Lines_With_Estimates) {
    Temp_Data_Root root;
    Install_Shipped(root, "files");
    // Must follow the installation of the tables and precede the first estimate.
    Module_Fun::Load_Def_WH();
    Class_Patient_Info& boy = Add_Patient("1");
    boy.Patient_ID_Birthday = Years_Ago(10);
    boy.Patient_ID_Gender = "male";
    Class_Patient_Info& girl = Add_Patient("2");
    girl.Patient_ID_Birthday = Years_Ago(10);
    girl.Patient_ID_Gender = "female";
    // The estimates of the shipped tables, by gender.
    const QString boy_h = Module_Fun::Default_Height(boy.Patient_ID_Birthday, "male");
    const QString boy_w = Module_Fun::Default_Weight(boy.Patient_ID_Birthday, "male");
    const QString girl_w = Module_Fun::Default_Weight(girl.Patient_ID_Birthday, "female");
    // Empty estimates would let the comparisons below pass without testing anything.
    ASSERT_FALSE(boy_h.isEmpty());
    ASSERT_FALSE(boy_w.isEmpty());
    EXPECT_NE(boy_w, girl_w);
    // An estimate is marked by a leading blank and a star, a stored value has neither.
    EXPECT_EQ(Health(boy, 17).Height_Line, " " + boy_h + "* cm");
    EXPECT_EQ(Health(boy, 17).Weight_Line, " " + boy_w + "* kg");
    EXPECT_EQ(Health(girl, 17).Weight_Line, " " + girl_w + "* kg");
    EXPECT_EQ(Health(girl, 17).Height_Line,
              " " + Module_Fun::Default_Height(girl.Patient_ID_Birthday, "female") + "* cm");
    // Only one of the two stored texts is a number, so height and weight are decided separately:
    // "172" replaces its estimate, "75kg" does not.
    boy.Health_Height = "172";
    boy.Health_Weight = "75kg";
    EXPECT_EQ(Health(boy, 17).Height_Line, "172 cm");
    EXPECT_EQ(Health(boy, 17).Weight_Line, " " + boy_w + "* kg")
        << "a stored text that is no number";
    EXPECT_EQ(boy.Health_Weight, "75kg") << "the stored text stays";
    // With neither a value nor an estimate the star and unit remain.
    EXPECT_EQ(Measure_Line("", "", "cm"), " * cm");
}

TEST(Profile_Strip, Items_And_Viewer_Argument) {
    Temp_Data_Root root;
    Class_Patient_Info& p = Add_Patient("1");
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(p.Add_New_Att(QStringLiteral("1_%1").arg(i), "", "", "", "jpg", "",
                                  QStringLiteral("Title %1").arg(i), "2024/05/01", "", "",
                                  i == 3 ? "" : "other", "", "", ""));
    const std::vector<Strip_Item> items = Strip(p);
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items[0].Left, 0);
    EXPECT_EQ(items[11].Left, 11 * Thumb_Width);
    EXPECT_EQ(items[3].Title, "Title 3");
    const QString arg = Viewer_Argument("1", items[3].IN, items[3].Ext, "55", "0", items[3].Type);
    // Seven fields joined by "#". The empty type still gets its separator, so the count stays at
    // six and a reader can go by position.
    EXPECT_EQ(arg, "p#1#1_3#jpg#55#0#");
    EXPECT_EQ(arg.count('#'), 6);
}
