#pragma once

#include <QString>
#include <QStringList>

#include "visits_fixture.h"

class Form_Patient_Visit;
class QWidget;

// The demo practice with its medications and every window launcher, and demo patient 0
// known: age 30, 50 kg, asthma.
class Presc_Test : public Visits_Test {
  protected:
    Presc_Test();
    // The visit editor of the patient's first demo visit, or of a new visit, shown without
    // its modal loop.
    void Open_Visit(Form_Patient_Visit& w, bool new_visit = false);
    // A click whose handler runs after it, and the windows it opens until they are done.
    void Click_And_Wait(QWidget* control);
    // A key pressed on the keyboard while the window is in front: it goes to the window's focus.
    static void Key(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Text typed on the keyboard into the box, once it has the focus a click or the window
    // gave it.
    static void Type(QWidget* box, const QString& text);
    // The disclaimer comes first in the picker: confirmed, ticked or not.
    void Confirm_Disclaimer(bool tick);
    // The per-user value of the disclaimer.
    QString Disclaimer_Value() const;
    // The medication files of med/, by name.
    QStringList Med_Files() const;

    QString Pin;
    int Slot = 0;
};
