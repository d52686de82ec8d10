#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QTableView>
#include <QTest>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QToolButton>
#include <functional>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "keyboard.h"
#include "qt_print.h"
#include "real_display.h"
#include "temp_data_root.h"
#include "typed_dates.h"
#include "ui_common/form_controls.h"
#include "ui_common/form_inputbox.h"
#include "ui_common/form_msg.h"
#include "ui_common/form_sel_date.h"
#include "ui_common/form_sel_date_between2.h"
#include "ui_common/form_sel_patient.h"
#include "ui_common/form_sel_teeth.h"
#include "ui_common/form_sel_time.h"
#include "ui_common/form_text.h"
#include "ui_common/launchers.h"
#include "ui_common/module_date.h"
#include "ui_common/ui_state.h"
#include "ui_test_support.h"

namespace {
template <class Form>
void On(std::function<void(Form*)> action) {
    When_Modal([action](QWidget* w) { action(qobject_cast<Form*>(w)); },
               Form::staticMetaObject.className());
}

// Read when a test runs, not when the program starts: one day throughout each test.
QString Today() {
    return QDate::currentDate().toString("yyyy/MM/dd");
}
QString Month_Start() {
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1).toString("yyyy/MM/dd");
}
}  // namespace

TEST(Input_Box, Ok_Cancel_Escape_And_Close) {
    Temp_Data_Root root;
    QWidget owner;
    On<Form_InputBox>([](Form_InputBox* box) {
        EXPECT_EQ(box->Label_Title->text(), "Name,");
        EXPECT_EQ(box->Text_Input->text(), "old");
        EXPECT_EQ(box->Text_Input->selectedText(), "old");
        EXPECT_EQ(box->windowTitle(), "Input");
        EXPECT_EQ(box->Label_Ok->text(), "Ok");
        ASSERT_TRUE(Keyboard::Focus(box->Text_Input));
        Keyboard::Type("new name");
        Keyboard::Press(Qt::Key_Return);
    });
    EXPECT_EQ(Module_Fun::Show_Input_Box(&owner, "Name,", "Type the name", "-cancel-", "old"),
              "new name");

    On<Form_InputBox>([](Form_InputBox* box) {
        ASSERT_TRUE(Keyboard::Focus(box->Text_Input));
        Keyboard::Type("typed");
        QTest::mouseClick(box->Label_Cancel, Qt::LeftButton);
    });
    EXPECT_EQ(Module_Fun::Show_Input_Box(&owner, "T", "X", "-cancel-", ""), "-cancel-");

    On<Form_InputBox>([](Form_InputBox* box) {
        ASSERT_TRUE(Keyboard::Focus(box->Text_Input));
        Keyboard::Press(Qt::Key_Escape);
    });
    EXPECT_EQ(Module_Fun::Show_Input_Box(&owner, "T", "X", "", "kept?"), "");

    Form_InputBox* first = nullptr;
    On<Form_InputBox>([&](Form_InputBox* box) {
        first = box;
        box->close();
    });
    EXPECT_EQ(Module_Fun::Show_Input_Box(&owner, "T", "X", "none", "a"), "none");
    // One window serves every call.
    On<Form_InputBox>([&](Form_InputBox* box) {
        EXPECT_EQ(box, first);
        QTest::mouseClick(box->Label_Ok, Qt::LeftButton);
    });
    EXPECT_EQ(Module_Fun::Show_Input_Box(&owner, "T", "X", "none", "start"), "start");
}

