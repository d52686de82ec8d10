/*
 * Adds and removes payment methods on a copy of the stored list, which Save_Edited then writes,
 * and finds the row that matches a current method.
 */
#include "visits/module_pay_methods.h"

#include "core/app_state.h"
#include "visits/visits_state.h"

namespace Module_Pay_Methods {

namespace {

// The working copy holds only this list and defaults for the other settings, so nothing else may
// be copied back from it.
void Copy_Methods(const Practice_Settings& from, Practice_Settings& to) {
    to.Pay_Method_List = from.Pay_Method_List;
}

}  // namespace

Result Add(const QString& name) {
    if (name.trimmed().isEmpty()) return Result::Empty_Name;
    Practice_Settings edited;
    Copy_Methods(State().Settings, edited);
    if (!edited.Pay_Method_List.AddItem(name)) return Result::Full;
    return Module_Visits::Save_Edited(edited, Copy_Methods) ? Result::Done : Result::Failed;
}

Result Remove(int index) {
    Practice_Settings edited;
    Copy_Methods(State().Settings, edited);
    if (index < 0 || index >= edited.Pay_Method_List.ListCount()) return Result::No_Row;
    edited.Pay_Method_List.RemoveItem(index);
    return Module_Visits::Save_Edited(edited, Copy_Methods) ? Result::Done : Result::Failed;
}

int Preselect(const QString& current) {
    if (current.isEmpty()) return -1;
    const Class_My_List& list = State().Settings.Pay_Method_List;
    int row = -1;
    // The loop does not stop at the first match: with Cash, Card, cash in the list, "CASH" gives
    // row 2.
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i).compare(current, Qt::CaseInsensitive) == 0) row = i;
    return row;
}

}  // namespace Module_Pay_Methods
