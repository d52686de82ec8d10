#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>
#include <functional>
#include <string>

#include "core/app_state.h"
#include "core/practice_settings.h"
#include "keyboard.h"
#include "practice_fixture.h"
#include "procedures/procedures_windows.h"
#include "typed_digits.h"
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
    // The body in English and then in Arabic, on the Arabic and on the Persian keyboard, each
    // typed and pasted: the ways staff bring a number of other digits into a box.
    void On_Each_Keyboard(const std::function<void(Keyboard::Layout, Brought)>& body) {
        for (const bool arabic : {false, true}) {
            if (arabic) Use_Language({});
            for (const Keyboard::Layout layout :
                 {Keyboard::Layout::Arabic_Digits, Keyboard::Layout::Persian})
                for (const Brought how : {Brought::Typed, Brought::Pasted}) {
                    SCOPED_TRACE(std::string(arabic ? "Arabic, " : "English, ") +
                                 Describe(layout, how));
                    body(layout, how);
                }
        }
    }
    // Replaces the catalogue: name and show-in code pairs, the other columns empty.
    static void Set_Catalogue(const QStringList& pairs) {
        Practice_Settings& s = State().Settings;
        for (Class_My_List* c :
             {&s.Proc_Name_List, &s.Proc_Price_List, &s.Proc_Price_For_All_List, &s.Proc_LAB_List,
              &s.Proc_LAB_Way_List, &s.Proc_LAB_ID_List, &s.Proc_LAB_Price_List,
              &s.Proc_LAB_For_All_List, &s.Proc_Show_In_List})
            c->Clear();
        for (int i = 0; i + 1 < pairs.size(); i += 2) {
            (void)s.Proc_Name_List.AddItem(pairs[i]);
            (void)s.Proc_Show_In_List.AddItem(pairs[i + 1]);
            for (Class_My_List* c : {&s.Proc_Price_List, &s.Proc_Price_For_All_List,
                                     &s.Proc_LAB_List, &s.Proc_LAB_Way_List, &s.Proc_LAB_ID_List,
                                     &s.Proc_LAB_Price_List, &s.Proc_LAB_For_All_List})
                (void)c->AddItem(QString());
        }
    }
};
