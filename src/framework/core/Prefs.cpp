/*
 * Stores booleans as integers; the default is encoded likewise, so one comparison with 1 decodes
 * both.
 */
#include "framework/core/Prefs.h"

#include "platform/store/PlayerStore.h"

namespace wf {

void Prefs::SetBool(std::string_view key, bool state) {
    PlayerStore::Get().SetInt(key, state ? 1 : 0);
}

bool Prefs::GetBool(std::string_view key, bool def) {
    return PlayerStore::Get().GetInt(key, def ? 1 : 0) == 1;
}

} // namespace wf
