#include "platform/store/PlayerStore.h"

#include "platform/store/MemoryKeyValueStore.h"

namespace wf {

namespace {
KeyValueStore* gStore = nullptr;
}

KeyValueStore& PlayerStore::Get() {
    static MemoryKeyValueStore fallback;
    return gStore ? *gStore : fallback;
}

void PlayerStore::Set(KeyValueStore* store) {
    gStore = store;
}

} // namespace wf
