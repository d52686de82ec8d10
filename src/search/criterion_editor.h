#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// What the criterion editor composes and reads back, apart from its widgets: the kind list,
// the panel each kind shows, the values of the panels and the code they make.
namespace Criterion_Editor {

constexpr int Kind_Entries = 31;
constexpr int Visit_Entries = 34;  // "Any visit", "First visit", "Last visit", 31 numbered
constexpr int Max_Age = 100;

enum class Panel { Text, Birthday, Empty, Money_Range, Date, Time };

// The English caption of the kind list's entry.
QString Kind_Caption(int kind);
Panel Panel_Of(int kind);
// The kinds that show the visit list (24 to 28).
bool Shows_Visit_Choice(int kind);

struct Values {
    int Kind = 0;
    int Visit_Choice = 0;
    // Text panel.
    QString Term;
    bool Included = true;
    bool Match_Case = false;
    bool Full_Text = false;
    // Birthday panel.
    QString Birthday_From, Birthday_To;
    bool Birthday_Between = true;
    // Range panel: the two boxes as typed.
    QString Range_From = QStringLiteral("0"), Range_To = QStringLiteral("0");
    bool Inside = true;
    // Date and time panels.
    QString Date_From, Date_To;
    bool Date_Between = true;
    QString Time_From = QStringLiteral("00:00:00"), Time_To = QStringLiteral("00:00:00");
    bool Time_Between = true;
};

// A new criterion on that day: the date panel from seven days back to the day
// ("yyyy/mm/dd"), the birthday panel at the ages 29 and 9.
Values New_Values(const QDate& today);

// The values with the code's fields taken in, its kind first; fields the code lacks keep
// their values, and an unknown kind changes nothing.
Values Read_Code(const QString& code, Values values);

// The code of the kind's panel. On the range panel an empty box becomes "0" first (in the
// values too); a box that holds no number gives "" and its number in bad_box (1 from,
// 2 to, checked in that order). bad_box is 0 otherwise.
QString Compose_Code(Values& values, int& bad_box);

// The birthday label of an age chosen in a list: "1/1/" and the year that many years back.
QString Birthday_Of_Age(int age, int current_year);
// The age list's entry for a birthday label: the current year minus the label's year;
// nullopt for no date or an age outside 0 to 100.
std::optional<int> Age_Of_Birthday(const QString& label, int current_year);

}  // namespace Criterion_Editor
