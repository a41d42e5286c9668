/*
 * Stores the values in a vector whose index is the id, so finding a name is a linear scan and
 * setting by id is direct. Entries are only appended, which keeps earlier ids valid.
 */
#include "platform/render/ShaderValueTable.h"

#include <stdexcept>

namespace wf {

int ShaderValueTable::IdOf(std::string_view name) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].Name == name) {
            return int(i);
        }
    }
    _entries.push_back({std::string(name)});
    return int(_entries.size() - 1);
}

void ShaderValueTable::Set(int id, float value) {
    if (id < 0 || std::size_t(id) >= _entries.size()) {
        throw std::invalid_argument("id: no shader value " + std::to_string(id));
    }
    _entries[std::size_t(id)].Value = value;
    _entries[std::size_t(id)].IsSet = true;
}

std::optional<float> ShaderValueTable::Get(std::string_view name) const {
    for (const Entry& e : _entries) {
        if (e.Name == name) {
            // A name that has an id but no value answers like an unknown one.
            return e.IsSet ? std::optional<float>(e.Value) : std::nullopt;
        }
    }
    return std::nullopt;
}

void ShaderValueTable::ForgetValues() {
    for (Entry& e : _entries) {
        // Value keeps its old number; IsSet alone decides whether it counts.
        e.IsSet = false;
    }
}

} // namespace wf
