/*
 * Works out what the diary shows, without touching any control: it reads and writes the
 * chosen-date texts, lays a month over 42 cells, and gathers the day's patients from the profile
 * table. A grid click goes through Cell_Date, which needs the grid and the date it was built for,
 * and Click_Text writes the result in a form Chosen_Date reads back. Build_Day_List makes the
 * items, and the small functions at the end turn an item's mark, payment and place into what is
 * displayed.
 */
#include "diary/module_diary.h"

#include <QStringList>
#include <cmath>

#include "core/module_fun_helpers.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "patient_db/record_values.h"

namespace Module_Diary {

// ---- chosen date ----

QDate Chosen_Date(const QString& text) {
    // "2024/03/09" and "9/3/2024" both give 9 March 2024. A day that does not exist, such as
    // "31/2/2024", comes out as an invalid QDate.
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3) return {};
    bool ok[3] = {false, false, false};
    const int a = parts[0].toInt(&ok[0]), b = parts[1].toInt(&ok[1]), c = parts[2].toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2]) return {};
    // A four-digit first part is a year; otherwise the click's day-first form.
    return parts[0].size() == 4 ? QDate(a, b, c) : QDate(c, b, a);
}

QString YMD(const QDate& day) {
    return day.isValid() ? day.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

// An invalid day gives "0/0/0", which Chosen_Date reads back as invalid.
QString Click_Text(const QDate& day) {
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

int Key_Days(int key) {
    switch (key) {
        case Qt::Key_Left:
            return 1;
        case Qt::Key_Right:
            return -1;
        case Qt::Key_Up:
            return -7;
        case Qt::Key_Down:
            return 7;
        case Qt::Key_PageUp:
            return -28;
        case Qt::Key_PageDown:
            return 28;
        default:
            return 0;
    }
}

// ---- month grid ----

Month_Grid Build_Grid(const QDate& chosen_day, const QDate& today) {
    const QDate chosen = chosen_day.isValid() ? chosen_day : today;
    Month_Grid g;
    const QDate first(chosen.year(), chosen.month(), 1);
    // Sunday 1 ... Saturday 7: the column of the 1st when weeks start on Saturday, and a
    // Saturday 1st opens the second row.
    g.First_Cell = first.dayOfWeek() % 7 + 1;
    // March 2024 starts on a Friday: 5 % 7 + 1 = 6, so its 31 days fill cells 6 to 36. The latest
    // possible end is 7 + 31 - 1 = 37, always inside the 42 cells.
    g.Days = first.daysInMonth();
    for (int d = 1; d <= g.Days; ++d) {
        const int j = g.First_Cell + d - 1;
        Grid_Cell& c = g.Cells[size_t(j)];
        c.Day = d;
        if (d == chosen.day()) {
            c.Colour = Chosen_Colour;
            g.Marker_Cell = j;
        }
        c.Underline = first.addDays(d - 1) == today;
    }
    const QDate next = first.addMonths(1);
    // Fills the cells around the month. In March 2024, cell 0 is six days before the 1st, 24
    // February, and cell 37 is 37 - 6 - 31 = 0 days after 1 April.
    for (int j = 0; j < Grid_Cells; ++j) {
        Grid_Cell& c = g.Cells[size_t(j)];
        if (j < g.First_Cell) {
            c.Day = first.addDays(j - g.First_Cell).day();
            c.Colour = Previous_Month_Colour;
            c.Month_Offset = -1;
        } else if (j >= g.First_Cell + g.Days) {
            c.Day = next.addDays(j - g.First_Cell - g.Days).day();
            c.Colour = Next_Month_Colour;
            c.Month_Offset = 1;
        }
    }
    return g;
}

QDate Cell_Date(const Month_Grid& grid, const QDate& chosen, int cell) {
    if (cell < 0 || cell >= Grid_Cells || !chosen.isValid()) return {};
    const Grid_Cell& c = grid.Cells[size_t(cell)];
    if (c.Day == 0) return {};
    // Steps from the 1st, so a long month is not cut to a shorter one's end and the year follows:
    // offset -1 from January 2024 gives December 2023.
    const QDate month = QDate(chosen.year(), chosen.month(), 1).addMonths(c.Month_Offset);
    return QDate(month.year(), month.month(), c.Day);
}

// ---- day list ----

namespace {
// The label is one line: every break, of whatever kind, becomes the joint.
QString One_Line(const QString& text, const QString& joint) {
    return Module_Fun::Text_Lines(text).join(joint);
}

// Fills what both kinds of item share; the caller adds Proc, and a visit's mark.
Day_Item Item_Of(const Class_Patient_Info& r, bool visit, int index) {
    Day_Item it;
    it.Visit = visit;
    it.PIN = r.Patient_PIN.Get();
    it.Visit_Index = index;
    it.Name = r.Patient_ID_Complete_Name();
    it.Nick_Name = r.Patient_ID_Nick_Name;
    it.Pay = r.Get_Visit_Pay(index);
    return it;
}
}  // namespace

// Each patient gives at most one item: a visit goes straight into the list, while an appointment
// waits in its own vector so that it can follow all the visits.
Day_List Build_Day_List(const QString& date) {
    Day_List list;
    std::vector<Day_Item> appointments;
    const QString day = Record_Values::Date_To_YMD(date);
    const int count = day.isEmpty() ? 0 : Module_Profile::Patient_Count();
    for (int p = 0; p < count; ++p) {
        const Class_Patient_Info* r = Module_Profile::Patient(p);
        if (!r) continue;
        const int v = r->Has_Visit_In_Date_Index(day);
        if (v != -1) {
            Day_Item it = Item_Of(*r, true, v);
            it.Proc = One_Line(r->Get_Visit_Proc_Text(v, true, false, true), QStringLiteral(", "));
            // Only visits reach this sum; an appointment's payment is shown but not counted.
            list.Total += Money::Read_Or_Zero(it.Pay);
            if (r->Has_App_In_Date_without_Visit_Index(day) != -1) it.Item_Mark = Mark::On_Time;
            // Tested after On_Time on purpose: when both hold, First_Visit replaces it.
            if (Record_Values::Date_To_YMD(r->Get_Visit_Date(0)) == day)
                it.Item_Mark = Mark::First_Visit;
            list.Items.push_back(std::move(it));
            continue;
        }
        // No visit is dated on the day, so the appointment needs no second look at the visit
        // dates unless there is one; few patients have one on a given day.
        const int a = r->Has_App_In_Date_without_Visit_Index(day) == -1
                          ? -1
                          : r->Has_App_In_Date_with_Visit_Index(day);
        if (a == -1) continue;
        Day_Item it = Item_Of(*r, false, a);
        it.Proc = One_Line(r->Shown_Visit_Next_Note(a), QStringLiteral(" "));
        appointments.push_back(std::move(it));
    }
    // Has to be decided before the appointments are appended, as until then the list holds visits
    // only.
    list.Proc_Title = list.Items.empty() ? QStringLiteral("Notes") : QStringLiteral("procedures");
    list.Items.insert(list.Items.end(), std::make_move_iterator(appointments.begin()),
                      std::make_move_iterator(appointments.end()));
    return list;
}

// A new mark needs a case here and in Mark_Text, or both give an empty string.
QString Mark_Picture(Mark m) {
    switch (m) {
        case Mark::On_Time:
            return QStringLiteral("16_time");
        case Mark::First_Visit:
            return QStringLiteral("16_new");
        default:
            return {};
    }
}

QString Mark_Text(Mark m) {
    switch (m) {
        case Mark::On_Time:
            return QStringLiteral("This symbol means that the patient came on time.");
        case Mark::First_Visit:
            return QStringLiteral("This symbol means that this is the patient's first visit.");
        default:
            return {};
    }
}

QString Pay_Text(const Day_Item& item) {
    // An appointment's "0" is shown as it stands, while a visit's "0" leaves the column blank.
    if (!item.Visit) return item.Pay;
    // The amount keeps its currency on its right in an Arabic window too.
    return item.Pay == QLatin1String("0") ? QString() : Module_Fun::Shown_Money(item.Pay);
}

int Proc_Top(const Day_Item& item, int index) {
    return !item.Visit && index > 0 ? 0 : 12;
}

}  // namespace Module_Diary
