#pragma once

#include <QString>

struct Practice_Settings;

// The practice's laboratories: five parallel columns of the practice settings (name, id,
// phone, e-mail, message template). Each operation works on the settings given, so the
// list window can edit a copy and put it in place on Save.
namespace Module_Labs {

// Appends a laboratory with a new id ("lab id") and empty fields; its index, -1 when the
// list is full.
int Add_LAB(Practice_Settings& s);
void Remove_LAB(Practice_Settings& s, int index);
void Set_LAB(Practice_Settings& s, int index, const QString& name, const QString& phone,
             const QString& email, const QString& message_template);
void Copy_LAB_List(const Practice_Settings& from, Practice_Settings& to);

// True when a value that lies unencoded in a stored list holds "#", ";", "<" or ">".
bool Has_List_Separator(const QString& text);

}  // namespace Module_Labs
