// A table of named float shader values ("_Scale"), kept in the order the names were first seen.
//
// The one implementation behind every holder of named values: the process-wide ShaderGlobals,
// the GL device (which caches each program's uniform location by entry index) and the recording
// device. An id is the entry's index and stays valid for the table's life; forgetting the values
// keeps the names and ids.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class ShaderValueTable {
public:
    struct Entry {
        std::string Name;
        float Value = 0.0f;
        bool IsSet = false;
    };

    // The id of the name, the same on every call; a new name gets the next id, with no value yet.
    int IdOf(std::string_view name);
    // Throws std::invalid_argument naming `id` for an id IdOf never gave.
    void Set(int id, float value);
    void Set(std::string_view name, float value) { Set(IdOf(name), value); }
    // The value set last, or nothing when the name has none.
    std::optional<float> Get(std::string_view name) const;
    // Every value unset; the names and their ids stay.
    void ForgetValues();

    // In id order.
    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

} // namespace wf
