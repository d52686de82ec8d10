#pragma once

#include <QString>
#include <QStringList>

// The shared results of this folder's modal windows (State().Slot<Visits_State>()): the
// caller presets one, shows the window and reads it after the window has closed.
struct Visits_State {
    // The laboratory picker: the chosen laboratory's id, "" without a choice.
    QString Selected_LAB_ID;
    // The order dialog: true once its Ok stored the values.
    bool LAB_Proc_OK = false;
    // The procedure picker: the kind of list asked for, and what Ok handed back (empty
    // after Escape): the procedure untranslated, its teeth and the note.
    QString Sel_Proc_Kind, Sel_Proc_Name, Sel_Proc_Teeth, Sel_Proc_Note;
    // The payment-method picker: the current method, then the chosen one.
    QString Sel_Pay_Method;
    // The external payers picker: the chosen id, "" after Ok without a row, "-1" without Ok.
    QString Payer_Choice = QStringLiteral("-1");
};

Visits_State& Visits();

class QWidget;
class Class_Patient_Info;
struct Practice_Settings;

namespace Module_Visits {

// The message box of these windows: translated title and lines (joined by CR LF), one
// "Ok" button; auto_close_ms 0 stays open.
void Show_Message(const QString& title, const QStringList& lines, int icon, int auto_close_ms = 0);
// Puts the edited columns (those the copier copies) in place and writes the practice
// settings. When that fails the columns go back as they were and the user is told: false.
bool Save_Edited(const Practice_Settings& edited,
                 void (*copy)(const Practice_Settings& from, Practice_Settings& to));
// The mirrored layout of a right-to-left language, and the window caption translated.
void Translate_Window(QWidget* window, const QString& caption);

// The record of the first patient with that PIN; nullptr when none has it.
Class_Patient_Info* Patient_By_PIN(const QString& PIN);

// Fills the launchers of this folder's windows.
void Install_Visits_Launchers();

}  // namespace Module_Visits
