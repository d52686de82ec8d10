#include "visits/visit_procedure_pick.h"

namespace Visit_Editor {

bool Can_Pick_Procedure() {
    return false;
}

bool Pick_Procedure(QString& name, QString& teeth, QString& note) {
    (void)name;
    (void)teeth;
    (void)note;
    return false;
}

}  // namespace Visit_Editor
