#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class Class_Patient_Info;

// What the panels of the patient file window show, worked out from the record alone. The
// window's widgets only paint these texts and places.
namespace Profile_Panels {

// ---- Identity band ----
struct Identity_Texts {
    QString Complete_Name, Nick_Name, Mobile, Telephone, Email, Work, Adress, Note;
};
Identity_Texts Identity(const Class_Patient_Info& p);

// ---- Tag row: at most five chips, the first at the right end ----
inline constexpr int Max_Tag_Chips = 5;
struct Tag_Texts {
    QStringList Chips;    // stored titles, untranslated
    bool No_Tags = true;  // "No tags, click to add" shows
};
Tag_Texts Tags(const Class_Patient_Info& p);

// ---- Agreements ----
inline constexpr int Deal_Icon_Rows = 20;
enum class Deal_Icon { Hidden, Empty, OK, Warning, Removed };
struct Deal_Texts {
    int Count = 0;
    bool Finished = false;  // "correct" / "correct_gray", tag "yes" / "no"
    QString Finished_Tip;
    QStringList Date_Lines;  // one per agreement (two spaces under a repeated date)
    QStringList Proc_Lines;
    std::vector<Deal_Icon> Icons;  // rows 0 to 19
    QString Total_Discount, Net_Rest, Payed;
    QString Total_Note;  // "Click to add note" or "Note:" and the wrapped note
    QString No_Note;     // the empty state's note line
    QString Fin;
};
Deal_Texts Deals(const Class_Patient_Info& p);
// The agreement row under a press at y pixels from the list's top, -1 outside the rows.
int Deal_Row_At(int y, int line_height, int count);

// ---- Health ----
inline constexpr int Health_Panel_Height = 417;
inline constexpr int Health_Icon_Height = 43;
inline constexpr int Health_Row_Gap = 8;
struct Health_Row {
    QString Name, Note, Icon;
    int Icon_Top = 0, Name_Top = 0, Note_Top = 0;
};
struct Health_Layout {
    std::vector<Health_Row> Rows;  // the placeholder row when there are no conditions
    bool Placeholder = false;
    int Frame_Height = 0;
    // The list scrolls: the bar's maximum is set and the frame starts at the top.
    bool Scrolls = false;
    double Scroll_Max = 0;
    double Frame_Top = 0;
    double Add_Top = 0;
    QString Height_Line, Weight_Line;
};
// name_height: the height of the name label's one line.
Health_Layout Health(const Class_Patient_Info& p, int name_height);
// " <estimate>* cm" unless the stored value reads as a number.
QString Measure_Line(const QString& stored, const QString& estimate, const QString& unit);

// ---- Attachments strip ----
inline constexpr int Thumb_Width = 107;
inline constexpr int Thumb_Height = 59;
struct Strip_Item {
    int Index = 0;
    QString IN, Ext, Title, Type;
    int Left = 0;
};
std::vector<Strip_Item> Strip(const Class_Patient_Info& p);
// The viewer's one argument: "p", PIN, IN, extension, database id, user IN and type joined
// by "#".
QString Viewer_Argument(const QString& pin, const QString& in, const QString& ext,
                        const QString& db_id, const QString& user_in, const QString& type);
// Starts the data root's image viewer with the argument, not awaited; without a viewer the
// file opens with its own program.
void Start_Image_Viewer(const QString& argument, const QString& file);

}  // namespace Profile_Panels
