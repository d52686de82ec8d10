#include "diary/diary_windows.h"

#include <QApplication>

#include "diary/form_diaries2.h"
#include "diary/form_report_text.h"
#include "ui_common/window_launchers.h"

namespace Diary_Windows {

void Install() {
    Window_Launchers& l = Launchers();
    // The diary ends the opener's hourglass once its first day is shown.
    l.Form_Diaries2 = [](QWidget* owner) {
        Form_Diaries2 diary(owner);
        diary.exec();
    };
    l.Form_Report_Text = [] {
        Form_Report_Text report(QApplication::activeWindow());
        report.exec();
    };
}

}  // namespace Diary_Windows
