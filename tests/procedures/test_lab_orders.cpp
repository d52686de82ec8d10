/*
 * Exercises laboratory orders from the listing up to the pixels on screen. Fixtures store patients
 * with known procedures, and the tests then compare three layers: the rows List_Orders returns for
 * a filter, the dialog that edits one order, and the overview window that lists orders and opens
 * that dialog. The window builds its rows after it is shown, so tests wait for the splash to hide
 * or for the expected row count before they look. Windows that a click opens are answered by steps
 * given to Script beforehand. The loaded language is shared by all windows, so tests set it before
 * building one. The later tests grab the window as an image and measure or compare what was
 * painted.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "keyboard.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/patient_db_state.h"
#include "popup_reading.h"
#include "procedures/form_lab_info.h"
#include "procedures/form_patient_visit_proc_lab.h"
#include "procedures/form_sel_lab.h"
#include "procedures/procedures_state.h"
#include "procedures_fixture.h"
#include "shown_texts.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/module_date.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"

namespace O = Module_Lab_Orders;

namespace {

// Seven procedures over three patients, six of which come up as orders: Scaling does not. Each
// order differs from the others in one or more of the things a filter looks at, such as sent,
// received, done, laboratory and dates, so the expected lists below are worked out from these
// lines. A new procedure here changes row numbers and counts in the tests that use this fixture.
class Lab_Orders : public Procedures_Test {
  protected:
    Lab_Orders() {
        // The first and third names differ in case alone, which lets the name filter show that
        // case matters. Ids follow the position in the list: L1 is "Lab One", L2 "Dental Lab", L3
        // "lab one".
        Set_Labs({"Lab One", "Dental Lab", "lab one"});
        const int ann = Add_Patient("7001", "Ann", "2024/05/10");
        Add_Proc(ann, "Impression", "11.12.13", "2024/05/18", "", "", "", "L1", "Lab One", "PFM",
                 "50", "1");
        Add_Proc(ann, "Veneer");
        const int bob = Add_Patient("7002", "Bob", "2024/05/02");
        Add_Proc(bob, "Scaling");
        Add_Proc(bob, "dental lab");
        Add_Proc(bob, "Crown work", "", "2024/05/19", "2024/05/20", "1", "2024/05/21", "L3");
        // Cem carries the awkward values. 30 February is no real date, "zz" is no id in the list,
        // so the stored "Old Lab" has to serve, and "abc" is no number. Bridge is the reverse
        // case: a known id, L2, with an empty stored name.
        const int cem = Add_Patient("7003", "Cem", "2024/02/30");
        Add_Proc(cem, "Other", "", "", "", "0", "", "zz", "Old Lab", "", "abc");
        Add_Proc(cem, "Bridge", "", "", "", "", "", "L2", "", "Zirconium bridge", "", "", "rush");
        // A constructor cannot hold gtest's ASSERT macros, since they return from the function, so
        // a failed write is reported by EXPECT and the test body still runs.
        for (const char* pin : {"7001", "7002", "7003"})
            EXPECT_EQ(Module_DB::Write_Patient_File(pin, true, "id_change"),
                      Module_DB::Save_Result::Stored);
    }
    static QStringList Names(const std::vector<O::Order_Row>& rows) {
        QStringList out;
        for (const O::Order_Row& r : rows) out << r.Proc_Name;
        return out;
    }
    // Runs one filter and gives back the procedure names in list order. The text goes into both
    // the laboratory and the procedure field, so one helper serves every text filter. The default
    // range ends on 2024/05/18, the day Impression was sent and one day before Crown work was.
    static QStringList Listed(int kind, const QString& text = QString(),
                              const QString& from = "2024/05/01",
                              const QString& to = "2024/05/18") {
        O::Order_Filter f;
        f.Kind = kind;
        f.Lab_Text = text;
        f.Proc_Text = text;
        f.From = from;
        f.To = to;
        return Names(O::List_Orders(f));
    }
    // The overview after its start, with no pause before each build.
    void Open(Form_LAB_Info& w) {
        // Has to be set before show(), which starts the first build. The hidden splash is the sign
        // that the rows are there.
        w.Load_Wait = 0;
        w.show();
        ASSERT_TRUE(Wait_Until([&] { return !w.Picture_Splash->isVisible(); }));
    }
    // Clicks the middle of the row's procedure cell, which opens the order dialog. The rectangle
    // is asked for at the moment of the click, so it fits the current scroll position.
    static void Click_Proc(Form_LAB_Info& w, int row) {
        const QRect r = w.Picture_Frame->Part_Rect(row, Lab_Rows_View::Part::Proc);
        QTest::mouseClick(w.Picture_Frame, Qt::LeftButton, {}, r.center());
    }
};

}  // namespace

TEST_F(Lab_Orders, Each_Filter_Lists_Its_Orders) {
    const QStringList all{"Impression", "Veneer", "dental lab", "Crown work", "Other", "Bridge"};
    EXPECT_EQ(Listed(O::All_Procedures), all);
    EXPECT_EQ(Listed(O::Tagged_Done), QStringList{"Crown work"});
    // An empty done field counts as not done just like "0": Veneer stores nothing there and Other
    // stores "0", and both are listed.
    EXPECT_EQ(Listed(O::Not_Tagged_Done),
              (QStringList{"Impression", "Veneer", "dental lab", "Other", "Bridge"}));
    EXPECT_EQ(Listed(O::Not_Sent), (QStringList{"Veneer", "dental lab", "Other", "Bridge"}));
    EXPECT_EQ(Listed(O::Sent_Not_Received), QStringList{"Impression"});
    EXPECT_EQ(Listed(O::Received), QStringList{"Crown work"});
    // Both ends count; an invalid date is in no range.
    EXPECT_EQ(Listed(O::Date_Between, {}, "2024/05/02", "2024/05/10"),
              (QStringList{"Impression", "Veneer", "dental lab", "Crown work"}));
    // Four and not six, because both of Cem's orders hang on the visit dated 2024/02/30 and drop
    // out even of a range covering the whole year.
    EXPECT_EQ(Listed(O::Date_Between, {}, "2024/01/01", "2024/12/31").size(), 4);
    // The default range takes in Impression, sent on its last day, 05/18, and leaves out Crown
    // work, sent on 05/19. The same range holds no receipt, as Crown work came back on 05/20; a
    // range of that single day finds it.
    EXPECT_EQ(Listed(O::Sent_Between), QStringList{"Impression"});
    EXPECT_EQ(Listed(O::Received_Between), QStringList{});
    EXPECT_EQ(Listed(O::Received_Between, {}, "2024/05/20", "2024/05/20"),
              QStringList{"Crown work"});
    // Case counts: "lab one" is not "Lab"; an unknown id shows the stored name.
    EXPECT_EQ(Listed(O::Lab_Name, "Lab"), (QStringList{"Impression", "Other", "Bridge"}));
    // An empty search text matches nothing instead of everything. The same holds for both
    // procedure filters below, and an unknown kind such as -1 also gives an empty list.
    EXPECT_EQ(Listed(O::Lab_Name, ""), QStringList{});
    EXPECT_EQ(Listed(O::Procedure, "Crown"), QStringList{"Crown work"});
    EXPECT_EQ(Listed(O::Procedure, ""), QStringList{});
    EXPECT_EQ(Listed(O::Required_Procedure, "PFM"), QStringList{"Impression"});
    EXPECT_EQ(Listed(O::Required_Procedure, ""), QStringList{});
    EXPECT_EQ(Listed(-1), QStringList{});
    // A renamed laboratory shows at once.
    State().Settings.LAB_Name_List.Set_List(0, "First Lab");
    // The order still stores "Lab One" as its name. It is found under "First" because the name is
    // looked up through L1 in the current list, and the stored name only steps in when the id is
    // unknown.
    EXPECT_EQ(Listed(O::Lab_Name, "First"), QStringList{"Impression"});
}

// One procedure is stored in English by Ann and in Arabic by Dan. Searching in either language has
// to find both, so the filter must match across the translation and not just the stored letters.
// The names returned stay as stored, which is why the expected lists mix the two languages.
TEST_F(Lab_Orders, A_Translated_Procedure_Is_Found_By_Its_English_Key) {
    Use_Language({"Impression", "طبعة", "PFM", "خزف"});
    const int dan = Add_Patient("7004", "Dan", "2024/05/11");
    Add_Proc(dan, "طبعة", "", "", "", "", "", "", "", "خزف", "", "", "note");
    EXPECT_EQ(Listed(O::Procedure, "طبعة"), (QStringList{"Impression", "طبعة"}));
    EXPECT_EQ(Listed(O::Required_Procedure, "خزف"), (QStringList{"Impression", "طبعة"}));
    EXPECT_EQ(Listed(O::Procedure, "Impression"), (QStringList{"Impression", "طبعة"}));
}

// Pins the exact text of the cells, line breaks included, since the view draws these strings and
// the tips repeat them. Teeth follow the name after a dot, and without teeth the dot goes too:
// "Impression.11.12.13" but plain "Veneer". The line for what the laboratory makes stays even when
// empty. A paid order has "*" after its price.
TEST_F(Lab_Orders, Row_Texts) {
    O::Order_Filter f;
    const std::vector<O::Order_Row> rows = O::List_Orders(f);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(O::Proc_Text(rows[0]), "Impression.11.12.13\nPFM");
    EXPECT_EQ(O::Send_Text(rows[0]), "2024/05/10\n\n2024/05/18");
    EXPECT_EQ(O::Lab_Text(rows[0]), "Lab One\n\n" + Module_Fun::Format_Money(QString("50")) + "*");
    EXPECT_EQ(O::Proc_Text(rows[1]), "Veneer\n");
    EXPECT_EQ(O::Lab_Text(rows[1]), "\n\n" + Module_Fun::Format_Money(QString()));
    EXPECT_EQ(O::Recieve_Text(rows[3]), "2024/05/20\n\n2024/05/21");
    // Both dates are blank here: nothing was sent, and the visit date 2024/02/30 is invalid and so
    // is not shown. The line breaks remain, so the cell keeps its three lines.
    EXPECT_EQ(O::Send_Text(rows[4]), "\n\n");
    EXPECT_EQ(rows[4].Lab_Name, "Old Lab");
    EXPECT_EQ(rows[3].Complete_Name, "Bob");
    EXPECT_EQ(rows[3].Key.PIN, "7002");
    EXPECT_EQ(rows[3].Key.Visit_IN, "700201");
    // Crown work is Bob's third procedure but only his second order, since Scaling is not listed.
    // The key therefore carries the procedure's place in the visit counted from zero, p2, and not
    // its place among the orders.
    EXPECT_EQ(rows[3].Key.Proc_IN, "7002p2");
}

// Walks one order through the dialog field by field, ending with Ok. The steps build on each
// other: the values checked in Order() at the end are what the clicks before left behind, so a
// step moved or dropped changes the final expectations.
TEST_F(Lab_Orders, The_Order_Dialog_Edits_A_Value) {
    QStringList sent;
    Launchers().Open_Message_Window = [&](const QString& patient, int visit, const QString& to,
                                          const QString& text, bool book) {
        sent << patient << QString::number(visit) << to << text << QString::number(book);
    };
    Class_Patient_Info& ann = Patient(0);
    // A done date without the done mark is a legal state: the box shows unchecked while the date
    // is still displayed. The two are stored apart and must not be derived from each other on
    // load.
    ann.Set_Visit_Proc_Lab_DoneDate(0, 0, "2024/06/01");
    // This flag lives in shared state, not in the dialog, and tells the caller whether Ok went
    // through. It is cleared first so that a value left from earlier cannot pass for this dialog's
    // answer.
    Procedures().LAB_Proc_OK = false;
    Form_Patient_Visit_Proc_LAB d;
    d.Load_LAB_Proc(0, 0, 0);
    d.show();
    EXPECT_EQ(d.Label_Proc->text(), "Impression");
    EXPECT_EQ(d.Label_Proc_Date->text(), "2024/05/10");
    EXPECT_EQ(d.Label_LAB_Name->text(), "Lab One");
    // "PFM" is no catalogue procedure of the laboratory list: appended and chosen.
    EXPECT_EQ(d.Combo_Proc->currentText(), "PFM");
    EXPECT_EQ(d.Combo_Proc->currentIndex(), d.Combo_Proc->count() - 1);
    EXPECT_GE(d.Combo_Proc->findText("Veneer"), 0);
    EXPECT_EQ(d.Combo_Proc->findText("Scaling"), -1);
    EXPECT_TRUE(d.Check_Paid->isChecked());
    EXPECT_FALSE(d.Check_Done->isChecked());
    EXPECT_EQ(d.Label_Done->text(), "2024/06/01");
    // "Paid" toggles; the done box stamps today and clears.
    QTest::mouseClick(d.Label13, Qt::LeftButton);
    EXPECT_FALSE(d.Check_Paid->isChecked());
    QTest::mouseClick(d.Check_Done, Qt::LeftButton);
    EXPECT_EQ(d.Label_Done->text(), Module_Date::Today_YMD());
    QTest::mouseClick(d.Check_Done, Qt::LeftButton);
    EXPECT_EQ(d.Label_Done->text(), "");
    // Date rows: empty gives today; a date opens the picker, Escape keeps it.
    QTest::mouseClick(d.Label_Recieve, Qt::LeftButton);
    EXPECT_EQ(d.Label_Recieve->text(), Module_Date::Today_YMD());
    // The step is given before the click because the check right after the click already depends
    // on the picker having been opened and closed. The window is activated first so that the key
    // press reaches it.
    Script.Then("Form_Sel_Date", [](QWidget* w) {
        EXPECT_TRUE(Keyboard::Activate(w));
        Keyboard::Press(Qt::Key_Escape);
    });
    QTest::mouseClick(d.Label_Send, Qt::LeftButton);
    EXPECT_EQ(d.Label_Send->text(), "2024/05/18");
    QTest::mouseClick(d.Image_Remove_Receive, Qt::LeftButton);
    EXPECT_EQ(d.Label_Recieve->text(), "");
    // The teeth picker closed without Select keeps the teeth.
    Script.Then("Form_Sel_Teeth", [](QWidget* w) {
        EXPECT_TRUE(Keyboard::Activate(w));
        Keyboard::Press(Qt::Key_Escape);
    });
    QTest::mouseClick(d.Label_Teeth, Qt::LeftButton);
    EXPECT_EQ(d.Label_Teeth->text(), "11.12.13");
    // A new laboratory from the picker.
    Script.Then("Form_Sel_LAB", [](QWidget* w) {
        auto* picker = static_cast<Form_Sel_LAB*>(w);
        // Row 1 is the second laboratory, so both the id and the name must change, to L2 and
        // "Dental Lab". The cast holds only while the window name given to Script belongs to this
        // class.
        picker->List1->setCurrentRow(1);
        picker->Label_Ok->click();
    });
    QTest::mouseClick(d.Label_LAB_Name, Qt::LeftButton);
    EXPECT_EQ(d.Label_LAB_IN->text(), "L2");
    EXPECT_EQ(d.Label_LAB_Name->text(), "Dental Lab");
    QTest::mouseClick(d.Image_Send_LAB, Qt::LeftButton);
    EXPECT_EQ(sent, (QStringList{"-1", "0", "555-2", "Order for Ann", "0"}));
    // A price that is no number stops Ok: the dialog stays open, one message appears and the
    // shared flag stays false. With 60 the same button succeeds, so a refused Ok leaves the dialog
    // usable.
    d.Text_Price->setText("5#0");
    d.Label_Ok->click();
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_FALSE(Procedures().LAB_Proc_OK);
    d.Text_Price->setText("60");
    d.Label_Ok->click();
    EXPECT_TRUE(Procedures().LAB_Proc_OK);
    // Order() holds the edited values as text. The boxes come back as "0" or "1", never empty: the
    // paid mark was clicked off once, and the done box was clicked on and off, which also emptied
    // its date.
    const O::Lab_Order& o = d.Order();
    EXPECT_EQ(o.Lab_ID, "L2");
    EXPECT_EQ(o.Lab_Proc, "PFM");
    EXPECT_EQ(o.Price, "60");
    EXPECT_EQ(o.Payed, "0");
    EXPECT_EQ(o.Send, "2024/05/18");
    EXPECT_EQ(o.Recieve, "");
    EXPECT_EQ(o.IsDone, "0");
    EXPECT_EQ(o.Done_Date, "");
    // The record is the caller's to change.
    EXPECT_EQ(ann.Get_Visit_Proc_Lab_Price(0, 0), "50");
}

// Under Arabic the dialog shows the procedure and what the laboratory makes in Arabic and
// stores the catalogue's names; a name an older build stored translated is found and
// stored as the catalogue names it.
TEST_F(Lab_Orders, The_Order_Dialog_Shows_Names_Translated_And_Stores_Them_As_The_Catalogue) {
    Use_Language({"PFM", "خزف"});
    const QString impression = Module_LNG::Translate("Impression");
    const QString veneer = Module_LNG::Translate("Veneer");
    // If the loaded Arabic had no word for Veneer, both rounds of the loop would store the same
    // text and the dialog could not be shown to tell them apart, so the test stops here.
    ASSERT_NE(veneer, "Veneer");
    for (const QString& stored : {QString("Veneer"), veneer}) {
        SCOPED_TRACE(stored.toStdString());
        Patient(0).Set_Visit_Proc_Lab_Proc(0, 0, stored);
        Form_Patient_Visit_Proc_LAB d;
        d.Load_LAB_Proc(0, 0, 0);
        d.show();
        EXPECT_EQ(d.Label_Proc->text(), impression);
        EXPECT_EQ(d.Combo_Proc->currentText(), veneer);
        EXPECT_EQ(d.Combo_Proc->findText("Veneer"), -1);
        d.Label_Ok->click();
        EXPECT_EQ(d.Order().Lab_Proc, "Veneer");
    }
    // In the overview the row reads in Arabic too.
    O::Order_Row r;
    r.Proc_Name = "Impression";
    r.Teeth = "11";
    r.Lab_Proc = "PFM";
    EXPECT_EQ(O::Proc_Text(r), impression + ".11\n" + QString::fromUtf8("خزف"));
    ASSERT_EQ(Module_LNG::LNG_Load("en"), 0);
}

// Opens Bob's second procedure, which has a done date but no done mark, and presses Ok untouched.
// The date must come through unchanged although the done box is off; clearing happens on a click
// of the box, not on saving. The empty done and paid fields turn into "0".
TEST_F(Lab_Orders, A_Stored_Done_Date_Survives_Ok) {
    Form_Patient_Visit_Proc_LAB d;
    Patient(1).Set_Visit_Proc_Lab_DoneDate(0, 1, "2024/03/04");
    d.Load_LAB_Proc(1, 0, 1);
    d.show();
    EXPECT_EQ(d.Combo_Proc->currentText(), "");
    d.Label_Ok->click();
    EXPECT_EQ(d.Order().Done_Date, "2024/03/04");
    EXPECT_EQ(d.Order().IsDone, "0");
    EXPECT_EQ(d.Order().Payed, "0");
}

TEST_F(Lab_Orders, The_Overview_Saves_A_Confirmed_Order_Once) {
    Form_LAB_Info w;
    Open(w);
    EXPECT_EQ(w.Label_Count->text(), "6 items");
    // One entry for each of the twelve filter kinds. The entries must stand in the order of the
    // kinds, because further down a kind's value is used directly as the index to select.
    EXPECT_EQ(w.Combo1->count(), 12);
    // Six rows are taller than the viewport.
    EXPECT_TRUE(w.Scroll1->isVisibleTo(w.Picture_Back));
    // The log is compared with its length at this point, so lines written earlier do not matter.
    const int before = Change_Log_Lines("lab_procedure_change");
    // Closed without Ok: nothing.
    Script.Then("Form_Patient_Visit_Proc_LAB", [](QWidget* d) { d->close(); });
    Click_Proc(w, 1);
    // No step left pending proves the dialog did open and was closed. Without this check, a click
    // that missed the cell would also leave the log unchanged and look like a pass.
    EXPECT_EQ(Script.Pending(), 0);
    EXPECT_EQ(Change_Log_Lines("lab_procedure_change"), before);
    Script.Then("Form_Patient_Visit_Proc_LAB", [](QWidget* widget) {
        auto* d = static_cast<Form_Patient_Visit_Proc_LAB*>(widget);
        EXPECT_EQ(d->Label_Proc->text(), "Veneer");
        QTest::mouseClick(d->Check_Done, Qt::LeftButton);
        d->Text_Note->setText("sent by courier");
        d->Label_Ok->click();
    });
    Click_Proc(w, 1);
    // Exactly one line for one confirmed edit. The change has to arrive everywhere: in the record
    // in memory, in the patient's file and in the row the window already shows.
    EXPECT_EQ(Change_Log_Lines("lab_procedure_change"), before + 1);
    EXPECT_EQ(Patient(0).Get_Visit_Proc_Lab_IsDone(0, 1), "1");
    EXPECT_EQ(Patient(0).Get_Visit_Proc_Lab_Note(0, 1), "sent by courier");
    EXPECT_TRUE(QString::fromUtf8(Root.Get("DB/" + Module_DB::Current_DB().DB_Pin + "/7001.kv1"))
                    .contains("lab_procedure_change"));
    ASSERT_EQ(w.Rows().size(), 6u);
    EXPECT_EQ(w.Rows()[1].Done, "1");

    // Filters from the window: the box of the laboratory names, case counts.
    w.Combo1->setCurrentIndex(O::Lab_Name);
    EXPECT_TRUE(w.Combo_LAB->isVisibleTo(&w));
    w.Combo_LAB->setEditText("Lab");
    // The list is rebuilt some time after the text changes, hence the wait on the row count. Three
    // rows is the answer the name filter gives for "Lab": Impression, Other and Bridge. Emptying
    // the text next brings the list to zero, so the later wait for one row cannot be met by old
    // rows.
    ASSERT_TRUE(Wait_Until([&] { return w.Rows().size() == 3; }));
    w.Combo_LAB->setEditText("");
    ASSERT_TRUE(Wait_Until([&] { return w.Rows().empty(); }));
    EXPECT_EQ(w.Label_Count->text(), "0 items");
    w.Combo1->setCurrentIndex(O::Sent_Between);
    EXPECT_TRUE(w.Picture_Date->isVisibleTo(&w));
    w.Set_Range("2024/05/01", "2024/05/18");
    ASSERT_TRUE(Wait_Until([&] { return w.Rows().size() == 1; }));
    EXPECT_TRUE(w.Label_Date_Show->text().startsWith("From "));
}

// Eight more patients with one order each bring the list to 14 rows, the last of them patient 7107
// in row 13. The scroll range is the height of the rows plus 8, less the height of the viewport,
// so the far end brings the last row into view, where it can be clicked.
TEST_F(Lab_Orders, A_Tall_List_Scrolls_And_Patients_Open) {
    for (int i = 0; i < 8; ++i) {
        const int p = Add_Patient(QString::number(7100 + i), "Extra", "2024/05/03");
        Add_Proc(p, "Veneer");
    }
    QStringList opened;
    Launchers().Open_Patient_Profile = [&](const QString& pin, const QString& visit, bool a,
                                           bool b) {
        // Each opening adds three strings. The two flags are added up, so "0" means both were
        // false, and a total of six strings after the second click means exactly two openings.
        opened << pin << visit << QString::number(a + b);
    };
    Form_LAB_Info w;
    Open(w);
    ASSERT_EQ(w.Rows().size(), 14u);
    ASSERT_TRUE(w.Scroll1->isVisible());
    EXPECT_EQ(w.Scroll1->Max(), 14 * Lab_Rows_View::Row_Height + 8 - w.Picture_Back->height());
    w.Scroll1->Set_Value(w.Scroll1->Max());
    EXPECT_EQ(w.Picture_Frame->Offset(), w.Scroll1->Max());
    Lab_Rows_View::Part part;
    // Asked for after scrolling, because the rectangle is in the view's own coordinates; Row_At
    // then has to turn the same point back into row 13.
    const QPoint bottom(w.Picture_Frame->Part_Rect(13, Lab_Rows_View::Part::Name).center());
    EXPECT_EQ(w.Picture_Frame->Row_At(bottom, &part), 13);
    QTest::mouseClick(w.Picture_Frame, Qt::LeftButton, {}, bottom);
    EXPECT_EQ(opened, (QStringList{"7107", "0", "0"}));
    // The done mark opens the patient and changes nothing.
    QTest::mouseClick(w.Picture_Frame, Qt::LeftButton, {},
                      w.Picture_Frame->Part_Rect(13, Lab_Rows_View::Part::Done).center());
    EXPECT_EQ(opened.size(), 6);
}

// Adds no laboratories or patients itself. Its tests work on the demo orders the base class
// provides, so they check that rows exist and not how many.
class Lab_Orders_Demo : public Procedures_Test {
  protected:
    Lab_Orders_Demo() : Procedures_Test(36) {}
};

TEST_F(Lab_Orders_Demo, Screenshots_English_And_Right_To_Left) {
    // Left to right comes first, because the Arabic words stay loaded once set. Each round builds
    // a new window after the language is settled. In Arabic the layout is mirrored: the count
    // moves to the right half, and the patient column lies to the right of the procedure column.
    for (bool rtl : {false, true}) {
        if (rtl)
            Use_Language({"LAB", "المختبر", "All procedures", "كل الإجراءات", "items", "عناصر"});
        Form_LAB_Info w;
        w.Load_Wait = 0;
        w.show();
        // Waits at most 500 times 10 ms, about five seconds, and gives up silently; the row check
        // that follows reports a window that never finished.
        for (int i = 0; i < 500 && w.Picture_Splash->isVisible(); ++i) QTest::qWait(10);
        EXPECT_GT(w.Rows().size(), 0u);
        EXPECT_EQ(w.layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
        if (rtl) {
            EXPECT_GT(w.Label_Count->x(), w.width() / 2);
            EXPECT_GT(w.Picture_Frame->Part_Rect(0, Lab_Rows_View::Part::Patient).x(),
                      w.Picture_Frame->Part_Rect(0, Lab_Rows_View::Part::Proc).x());
        }
        Save_Screenshot(&w, rtl ? "lab_orders_rtl" : "lab_orders");
    }
}

// Under the shipped Arabic the overview reads in Arabic: its captions, the column titles and
// the demo's procedures with what each asks of the laboratory.
TEST_F(Lab_Orders_Demo, Under_Arabic_The_Procedures_And_Captions_Read_In_Arabic) {
    ASSERT_EQ(Module_LNG::LNG_Load(QStringLiteral("ar")), 0);
    Form_LAB_Info w;
    w.Load_Wait = 0;
    w.show();
    for (int i = 0; i < 500 && w.Picture_Splash->isVisible(); ++i) QTest::qWait(10);
    ASSERT_GT(w.Rows().size(), 0u);
    // One Arabic letter is enough for a line to pass, so teeth numbers and dots beside the word do
    // no harm. Empty lines are let through by the caller, as an order need not name what the
    // laboratory makes.
    const auto arabic = [](const QString& text) {
        for (const QChar c : text)
            if (c.script() == QChar::Script_Arabic) return true;
        return false;
    };
    for (const O::Order_Row& r : w.Rows())
        for (const QString& line : O::Proc_Text(r).split(QLatin1Char('\n')))
            EXPECT_TRUE(line.isEmpty() || arabic(line)) << line.toStdString();
    // Laboratory names are stored data and not captions, so they are collected and handed over
    // with the window.
    QStringList labs;
    for (int i = 0; i < State().Settings.LAB_Name_List.ListCount(); ++i)
        labs << State().Settings.LAB_Name_List.List(i);
    const QStringList left = Left_In_English(&w, labs);
    EXPECT_TRUE(left.isEmpty()) << "shown in English:\n" << left.join('\n').toStdString();
    Save_Screenshot(&w, "lab_orders_ar");
}

// A laboratory name or procedure wider than its place is cut with "…" inside it, in both
// directions, and shows whole in a tip; one that fits has no tip.
TEST_F(Lab_Orders_Demo, Texts_Wider_Than_Their_Place_Are_Cut_And_Show_Whole_In_A_Tip) {
    using Part = Lab_Rows_View::Part;
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        if (rtl) {
            ASSERT_EQ(Module_LNG::LNG_Load(QStringLiteral("ar")), 0);
        }
        Form_LAB_Info w;
        w.Load_Wait = 0;
        w.show();
        for (int i = 0; i < 500 && w.Picture_Splash->isVisible(); ++i) QTest::qWait(10);
        Lab_Rows_View* view = w.Picture_Frame;
        const QFontMetrics fm = view->fontMetrics();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // The previous tip has to be gone before the next is asked for, or a part without a tip
        // would seem to show its neighbour's.
        const auto tip_at = [view](int row, Part part) {
            QToolTip::hideText();
            EXPECT_TRUE(Wait_Until([] { return !QToolTip::isVisible(); }, 3000));
            return Shown_Tool_Tip(view, view->Part_Rect(row, part).center());
        };
        int cut_rows = 0, whole_rows = 0;
        for (int row = 0; row < int(w.Rows().size()); ++row) {
            // Rows whose laboratory cell is not wholly inside the view are skipped, since a tip is
            // asked for at the middle of a cell.
            if (!view->rect().contains(view->Part_Rect(row, Part::Lab))) continue;  // out of view
            const O::Order_Row& r = w.Rows()[size_t(row)];
            for (Part part : {Part::Proc, Part::Lab}) {
                const QString whole = part == Part::Proc ? O::Proc_Text(r) : O::Lab_Text(r);
                bool cut = false;
                // Part_Text gives the lines as drawn and reports whether one was shortened. Each
                // drawn line must fit the cell when measured in the view's own font, and the tip
                // must be the full text exactly when something was cut.
                const QString shown = view->Part_Text(row, part, &cut);
                const int width = view->Part_Rect(row, part).width();
                for (const QString& line : shown.split(QLatin1Char('\n')))
                    EXPECT_LE(fm.horizontalAdvance(line), width) << line.toStdString();
                EXPECT_EQ(tip_at(row, part), cut ? whole : QString()) << whole.toStdString();
                // The conditional picks which counter to raise. Both must end above zero,
                // otherwise the loop could pass without having met a cut name or one that fits.
                if (part == Part::Lab) ++(cut ? cut_rows : whole_rows);
            }
        }
        // The demo has a laboratory name too wide for its place and one that fits.
        EXPECT_GT(cut_rows, 0);
        EXPECT_GT(whole_rows, 0);
        Save_Screenshot(&w, rtl ? "lab_orders_cut_rtl" : "lab_orders_cut");
    }
    Module_LNG::LNG_Load(QStringLiteral("en"));
}

namespace {

// An order sent, one received and one done, in the patients' files.
class Lab_Headings : public Procedures_Test {
  protected:
    Lab_Headings() {
        Set_Labs({"Lab One", "Dental Lab"});
        const int ann = Add_Patient("7201", "Ann", "2024/05/10");
        Add_Proc(ann, "Impression", "11", "2024/05/18", "", "0", "", "L1", "Lab One", "PFM", "50");
        const int bob = Add_Patient("7202", "Bob", "2024/05/02");
        Add_Proc(bob, "Crown work", "21", "2024/05/03", "2024/05/09", "0", "", "L2", "Dental Lab",
                 "Zirconium", "80", "1");
        const int cem = Add_Patient("7203", "Cem", "2024/04/20");
        Add_Proc(cem, "Bridge", "", "2024/04/21", "2024/04/28", "1", "2024/04/30", "L1", "Lab One",
                 "PFM", "120", "1");
        for (const char* pin : {"7201", "7202", "7203"})
            EXPECT_EQ(Module_DB::Write_Patient_File(pin, true, "id_change"),
                      Module_DB::Save_Result::Stored);
    }
    // Runs even when an ASSERT leaves a test halfway through a language, so Arabic does not carry
    // over to the next test.
    ~Lab_Headings() override { (void)Module_LNG::LNG_Load(QStringLiteral("en")); }

    // The first and last column of the ink inside a part of the picture; Left -1 when none.
    struct Span {
        int Left = -1;
        int Right = -1;
    };
    // Turns the margins around the ink into columns of the whole picture. The part is clipped to
    // the picture first, so the margins are added to edges that lie inside it. QRect::right() is
    // the last column itself: a part from 100 with width 50 ends at 149, and margins of 5 and 10
    // give 105 to 139.
    static Span Ink_Span(const QImage& shot, const QRect& part, int ink_below) {
        const Ink_Margins m = Ink_In(shot, part, ink_below);
        if (m.Left < 0) return {};
        const QRect r = part & shot.rect();
        return {r.left() + m.Left, r.right() - m.Right};
    }
};

// The titles are grey on the window's ground, the rows black on white.
constexpr int Grey_Ink = 180;
// Both values are the limit passed to Ink_In, below which a pixel counts as ink. The lower one
// takes in darker pixels only.
constexpr int Black_Ink = 110;
// Letters differ in their side bearings.
constexpr int Bearing = 3;

}  // namespace

// Each column title stands over the texts of the column it names and starts at the edge they
// start at, in English and in Arabic, also in a window opened after a switch either way; the
// count, "Show:" and the date range stand at the reading side of their boxes.
TEST_F(Lab_Headings, Each_Title_Stands_Over_Its_Column_In_Both_Directions) {
    using Part = Lab_Rows_View::Part;
    const std::vector<QStringList> cases{{"en"}, {"ar"}, {"ar", "en"}, {"ar", "en", "ar"}};
    for (const QStringList& languages : cases) {
        const QString path = languages.join(" -> ");
        SCOPED_TRACE(path.toStdString());
        for (const QString& code : languages) ASSERT_EQ(Module_LNG::LNG_Load(code), 0);
        // The last language of the case is the one in force. The ones before it are there to show
        // that nothing of an earlier direction sticks to a window opened later.
        const bool rtl = languages.last() == "ar";
        Form_LAB_Info w;
        w.Load_Wait = 0;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_TRUE(Wait_Until([&] { return !w.Picture_Splash->isVisible(); }));
        ASSERT_EQ(w.Rows().size(), 3u);
        ASSERT_EQ(w.layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
        const QImage shot = w.grab().toImage();
        const struct {
            QLabel* Title;
            Part Column;
        } columns[] = {{w.Label_Title_Proc, Part::Proc},
                       {w.Label_Title_Send, Part::Send},
                       {w.Label_Title_Recieve, Part::Recieve},
                       {w.Label_Title_LAB, Part::Lab}};
        for (const auto& c : columns) {
            SCOPED_TRACE(c.Title->objectName().toStdString());
            // Title and cells are both mapped to window coordinates, as they sit in different
            // parent widgets and their columns are compared directly.
            const Span title =
                Ink_Span(shot, QRect(c.Title->mapTo(&w, QPoint()), c.Title->size()), Grey_Ink);
            Span texts;
            for (int row = 0; row < 3; ++row) {
                const QRect part = w.Picture_Frame->Part_Rect(row, c.Column);
                const Span s =
                    Ink_Span(shot, QRect(w.Picture_Frame->mapTo(&w, part.topLeft()), part.size()),
                             Black_Ink);
                if (s.Left < 0) continue;  // the sent order has no dates back yet
                // The column's span grows to cover all rows. Left needs its own test for the first
                // row, because the starting -1 would win every qMin; for Right the same -1 simply
                // loses to qMax.
                texts.Left = texts.Left < 0 ? s.Left : qMin(texts.Left, s.Left);
                texts.Right = qMax(texts.Right, s.Right);
            }
            ASSERT_GE(title.Left, 0) << "the title shows nothing";
            ASSERT_GE(texts.Left, 0) << "the column shows nothing";
            // The two spans overlap when each begins before the other ends. A title at 100 to 140
            // over texts at 98 to 180 passes, and left to right its edge is 2 pixels off, within
            // the 3 allowed. Overlap alone would accept a title shifted along its column, hence
            // the edge check after it.
            EXPECT_TRUE(title.Left <= texts.Right && texts.Left <= title.Right)
                << "title " << title.Left << "-" << title.Right << ", column " << texts.Left << "-"
                << texts.Right;
            if (rtl)
                EXPECT_NEAR(title.Right, texts.Right, Bearing);
            else
                EXPECT_NEAR(title.Left, texts.Left, Bearing);
        }
        if (rtl && path == "ar") Save_Screenshot(&w, "lab_orders_titles_ar");

        // The date range shows with its filter; no order lies in this month.
        w.Combo1->setCurrentIndex(O::Date_Between);
        // Empty rows alone are not enough: the list area must be visible again too, because the
        // window is grabbed next.
        ASSERT_TRUE(Wait_Until([&] { return w.Rows().empty() && w.Picture_Back->isVisible(); }));
        ASSERT_TRUE(w.Picture_Date->isVisible());
        const QImage filtered = w.grab().toImage();
        for (QLabel* l : {w.Label_Count, w.Label1, w.Label_Date_Show}) {
            SCOPED_TRACE(l->objectName().toStdString());
            const Ink_Margins m =
                Ink_In(filtered, QRect(l->mapTo(&w, QPoint()), l->size()), Black_Ink);
            ASSERT_GE(m.Left, 0) << "it shows nothing";
            EXPECT_LE(rtl ? m.Right : m.Left, Bearing) << m.Left << " | " << m.Right;
        }
    }
}

namespace {

// One order whose laboratory and note are given by each case.
class Lab_Row_Texts : public Procedures_Test {
  protected:
    Lab_Row_Texts() {
        Set_Labs({"Lab One"});
        Add_Patient("7301", "Ann", "2024/05/10");
        Add_Proc(0, "Impression", "11", "2024/05/18", "", "0", "", "L1", "Lab One", "PFM");
    }
    ~Lab_Row_Texts() override { (void)Module_LNG::LNG_Load(QStringLiteral("en")); }
    // The list's picture with the order's laboratory and note, in the language in force.
    QImage Shown(const QString& lab, const QString& note) {
        // The order keeps id L1 and its stored name; replacing the only entry of the list is what
        // changes the name shown.
        Set_Labs({lab});
        Patient(0).Set_Visit_Proc_Lab_Note(0, 0, note);
        EXPECT_EQ(Module_DB::Write_Patient_File("7301", true, "id_change"),
                  Module_DB::Save_Result::Stored);
        Form_LAB_Info w;
        w.Load_Wait = 0;
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_TRUE(Wait_Until([&] { return !w.Picture_Splash->isVisible(); }));
        // This function returns an image, so ASSERT cannot be used. The failure is recorded and a
        // null image returned, which the test checks before comparing.
        if (w.Rows().size() != 1u) {
            ADD_FAILURE() << w.Rows().size() << " rows";
            return {};
        }
        const auto box = [&w](Lab_Rows_View::Part part) {
            const QRect r = w.Picture_Frame->Part_Rect(0, part);
            return QRect(w.Picture_Frame->mapTo(&w, r.topLeft()), r.size());
        };
        // Boxes, font, alignment and laboratory text are kept from the window just grabbed, and
        // Drawn reads them. Shown must therefore run first, and the members describe the latest
        // call.
        Note_Box = box(Lab_Rows_View::Part::Note);
        Lab_Box = box(Lab_Rows_View::Part::Lab);
        Lab_Text = O::Lab_Text(w.Rows()[0]);
        Font = w.Picture_Frame->font();
        Align = (w.isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        if (!note.isEmpty() && w.isRightToLeft() && note.isRightToLeft())
            Save_Screenshot(&w, QStringLiteral("lab_orders_arabic_note_ar"));
        return w.grab().toImage();
    }
    // The text over the picture, in the box, as a painter reading in the direction given
    // lays it out.
    QImage Drawn(QImage image, const QRect& box, const QString& text, const QColor& pen, int flags,
                 Qt::LayoutDirection direction) const {
        // The image came in by value, so painting leaves the caller's picture as it was.
        // AlignAbsolute keeps Qt from swapping left and right for the painter's direction: the
        // side comes from the window, and the direction only decides how the letters and
        // punctuation run. A Latin note in an Arabic window thus stands on the right but reads
        // left to right.
        QPainter painter(&image);
        painter.setLayoutDirection(direction);
        painter.setFont(Font);
        painter.setPen(pen);
        painter.drawText(box, Align | Qt::AlignAbsolute | flags, text);
        painter.end();
        return image.copy(box);
    }
    // The text's first letter with a direction of its own decides, so "(2) مختبر" counts as right
    // to left despite its opening bracket and digit.
    static Qt::LayoutDirection Own(const QString& text) {
        return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    }
    static Qt::LayoutDirection Other(const QString& text) {
        return text.isRightToLeft() ? Qt::LeftToRight : Qt::RightToLeft;
    }
    QRect Note_Box, Lab_Box;
    QString Lab_Text;
    QFont Font;
    int Align = 0;
};

}  // namespace

// A laboratory's name and a note read in the direction of their own letters, as a line box
// shows them, in both languages: an Arabic note keeps its full stop at its end (the left), a
// Latin one as before.
TEST_F(Lab_Row_Texts, The_Laboratory_And_The_Note_Read_In_The_Direction_Of_Their_Letters) {
    const struct {
        const char* Lab;
        const char* Note;
    } cases[] = {{"Lab One", "after food."},
                 {"مختبر الابتسامة", "بعد الأكل."},
                 {"(2) مختبر", "كل 8 ساعات!"},
                 {"Lab 3.", "...open 21"}};
    const QColor grey(96, 96, 96);
    for (const char* code : {"en", "ar"}) {
        ASSERT_EQ(Module_LNG::LNG_Load(QString::fromLatin1(code)), 0);
        for (const auto& c : cases) {
            const QString lab = QString::fromUtf8(c.Lab), note = QString::fromUtf8(c.Note);
            SCOPED_TRACE(std::string(code) + ": " + c.Lab + " / " + c.Note);
            // The same order without its note gives the ground on which the expected note is
            // painted. The comparison is pixel for pixel, so font, colour, wrapping and box have
            // to agree with the view's own drawing.
            const QImage empty = Shown(lab, QString());
            const QImage shown = Shown(lab, note);
            ASSERT_FALSE(shown.isNull());
            const QImage own = Drawn(empty, Note_Box, note, grey, Qt::TextWordWrap, Own(note));
            EXPECT_EQ(shown.copy(Note_Box), own);
            // The case tells the directions apart.
            EXPECT_NE(own, Drawn(empty, Note_Box, note, grey, Qt::TextWordWrap, Other(note)));
            // The laboratory's lines over a bare box.
            QImage bare = shown;
            // The cell is wiped with the colour of its top left pixel, which works as long as the
            // ground is one plain colour and no letter touches that corner. The temporary painter
            // ends with the statement, leaving the image free for the next one. The direction is
            // taken from the name and applied to the whole cell, price line included.
            QPainter(&bare).fillRect(Lab_Box, bare.pixelColor(Lab_Box.topLeft()));
            EXPECT_EQ(shown.copy(Lab_Box), Drawn(bare, Lab_Box, Lab_Text, Qt::black, 0, Own(lab)));
        }
    }
}
