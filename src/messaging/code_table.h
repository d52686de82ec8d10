#pragma once

#include <QString>
#include <vector>

namespace Module_Messages {

struct Code_Row {
    QString Code;
    QString Description;  // English, shown through translation
};
// The 39 placeholder codes offered to users, in display order.
const std::vector<Code_Row>& Code_Table();

}  // namespace Module_Messages
