#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "core/app_state.h"
#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "diary/form_report_text.h"
#include "diary/module_report.h"
#include "diary_fixture.h"
#include "keyboard.h"
#include "patient_db/module_profile.h"
#include "ui_common/module_date.h"
#include "ui_common/ui_state.h"
#include "ui_test_support.h"

namespace R = Module_Report;

namespace {
class Report_Test : public Diary_Test {
  protected:
    Report_Test() {
        State().User.date_format_long = "yyyy/mm/dd";
        Add("9301", "Kept",
            {{"2024/05/01", "10", "2024/05/10", ""}, {"2024/05/10", "0.5", "2024/05/10", ""}});
        Add("9302", "Short", {{"2024/5/10", "0.5", "", ""}});
        Add("9303", "Free", {{"2024/05/12", "0", "", ""}});
        Add("9304", "Later", {{"2024/05/20", "abc", "2024/05/09", ""}});
    }
    static QString M(const char* amount) { return Module_Fun::Format_Money(QString(amount)); }
};

const QString Expected_Header =
    "Report from 2024/05/09 To 2024/05/12\r\n\r\nIn Brief: \r\n"
    "\tTotal number of visits = 3\r\n\tTotal number of appointments = 3\r\n\r\n";
}  // namespace

TEST_F(Report_Test, Text_Of_A_Range) {
    const R::Report r = R::Build_Report("2024/05/09", "2024/05/12");
    ASSERT_EQ(r.Days.size(), 3u);
    // 0.5, then 0.5 more: the day's sum is made whole after each payment.
    EXPECT_EQ(r.Days[1].Income.Text(), "0");
    const QString expected = Expected_Header + "\t\tNet income: " + M("0") + "\r\n\r\n" +
                             "2024/05/09\r\n\t0 visits\r\n\t1 appointment\r\n\t" + M("0") +
                             "\r\n\r\n2024/05/10\r\n\t2 visits\r\n\t2 appointments\r\n\t" + M("0") +
                             "\r\n\r\n2024/05/12\r\n\t1 visit\r\n\t0 appointments\r\n\t" + M("0");
    EXPECT_EQ(R::Report_Text(r), expected);

    // Nothing in the range, a reversed range, an emptied table: the header alone.
    const QString empty =
        "Report from 2030/01/01 To 2030/01/02\r\n\r\nIn Brief: \r\n"
        "\tTotal number of visits = 0\r\n\tTotal number of appointments = 0\r\n"
        "\r\n\t\tNet income: " +
        M("0") + "\r\n\r\n";
    EXPECT_EQ(R::Report_Text(R::Build_Report("2030/01/01", "2030/01/02")), empty);
    EXPECT_TRUE(R::Build_Report("2024/05/12", "2024/05/09").Days.empty());
    EXPECT_TRUE(R::Build_Report("", "2024/05/09").Days.empty());
    Module_Profile::Erase_Patient_Array();
    EXPECT_EQ(R::Build_Report("2024/05/09", "2024/05/12").Visits, 0);
}

TEST_F(Report_Test, One_Day_And_A_Long_Range) {
    const R::Report one = R::Build_Report("2024/05/10", "2024/05/10");
    ASSERT_EQ(one.Days.size(), 1u);
    EXPECT_EQ(one.Days[0].Visits, 2);
    EXPECT_EQ(one.Days[0].Appointments, 2);
    // No cap on the range: a century counts the same days.
    const R::Report century = R::Build_Report("1950/01/01", "2049/12/31");
    EXPECT_EQ(century.Visits, 5);
    EXPECT_EQ(century.Appointments, 3);
    EXPECT_EQ(century.Income.Text(), "10");
}

