// ITextSlots in memory for the snapshot store's tests: a storage that can be told to refuse writes
// (the browser's full storage), and that shows what it holds.
#pragma once

#include "platform/store/ITextSlots.h"

#include <map>
#include <string>

namespace wf::test {

class MemoryTextSlots final : public ITextSlots {
public:
    std::optional<std::string> Read(std::string_view name) const override {
        const auto it = Slots.find(name);
        return it == Slots.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool Write(std::string_view name, std::string_view text) override {
        if (WritesAccepted == 0) {
            return false;
        }
        if (WritesAccepted > 0) {
            --WritesAccepted;
        }
        Slots[std::string(name)] = std::string(text);
        return true;
    }
    void Remove(std::string_view name) override {
        if (const auto it = Slots.find(name); it != Slots.end()) {
            Slots.erase(it);
        }
    }

    std::map<std::string, std::string, std::less<>> Slots;
    int WritesAccepted = -1; // writes still accepted before the storage refuses; -1: every one
};

} // namespace wf::test
