#pragma once

#include <QDate>

#include "practice_fixture.h"
#include "procedures/procedures_windows.h"
#include "visits/visits_state.h"

// The practice with the launchers of the visit windows and of the catalogue windows they
// open filled.
class Visits_Test : public Practice_Test {
  protected:
    explicit Visits_Test(int demo_patients = 0, const QDate& demo_day = QDate::currentDate())
        : Practice_Test(demo_patients, demo_day) {
        Procedures_Windows::Install();
        Module_Visits::Install_Visits_Launchers();
    }
};