TEST_F(Report_Test, File_Names_And_Failed_Writes) {
    EXPECT_EQ(R::Report_File_Name("/x/report"), "/x/report.txt");
    EXPECT_EQ(R::Report_File_Name("/x/REPORT.TxT"), "/x/REPORT.TxT");
    EXPECT_EQ(R::Report_File_Name("/x/r.txt.bak"), "/x/r.txt.bak.txt");
    EXPECT_EQ(R::Report_File_Name(""), "");

    QString error;
    const QString path = Root.File("r.txt");
    ASSERT_TRUE(R::Save_Report(path, "a\r\nb", error));
    EXPECT_EQ(Root.Get("r.txt"), "a\r\nb\r\n");
    // A folder that is a file, and (unless root) a read-only folder: nothing written.
    Root.Put("plain", "x");
    EXPECT_FALSE(R::Save_Report(Root.File("plain/r.txt"), "a", error));
    EXPECT_FALSE(error.isEmpty());
    if (geteuid() != 0) {
        ASSERT_TRUE(QDir().mkpath(Root.File("locked")));
        QFile::setPermissions(Root.File("locked"), QFile::ReadOwner | QFile::ExeOwner);
        error.clear();
        EXPECT_FALSE(R::Save_Report(Root.File("locked/r.txt"), "a", error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(QDir(Root.File("locked")).isEmpty());
    }
}

namespace {
// The save dialog given a path.
void Choose(Modal_Script& script, const QString& path) {
    script.Then("QFileDialog", [path](QWidget* w) { Accept_File_Dialog(w, path); });
}
}  // namespace

TEST_F(Report_Test, The_Window_Reports_And_Saves) {
    // Escape in the range picker keeps this month up to today.
    Script.Then("Form_Sel_Date_Between2", [](QWidget*) { Keyboard::Press(Qt::Key_Escape); });
    Form_Report_Text w;
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Report_Text().isEmpty(); }, 10000));
    EXPECT_EQ(w.Report_From, Module_Date::First_Of_Month());
    EXPECT_EQ(w.Report_To, Module_Date::Today_YMD());
    EXPECT_EQ(w.Label_Date->text(), "From " + w.Report_From + " To " + w.Report_To);
    EXPECT_FALSE(w.Picture_Splash->isVisible());
    EXPECT_TRUE(w.Text1->isVisible());

    // The refresh keeps the range and asks for none.
    w.Report_From = "2024/05/09";
    w.Report_To = "2024/05/12";
    QTest::mouseClick(w.Image_Refresh, Qt::LeftButton);
    EXPECT_TRUE(w.Report_Text().startsWith(Expected_Header));
    EXPECT_EQ(w.Text1->toPlainText(), QString(w.Report_Text()).replace("\r\n", "\n"));

    // Without ".txt", with it, and over a file the dialog did not confirm.
    Choose(Script, Root.File("out"));
    QTest::mouseClick(w.Image_Save, Qt::LeftButton);
    EXPECT_EQ(QString::fromUtf8(Root.Get("out.txt")), w.Report_Text() + "\r\n");
    ASSERT_FALSE(Script.Messages.isEmpty());
    EXPECT_EQ(Script.Messages.last().Title, "Done,");
    EXPECT_EQ(Script.Messages.last().Text, "Report has been saved in\n" + Root.File("out.txt"));
    Choose(Script, Root.File("named.TXT"));
    QTest::mouseClick(w.Image_Save, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(Root.File("named.TXT")));
    Root.Put("keep.txt", "old");
    Choose(Script, Root.File("keep"));
    Script.Then("Form_MSG", [](QWidget*) { Keyboard::Press(Qt::Key_Escape); });
    QTest::mouseClick(w.Image_Save, Qt::LeftButton);
    EXPECT_EQ(Root.Get("keep.txt"), "old");
    EXPECT_FALSE(QFile::exists(Root.File("keep")));

    // A failed write shows why and keeps the report.
    Root.Put("plain", "x");
    const int shown = Script.Messages.size();
    Choose(Script, Root.File("plain/r.txt"));
    QTest::mouseClick(w.Image_Save, Qt::LeftButton);
    ASSERT_EQ(Script.Messages.size(), shown + 1);
    EXPECT_NE(Script.Messages.last().Title, "Done,");
    EXPECT_TRUE(w.Report_Text().startsWith(Expected_Header));
    EXPECT_EQ(Script.Pending(), 0);
    // Escape in the report's text, where the focus is, closes the window.
    ASSERT_TRUE(Keyboard::Focus(w.Text1));
    Keyboard::Press(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Report_Test, Screenshots_English_And_Right_To_Left) {
    for (bool rtl : {false, true}) {
        if (rtl) Use_Language({"Report", "تقرير"});
        Script.Then("Form_Sel_Date_Between2", [](QWidget*) {
            auto& ui = Ui_State();
            ui.Selected_Date_From = "2024/05/09";
            ui.Selected_Date_To = "2024/05/12";
            Keyboard::Press(Qt::Key_Escape);
        });
        Form_Report_Text w;
        w.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Report_Text().isEmpty(); }, 10000));
        EXPECT_EQ(w.Report_From, "2024/05/09");
        EXPECT_EQ(w.layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
        if (rtl) {
            EXPECT_NE(w.windowTitle(), "Report");
            EXPECT_LT(w.Image_Save->x(), w.Label_Date->x());
        }
        // The report's lines stand from the edge the language reads from, whatever their
        // first letter.
        const QTextLine line = w.Text1->document()->firstBlock().layout()->lineAt(0);
        ASSERT_TRUE(line.isValid());
        ASSERT_LT(line.naturalTextWidth(), line.width() - 50);
        if (rtl) {
            EXPECT_NEAR(line.naturalTextRect().right(), line.rect().right(), 1.0);
        } else {
            EXPECT_NEAR(line.naturalTextRect().left(), line.rect().left(), 1.0);
        }
        Save_Screenshot(&w, rtl ? "report_rtl" : "report");
        w.reject();
    }
}

// A day's visits and appointments in the form their numbers take, in English and Arabic.
TEST_F(Report_Test, Counts_Take_The_Form_Of_Their_Number) {
    R::Report r;
    const QDate day(2024, 5, 9);
    const qint64 counts[] = {1, 2, 3, 11};
    for (int i = 0; i < 4; ++i) r.Days.push_back({day.addDays(i), counts[i], counts[3 - i], {}});
    const struct {
        const char *visits, *appointments;
    } en[] = {{"1 visit", "11 appointments"},
              {"2 visits", "3 appointments"},
              {"3 visits", "2 appointments"},
              {"11 visits", "1 appointment"}},
      ar[] = {{"زيارة واحدة", "11 موعدًا"},
              {"زيارتان", "3 مواعيد"},
              {"3 زيارات", "موعدان"},
              {"11 زيارة", "موعد واحد"}};
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        const bool arabic = language == QString("ar");
        if (arabic) {
            Install_Shipped(Root, "lng");
        }
        ASSERT_EQ(Module_LNG::LNG_Load(language), 0);
        const QString text = R::Report_Text(r);
        for (int i = 0; i < 4; ++i) {
            const auto& c = arabic ? ar[i] : en[i];
            EXPECT_TRUE(text.contains("\t" + QString::fromUtf8(c.visits) + "\r\n\t" +
                                      QString::fromUtf8(c.appointments) + "\r\n"))
                << i << "\n"
                << text.toStdString();
        }
    }
    Module_LNG::LNG_Load("en");
}
