#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The user settings messages_templates and messages_auto.
namespace Module_Messages {

struct Message_Template {
    QString Title;
    QString Text;
};

// "title;text" pairs in stored text joined by "#". The editor drops empty items and items
// whose title reads empty.
std::vector<Message_Template> Decode_Templates(const QString& value);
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

// ---- Placeholder codes ----

struct Code_Row {
    QString Code;
    QString Description;  // English, shown through translation
};
// The 39 codes offered to users, in display order.
const std::vector<Code_Row>& Code_Table();

}  // namespace Module_Messages
