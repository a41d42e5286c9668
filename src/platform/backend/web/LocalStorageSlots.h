// The page's localStorage as ITextSlots: where the browser build keeps the player's store (a
// SnapshotKeyValueStore over these slots).
//
// localStorage.setItem replaces an item whole or throws (the storage is full, or the player turned
// site data off), which is the one promise the snapshot store builds its flushes on.
#pragma once

#include "platform/store/ITextSlots.h"

namespace wf {

class LocalStorageSlots final : public ITextSlots {
public:
    std::optional<std::string> Read(std::string_view name) const override;
    // Refused (false) once StopWriting was called.
    bool Write(std::string_view name, std::string_view text) override;
    // Nothing once StopWriting was called.
    void Remove(std::string_view name) override;

    // From now on nothing is written or removed: another tab plays the game and owns the storage.
    void StopWriting() { _stopped = true; }

private:
    bool _stopped = false;
};

} // namespace wf
