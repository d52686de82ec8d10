#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "patient_file/module_profile_ops.h"

// The logic of the picture chooser and of the tag, health and weight/height editors,
// kept apart from their windows.
namespace Module_Profile {

// ---- Picture chooser ----

enum class Picture_Form { Default, Custom, Choose };
// The built-in icons: the files of img/ whose names begin with "96_", in folder order.
QStringList Builtin_Icon_Names();
// How a stored picture value opens the chooser: empty the default, an existing file its
// own picture, anything else (an icon name, a vanished file) the icon choice.
Picture_Form Picture_Form_Of(const QString& img_value);
// The value a choice stores and the change reason it is written with.
struct Picture_Choice {
    QString Value;
    QString Reason;
};
Picture_Choice Default_Picture_Choice();
Picture_Choice Custom_Picture_Choice(const QString& path);
Picture_Choice Icon_Picture_Choice(const QString& icon_name);
// Stores the choice at once (lock checked, failures shown).
Change_Result Store_Picture_Choice(const QString& PIN, const Picture_Choice& choice);

// ---- Tags ----

inline constexpr int Max_Tags = 5;

// The titles being edited for one patient; nothing reaches the record before Save.
class Tag_Edit {
  public:
    // False, with "Cann't find patient profile!" shown, for a PIN not in the table; an
    // empty PIN gives an empty list silently.
    bool Load(const QString& PIN);
    const QStringList& Rows() const { return Titles; }
    bool Is_Full() const { return Titles.size() >= Max_Tags; }
    // Appends a non-empty title; false when full (shown) or empty.
    bool Add(const QString& title);
    // A non-empty title replaces the row's.
    void Rename(int row, const QString& title);
    // The row selected afterwards: the first while rows remain, else -1.
    int Remove(int row);
    // Replaces the patient's tags by the rows and writes "tag_edit". Not Saved when there
    // is no patient to write to.
    Change_Result Save() const;

  private:
    QString Pin;
    bool Has_Patient = false;
    QStringList Titles;
};

// ---- Health condition ----

// The 26 icon names, each a theme picture; "alert" is the default.
const QStringList& Health_Icon_Names();
// The English text an icon is shown by: its name, but "error mark" for "error", whose name
// is also the interface's "Error". The patient file keeps the name.
QString Health_Icon_Caption(const QString& icon);
// One condition as the editor takes and gives it: English keys, the note as typed.
struct Health_Values {
    QString Name;
    QString Note;
    QString Icon;
};
// The icon entry that opens selected: the first name equal to the icon ignoring case (or
// whose caption is the icon's English form when it is a translation), else "alert".
int Health_Icon_Index(const QString& icon);
// The condition to return for the text of the box: the disease key whose translation the
// text is, else the text as typed.
QString Health_Name_Key(const QString& shown_text);

// ---- Weight and height ----

// "Auto" then 40 to 250.
QStringList Height_Entries();
// "Auto" then 3 to 200 by 0.2, one decimal at most, "." whatever the locale.
QStringList Weight_Entries();
// The entry that shows a stored value: 0 ("Auto") for an empty or non-numeric value;
// a numeric value not in the list is put in at its place and selected.
int Select_Stored_Value(QStringList& entries, const QString& stored);
// Stores the two choices (entry 0 stores "") and writes "health_weight_height_changed".
Change_Result Save_Weight_Height(const QString& PIN, const QString& height_entry, bool height_auto,
                                 const QString& weight_entry, bool weight_auto);

}  // namespace Module_Profile
