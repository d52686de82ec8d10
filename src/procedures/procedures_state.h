#pragma once

#include <QString>

// The shared results of this folder's modal windows (State().Slot<Procedures_State>()): the
// caller presets one, shows the window and reads it after the window has closed.
struct Procedures_State {
    // The laboratory picker: the chosen laboratory's id, "" without a choice.
    QString Selected_LAB_ID;
    // The order dialog: true once its Ok stored the values.
    bool LAB_Proc_OK = false;
};

Procedures_State& Procedures();
