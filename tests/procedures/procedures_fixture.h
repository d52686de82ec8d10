#pragma once

#include "practice_fixture.h"
#include "procedures/procedures_windows.h"

// The practice with the launchers of the catalogue and laboratory windows filled.
class Procedures_Test : public Practice_Test {
  protected:
    explicit Procedures_Test(int demo_patients = 0) : Practice_Test(demo_patients) {
        Procedures_Windows::Install();
    }
};
