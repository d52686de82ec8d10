#pragma once

#include <QString>
#include <array>
#include <vector>

// The user settings messages_templates and messages_auto.
namespace Module_Messages {

struct Message_Template {
    QString Title;
    QString Text;
};

// "title;text" pairs in stored text joined by "#"; empty items are skipped. The template
// editor also drops items whose title reads empty; the login keeps them (keep_untitled).
std::vector<Message_Template> Decode_Templates(const QString& value, bool keep_untitled = false);
QString Encode_Templates(const std::vector<Message_Template>& templates);

// The switch and the five texts: new patient, new visit, new visit with appointment,
// appointment reminder, payment in a new visit.
struct Auto_Messages {
    bool Enabled = false;
    std::array<QString, 5> Texts;
};
// Missing fields read as empty.
Auto_Messages Decode_Auto(const QString& value);
// Always six fields; the switch as "1" or "0".
QString Encode_Auto(const Auto_Messages& messages);

}  // namespace Module_Messages
