// The page's localStorage as TextSlots: where the browser build keeps the player's store (a
// SnapshotKeyValueStore over these slots).
//
// localStorage.setItem replaces an item whole or throws (the storage is full, or the player turned
// site data off), which is the one promise the snapshot store builds its flushes on.
#pragma once

#include "platform/store/TextSlots.h"

namespace wf {

class LocalStorageSlots final : public TextSlots {
public:
    std::optional<std::string> Read(std::string_view name) const override;
    bool Write(std::string_view name, std::string_view text) override;
    void Remove(std::string_view name) override;
};

} // namespace wf