// The input box holds a note's lines: a starting note comes back as it was, and the pen's
// editor puts its lines back in the box.
TEST(Input_Box, A_Note_With_Lines_Comes_Back_As_Written) {
    Temp_Data_Root root;
    QWidget owner;
    for (const QString start : {"Arrived early\r\nneeds an X-ray first", "a\nb\n", "line\r\n\r\n",
                                "lone\rCR", "one line"}) {
        On<Form_InputBox>([&](Form_InputBox* box) {
            EXPECT_EQ(box->Text_Input->text(), start);
            QTest::mouseClick(box->Label_Ok, Qt::LeftButton);
        });
        EXPECT_EQ(Module_Fun::Show_Input_Box(&owner, "Note,", "X", "-cancel-", start), start);
    }

    const QString written = "Arrived early\nneeds an X-ray first";
    On<Form_InputBox>([&](Form_InputBox* box) {
        QString opened;
        Add_In_Next_Text_Editor("\nneeds an X-ray first", opened);
        QTest::mouseClick(box->Image_Pen, Qt::LeftButton);
        ASSERT_TRUE(Wait_Until([&] { return box->Text_Input->text() == written; }));
        EXPECT_EQ(opened, "Arrived early");
        ASSERT_TRUE(Keyboard::Focus(box->Text_Input));
        Keyboard::Press(Qt::Key_Return);
    });
    EXPECT_EQ(Module_Fun::Show_Input_Box(&owner, "Note,", "X", "-cancel-", "Arrived early"),
              written);

    // A box that reads decimals takes the editor's digits of any script as typing enters them,
    // the lines kept.
    On<Form_InputBox>([&](Form_InputBox* box) {
        QString opened;
        Add_In_Next_Text_Editor(QString::fromUtf16(u"\n\u06F1\u06F2\u066B\u06F5 or \u0669%"),
                                opened);
        QTest::mouseClick(box->Image_Pen, Qt::LeftButton);
        ASSERT_TRUE(Wait_Until([&] { return box->Text_Input->text() != "-7"; }));
        EXPECT_EQ(box->Text_Input->text(), "-7\n12.5 or 9%");
        ASSERT_TRUE(Keyboard::Focus(box->Text_Input));
        Keyboard::Press(Qt::Key_Return);
    });
    EXPECT_EQ(Module_Fun::Show_Input_Box(&owner, "Discount,", "X", "-cancel-", "-7", "Input", "Ok",
                                         "Cancel", 73, Module_Fun::Box_Reads::Decimals),
              "-7\n12.5 or 9%");
}

TEST(Text_Editor, Save_Escape_Close_And_Limit) {
    Temp_Data_Root root;
    On<Form_Text>([](Form_Text* box) {
        EXPECT_EQ(box->Text1->toPlainText(), "first");
        ASSERT_TRUE(Keyboard::Focus(box->Text1));
        box->Text1->moveCursor(QTextCursor::End);
        Keyboard::Type(" second");
        QTest::mouseClick(box->Label_Ok, Qt::LeftButton);
    });
    EXPECT_EQ(Module_Fun::Show_Text_Editor("first", nullptr, 0), "first second");

    // Saved as it came, a text keeps the line breaks it was written with.
    for (const QString start : {"a\r\nb", "lone\rCR\n", "ends\r\n\r\n"}) {
        On<Form_Text>([](Form_Text* box) { QTest::mouseClick(box->Label_Ok, Qt::LeftButton); });
        EXPECT_EQ(Module_Fun::Show_Text_Editor(start, nullptr, 0), start);
    }

    On<Form_Text>([](Form_Text* box) {
        ASSERT_TRUE(Keyboard::Focus(box->Text1));
        Keyboard::Type("lost");
        Keyboard::Press(Qt::Key_Escape);
    });
    EXPECT_EQ(Module_Fun::Show_Text_Editor("kept", nullptr, 0), "kept");

    On<Form_Text>([](Form_Text* box) {
        ASSERT_TRUE(Keyboard::Focus(box->Text1));
        Keyboard::Type("lost");
        box->close();
    });
    EXPECT_EQ(Module_Fun::Show_Text_Editor("kept", nullptr, 0), "kept");

    // The code button shows only with a code picker; a picker closed without a choice
    // leaves the selected text in place.
    On<Form_Text>([](Form_Text* box) {
        EXPECT_FALSE(box->Image_Code->isVisible());
        ASSERT_TRUE(Keyboard::Focus(box->Text1));
        box->Text1->moveCursor(QTextCursor::End);
        Keyboard::Type("abcdefgh");
        EXPECT_EQ(box->Text1->toPlainText(), "abcde");
        EXPECT_EQ(box->Label_Count->text(), "5 / 5");
        QTest::mouseClick(box->Label_Ok, Qt::LeftButton);
    });
    EXPECT_EQ(Module_Fun::Show_Text_Editor("", nullptr, 5), "abcde");

    Ui_State().Select_Code = [](QWidget*) { return QString(); };
    On<Form_Text>([](Form_Text* box) {
        EXPECT_TRUE(box->Image_Code->isVisible());
        box->Text1->selectAll();
        QTest::mouseClick(box->Image_Code, Qt::LeftButton);
        QTest::qWait(50);
        EXPECT_EQ(box->Text1->toPlainText(), "Dear patient");
        Ui_State().Select_Code = [](QWidget*) { return QStringLiteral("%PatientName%"); };
        QTest::mouseClick(box->Image_Code, Qt::LeftButton);
        QTest::qWait(50);
        EXPECT_EQ(box->Text1->toPlainText(), "%PatientName%");
        QTest::mouseClick(box->Label_Ok, Qt::LeftButton);
    });
    EXPECT_EQ(Module_Fun::Show_Text_Editor("Dear patient", nullptr, 0), "%PatientName%");
}

