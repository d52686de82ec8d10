#pragma once

#include <QString>
#include <QStringList>

// The advanced search's shared values.
struct Search_State {
    // The code the search window hands to the criterion editor and reads back: "" for a
    // new criterion; the editor's "Add" overwrites it.
    QString Edited_Criterion_Code;
};

namespace Module_AdvSearch {

Search_State& Search();

// The saved criteria (the per-user value "advsearch"), empty pieces dropped.
QStringList Saved_Criteria();
// False when the value could not be stored.
bool Save_Criteria(const QStringList& codes);

}  // namespace Module_AdvSearch
