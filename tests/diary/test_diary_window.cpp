#include <QImage>
#include <QLabel>
#include <QTest>
#include <cmath>

#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "diary/form_diaries2.h"
#include "diary_fixture.h"
#include "keyboard.h"
#include "patient_db/module_db.h"
#include "patient_db/module_patient_file.h"
#include "patient_db/module_profile.h"
#include "patient_db/module_server_change.h"
#include "patient_db/patient_db_state.h"
#include "real_display.h"
#include "ui_common/form_ucscrollbar.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"

namespace {
class Diary_Window : public Diary_Test {
  protected:
    Diary_Window() {
        Add("9401", "Nika", {{"2024/05/01", "", "2024/05/10", ""}, {"2024/05/10", "100", "", ""}},
            "Nik");
        Add("9402", "Omar", {{"2024/04/01", "", "", ""}, {"2024/05/10", "50.5", "", ""}});
        Add("9403", "Pia", {{"2024/05/02", "", "2024/05/11", "call first"}});
        Launchers().Open_Patient_Profile = [this](const QString& pin, const QString& visit, bool a,
                                                  bool n) {
            Opened << pin + "|" + visit + "|" + QString::number(a) + QString::number(n);
        };
    }
    ~Diary_Window() override { Launchers().Open_Patient_Profile = nullptr; }
    // The diary shown on the day, past its splash.
    void Open(Form_Diaries2& w, const QString& day) {
        Launchers().Diary_Start_Date = day;
        w.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Picture_Splash->isVisible(); }, 5000));
        // In front, so that the keyboard types into it.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    QStringList Opened;
};
}  // namespace