TEST(Sel_Teeth, Select_Escape_Close_And_Presets) {
    Temp_Data_Root root;
    On<Form_Sel_Teeth>([](Form_Sel_Teeth* box) {
        EXPECT_EQ(box->Label_Teeth->text(), "11.21.48");
        QTest::mouseClick(box->Check_Teeth[38], Qt::LeftButton);
        QTest::mouseClick(box->Check_Teeth[11], Qt::LeftButton);
        EXPECT_EQ(box->Label_Teeth->text(), "21.38.48");
        QTest::mouseClick(box->Label_Ok, Qt::LeftButton);
    });
    EXPECT_EQ(Module_Fun::Select_Teeth(" 48 .11.x..21.99", false, "-"), "21.38.48");

    On<Form_Sel_Teeth>([](Form_Sel_Teeth* box) {
        QTest::mouseClick(box->Check_Teeth[55], Qt::LeftButton);
        ASSERT_TRUE(Keyboard::Activate(box));
        Keyboard::Press(Qt::Key_Escape);
    });
    EXPECT_EQ(Module_Fun::Select_Teeth("11", false, "cancelled"), "cancelled");

    On<Form_Sel_Teeth>([](Form_Sel_Teeth* box) { box->close(); });
    EXPECT_EQ(Module_Fun::Select_Teeth("11", false, "cancelled"), "cancelled");

    // Single-tooth mode keeps the last tooth of the preset and one tooth per click; Enter
    // chooses.
    On<Form_Sel_Teeth>([](Form_Sel_Teeth* box) {
        EXPECT_EQ(box->Label_Teeth->text(), "12");
        QTest::mouseClick(box->Check_Teeth[85], Qt::LeftButton);
        QTest::mouseClick(box->Check_Teeth[36], Qt::LeftButton);
        EXPECT_EQ(box->Label_Teeth->text(), "36");
        ASSERT_TRUE(Keyboard::Activate(box));
        Keyboard::Press(Qt::Key_Return);
    });
    EXPECT_EQ(Module_Fun::Select_Teeth("11.12", true, "-"), "36");
}

TEST(Sel_Patient, Click_Escape_Close_And_Search) {
    Temp_Data_Root root;
    Ui_State().Patient_Rows = [] {
        return std::vector<Patient_Pick_Row>{
            {"P1", "Ali Rezaei"}, {"P2", "Sara Karimi"}, {"P3", "Reza Alavi"}};
    };
    On<Form_Sel_Patient>([](Form_Sel_Patient* box) {
        ASSERT_EQ(box->List_Patients->count(), 3);
        // The search box has the focus as the picker opens.
        ASSERT_TRUE(Keyboard::Activate(box));
        ASSERT_EQ(QApplication::focusWidget(), box->Text_Search);
        Keyboard::Type("REZA");
        ASSERT_EQ(box->List_Patients->count(), 2);
        const QRect row = box->List_Patients->visualItemRect(box->List_Patients->item(1));
        QTest::mouseClick(box->List_Patients->viewport(), Qt::LeftButton, {}, row.center());
    });
    EXPECT_EQ(Module_Fun::Select_Patient(), "P3");

    // Closed without a choice after an earlier pick: "-1". The search text stays.
    On<Form_Sel_Patient>([](Form_Sel_Patient* box) {
        EXPECT_EQ(box->Text_Search->text(), "REZA");
        ASSERT_TRUE(Keyboard::Activate(box));
        Keyboard::Press(Qt::Key_Escape);
    });
    EXPECT_EQ(Module_Fun::Select_Patient(), "-1");
    On<Form_Sel_Patient>([](Form_Sel_Patient* box) { box->close(); });
    EXPECT_EQ(Module_Fun::Select_Patient(), "-1");

    // No table wired: an empty list, no crash.
    Ui_State().Patient_Rows = nullptr;
    On<Form_Sel_Patient>([](Form_Sel_Patient* box) {
        EXPECT_EQ(box->List_Patients->count(), 0);
        box->close();
    });
    EXPECT_EQ(Module_Fun::Select_Patient(), "-1");
}

