/*
 * Keeps the laboratory columns of a settings object in step, so that one index means the same
 * laboratory in all of them. The id column's count serves as the length for adding and for range
 * checks; an index outside it changes nothing.
 */
#include "procedures/module_labs.h"

#include "core/app_state.h"
#include "core/module_in.h"

namespace Module_Labs {

int Add_LAB(Practice_Settings& s) {
    const int index = s.LAB_ID_List.ListCount();
    // Tested before the first AddItem, so a full list is left as it was and no column grows alone.
    if (index >= Class_My_List::Max_Items) return -1;
    (void)s.LAB_ID_List.AddItem(Module_Fun::New_IN(QStringLiteral("lab id")));
    for (Class_My_List* c :
         {&s.LAB_Name_List, &s.LAB_Phone_List, &s.LAB_Email_List, &s.LAB_MSG_List})
        (void)c->AddItem(QString());
    return index;
}

void Remove_LAB(Practice_Settings& s, int index) {
    if (index < 0 || index >= s.LAB_ID_List.ListCount()) return;
    for (Class_My_List* c :
         {&s.LAB_ID_List, &s.LAB_Name_List, &s.LAB_Phone_List, &s.LAB_Email_List, &s.LAB_MSG_List})
        c->RemoveItem(index);
}

void Set_LAB(Practice_Settings& s, int index, const QString& name, const QString& phone,
             const QString& email, const QString& message_template) {
    if (index < 0 || index >= s.LAB_ID_List.ListCount()) return;
    s.LAB_Name_List.Set_List(index, name);
    s.LAB_Phone_List.Set_List(index, phone);
    s.LAB_Email_List.Set_List(index, email);
    s.LAB_MSG_List.Set_List(index, message_template);
}

// Replaces these five columns only; other settings in the target keep their values.
void Copy_LAB_List(const Practice_Settings& from, Practice_Settings& to) {
    to.LAB_ID_List = from.LAB_ID_List;
    to.LAB_Name_List = from.LAB_Name_List;
    to.LAB_Phone_List = from.LAB_Phone_List;
    to.LAB_Email_List = from.LAB_Email_List;
    to.LAB_MSG_List = from.LAB_MSG_List;
}

// One such character anywhere is enough: "Lab #2" gives true, while "Lab 2" and an empty text give
// false.
bool Has_List_Separator(const QString& text) {
    for (QChar c : text)
        if (c == QLatin1Char('#') || c == QLatin1Char(';') || c == QLatin1Char('<') ||
            c == QLatin1Char('>'))
            return true;
    return false;
}

}  // namespace Module_Labs
