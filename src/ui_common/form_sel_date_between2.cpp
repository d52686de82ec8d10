#include "ui_common/form_sel_date_between2.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/module_lng.h"
#include "ui_common/form_calendar_typing.h"
#include "ui_common/form_controls.h"
#include "ui_common/launchers.h"
#include "ui_common/show_msg.h"
#include "ui_common/ui_state.h"

namespace {
const QString YMD = QStringLiteral("yyyy/MM/dd");

QDateEdit* Day_Box(QWidget* parent, const char* name) {
    auto* box = new QDateEdit(parent);
    box->setObjectName(QLatin1String(name));
    // The day is written in the order it is stored, in either direction.
    Module_Fun::Keep_Format_Order(box, YMD);
    box->setCalendarPopup(true);
    // Typing into the box itself edits it section by section and lands on days nobody typed
    // (31/02 stays in February, a digit overwrites part of another number): a date is typed
    // into its calendar, which reads it in the user's order.
    if (auto* text = box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        text->setReadOnly(true);
    new Calendar_Typing(box->calendarWidget());
    return box;
}
}  // namespace

Form_Sel_Date_Between2::Form_Sel_Date_Between2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Sel_Date_Between2"));
    setModal(true);
    Combo_Quick = new QComboBox(this);
    Combo_Quick->setObjectName(QStringLiteral("Combo_Quick"));
    Date_From = Day_Box(this, "Date_From");
    Date_To = Day_Box(this, "Date_To");
    Label_Ok = new QPushButton(QStringLiteral("Ok"), this);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    Label_Ok->setDefault(true);
    auto* form = new QFormLayout;
    form->addRow(Combo_Quick);
    form->addRow(QStringLiteral("From"), Date_From);
    form->addRow(QStringLiteral("To"), Date_To);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(Label_Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(bottom);
    Translate_Form();
    connect(Combo_Quick, &QComboBox::activated, this, &Form_Sel_Date_Between2::Set_Quick);
    connect(Label_Ok, &QPushButton::clicked, this, &Form_Sel_Date_Between2::Choose);
    Set_Quick(This_Month);
}

void Form_Sel_Date_Between2::Translate_Form() {
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    // Months and weekdays in the program's language, whatever the system's is; the popup
    // calendars are windows of their own.
    const QLocale locale = Module_LNG::LNG_Locale();
    setLocale(locale);
    // A locale brings its own first weekday; the program's week starts on Saturday.
    for (QDateEdit* box : {Date_From, Date_To}) {
        box->calendarWidget()->setLocale(locale);
        box->calendarWidget()->setFirstDayOfWeek(Qt::Saturday);
    }
    setWindowTitle(Module_LNG::Translate(QStringLiteral("Select date range")));
    Combo_Quick->clear();
    for (const char* quick : {"Today", "This month", "Last month", "This year"})
        Combo_Quick->addItem(Module_LNG::Translate(QLatin1String(quick)));
    if (auto* form = findChild<QFormLayout*>()) {
        if (auto* from = qobject_cast<QLabel*>(form->labelForField(Date_From)))
            from->setText(Module_LNG::Translate(QStringLiteral("From")));
        if (auto* to = qobject_cast<QLabel*>(form->labelForField(Date_To)))
            to->setText(Module_LNG::Translate(QStringLiteral("To")));
    }
    Label_Ok->setText(Module_LNG::Translate(QStringLiteral("Ok")));
}

void Form_Sel_Date_Between2::Set_Quick(int quick) {
    const QDate today = QDate::currentDate();
    const QDate month_start(today.year(), today.month(), 1);
    QDate from = month_start, to = today;
    switch (quick) {
        case Today:
            from = today;
            break;
        case Last_Month:
            from = month_start.addMonths(-1);
            to = month_start.addDays(-1);
            break;
        case This_Year:
            from = QDate(today.year(), 1, 1);
            break;
        default:
            quick = This_Month;
    }
    Combo_Quick->setCurrentIndex(quick);
    Date_From->setDate(from);
    Date_To->setDate(to);
}

void Form_Sel_Date_Between2::Choose() {
    if (Date_From->date() > Date_To->date()) {
        Module_Fun::Show_MSG(
            Module_LNG::Translate(QStringLiteral("Attention!")),
            Module_LNG::Translate(QStringLiteral("Date range must be between past and future!")),
            2);
        return;
    }
    Ui_Common_State& ui = Ui_State();
    ui.Selected_Date_From = Date_From->date().toString(YMD);
    ui.Selected_Date_To = Date_To->date().toString(YMD);
    accept();
}

namespace Module_Date {

void Pick_Date_Range(const QString& first, const QString& last) {
    Ui_Common_State& ui = Ui_State();
    ui.Selected_Date_From = first;
    ui.Selected_Date_To = last;
    Form_Sel_Date_Between2 window(QApplication::activeWindow());
    window.exec();
}

}  // namespace Module_Date
