/*
 * Gives access to the one Messaging_State kept in the shared state.
 */
#include "messaging/messaging_state.h"

#include "core/app_state.h"

Messaging_State& Msg_State() {
    return State().Slot<Messaging_State>();
}
