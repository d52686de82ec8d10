/*
 * Keeps the search's shared value in the application state and its criteria as one joined text in
 * the settings store.
 */
#include "search/search_state.h"

#include "core/app_state.h"
#include "platform/settings_store.h"
#include "search/module_advsearch.h"

namespace Module_AdvSearch {

namespace {
const QString Store = QStringLiteral("Vostrika2");
const QString Key = QStringLiteral("advsearch");
}  // namespace

Search_State& Search() {
    return State().Slot<Search_State>();
}

QStringList Saved_Criteria() {
    // Reads the store and key that Save_Criteria writes.
    return Split_Codes(Settings_Store::Get_Setting(Store, Store, Key));
}

bool Save_Criteria(const QStringList& codes) {
    return Settings_Store::Save_Setting(Store, Store, Key, Join_Codes(codes));
}

}  // namespace Module_AdvSearch
