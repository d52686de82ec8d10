#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>

#include "modal_script.h"
#include "temp_data_root.h"
#include "ui_test_support.h"
#include "web_service_double.h"

// The modal driver of these tests: message boxes nobody answers are closed as by Escape, and
// the password prompts seen are recorded.
class Users_Script : public Modal_Script {
  public:
    Users_Script();
    // Types the text into the password prompt and confirms with Enter / closes it with
    // Escape.
    void Password(const QString& text);
    void Password_Escape();

    // Captions of the password prompts seen, with "+link" when the reset link showed.
    QStringList Prompts;
};

// A data root with the built-in pictures, the fixed icons and the Arabic language file, a
// running web-service double the practice settings point at, the account's settings, and
// plain messages and the web client's notices caught for the test to read.
class Users_Test : public ::testing::Test {
  protected:
    Users_Test();
    ~Users_Test() override;

    // A profile file as another installation would have written it: the fields inside
    // <contents>, sealed with the suffix (the account's by default).
    void Put_Profile(const QString& pin, const QString& fields, const QString* suffix = nullptr);
    // "<name>value</name>".
    static QString F(const char* name, const QString& value);
    // The admin password of the fixture ("pelto", as the installation's file holds).
    static QString Admin_Password() { return QStringLiteral("pelto"); }
    // The range the data root takes its numbers from.
    static constexpr qint64 Fixed_IN_Range = 100000;
    void Go_Offline();

    Temp_Data_Root Root;
    Web_Service_Double Service;
    Users_Script Script;
    QStringList Plain;     // plain message boxes
    QStringList Warnings;  // "No internet connection" boxes
    QStringList Web_Messages;
};
