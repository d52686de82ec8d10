#include "ui_common/form_sel_date.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/module_lng.h"
#include "ui_common/form_calendar_typing.h"
#include "ui_common/form_controls.h"
#include "ui_common/launchers.h"
#include "ui_common/module_date.h"
#include "ui_common/ui_state.h"

Form_Sel_Date::Form_Sel_Date(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Sel_Date"));
    setModal(true);
    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    new Calendar_Typing(Calendar1);
    // Only holidays stand out; the locale's weekend days look like any other day.
    QTextCharFormat plain;
    plain.setForeground(palette().color(QPalette::WindowText));
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        Calendar1->setWeekdayTextFormat(Qt::DayOfWeek(day), plain);
    Text_Time = new QTimeEdit(this);
    Text_Time->setObjectName(QStringLiteral("Text_Time"));
    Module_Fun::Keep_Format_Order(Text_Time, QStringLiteral("HH:mm:ss"));
    Label_Ok = new QPushButton(QStringLiteral("Ok"), this);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    Label_Ok->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Text_Time);
    bottom->addStretch(1);
    bottom->addWidget(Label_Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Calendar1);
    layout->addLayout(bottom);
    connect(Label_Ok, &QPushButton::clicked, this, &Form_Sel_Date::Choose);
    connect(Calendar1, &QCalendarWidget::activated, this, &Form_Sel_Date::Choose);
    connect(Calendar1, &QCalendarWidget::currentPageChanged, this, &Form_Sel_Date::Mark_Holidays);
    Translate_Form();
}

void Form_Sel_Date::Translate_Form() {
    const bool rtl = Module_LNG::LNG_Right_To_Left();
    setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // Months and weekdays in the program's language, whatever the system's is.
    setLocale(Module_LNG::LNG_Locale());
    // A locale brings its own first weekday; the program's week starts on Saturday.
    Calendar1->setFirstDayOfWeek(Qt::Saturday);
    setWindowTitle(Module_LNG::Translate(QStringLiteral("Select date")));
    Label_Ok->setText(Module_LNG::Translate(QStringLiteral("Ok")));
}

void Form_Sel_Date::Set_Start(const QDate& date, const QTime& time) {
    Calendar1->setSelectedDate(date);
    Calendar1->setCurrentPage(date.year(), date.month());
    Text_Time->setTime(time);
    Mark_Holidays(date.year(), date.month());
}

void Form_Sel_Date::Mark_Holidays(int year, int month) {
    Calendar1->setDateTextFormat(QDate(), QTextCharFormat());
    const auto& holiday = Ui_State().Is_Holiday;
    if (!holiday) return;
    QTextCharFormat red;
    red.setForeground(QColor(139, 0, 0));
    // The grid shows a few days of the months on either side as well.
    const QDate first = QDate(year, month, 1).addDays(-7);
    const QDate last = QDate(year, month, 1).addMonths(1).addDays(7);
    for (QDate d = first; d <= last; d = d.addDays(1))
        if (holiday(d)) Calendar1->setDateTextFormat(d, red);
}

void Form_Sel_Date::Choose() {
    QString chosen = Calendar1->selectedDate().toString(QStringLiteral("yyyy/MM/dd"));
    const QTime time = Text_Time->time();
    if (time != QTime(0, 0)) chosen += QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
    Ui_State().Selected_Date = chosen;
    accept();
}

namespace Module_Date {

QString Pick_Date(const QString& start) {
    Ui_State().Selected_Date = start;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QDate day = Stored_Date(start);
    if (!day.isValid()) day = QDate::currentDate();
    QTime time = Stored_Time(start.trimmed().section(QLatin1Char(' '), 1));
    if (!time.isValid()) time = QTime(0, 0);
    Form_Sel_Date window(QApplication::activeWindow());
    window.Set_Start(day, time);
    QApplication::restoreOverrideCursor();
    window.exec();
    return Ui_State().Selected_Date;
}

}  // namespace Module_Date
