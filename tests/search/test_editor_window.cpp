// The criterion editor offscreen: every panel's "Add", codes opened again, refused bounds,
// Escape, and its pictures in both reading directions.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <functional>
#include <memory>

#include "keyboard.h"
#include "qt_print.h"
#include "search/form_advsearch_add.h"
#include "search/search_state.h"
#include "search_fixture.h"
#include "ui_common/form_sel_date.h"
#include "ui_common/form_sel_time.h"
#include "ui_test_support.h"

namespace {

using Editor = Form_AdvSearch_Add;

// Each test hands a code to the editor through the shared Module_AdvSearch state and reads the
// outcome back from the same field. An empty code stands for a new criterion.
class Editor_Window : public Search_Test {
  protected:
    // The theme goes in before any editor is built, so every window a test opens, and every
    // picture it saves, is drawn with it.
    Editor_Window() { Install_Builtin_Theme(Root); }

    // Overwrites the shared code first and only then builds the window, so nothing left by an
    // earlier case reaches the new one. The caller owns the window; it closes for good when the
    // pointer goes out of scope.
    std::unique_ptr<Editor> Open(const QString& code) {
        Module_AdvSearch::Search().Edited_Criterion_Code = code;
        auto w = std::make_unique<Editor>();
        w->show();
        return w;
    }
    // Reads the live field, not a copy taken by Open, so it tells whether "Add" has written to it.
    static QString Edited() { return Module_AdvSearch::Search().Edited_Criterion_Code; }
};

// Finds the "Add" button of the current panel. Qt reports a child as visible only while its
// parents are shown too, so the buttons of hidden panels drop out. Returns null when no panel is
// in view, as after the window has closed.
QPushButton* Shown_Add(Editor& w) {
    QPushButton* shown = nullptr;
    for (QPushButton* b : {w.Label_Text_Save, w.Label_Birthday_Save, w.Label_Empty_Save,
                           w.Label_MoneyRange_Save, w.Label_Date_Save, w.Label_Time_Save}) {
        if (!b->isVisible()) continue;
        // A second visible button is recorded as a failure but does not stop the loop; the later
        // button is then returned.
        EXPECT_EQ(shown, nullptr) << "two panels in view";
        shown = b;
    }
    return shown;
}

// Staff click into the box, empty it and type the text.
void Type(QLineEdit* box, const QString& text) {
    // A fatal assertion leaves only this helper. The calling test goes on and fails later on the
    // code it compares.
    ASSERT_TRUE(Keyboard::Focus(box));
    box->clear();
    Keyboard::Type(text);
}

// Clicks the picker label; the date or time picker that opens takes the value ("" closes it
// without a choice).
void Pick(QLabel* label, const QString& value) {
    // The handler is set before the click, because a modal picker holds the click up until it is
    // closed. The type of the window that opens decides how the value is read: yyyy/MM/dd for a
    // date, hh:mm:ss for a time.
    When_Modal([value](QWidget* w) {
        if (auto* d = qobject_cast<Form_Sel_Date*>(w)) {
            if (value.isEmpty()) return d->reject();
            d->Calendar1->setSelectedDate(QDate::fromString(value, "yyyy/MM/dd"));
            QTest::mouseClick(d->Label_Ok, Qt::LeftButton);
        } else if (auto* t = qobject_cast<Form_Sel_Time*>(w)) {
            if (value.isEmpty()) return t->reject();
            t->Text_Time->setTime(QTime::fromString(value, "hh:mm:ss"));
            QTest::mouseClick(t->Label_Ok, Qt::LeftButton);
        } else {
            // An unexpected dialog is closed as well as reported, so that it does not keep the
            // test waiting.
            ADD_FAILURE() << "no picker";
            static_cast<QDialog*>(w)->reject();
        }
    });
    QTest::mouseClick(label, Qt::LeftButton);
}

// The index in the list is the age itself. Qt sends activated only for a choice made by the user,
// not for setCurrentIndex, so it is emitted by hand; without it the birthday label would not
// follow the age.
void Choose_Age(QComboBox* ages, int age) {
    ages->setCurrentIndex(age);
    emit ages->activated(age);
}

}  // namespace

