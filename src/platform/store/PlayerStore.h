// The store the game reads and writes its saved state through, chosen once at start-up.
//
// The application installs the SQLite store of the player's data folder; tests install a memory
// store. Code that runs with none installed gets a memory store, so nothing crashes and nothing
// is written to disk by surprise.
#pragma once

#include "platform/store/KeyValueStore.h"

namespace wf {

class PlayerStore {
public:
    static KeyValueStore& Get();
    // Installs the store (not owned; null goes back to the built-in memory store).
    static void Set(KeyValueStore* store);
};

} // namespace wf
