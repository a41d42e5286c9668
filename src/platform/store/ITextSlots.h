// Named slots of text that outlive the program: the shape of the browser's localStorage, which is
// where the web build keeps the player's store (platform/backend/web/LocalStorageSlots).
//
// One Write replaces one slot whole or leaves it as it was; nothing spans two slots.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wf {

class ITextSlots {
public:
    virtual ~ITextSlots() = default;

    // The slot's text, or nothing when there is no such slot.
    virtual std::optional<std::string> Read(std::string_view name) const = 0;
    // Replaces the slot's text; false (the slot as it was) when the storage refuses, full or off.
    virtual bool Write(std::string_view name, std::string_view text) = 0;
    // Removes the slot; nothing happens when it is absent.
    virtual void Remove(std::string_view name) = 0;
};

} // namespace wf