TEST_F(Editor_Window, Opens_On_The_Text_Panel_With_Its_Presets) {
    auto w = Open("");
    EXPECT_EQ(w->windowTitle(), "Add new query");
    // Indexes 0 to 30. The tests below choose a kind by this index, so a kind inserted in the
    // middle shifts their numbers.
    EXPECT_EQ(w->Combo1->count(), 31);
    EXPECT_EQ(w->Combo1->currentText(), "Patient first name");
    // Three general choices come first, then visit numbers 1 to 31. Visit number n therefore
    // stands at index n + 2, and 31 at index 33.
    EXPECT_EQ(w->Combo_Visit_Option->count(), 34);
    EXPECT_EQ(w->Combo_Visit_Option->itemText(33), "Visit number 31");
    EXPECT_TRUE(w->Picture_Text->isVisible());
    EXPECT_FALSE(w->Combo_Visit_Option->isVisible());
    EXPECT_EQ(w->Text_Text_LookFor->text(), "");
    EXPECT_TRUE(w->Option_Text_Included->isChecked());
    EXPECT_FALSE(w->Check_Match_Case->isChecked());
    EXPECT_FALSE(w->Check_Full_Text->isChecked());
    // The clock of the fixture stands at 2026/03/14.
    EXPECT_EQ(w->Label_BirthdayFrom->text(), "1/1/1997");
    EXPECT_EQ(w->Label_BirthdayTo->text(), "1/1/2017");
    // Ages are plain differences of years against the fixture's clock: 2026 - 1997 = 29 and 2026 -
    // 2017 = 9. The "from" date is the earlier one and so carries the higher age.
    EXPECT_EQ(w->Combo_AgeFrom->currentIndex(), 29);
    EXPECT_EQ(w->Combo_AgeTo->currentIndex(), 9);
    // The preset range covers the seven days up to the fixture's today.
    EXPECT_EQ(w->Label_Date_From->text(), "2026/03/07");
    EXPECT_EQ(w->Label_Date_To->text(), "2026/03/14");
    EXPECT_EQ(w->Label_Time_From->text(), "00:00:00");
    EXPECT_EQ(w->Text_DealTotal_From->text(), "0");
    Save_Screenshot(w.get(), "criterion_editor");
    // Index 14 is the birthday kind, which brings its own panel into view for the second picture.
    w->Combo1->setCurrentIndex(14);
    Save_Screenshot(w.get(), "criterion_editor_birthday");
}

