#pragma once

#include <QString>

#include "ui_common/form_controls.h"

class QWidget;

// Launchers of the modal pickers and dialogs. Each presets its shared value in
// Ui_Common_State, shows its window modally and returns what the window set before closing.
namespace Module_Fun {

// Form_InputBox: the typed text (Ok or Enter), else the cancel value. Its box reads the answer
// as reads says (Number_Box), what its pen's editor brings back as typing too.
QString Show_Input_Box(QWidget* owner, const QString& title, const QString& text,
                       const QString& cancel_value, const QString& start_text,
                       const QString& caption = QStringLiteral("Input"),
                       const QString& ok_caption = QStringLiteral("Ok"),
                       const QString& cancel_caption = QStringLiteral("Cancel"),
                       int text_height = 73, Box_Reads reads = Box_Reads::Text);

// Form_Text: the saved text, or the given text when the window closes without "Save".
// max_length 0 means no limit.
QString Show_Text_Editor(const QString& text, QWidget* owner, int max_length);

// Form_Sel_Teeth: the ticked teeth ("."-separated) on "Select" or Enter, else the cancel
// value.
QString Select_Teeth(const QString& teeth, bool single_tooth, const QString& cancel_value);

// Form_Sel_Patient: the PIN clicked, else "-1".
QString Select_Patient();

}  // namespace Module_Fun

namespace Module_Date {

// Form_Sel_Date at the start date (today when it is no date): "yyyy/mm/dd" of the chosen
// day, followed by a blank and the picker's time when that is not "00:00:00"; the start
// text unchanged when closed without a choice.
QString Pick_Date(const QString& start);

// Form_Sel_Time: the chosen "hh:mm:ss"; the start value when closed without a choice (a
// start that is not empty and no time is replaced by the current time first).
QString Pick_Time(const QString& start);

// Form_Sel_Date_Between2: Selected_Date_From and Selected_Date_To (Ui_Common_State) get the
// two texts first and the chosen range ("yyyy/mm/dd") on Ok.
void Pick_Date_Range(const QString& first, const QString& last);

}  // namespace Module_Date
