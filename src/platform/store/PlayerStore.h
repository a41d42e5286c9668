// The store the game reads and writes its saved state through, chosen once at start-up.
//
// The application installs the SQLite store of the player's data folder; tests install a memory
// store. Installing is scoped (PlayerStore::Scope), so no early return leaves a dangling store
// behind. Code that runs with none installed gets a built-in memory store, so nothing crashes and
// nothing is written to disk by surprise; that one is emptied at every run boundary (RunState),
// so what one engine wrote there is not read by the next.
#pragma once

#include "platform/store/KeyValueStore.h"

namespace wf {

class PlayerStore {
public:
    static KeyValueStore& Get();

    // Installs a store (not owned) for the life of the scope; the one before comes back after it.
    // A store outlives the engines that run on it: managers still save while the scenes shut down.
    class Scope {
    public:
        explicit Scope(KeyValueStore& store);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        KeyValueStore* _previous;
    };

private:
    static KeyValueStore*& Installed();
};

} // namespace wf