TEST_F(Diary_Window, Opens_On_The_Start_Day_And_Moves_By_Keys_And_Clicks) {
    // No control of the diary takes the focus: its keys come to the window itself, from the
    // display's keyboard too.
    Real_Display::Also_On_Display(120000);
    Form_Diaries2 w;
    Open(w, "2024/05/10");
    EXPECT_EQ(w.Label_Date->text(), "2024/05/10");
    EXPECT_EQ(w.Label_DD->text(), "10");
    EXPECT_EQ(w.Label_MM->text(), "May");
    ASSERT_EQ(w.Item_Widgets().size(), 2u);
    EXPECT_EQ(w.Label_Total->text(), Module_Fun::Format_Money(QStringLiteral("150.5")));
    EXPECT_EQ(w.Label_TitleProc->text(), "procedures");
    // Omar has no nickname: his name stands 10 lower.
    const auto& items = w.Item_Widgets();
    EXPECT_EQ(items[1].Name->y() - items[1].Back->y(), 10);
    EXPECT_EQ(items[0].Name->y() - items[0].Back->y(), 0);
    EXPECT_EQ(items[1].Back->y(), 49);
    EXPECT_TRUE(w.Image_DD->isVisible());

    // Left is one day later, Right one earlier.
    Keyboard::Press(Qt::Key_Left);
    EXPECT_EQ(w.Label_Date->text(), "2024/05/11");
    ASSERT_EQ(w.Item_Widgets().size(), 1u);
    EXPECT_EQ(w.Label_TitleProc->text(), "Notes");
    EXPECT_EQ(w.Item_Widgets()[0].Proc->text(), "call first");
    Keyboard::Press(Qt::Key_Right);
    Keyboard::Press(Qt::Key_Right);
    EXPECT_EQ(w.Label_Date->text(), "2024/05/09");
    EXPECT_TRUE(w.Label_NoPatient->isVisibleTo(&w));
    EXPECT_FALSE(w.Picture_Back->isVisibleTo(&w));
    EXPECT_FALSE(w.Picture_Up->isVisibleTo(&w));
    Keyboard::Press(Qt::Key_PageDown);
    EXPECT_EQ(w.Label_Date->text(), "2024/06/06");

    // A grey cell of May chooses that day of May; the grid follows.
    ASSERT_EQ(w.Grid().Cells[0].Month_Offset, -1);
    const int day = w.Grid().Cells[0].Day;
    QTest::mouseClick(w.LabelDay[0], Qt::LeftButton);
    EXPECT_EQ(w.Label_Date->text(), QString("%1/5/2024").arg(day));
    EXPECT_EQ(w.Label_MM->text(), "May");
    const int cell = w.Grid().First_Cell + 9;  // 10 May
    QTest::mouseClick(w.LabelDay[size_t(cell)], Qt::LeftButton);
    EXPECT_EQ(w.Label_Date->text(), "10/5/2024");
    EXPECT_EQ(w.Item_Widgets().size(), 2u);
    EXPECT_EQ(w.LabelDay[size_t(cell)]->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Diary_Window, Items_Open_Patients_Marks_Explain_And_Gone_Patients_Say_So) {
    Form_Diaries2 w;
    Open(w, "2024/05/10");
    const auto items = w.Item_Widgets();
    ASSERT_EQ(items.size(), 2u);
    // Every part of an item opens the patient; the icon place without a mark too.
    for (QLabel* part : {items[0].Back, items[0].Profile, items[0].Name, items[0].Nick_Name,
                         items[0].Pay, items[1].Proc, items[1].Ico})
        QTest::mouseClick(part, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(Opened, (QStringList{"9401|-1|00", "9401|-1|00", "9401|-1|00", "9401|-1|00",
                                   "9401|-1|00", "9402|-1|00", "9402|-1|00"}));
    // The on-time mark explains itself and opens nothing.
    Opened.clear();
    QTest::mouseClick(items[0].Ico, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(Opened.isEmpty());
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Text, "This symbol means that the patient came on time.");
    // The patient table emptied meanwhile: nothing opens, the message says why.
    Module_Profile::Erase_Patient_Array();
    QTest::mouseClick(items[1].Name, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(Opened.isEmpty());
    ASSERT_EQ(Script.Messages.size(), 2);
    EXPECT_EQ(Script.Messages[1].Title, "Unexpected error,");
    EXPECT_EQ(Script.Messages[1].Text, "Cann't load patient profile");
    // The list is not refilled until the day changes (F5 refills).
    EXPECT_EQ(w.Item_Widgets().size(), 2u);
    Keyboard::Press(Qt::Key_F5);
    EXPECT_EQ(w.Label_Date->text(), "2024/05/10");
    EXPECT_TRUE(w.Item_Widgets().empty());
}

TEST_F(Diary_Window, A_Patient_Removed_By_A_Server_Change_Gives_The_Message) {
    Form_Diaries2 w;
    Open(w, "2024/05/10");
    ASSERT_EQ(w.Item_Widgets().size(), 2u);
    Patient_DB_State& db = Module_DB::DB_State();
    const QString id = db.Current.DB_Pin;
    db.Current.DB_Type = "cloud";
    // The agent fetched the removed profile; its removal reopens the database.
    Root.Put("DB/" + id + "/9402.kv1", Module_DB::Removed_Profile_Record().toUtf8());
    db.Remove_Patient_Profile = [](const QString&, bool) {
        (void)Module_DB::Open_DB(Module_DB::Current_DB().DB_Pin, true, false);
    };
    EXPECT_EQ(Module_DB::Apply_Server_Change("patient-cloud;" + id + ";9402"),
              Module_DB::Change_Removed);
    ASSERT_EQ(Module_Profile::Patient_Index_By_PIN("9402"), "-1");
    QTest::mouseClick(w.Item_Widgets()[1].Back, Qt::LeftButton, {}, QPoint(300, 2));
    EXPECT_TRUE(Opened.isEmpty());
    ASSERT_EQ(Script.Messages.size(), 1);
    EXPECT_EQ(Script.Messages[0].Text, "Cann't load patient profile");
}

namespace {
// Where the disc behind the chosen day and that day's blue number are drawn in the grid:
// the middle of each one's pixels.
struct Marker_Pixels {
    QPointF Disc, Number;
    int Disc_Pixels = 0, Number_Pixels = 0;
};
Marker_Pixels Measure(Form_Diaries2& w) {
    const QImage shot = w.Picture_Date->grab().toImage();
    const QRect near = w.Image_DD->geometry().adjusted(-12, -12, 12, 12);
    QRect disc, number;
    Marker_Pixels m;
    for (int y = near.top(); y <= near.bottom(); ++y) {
        for (int x = near.left(); x <= near.right(); ++x) {
            if (!shot.rect().contains(x, y)) continue;
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - 0xE2) < 8 && std::abs(c.green() - 0xE4) < 8 &&
                std::abs(c.blue() - 0xE7) < 8) {
                disc |= QRect(x, y, 1, 1);
                ++m.Disc_Pixels;
            }
            if (c.blue() > 150 && c.red() < 110 && c.green() < 110) {
                number |= QRect(x, y, 1, 1);
                ++m.Number_Pixels;
            }
        }
    }
    m.Disc = QRectF(disc).center();
    m.Number = QRectF(number).center();
    return m;
}
}  // namespace

TEST_F(Diary_Window, The_Disc_Sits_Centred_Behind_The_Chosen_Days_Number) {
    const QString today = Module_Diary::YMD(QDate::currentDate());
    for (const bool rtl : {false, true}) {
        if (rtl) Use_Language({"Diaries", "اليوميات"});
        // Today, as the diary opens, and days of one and two narrow or wide digits.
        for (const QString& day : {today, QString("2024/05/01"), QString("2024/05/11"),
                                   QString("2024/05/28"), QString("2024/02/09")}) {
            SCOPED_TRACE((day + (rtl ? " rtl" : "")).toStdString());
            Form_Diaries2 w;
            Open(w, day);
            ASSERT_TRUE(w.Image_DD->isVisible());
            // Only the digits are measured: today's underline is taken off them.
            QLabel* cell = w.LabelDay[size_t(w.Grid().Marker_Cell)];
            QFont digits = cell->font();
            digits.setUnderline(false);
            cell->setFont(digits);
            const Marker_Pixels m = Measure(w);
            ASSERT_GT(m.Disc_Pixels, 100);  // the disc shows round the number
            ASSERT_GT(m.Number_Pixels, 3);
            EXPECT_LE(std::abs(m.Disc.x() - m.Number.x()), 1.0)
                << m.Disc.x() << " " << m.Number.x();
            EXPECT_LE(std::abs(m.Disc.y() - m.Number.y()), 1.0)
                << m.Disc.y() << " " << m.Number.y();
        }
    }
}

TEST_F(Diary_Window, Twelve_Items_Scroll_Eleven_Fit) {
    Module_Profile::Erase_Patient_Array();
    for (int i = 0; i < 12; ++i)
        Add(QString::number(9500 + i), "P", {{i < 11 ? "2024/05/10" : "2024/05/12", "1", "", ""}});
    Add("9600", "Q", {{"2024/05/11", "1", "2024/05/12", ""}});
    Form_Diaries2 w;
    Open(w, "2024/05/10");
    EXPECT_EQ(w.Item_Widgets().size(), 11u);
    EXPECT_FALSE(w.Scroll1->isVisibleTo(&w));
    EXPECT_EQ(w.Picture_Frame->height(), 539);
    Keyboard::Press(Qt::Key_Left);
    Keyboard::Press(Qt::Key_Left);
    // 12 on the 12th: eleven from the 10th moved... one visit and the appointment.
    EXPECT_EQ(w.Item_Widgets().size(), 2u);
    for (int i = 0; i < 11; ++i) Add(QString::number(9700 + i), "R", {{"2024/05/12", "1", "", ""}});
    Keyboard::Press(Qt::Key_F5);
    ASSERT_EQ(w.Item_Widgets().size(), 13u);
    Module_Profile::Erase_Patient_Array();
    for (int i = 0; i < 12; ++i) Add(QString::number(9800 + i), "S", {{"2024/05/12", "1", "", ""}});
    Keyboard::Press(Qt::Key_F5);
    ASSERT_EQ(w.Item_Widgets().size(), 12u);
    ASSERT_TRUE(w.Scroll1->isVisibleTo(&w));
    EXPECT_EQ(w.Scroll1->Max(), 11);
    EXPECT_EQ(w.Scroll1->Value(), 0);
    w.Scroll1->Set_Value(11);
    EXPECT_EQ(w.Picture_Frame->y(), -11);
    // A new fill puts the strip back at the top.
    Keyboard::Press(Qt::Key_F5);
    EXPECT_EQ(w.Picture_Frame->y(), 0);
    EXPECT_EQ(w.Scroll1->Value(), 0);
}

TEST_F(Diary_Window, Long_Names_Keep_Their_Labels_And_Show_Whole_In_Their_Tips) {
    // Names as typed: too long for the name column, or holding a code or markup; visits on
    // the day first, then the appointment.
    const struct {
        QString Name, Nick;
        bool Visit;
    } people[] = {{Long_Names::Sixty_Name(), "%PatientNickName% <b>x</b>", true},
                  {"%PatientFirstName%", "", true},
                  {"<b>x</b>", Long_Names::Sixty_Name(), true},
                  {Long_Names::Two_Hundred(), Long_Names::Two_Hundred(), false}};
    int pin = 9500;
    for (const auto& p : people)
        Add(QString::number(++pin), p.Name,
            {p.Visit ? Visit{"2024/06/20", "10", "", ""}
                     : Visit{"2024/06/01", "", "2024/06/20", ""}},
            p.Nick);
    Install_Shipped(Root, "lng");
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        ASSERT_EQ(Module_LNG::LNG_Load(language), 0);
        Form_Diaries2 w;
        Open(w, "2024/06/20");
        const auto& items = w.Item_Widgets();
        ASSERT_EQ(items.size(), 4u);
        for (size_t i = 0; i < items.size(); ++i) {
            // The labels keep their designed size.
            EXPECT_EQ(items[i].Name->size(), QSize(209, 22)) << i;
            EXPECT_EQ(items[i].Nick_Name->size(), QSize(209, 20)) << i;
            EXPECT_EQ(Fitted_Fault(items[i].Name, people[i].Name), "") << i;
            EXPECT_EQ(Fitted_Fault(items[i].Nick_Name, people[i].Nick), "") << i;
        }
        EXPECT_NE(items[0].Name->text(), people[0].Name);
        const bool rtl = Module_LNG::LNG_Right_To_Left();
        EXPECT_EQ(rtl, language == QString("ar"));
        QLabel* sixty = items[0].Name;
        Save_Screenshot_With_Tip(&w, sixty->mapTo(&w, sixty->rect().center()),
                                 rtl ? "diary_long_names_rtl" : "diary_long_names_en");
    }
    Module_LNG::LNG_Load("en");
}

