#include <QLabel>
#include <QTest>

#include "diary/diary_windows.h"
#include "diary/form_diaries2.h"
#include "diary/module_diary.h"
#include "keyboard.h"
#include "main_window/form_main.h"
#include "patient_db/module_profile.h"
#include "start_fixture.h"
#include "ui_common/form_msg.h"
#include "ui_common/window_launchers.h"
#include "ui_test_support.h"

namespace {
class Diary_From_Main : public Start_Test {};
}  // namespace

TEST_F(Diary_From_Main, Ctrl_D_Opens_Today_And_An_Item_Opens_Its_Patient) {
    ASSERT_NO_FATAL_FAILURE(Put_Demo_Practice(36));
    Form_Main* main = Start_Logged_In();
    ASSERT_NE(main, nullptr);
    Diary_Windows::Install();
    const QDate today = QDate::currentDate();
    QString opened;
    bool ran = false;
    When_Modal(
        [&](QWidget* w) {
            auto* d = qobject_cast<Form_Diaries2*>(w);
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !d->Picture_Splash->isVisible(); }, 5000));
            ran = true;
            EXPECT_EQ(d->Label_Date->text(), Module_Diary::YMD(today));
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            const size_t shown = d->Item_Widgets().size();
            EXPECT_GT(shown, 0u);  // the demo has appointments today
            EXPECT_EQ(shown, Module_Diary::Build_Day_List(Module_Diary::YMD(today)).Items.size());
            Keyboard::Press(Qt::Key_Right);
            EXPECT_EQ(d->Label_Date->text(), Module_Diary::YMD(today.addDays(-1)));
            EXPECT_EQ(
                d->Day().Items.size(),
                Module_Diary::Build_Day_List(Module_Diary::YMD(today.addDays(-1))).Items.size());
            // A click on today's cell comes back: on the 1st it is a next month's cell of the
            // grid of yesterday's month.
            int cell = 0;
            const QDate chosen = Module_Diary::Chosen_Date(d->Label_Date->text());
            while (cell < Module_Diary::Grid_Cells &&
                   Module_Diary::Cell_Date(d->Grid(), chosen, cell) != today)
                ++cell;
            ASSERT_LT(cell, Module_Diary::Grid_Cells);
            QTest::mouseClick(d->LabelDay[size_t(cell)], Qt::LeftButton);
            EXPECT_EQ(Module_Diary::Chosen_Date(d->Label_Date->text()), today);
            EXPECT_EQ(d->Item_Widgets().size(), shown);
            // The real patient file window opens on the item's patient.
            const QString pin = d->Day().Items[0].PIN;
            When_Modal(
                [&](QWidget* profile) {
                    opened = profile->metaObject()->className();
                    static_cast<QDialog*>(profile)->reject();
                },
                "Form_Patient_Profile");
            QTest::mouseClick(d->Item_Widgets()[0].Name, Qt::LeftButton, {}, QPoint(2, 2));
            EXPECT_EQ(opened, "Form_Patient_Profile");
            EXPECT_NE(Module_Profile::Patient_Index_By_PIN(pin), "-1");
            d->reject();
        },
        "Form_Diaries2");
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    Keyboard::Press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(Wait_Until([] { return QApplication::activeModalWidget() == nullptr; }));
}
