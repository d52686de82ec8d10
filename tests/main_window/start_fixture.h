#pragma once

#include <gtest/gtest.h>

#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "main_window/form_main.h"
#include "main_window/form_main_start.h"
#include "patient_db/demo_data.h"
#include "temp_data_root.h"
#include "ui_test_support.h"
#include "web_service_double.h"

// An executable stand-in for an outside tool below the data root.
void Put_Tool(const Temp_Data_Root& root, const QString& relative);
// The transfer tool below the data root as the system's own curl, for real uploads.
void Put_Real_Transfer_Tool(const Temp_Data_Root& root);
// The companion agent as the tests make it: a script that marks its start in the data root
// and then waits until it is ended.
void Put_Agent(const Temp_Data_Root& root);
// Ended: gone from the process table, or only waiting there to be reaped.
bool Process_Gone(qint64 pid);

// A program start on a temporary data root: the shipped data and the built-in pictures in
// place, the three outside tools as stand-ins below files/, the web service pointed at its
// double, short waits, and the plain messages caught.
class Start_Test : public ::testing::Test {
  protected:
    Start_Test();
    ~Start_Test() override;

    // Info.KV1, with the double's account when asked (the start-up then renews the upload
    // password with the service).
    void Write_Settings(bool with_account = false);
    // The start window's load; the main window it opened, if any.
    Form_Main* Start_Program();
    // The main window on its own, shown (as the start window shows it).
    Form_Main* Show_Main_Window();
    // The demo practice of that many patients on the data root (kept in Demo), with the
    // state left as a fresh start finds it: no database open, nobody logged in.
    void Put_Demo_Practice(int patients);
    // The program started and logged in, past its splash; nullptr when it did not get there.
    Form_Main* Start_Logged_In();
    // The main window closed as staff close it and the program started again on the same
    // data root, logged in: a fresh start in the state the last run left.
    Form_Main* Restart_Logged_In();
    // The program started on the practice settings alone, at its login step, with the
    // splash then taken away.
    Form_Main* Start_Without_Splash();
    // The main window's splash shows the login step: users, or none and the admin link.
    bool At_Login(Form_Main* w) const;
    // The main window once its splash has gone.
    bool Past_Splash(Form_Main* w) const;
    QString Status(Form_Main* w) const;

    Temp_Data_Root Root;
    Web_Service_Double Service;
    QTemporaryDir Empty_Path;
    std::unique_ptr<Form_Main_Start> Start;
    QPointer<Form_Main> Main;
    QStringList Plain;
    bool Ended = false;
    Demo_Data::Result Demo;
};