// The demo practice as it stands on a Wednesday in mid-month, whatever day the test runs.
class Diary_Demo : public Diary_Test {
  protected:
    Diary_Demo() : Diary_Test(36, Day) {}
    static inline const QDate Day{2026, 3, 11};
};

TEST_F(Diary_Demo, Screenshots_English_And_Right_To_Left) {
    for (bool rtl : {false, true}) {
        if (rtl)
            Use_Language({"Diaries", "اليوميات", "Sat", "سبت", "Fri", "جمعة", "Patient name",
                          "اسم المريض", "procedures", "الإجراءات"});
        Form_Diaries2 w;
        Launchers().Diary_Start_Date = Module_Diary::YMD(Day);
        w.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Picture_Splash->isVisible(); }, 5000));
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_FALSE(w.Item_Widgets().empty());  // the demo has appointments on its day
        if (rtl) {
            EXPECT_NE(w.windowTitle(), "Diaries");
            EXPECT_NE(w.Label_DayTitle[0]->text(), "Sat");
            // Saturday on the right, the panel on the right, the day list on the left.
            EXPECT_GT(w.Label_DayTitle[0]->x(), w.Label_DayTitle[6]->x());
            EXPECT_GT(w.LabelDay[0]->x(), w.LabelDay[6]->x());
            EXPECT_GT(w.Shape1->x(), w.width() / 2);
            EXPECT_LT(w.Picture_Back->x(), w.width() / 2);
            const auto& it = w.Item_Widgets()[0];
            EXPECT_GT(it.Profile->x(), it.Name->x());
            // Left, one day later, moves the marker one cell left within a row (onto the
            // Thursday's number, whose ink decides where on its cell the disc sits).
            const int from = w.Grid().Marker_Cell;
            Keyboard::Press(Qt::Key_Left);
            ASSERT_EQ(w.Grid().Marker_Cell, from + 1);
            const QLabel* next = w.LabelDay[size_t(from + 1)];
            EXPECT_EQ(next->x(), w.LabelDay[size_t(from)]->x() - 48);
            EXPECT_EQ(next->y(), w.LabelDay[size_t(from)]->y());
            EXPECT_TRUE(next->geometry().contains(w.Image_DD->geometry().center()));
            Keyboard::Press(Qt::Key_Right);
        } else {
            EXPECT_LT(w.LabelDay[0]->x(), w.LabelDay[6]->x());
        }
        Save_Screenshot(&w, rtl ? "diary_rtl" : "diary");
    }
}