TEST(Sel_Date, Ok_Enter_Escape_And_Holidays) {
    Temp_Data_Root root;
    Ui_State().Is_Holiday = [](const QDate& d) { return d == QDate(2024, 5, 10); };
    On<Form_Sel_Date>([](Form_Sel_Date* box) {
        EXPECT_EQ(box->Calendar1->selectedDate(), QDate(2024, 5, 3));
        EXPECT_EQ(box->Calendar1->firstDayOfWeek(), Qt::Saturday);
        EXPECT_EQ(box->Calendar1->dateTextFormat(QDate(2024, 5, 10)).foreground().color(),
                  QColor(139, 0, 0));
        box->Calendar1->setSelectedDate(QDate(2024, 5, 20));
        QTest::mouseClick(box->Label_Ok, Qt::LeftButton);
    });
    EXPECT_EQ(Module_Date::Pick_Date("2024/05/03"), "2024/05/20");

    // A start with a time keeps the time with the chosen day.
    On<Form_Sel_Date>([](Form_Sel_Date* box) {
        EXPECT_EQ(box->Text_Time->time(), QTime(10, 30));
        // Enter on the month grid, which has the focus as the picker opens.
        ASSERT_TRUE(Keyboard::Activate(box));
        ASSERT_EQ(QApplication::focusWidget(), box->Calendar1->focusProxy());
        Keyboard::Press(Qt::Key_Return);
    });
    EXPECT_EQ(Module_Date::Pick_Date("2024/05/03 10:30:00"), "2024/05/03 10:30:00");

    On<Form_Sel_Date>([](Form_Sel_Date* box) {
        box->Calendar1->setSelectedDate(QDate(2020, 1, 1));
        ASSERT_TRUE(Keyboard::Activate(box));
        Keyboard::Press(Qt::Key_Escape);
    });
    EXPECT_EQ(Module_Date::Pick_Date("2024/05/03"), "2024/05/03");

    // An empty or unreadable start opens on today and is what a cancel gives back.
    On<Form_Sel_Date>([](Form_Sel_Date* box) {
        EXPECT_EQ(box->Calendar1->selectedDate(), QDate::currentDate());
        box->close();
    });
    EXPECT_EQ(Module_Date::Pick_Date(""), "");
    On<Form_Sel_Date>([](Form_Sel_Date* box) { QTest::mouseClick(box->Label_Ok, Qt::LeftButton); });
    EXPECT_EQ(Module_Date::Pick_Date("not a date"), Today());
}