// Each case picks a kind, fills its panel, clicks the one visible "Add" and compares the whole
// code. Fields are joined with #: the kind's name, its values, 1 for included or inside and 0 for
// the opposite, and for visit kinds the index of the visit choice. Text codes carry two check box
// flags and the kind's index at the end instead.
TEST_F(Editor_Window, Each_Panel_Adds_Its_Code) {
    const struct {
        int Kind;
        std::function<void(Editor&)> Fill;
        QString Code;
    } cases[] = {
        {0, [](Editor&) {}, "text##1#0#0#0"},
        {1, [](Editor& w) { Type(w.Text_Text_LookFor, "Smith"); }, "text#U21pdGgg#1#0#0#1"},
        {11,
         [](Editor& w) {
             // The text holds the separator # itself. It is stored encoded, so the code still
             // splits into the right fields.
             Type(w.Text_Text_LookFor, "a\"b#c");
             w.Option_Text_Not_Included->click();
             w.Check_Match_Case->click();
             w.Check_Full_Text->click();
         },
         "text#YSJiI2Mg#0#1#1#11"},
        {13, [](Editor&) {}, "gender#female"},
        {15, [](Editor&) {}, "dealfinished#1"},
        {16, [](Editor&) {}, "dealfinished#0"},
        {14,
         [](Editor& w) {
             // Age 40 gives the first day of the year 2026 - 40 = 1986.
             Choose_Age(w.Combo_AgeFrom, 40);
             EXPECT_EQ(w.Label_BirthdayFrom->text(), "1/1/1986");
             Pick(w.Label_BirthdayTo, "1990/05/17");
             // The link also works from date to age, by year alone: 2026 - 1990 = 36, although on
             // 2026/03/14 the birthday of 17 May has not yet come round.
             EXPECT_EQ(w.Combo_AgeTo->currentIndex(), 36);
             w.Option_Birthday_Not_Between->click();
         },
         "birthday#1/1/1986#1990/05/17#0"},
        {18,
         [](Editor& w) {
             // An emptied bound counts as 0. The box is refilled with "0" too, which is checked
             // after the click for this kind.
             w.Text_DealTotal_From->clear();
             Type(w.Text_DealTotal_To, "5000");
         },
         "dealrest#0#5000#1"},
        {22,
         [](Editor& w) {
             w.Text_DealTotal_From->clear();
             w.Text_DealTotal_To->clear();
         },
         "patientweight#0#0#1"},
        {20,
         [](Editor& w) {
             // A start above the end is accepted and written as typed; the bounds are not swapped.
             Type(w.Text_DealTotal_From, "500");
             Type(w.Text_DealTotal_To, "100");
             w.Option_Range_Outside->click();
         },
         "visitcount#500#100#0"},
        {26,
         [](Editor& w) {
             EXPECT_TRUE(w.Combo_Visit_Option->isVisible());
             // Index 5 is visit number 3; the code keeps the index, not the visit number.
             w.Combo_Visit_Option->setCurrentIndex(5);
             Type(w.Text_DealTotal_To, "50");
         },
         "visitpay#0#50#1#5"},
        {24,
         [](Editor& w) {
             // A rejected picker leaves the label at its preset, hence 2026/03/07 in the code.
             Pick(w.Label_Date_From, "");  // closed without a choice
             Pick(w.Label_Date_To, "2026/04/30");
             w.Combo_Visit_Option->setCurrentIndex(33);
         },
         "visitdate#2026/03/07#2026/04/30#1#33"},
        {29,
         [](Editor& w) {
             // The appointment kinds offer no visit list, yet their code still ends in a visit
             // choice: 2, the last visit.
             EXPECT_FALSE(w.Combo_Visit_Option->isVisible());
             w.Option_Date_Not_Between->click();
         },
         "appdate#2026/03/07#2026/03/14#0#2"},
        {30,
         [](Editor& w) {
             Pick(w.Label_Time_From, "08:00:00");
             Pick(w.Label_Time_To, "12:00:00");
         },
         "apptime#08:00:00#12:00:00#1#2"},
        {25,
         [](Editor& w) {
             w.Combo_Visit_Option->setCurrentIndex(1);
             Pick(w.Label_Time_To, "");
         },
         "visittime#00:00:00#00:00:00#1#1"},
    };
    for (const auto& c : cases) {
        // A fresh window for each case, so no value typed for one kind carries over to the next.
        auto w = Open("");
        w->Combo1->setCurrentIndex(c.Kind);
        c.Fill(*w);
        QPushButton* add = Shown_Add(*w);
        // Fatal, because clicking a null button would crash the run instead of naming the kind.
        ASSERT_NE(add, nullptr) << c.Kind;
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_EQ(Edited(), c.Code) << c.Kind;
        EXPECT_EQ(w->result(), QDialog::Accepted) << c.Kind;
        EXPECT_FALSE(w->isVisible()) << c.Kind;
        if (c.Kind == 18) {
            EXPECT_EQ(w->Text_DealTotal_From->text(), "0");
        }
    }
    // Plain collects the messages shown to the user; none of these inputs, empty and reversed
    // bounds included, may raise one.
    EXPECT_TRUE(Plain.isEmpty()) << Plain.join(" | ");
}

