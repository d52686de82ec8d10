#pragma once

#include <QString>
#include <memory>

class Form_Set_User;

// The user settings window of the user, shown and ready to save (its e-mail address and the
// address's code typed in), with the language chosen; nullptr when it is not offered.
std::unique_ptr<Form_Set_User> Choose_Language(const QString& user_pin, const QString& code);
// The language chosen in the user settings window and saved, as staff switch it.
void Save_Language(const QString& user_pin, const QString& code);