// The calendars name months and weekdays in the program's language, whatever the system's
// is, and write their numbers 0-9 as every other number of the program.
TEST(Sel_Date, Months_And_Weekdays_In_The_Programs_Language) {
    Temp_Data_Root root;
    Install_Shipped(root, QStringLiteral("lng"));
    const QLocale system;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto has_other_digits = [](const QString& text) {
        for (const QChar c : text)
            if (c.isDigit() && (c < u'0' || c > u'9')) return true;
        return false;
    };
    // The month button, the weekday header from Saturday on and the days of December 2024.
    const auto calendar_texts = [](const QCalendarWidget* calendar) {
        QStringList texts;
        const auto* month = calendar->findChild<QToolButton*>("qt_calendar_monthbutton");
        texts << (month ? month->text() : QString());
        const auto* view = calendar->findChild<QTableView*>("qt_calendar_calendarview");
        if (!view) return texts;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            for (int column = 0; column < view->model()->columnCount(); ++column)
                texts << view->model()->index(row, column).data().toString();
        return texts;
    };
    const char* const weekdays[] = {"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri"};
    for (const char* code : {"ar", "en"}) {
        SCOPED_TRACE(code);
        ASSERT_EQ(Module_LNG::LNG_Load(QString::fromLatin1(code)), 0);
        // The date texts of the program name the month in its language too.
        State().User.date_format_long = "yyyy/mmm/dd";
        EXPECT_EQ(Module_Date::Format_User_Date(QDate(2026, 12, 17), false),
                  QString(code) == "ar" ? QString::fromUtf8("2026/ديسمبر/17") : "2026/Dec/17");
        QStringList shown;
        On<Form_Sel_Date>([&shown, &calendar_texts, code](Form_Sel_Date* box) {
            shown = calendar_texts(box->Calendar1);
            if (const auto* year =
                    box->Calendar1->findChild<QToolButton*>("qt_calendar_yearbutton"))
                shown << year->text();
            Save_Screenshot(box, QStringLiteral("date_picker_%1").arg(QLatin1String(code)));
            box->close();
        });
        (void)Module_Date::Pick_Date("2024/12/03");
        ASSERT_GT(shown.size(), 8);
        EXPECT_EQ(shown[0], Module_Date::Month_Name(12));
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(shown[i + 1], Module_LNG::Translate(QString::fromLatin1(weekdays[i])));
        EXPECT_TRUE(shown.contains("31"));
        EXPECT_EQ(shown.last(), "2024");
        EXPECT_FALSE(has_other_digits(shown.join(' '))) << shown.join(' ').toStdString();

        On<Form_Sel_Date_Between2>([&shown, &calendar_texts](Form_Sel_Date_Between2* box) {
            box->Date_From->setDate(QDate(2024, 12, 3));
            box->Date_From->calendarWidget()->setCurrentPage(2024, 12);
            shown = calendar_texts(box->Date_From->calendarWidget());
            shown << box->Date_From->text();
            ASSERT_TRUE(Keyboard::Activate(box));
            Keyboard::Press(Qt::Key_Escape);
        });
        Module_Date::Pick_Date_Range("", "");
        ASSERT_GT(shown.size(), 8);
        EXPECT_EQ(shown[0], Module_Date::Month_Name(12));
        EXPECT_EQ(shown[1], Module_LNG::Translate(QString::fromLatin1(weekdays[0])));
        EXPECT_EQ(shown.last(), "2024/12/03");
        EXPECT_FALSE(has_other_digits(shown.join(' '))) << shown.join(' ').toStdString();
    }
    QLocale::setDefault(system);
}

TEST(Sel_Time, Ok_Escape_And_Start) {
    Temp_Data_Root root;
    On<Form_Sel_Time>([](Form_Sel_Time* box) {
        EXPECT_EQ(box->Text_Time->time(), QTime(9, 5));
        box->Text_Time->setTime(QTime(14, 45, 10));
        QTest::mouseClick(box->Label_Ok, Qt::LeftButton);
    });
    EXPECT_EQ(Module_Date::Pick_Time("09:05"), "14:45:10");

    On<Form_Sel_Time>([](Form_Sel_Time* box) {
        box->Text_Time->setTime(QTime(1, 2, 3));
        ASSERT_TRUE(Keyboard::Activate(box));
        Keyboard::Press(Qt::Key_Escape);
    });
    EXPECT_EQ(Module_Date::Pick_Time("00:00:00"), "00:00:00");

    On<Form_Sel_Time>([](Form_Sel_Time* box) {
        ASSERT_TRUE(Keyboard::Focus(box->Text_Time));
        Keyboard::Press(Qt::Key_Return);
    });
    EXPECT_EQ(Module_Date::Pick_Time("8:00 PM"), "20:00:00");

    // A start that is no time becomes the current time, also as the cancel value.
    const QTime before = QTime::currentTime();
    On<Form_Sel_Time>([](Form_Sel_Time* box) { box->close(); });
    const QTime got = QTime::fromString(Module_Date::Pick_Time("soon"), "HH:mm:ss");
    ASSERT_TRUE(got.isValid());
    EXPECT_LE(std::abs(before.secsTo(got)), 5);
    On<Form_Sel_Time>([](Form_Sel_Time* box) { box->close(); });
    EXPECT_EQ(Module_Date::Pick_Time(""), "");
}