// The way back: a stored code must select its kind, panel and values. Clicking "Add" untouched
// must then give the identical code, so opening and saving a criterion does not alter it.
TEST_F(Editor_Window, Each_Code_Opens_Its_Controls_Again) {
    const struct {
        QString Code;
        std::function<void(Editor&)> Check;
    } cases[] = {
        {"text#U21pdGgg#0#1#1#1",
         [](Editor& w) {
             EXPECT_EQ(w.Combo1->currentIndex(), 1);
             EXPECT_TRUE(w.Picture_Text->isVisible());
             EXPECT_EQ(w.Text_Text_LookFor->text(), "Smith");
             EXPECT_TRUE(w.Option_Text_Not_Included->isChecked());
             EXPECT_TRUE(w.Check_Match_Case->isChecked());
             EXPECT_TRUE(w.Check_Full_Text->isChecked());
         }},
        {"dealtotal#100#900#1", [](Editor& w) { EXPECT_TRUE(w.Option_Range_Inside->isChecked()); }},
        {"dealtotal#100#900#0",
         [](Editor& w) {
             EXPECT_EQ(w.Combo1->currentIndex(), 17);
             EXPECT_TRUE(w.Picture_MoneyRange->isVisible());
             EXPECT_EQ(w.Text_DealTotal_From->text(), "100");
             EXPECT_EQ(w.Text_DealTotal_To->text(), "900");
             EXPECT_TRUE(w.Option_Range_Outside->isChecked());
         }},
        {"visitpay#0#50#1#5",
         [](Editor& w) {
             EXPECT_EQ(w.Combo1->currentText(), "Visit pay");
             EXPECT_TRUE(w.Combo_Visit_Option->isVisible());
             // Index 5 less 2 gives visit number 3.
             EXPECT_EQ(w.Combo_Visit_Option->currentText(), "Visit number 3");
         }},
        {"apptime#08:00:00#12:00:00#1#2",
         [](Editor& w) {
             EXPECT_EQ(w.Combo1->currentText(), "Appointment time");
             EXPECT_EQ(w.Label_Time_From->text(), "08:00:00");
             EXPECT_EQ(w.Label_Time_To->text(), "12:00:00");
             EXPECT_TRUE(w.Option_Time_Between->isChecked());
             EXPECT_EQ(w.Combo_Visit_Option->currentText(), "Last visit");
         }},
        {"birthday#1/1/1997#1990/05/17#0",
         [](Editor& w) {
             EXPECT_TRUE(w.Picture_Birthday->isVisible());
             // The date keeps the spelling it has in the code, even though the other bound is
             // written as 1/1/1997. Rewriting either would break the comparison after "Add".
             EXPECT_EQ(w.Label_BirthdayTo->text(), "1990/05/17");
             EXPECT_EQ(w.Combo_AgeFrom->currentIndex(), 29);
             EXPECT_EQ(w.Combo_AgeTo->currentIndex(), 36);
             EXPECT_TRUE(w.Option_Birthday_Not_Between->isChecked());
         }},
        {"birthday#1900/01/01#2030/01/01#1",
         [](Editor& w) {  // ages outside the lists leave them at their presets
             // The years give 2026 - 1900 = 126 and 2026 - 2030 = -4, neither of which has an
             // entry. The labels must still keep the dates, as the code is composed again from
             // them.
             EXPECT_EQ(w.Combo_AgeFrom->currentIndex(), 29);
             EXPECT_EQ(w.Combo_AgeTo->currentIndex(), 9);
         }},
        {"gender#male", [](Editor& w) { EXPECT_TRUE(w.Picture_Empty->isVisible()); }},
        {"dealfinished#0", [](Editor& w) { EXPECT_EQ(w.Combo1->currentIndex(), 16); }},
        {"visitdate#2024/01/01#2024/12/31#0#3",
         [](Editor& w) {
             EXPECT_EQ(w.Combo1->currentIndex(), 24);
             EXPECT_EQ(w.Label_Date_From->text(), "2024/01/01");
             EXPECT_TRUE(w.Option_Date_Not_Between->isChecked());
             EXPECT_EQ(w.Combo_Visit_Option->currentIndex(), 3);
         }},
    };
    for (const auto& c : cases) {
        auto w = Open(c.Code);
        c.Check(*w);
        // Unchanged, the panel composes the same code.
        QTest::mouseClick(Shown_Add(*w), Qt::LeftButton);
        EXPECT_EQ(Edited(), c.Code);
    }
    // A code of no known kind, or short of fields, opens what it can.
    auto w = Open("Text#x");
    EXPECT_EQ(w->Combo1->currentIndex(), 0);
    EXPECT_EQ(w->Text_Text_LookFor->text(), "");
    auto s = Open("visitdate#2024/01/01");
    EXPECT_EQ(s->Combo1->currentIndex(), 24);
    EXPECT_EQ(s->Label_Date_From->text(), "2024/01/01");
    // The missing end field leaves the preset, the fixture's today.
    EXPECT_EQ(s->Label_Date_To->text(), "2026/03/14");
}

