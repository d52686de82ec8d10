#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "visits_fixture.h"

class Class_Patient_Info;

// A practice whose patient table the test fills with visits of its own.
class Diary_Test : public Visits_Test {
  protected:
    explicit Diary_Test(int demo_patients = 0, const QDate& demo_day = QDate::currentDate())
        : Visits_Test(demo_patients, demo_day) {}

    struct Visit {
        QString Date, Pay, Next, Note;
    };
    // A new patient at the end of the table with those visits; its index.
    int Add(const QString& pin, const QString& name, const std::vector<Visit>& visits,
            const QString& nick = QString());
    // Appends a procedure to a visit of the patient.
    void Proc(int patient, int visit, const QString& name, const QString& teeth);
};