TEST(Sel_Date_Range, Ok_Wrong_Order_And_Escape) {
    Temp_Data_Root root;
    Ui_Common_State& ui = Ui_State();
    On<Form_Sel_Date_Between2>([](Form_Sel_Date_Between2* box) {
        // Opens on this month whatever was passed.
        EXPECT_EQ(box->Combo_Quick->currentIndex(), int(Form_Sel_Date_Between2::This_Month));
        QTest::mouseClick(box->Label_Ok, Qt::LeftButton);
    });
    Module_Date::Pick_Date_Range("2020/01/01", "2020/01/31");
    EXPECT_EQ(ui.Selected_Date_From, Month_Start());
    EXPECT_EQ(ui.Selected_Date_To, Today());

    On<Form_Sel_Date_Between2>([](Form_Sel_Date_Between2* box) {
        box->Date_From->setDate(QDate(2024, 3, 1));
        box->Date_To->setDate(QDate(2024, 3, 31));
        ASSERT_TRUE(Keyboard::Focus(box->Date_To));
        Keyboard::Press(Qt::Key_Return);
    });
    Module_Date::Pick_Date_Range("", "");
    EXPECT_EQ(ui.Selected_Date_From, "2024/03/01");
    EXPECT_EQ(ui.Selected_Date_To, "2024/03/31");

    // A first day after the last: the warning, the picker stays; Escape keeps what was passed.
    bool warned = false;
    On<Form_Sel_Date_Between2>([&warned](Form_Sel_Date_Between2* box) {
        box->Date_From->setDate(QDate(2024, 4, 2));
        box->Date_To->setDate(QDate(2024, 4, 1));
        On<Form_MSG>([&warned](Form_MSG* msg) {
            warned = msg->Label_Title->text() == "Attention!" &&
                     msg->Label_Text->text() == "Date range must be between past and future!";
            ASSERT_TRUE(Keyboard::Activate(msg));
            Keyboard::Press(Qt::Key_Return);
        });
        QTest::mouseClick(box->Label_Ok, Qt::LeftButton);
        // The warning has closed and the picker is back in front.
        ASSERT_TRUE(box->isVisible());
        ASSERT_TRUE(Keyboard::Activate(box));
        Keyboard::Press(Qt::Key_Escape);
    });
    Module_Date::Pick_Date_Range("2023/01/01", "2023/12/31");
    EXPECT_TRUE(warned);
    EXPECT_EQ(ui.Selected_Date_From, "2023/01/01");
    EXPECT_EQ(ui.Selected_Date_To, "2023/12/31");

    On<Form_Sel_Date_Between2>([](Form_Sel_Date_Between2* box) {
        box->Set_Quick(Form_Sel_Date_Between2::Last_Month);
        QTest::mouseClick(box->Label_Ok, Qt::LeftButton);
    });
    Module_Date::Pick_Date_Range("", "");
    const QDate start = QDate::fromString(Month_Start(), "yyyy/MM/dd");
    EXPECT_EQ(ui.Selected_Date_From, start.addMonths(-1).toString("yyyy/MM/dd"));
    EXPECT_EQ(ui.Selected_Date_To, start.addDays(-1).toString("yyyy/MM/dd"));
}

// A date typed into either calendar of the date range is read in the user's order (day first
// in dd/mm/yyyy), in English and in Arabic: a whole date is that box's day, and any other text
// leaves the box as it was. The boxes themselves take no typing.
TEST(Sel_Date_Range, A_Date_Typed_Into_Its_Calendars) {
    Temp_Data_Root root;
    Install_Shipped(root, QStringLiteral("lng"));
    State().User.date_format_short = "dd/mm/yyyy";
    const Ui_Common_State& ui = Ui_State();
    const QDate first(2024, 3, 1), last(2029, 12, 31);
    const auto Day = [](const QDate& day) { return day.toString("yyyy/MM/dd"); };
    for (const char* code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        ASSERT_EQ(Module_LNG::LNG_Load(QString::fromLatin1(code)), 0);
        for (const bool to : {false, true}) {
            SCOPED_TRACE(to ? "To" : "From");
            for (const Typed_Date& typed : Typed_Dates()) {
                SCOPED_TRACE(typed.Text.toStdString());
                On<Form_Sel_Date_Between2>([&](Form_Sel_Date_Between2* box) {
                    box->Date_From->setDate(first);
                    box->Date_To->setDate(last);
                    QDateEdit* edit = to ? box->Date_To : box->Date_From;
                    ASSERT_TRUE(Keyboard::Focus(edit));
                    Type_Keys(box, typed.Text);
                    EXPECT_EQ(edit->date().toString("yyyy/MM/dd"), Day(to ? last : first));
                    Open_Calendar(edit);
                    EXPECT_TRUE(edit->calendarWidget()->isVisible());
                    EXPECT_EQ(edit->calendarWidget()->selectedDate().toString("yyyy/MM/dd"),
                              Day(to ? last : first));
                    Type_Date_Into(edit->calendarWidget(), typed);
                    QTest::mouseClick(box->Label_Ok, Qt::LeftButton);
                });
                Module_Date::Pick_Date_Range("", "");
                const QDate given = typed.Gives.isValid() ? typed.Gives : to ? last : first;
                EXPECT_EQ(ui.Selected_Date_From, Day(to ? first : given));
                EXPECT_EQ(ui.Selected_Date_To, Day(to ? given : last));
            }
        }
    }
}