// Both boxes are wrong, but the check stops at the first, so each "Add" gives one message and puts
// the focus on the box to correct. The shared code is written only once both bounds are numbers.
TEST_F(Editor_Window, A_Bound_That_Is_No_Number_Keeps_The_Window_And_The_Code) {
    auto w = Open("dealtotal#1#2#1");
    Type(w->Text_DealTotal_From, "abc");
    Type(w->Text_DealTotal_To, "x");
    QTest::mouseClick(w->Label_MoneyRange_Save, Qt::LeftButton);
    EXPECT_EQ(Plain, QStringList({"Invalid value"}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->focusWidget(), w->Text_DealTotal_From);
    EXPECT_EQ(Edited(), "dealtotal#1#2#1");
    // The to box is reported on the next "Add".
    Type(w->Text_DealTotal_From, "5");
    QTest::mouseClick(w->Label_MoneyRange_Save, Qt::LeftButton);
    // One more message, not two: the "from" box now passes.
    EXPECT_EQ(Plain.size(), 2);
    EXPECT_EQ(w->focusWidget(), w->Text_DealTotal_To);
    EXPECT_EQ(Edited(), "dealtotal#1#2#1");
    // Signs and decimals are valid, and an end below the start is no error here either.
    Type(w->Text_DealTotal_To, "-7.5");
    QTest::mouseClick(w->Label_MoneyRange_Save, Qt::LeftButton);
    EXPECT_EQ(Edited(), "dealtotal#5#-7.5#1");
}

TEST_F(Editor_Window, Escape_Changes_Nothing) {
    // The list holds char pointers; each is converted into a QString of its own, which is why the
    // loop variable is a value.
    for (const QString code : {"", "visitpay#0#50#1#5"}) {
        auto w = Open(code);
        // Kind and bound are changed first, so there is something that Escape could wrongly keep.
        w->Combo1->setCurrentIndex(17);
        Type(w->Text_DealTotal_From, "300");
        // The window has to be active for the key press to reach it.
        ASSERT_TRUE(Keyboard::Activate(w.get()));
        Keyboard::Press(Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), QDialog::Rejected);
        EXPECT_EQ(Edited(), code);
    }
}

TEST_F(Editor_Window, Right_To_Left) {
    // The shipped Arabic vocabulary.
    ASSERT_NO_FATAL_FAILURE(Use_Arabic({}));
    auto w = Open("");
    EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("إضافة شرط جديد"));
    EXPECT_EQ(w->Combo1->currentText(), QString::fromUtf8("الاسم الأول للمريض"));
    EXPECT_EQ(w->Combo_Visit_Option->itemText(3), QString::fromUtf8("رقم الزيارة 1"));
    EXPECT_EQ(w->Label_Text_Save->text(), "\u0625\u0636\u0627\u0641\u0629");
    // The kind list stands at the right, the visit list to its left.
    EXPECT_GT(w->Combo1->x(), w->Combo_Visit_Option->x());
    // QRect::right() is the last pixel inside the rectangle, so one is added to get the edge. It
    // must stand 8 pixels from the window's right side.
    EXPECT_EQ(w->Combo1->geometry().right() + 1, w->width() - 8);
    Save_Screenshot(w.get(), "criterion_editor_rtl");
    QTest::mouseClick(Shown_Add(*w), Qt::LeftButton);
    // The code is the same as in the left-to-right window; translated labels do not enter it.
    EXPECT_EQ(Edited(), "text##1#0#0#0");
}
