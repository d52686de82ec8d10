#pragma once

#include <functional>

class Class_My_List;

// The main window's patient list as another window refills it (the advanced search): set
// by the main window while it lives, empty otherwise.
struct Main_List_Hooks {
    // The list's results: patient-table slots as decimal texts, in display order.
    std::function<Class_My_List*()> Search_Res;
    std::function<void(bool force)> Refresh_Patients_All_Number;
    std::function<void()> Refresh_Patients_All_Info;
    // The main window's own search forgets its last text, so typing it again searches.
    std::function<void()> Forget_Search_Text;
};

Main_List_Hooks& Main_List();
