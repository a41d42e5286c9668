/*
 * Resolves the current store through one static pointer, which Get follows unless it is null.
 * Scopes may nest but must end in reverse order, since each puts back the pointer it found when it
 * began.
 */
#include "platform/store/PlayerStore.h"

#include "platform/loop/RunState.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace wf {

namespace {
MemoryKeyValueStore& Fallback() {
    static MemoryKeyValueStore fallback;
    static const RunState::Reset reset{[] { Fallback().DeleteAll(); }};
    return fallback;
}
} // namespace

KeyValueStore*& PlayerStore::Installed() {
    static KeyValueStore* installed = nullptr;
    return installed;
}

KeyValueStore& PlayerStore::Get() {
    KeyValueStore* store = Installed();
    return store ? *store : Fallback();
}

PlayerStore::Scope::Scope(KeyValueStore& store) : _previous(Installed()) {
    Installed() = &store;
}

PlayerStore::Scope::~Scope() {
    Installed() = _previous;
}

} // namespace wf
