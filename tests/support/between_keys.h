#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QEvent;

// What a user does or sees between the keys of a stroke typed with Keyboard:: (Ctrl down,
// N down, N up, Ctrl up), which typing the whole stroke cannot tell: while the object lives,
// the action runs as each press or release reaches the program, before the program acts on
// it, with the number of that key event (from 0).
class Between_Keys : public QObject {
  public:
    explicit Between_Keys(std::function<void(int key_event)> action);
    ~Between_Keys() override;
    Between_Keys(const Between_Keys&) = delete;
    Between_Keys& operator=(const Between_Keys&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void(int)> Action;
    int Count = 0;
    const QEvent* Last_Event = nullptr;
    QPointer<QWidget> Last_Receiver;
};

// What the condition gives after each press and after each release of the keys typed while
// the object lives.
class Seen_Between_Keys {
  public:
    explicit Seen_Between_Keys(std::function<bool()> condition);
    QList<bool> After() const;

  private:
    std::function<bool()> Condition;
    QList<bool> Before;
    Between_Keys Watch;
};
