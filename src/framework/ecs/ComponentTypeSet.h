// A set of component types, as a system declares them (required or excluded).
//
// Archetypes are cached by the identity of the set objects, not their contents: each system owns
// its two sets for its whole life and so gets an archetype (with its own signals and per-entity
// bags) of its own. The identity is a serial number, never reused, so a set made where a destroyed
// one lived does not find the old archetype.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <typeindex>
#include <vector>

namespace wf {

class ComponentTypeSet {
public:
    ComponentTypeSet();
    ComponentTypeSet(std::initializer_list<std::type_index> types);
    // A set's identity is what archetypes are keyed by: copies would be a different set.
    ComponentTypeSet(const ComponentTypeSet&) = delete;
    ComponentTypeSet& operator=(const ComponentTypeSet&) = delete;

    template <class... C> static ComponentTypeSet Of() {
        return ComponentTypeSet{std::type_index(typeid(C))...};
    }

    // Adds the type unless it is in the set already; keeps the order of first addition.
    void Add(std::type_index type);
    bool Contains(std::type_index type) const;
    const std::vector<std::type_index>& Types() const { return _types; }
    int Count() const { return int(_types.size()); }
    // Unique for the run; archetype cache key.
    uint64_t Identity() const { return _identity; }

private:
    std::vector<std::type_index> _types;
    uint64_t _identity;
};

} // namespace wf