// A date typed into either calendar of the date range and left without Enter counts for
// nothing: however the calendar closed, it opens again without the text, and its grid takes
// the keys, in English and in Arabic.
TEST(Sel_Date_Range, A_Date_Typed_And_Left_Is_Gone_When_The_Calendar_Opens_Again) {
    Temp_Data_Root root;
    Install_Shipped(root, QStringLiteral("lng"));
    State().User.date_format_short = "dd/mm/yyyy";
    const Ui_Common_State& ui = Ui_State();
    // Apart enough that a typed day picked by mistake still makes a range.
    const QDate first(2024, 3, 13), last(2028, 10, 16);
    const auto Day = [](const QDate& day) { return day.toString("yyyy/MM/dd"); };
    for (const char* code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        ASSERT_EQ(Module_LNG::LNG_Load(QString::fromLatin1(code)), 0);
        for (const bool to : {false, true}) {
            SCOPED_TRACE(to ? "To" : "From");
            for (const Left_By way :
                 {Left_By::Press_Outside, Left_By::Escape, Left_By::Other_Day}) {
                SCOPED_TRACE(Name_Of(way));
                QDate picked;
                On<Form_Sel_Date_Between2>([&](Form_Sel_Date_Between2* box) {
                    box->Date_From->setDate(first);
                    box->Date_To->setDate(last);
                    QDateEdit* edit = to ? box->Date_To : box->Date_From;
                    QCalendarWidget* calendar = edit->calendarWidget();
                    // The first row's caption stands above both calendars.
                    QWidget* outside =
                        box->findChild<QFormLayout*>()->labelForField(box->Date_From);
                    const QDate shown = way == Left_By::Other_Day ? (to ? last : first).addDays(7)
                                                                  : (to ? last : first);
                    Open_Calendar(edit);
                    Type_And_Leave(calendar, QStringLiteral("25/07/2026"), way, outside);
                    EXPECT_EQ(Day(edit->date()), Day(shown));
                    Open_Calendar(edit);
                    EXPECT_EQ(Day(calendar->selectedDate()), Day(shown));
                    picked = Pick_Beside(calendar);
                    EXPECT_FALSE(calendar->isVisible());
                    EXPECT_EQ(Day(edit->date()), Day(picked));
                    QTest::mouseClick(box->Label_Ok, Qt::LeftButton);
                });
                Module_Date::Pick_Date_Range("", "");
                EXPECT_EQ(ui.Selected_Date_From, Day(to ? first : picked));
                EXPECT_EQ(ui.Selected_Date_To, Day(to ? picked : last));
            }
        }
    }
}

namespace {
// The language to load first and the one switched to, if any, before the picker opens or
// while it is open.
struct Language_Case {
    const char* First;
    const char* Then;
    bool While_Open;
};

// The box shows the text and reads its sections as written, the first one its first, as the
// digits it holds read, in every language. Tab into it starts on the first section and Tab goes
// on to the second; Home goes back to the first, Up raises it by one, and the box shows raised.
void Check_Sections(QDateTimeEdit* box, const QString& shown, QDateTimeEdit::Section first,
                    QDateTimeEdit::Section second, const QString& raised) {
    EXPECT_EQ(box->text(), shown);
    EXPECT_EQ(box->sectionAt(0), first);
    ASSERT_TRUE(Keyboard::Activate(box->window()));
    box->clearFocus();
    box->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->currentSection(), first);
    Keyboard::Press(Qt::Key_Tab);
    EXPECT_EQ(box->currentSection(), second);
    Keyboard::Press(Qt::Key_Home);
    EXPECT_EQ(box->currentSection(), first);
    Keyboard::Press(Qt::Key_Up);
    EXPECT_EQ(box->text(), raised);
}
}  // namespace

