#pragma once

#include <QList>
#include <QString>

// Which patients the today's-appointments panel lists for a day, and with what.
namespace Module_Appointments {

struct App_Entry {
    int Index = -1;  // slot in the patient table when the list was made
    QString PIN;
    QString Name;
    // The next-appointment note of the patient's last visit.
    QString Note;
};

// The patients of the table with an appointment on the day ("yyyy/mm/dd") whose visit of
// that day is not recorded yet, in table order (not by time); at most max_entries.
QList<App_Entry> Listed_For_Day(const QString& day, int max_entries);

// A note of blanks only counts as none.
bool Note_Is_Blank(const QString& note);

// The day the panel lists: the given date as "yyyy/mm/dd"; today for "" (and for a text
// that is no date), so that after midnight the panel follows the new day.
QString Shown_Date(const QString& app_date, const QString& today);

// The empty panel's text, translated.
QString Empty_Text(const QString& shown_date, const QString& today);

// The PIN a row that listed this PIN opens: the PIN of the slot that holds it now, or ""
// when no patient of the table has it any more.
QString PIN_To_Open(const QString& pin);

}  // namespace Module_Appointments
