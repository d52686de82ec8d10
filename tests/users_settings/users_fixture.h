#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "temp_data_root.h"
#include "web_service_double.h"

class QTimer;
class QWidget;

// Watches the modal windows while a test runs: every message box is read and closed as
// it comes (Messages) unless an action for "Form_MSG" is next in the queue, and each other
// modal window gets the next action queued for its class. The actions run after the watcher's turn,
// so one may open further windows.
class Modal_Script {
  public:
    struct Shown {
        QString Title, Text;
    };
    Modal_Script();
    ~Modal_Script();
    Modal_Script(const Modal_Script&) = delete;
    Modal_Script& operator=(const Modal_Script&) = delete;

    void Then(const char* class_name, std::function<void(QWidget*)> action);
    // Types the text into the password prompt and confirms with Enter / closes it with
    // Escape.
    void Password(const QString& text);
    void Password_Escape();
    int Pending() const { return static_cast<int>(Queue.size()); }
    QStringList Titles() const;

    QList<Shown> Messages;
    // Captions of the password prompts seen, with "+link" when the reset link showed.
    QStringList Prompts;

  private:
    void Tick();
    struct Step {
        QByteArray Class_Name;
        std::function<void(QWidget*)> Action;
    };
    std::deque<Step> Queue;
    QTimer* Timer;
    QWidget* Busy = nullptr;
    // A window nobody handles is closed after a while, so a test cannot hang.
    QWidget* Waiting = nullptr;
    int Waiting_Ticks = 0;
};

// Lets the windows' deferred work run until the condition holds; false after 10 s.
bool Wait_Until(const std::function<bool()>& done);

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
    void Go_Offline();

    Temp_Data_Root Root;
    Web_Service_Double Service;
    Modal_Script Script;
    QStringList Plain;     // plain message boxes
    QStringList Warnings;  // "No internet connection" boxes
    QStringList Web_Messages;
};