// Every date and time box reads its sections in the order of its format, hours first, in
// English and in Arabic, also after a switch either way, made before a picker opens or while
// it is open; what the picker returns is what its box shows. The pickers still read in the
// language's direction.
TEST(Time_Boxes, Read_In_The_Order_Of_Their_Format_In_Every_Language) {
    Real_Display::Also_On_Display(240000);
    Temp_Data_Root root;
    Install_Shipped(root, QStringLiteral("lng"));
    const Language_Case cases[] = {
        {"en", nullptr, false}, {"ar", nullptr, false}, {"en", "ar", false},
        {"ar", "en", false},    {"en", "ar", true},     {"ar", "en", true},
    };
    for (const Language_Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 then %2%3")
                         .arg(QLatin1String(c.First), QLatin1String(c.Then ? c.Then : "-"),
                              QLatin1String(c.While_Open ? " while open" : ""))
                         .toStdString());
        ASSERT_EQ(Module_LNG::LNG_Load(QString::fromLatin1(c.First)), 0);
        if (c.Then && !c.While_Open) {
            ASSERT_EQ(Module_LNG::LNG_Load(QString::fromLatin1(c.Then)), 0);
        }
        const bool arabic = QLatin1String(c.Then ? c.Then : c.First) == QLatin1String("ar");
        // The switch as it reaches a window that is open: the language loads, then the window
        // takes it.
        const auto switch_while_open = [&c](const std::function<void()>& translate) {
            if (!c.While_Open) return;
            ASSERT_EQ(Module_LNG::LNG_Load(QString::fromLatin1(c.Then)), 0);
            translate();
        };

        On<Form_Sel_Date>([&](Form_Sel_Date* box) {
            switch_while_open([box] { box->Translate_Form(); });
            const Qt::LayoutDirection wanted = arabic ? Qt::RightToLeft : Qt::LeftToRight;
            EXPECT_EQ(box->layoutDirection(), wanted);
            EXPECT_EQ(box->Calendar1->layoutDirection(), wanted);
            Check_Sections(box->Text_Time, "09:30:05", QDateTimeEdit::HourSection,
                           QDateTimeEdit::MinuteSection, "10:30:05");
            QTest::mouseClick(box->Label_Ok, Qt::LeftButton);
        });
        EXPECT_EQ(Module_Date::Pick_Date("2024/05/03 09:30:05"), "2024/05/03 10:30:05");
        if (c.While_Open) {
            ASSERT_EQ(Module_LNG::LNG_Load(QString::fromLatin1(c.First)), 0);
        }

        On<Form_Sel_Time>([&](Form_Sel_Time* box) {
            switch_while_open([box] { box->Translate_Form(); });
            EXPECT_EQ(box->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
            // The picker opens on the hour, once its window is active.
            EXPECT_TRUE(QTest::qWaitFor([box] { return box->Text_Time->hasFocus(); }));
            EXPECT_EQ(box->Text_Time->currentSection(), QDateTimeEdit::HourSection);
            Check_Sections(box->Text_Time, "14:45:10", QDateTimeEdit::HourSection,
                           QDateTimeEdit::MinuteSection, "15:45:10");
            QTest::mouseClick(box->Label_Ok, Qt::LeftButton);
        });
        EXPECT_EQ(Module_Date::Pick_Time("14:45:10"), "15:45:10");
        if (c.While_Open) {
            ASSERT_EQ(Module_LNG::LNG_Load(QString::fromLatin1(c.First)), 0);
        }

        // The date range's boxes, which take no typing but their arrow keys.
        On<Form_Sel_Date_Between2>([&](Form_Sel_Date_Between2* box) {
            switch_while_open([box] { box->Translate_Form(); });
            const Qt::LayoutDirection wanted = arabic ? Qt::RightToLeft : Qt::LeftToRight;
            EXPECT_EQ(box->layoutDirection(), wanted);
            box->Date_From->setDate(QDate(2024, 12, 3));
            box->Date_To->setDate(QDate(2025, 1, 9));
            for (QDateEdit* day : {box->Date_From, box->Date_To})
                EXPECT_EQ(day->calendarWidget()->layoutDirection(), wanted);
            Check_Sections(box->Date_From, "2024/12/03", QDateTimeEdit::YearSection,
                           QDateTimeEdit::MonthSection, "2025/12/03");
            Check_Sections(box->Date_To, "2025/01/09", QDateTimeEdit::YearSection,
                           QDateTimeEdit::MonthSection, "2026/01/09");
            QTest::mouseClick(box->Label_Ok, Qt::LeftButton);
        });
        Module_Date::Pick_Date_Range("", "");
        EXPECT_EQ(Ui_State().Selected_Date_From, "2025/12/03");
        EXPECT_EQ(Ui_State().Selected_Date_To, "2026/01/09");
    }
}
