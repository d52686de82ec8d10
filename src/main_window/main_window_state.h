#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLockFile;

// What the start-up and the main window keep for the whole run
// (State().Slot<Main_Window_State>()).
struct Main_Window_State {
    Main_Window_State();
    ~Main_Window_State();
    Main_Window_State(const Main_Window_State&) = delete;
    Main_Window_State& operator=(const Main_Window_State&) = delete;

    // Set by the new-installation set-up; the end of the first database load runs the
    // first-start wizard and clears it.
    bool First_Start = false;
    bool Main_Window_Locked = false;

    // The program's one optional command-line argument, shown once after start-up.
    QString Command_Line_Argument;

    // Files shipped with the program (lng/, files/, theme/0, icons/), copied into a new
    // data root; "" when unknown.
    QString Shipped_Data;

    // Held for the whole run: another copy of the program on the same data root cannot
    // take it. Empty until the start takes it.
    std::unique_ptr<QLockFile> Instance_Lock;
    bool Other_Copy_Running = false;

    // The patient search's delay after typing, in ms (practice setting
    // main_look_for_timer_delay).
    int Look_For_Timer_Delay = 300;

    // The companion agent as this run started it (0 when it did not).
    qint64 Agent_PID = 0;

    // Limits and timings that tests shorten or tighten.
    int Abnormal_Stop_Countdown = 6;
    int Abnormal_Stop_Tick_Ms = 1000;
    qint64 Min_Free_Bytes = 100000000;
    // Folders searched for the outside tools after the data root's files/; empty: PATH.
    QStringList Tool_Search_Path;
    // Every wait of the start-up is this many times its normal length.
    double Wait_Scale = 1.0;
};

Main_Window_State& Main_State();

namespace Module_Start {
// The wait of the start-up sequence, scaled by Wait_Scale.
void Start_Wait(double seconds, bool do_events);
// The program's own version.
QString Own_Version();
}  // namespace Module_Start
