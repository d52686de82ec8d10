#pragma once

#include <QObject>
#include <QPointer>

class QCalendarWidget;
class QEvent;
class QLineEdit;
class QWidget;

// The typing box of a calendar, in place of Qt's own, which reads the locale's order (month
// first in English) and in some locales no date at all. A printable key on the month grid
// opens it with that key; its text is read in the user's short date order. Enter with a whole
// date in the calendar's range picks that day, as Enter on the grid picks the selected one;
// with any other text nothing changes and the box stays open, its text marked. Escape,
// leaving the box, or the calendar closing however it closes, closes it and drops its text,
// the calendar left as it was.
class Calendar_Typing : public QObject {
    Q_OBJECT
  public:
    // Owned by the calendar.
    explicit Calendar_Typing(QCalendarWidget* calendar);

    QLineEdit* Text_Date = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Open();
    void Close();
    void Apply();
    void Mark(bool refused);

    QCalendarWidget* Calendar;
    QPointer<QWidget> Grid;
    bool Closing = false;
};
