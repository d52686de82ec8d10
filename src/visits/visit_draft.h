#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "patient_db/class_patient_info.h"
#include "procedures/module_lab_orders.h"
#include "ui_common/window_launchers.h"

// The visit editor's working copy of one visit: its values, its procedures (with their
// laboratory orders) and its attachment links. The editor's commands change only the
// draft; saving writes it into the record, found again by PIN and visit IN, and the
// patient file once. Closing without saving drops it.
namespace Visit_Editor {

enum class Next_Mode { None, Appointment, On_Call };

// The lengths of the next appointment the editor offers: 15, 30, ... 180 minutes.
inline constexpr int Period_Count = 12;
QStringList Period_Items();
// The on-call statuses by their stored index, untranslated.
QStringList Status_Items();

// The values the editor's fields hold, each in its stored form.
struct Visit_Values {
    QString Date;  // "yyyy/mm/dd"
    QString Time_From, Time_To;
    QString Complain;
    QString Pay;         // as typed
    QString Pay_Method;  // the stored key, shown translated
    QString Pay_Note;
    QString Note;
    Next_Mode Mode = Next_Mode::None;
    QString Next_Date, Next_Time;
    int Period_Index = 0;  // item of Period_Items(); -1 none chosen
    QString Next_Note;
    QString OnCall_Note;
    int OnCall_Status = 0;  // item of Status_Items(); -1 none chosen
    // Whether a stored status opened the status list (a status outside 0-2 hides it).
    bool Status_Known = false;
    QString Presc;       // medication lines joined by "#"
    QString Presc_Show;  // its summary; "" shows the prompt
};

using Draft_Proc = std::array<QString, size_t(Class_Patient_Info::Proc_Column::Count)>;

struct Visit_Draft {
    QString PIN;
    QString Visit_IN;
    bool Is_New = false;
    // What a new visit starts with (stamps); unused for an existing visit.
    Window_Launchers::New_Visit_Values Stamp;
    Visit_Values Values;
    std::vector<Draft_Proc> Procs;
    std::vector<QString> Atts;
};

// The draft of the visit at that position of the record, as the editor shows it.
Visit_Draft Load_Draft(const Class_Patient_Info& r, int visit);
// The draft of a visit that is not in the record yet.
Visit_Draft New_Draft(const QString& pin, const Window_Launchers::New_Visit_Values& stamp);

QString Proc_Value(const Draft_Proc& p, Class_Patient_Info::Proc_Column column);

// The laboratory order of a draft procedure, as the order dialog edits it.
Module_Lab_Orders::Lab_Order Lab_Order_Of(const Draft_Proc& p);
void Set_Lab_Order(Draft_Proc& p, const Module_Lab_Orders::Lab_Order& o);

// Commands on the draft. An addition to a full list (301) is refused: false.
bool Add_Proc(Visit_Draft& d, const QString& name, const QString& teeth, const QString& note);
void Change_Proc(Visit_Draft& d, int proc, const QString& name, const QString& teeth,
                 const QString& note);
void Remove_Proc(Visit_Draft& d, int proc);
bool Add_Att(Visit_Draft& d, const QString& att_in);
// Takes out the first link equal to it ignoring case; false when none is.
bool Remove_Att(Visit_Draft& d, const QString& att_in);

// The display line of a procedure: translated name, "." and the teeth, " [note]".
QString Proc_Line(const QString& name, const QString& teeth, const QString& note);

// The save's checks, in their order.
enum class Save_Check { Ok, Invalid_Date, Pay_Not_Numeric, Invalid_Next_Date };
// An empty pay becomes "0" first (the box shows it); the English message of a failure.
Save_Check Check_Values(Visit_Values& v);
QString Check_Text(Save_Check check);
// The plain decimal's exact normalised text (12.50 -> 12.5, 007 -> 7, -0 -> 0); "" when it
// is no plain decimal.
QString Normal_Money(const QString& text);

// Writes the draft's values, procedures and links into the visit of the record.
void Write_Draft(Class_Patient_Info& r, int visit, const Visit_Draft& d);

struct Save_Outcome {
    enum Kind { Saved, Refused, Write_Failed } Result = Saved;
    // The English text to show for a refusal or a failed write; "" when shown already.
    QString Message;
    int Patient = -1, Visit = -1;
};
// Checks passed: finds the patient and the visit again, writes the draft into the record
// and the patient file once ("visit_change"). A failed write puts the record back.
Save_Outcome Save_Draft(Visit_Draft& d);

// The templates of the automatic messages after a new visit was saved, in opening order:
// the visit message when the template it uses is not empty, then the payment message for a
// non-zero amount.
QStringList Auto_Message_Templates(const Visit_Values& v);

}  // namespace Visit_Editor
