#pragma once

#include <QString>

// The visit editor's way to the procedure and teeth picker.
namespace Visit_Editor {

// False when the picker is not part of this build (its entry is then disabled).
bool Can_Pick_Procedure();
// Shows the picker for the visit list, preset with the values given; true when a procedure
// was chosen, the three values then hold the choice.
bool Pick_Procedure(QString& name, QString& teeth, QString& note);

}  // namespace Visit_Editor
