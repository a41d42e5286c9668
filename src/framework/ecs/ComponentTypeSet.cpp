/*
 * Keeps types in a vector searched linearly, and takes a fresh serial number per constructed set,
 * so sets with equal contents still differ in identity.
 */
#include "framework/ecs/ComponentTypeSet.h"

#include <algorithm>

namespace wf {

namespace {
uint64_t NextIdentity() {
    static uint64_t next = 0;
    // Incrementing before returning makes the first identity 1.
    return ++next;
}
} // namespace

ComponentTypeSet::ComponentTypeSet() : _identity(NextIdentity()) {}

ComponentTypeSet::ComponentTypeSet(std::initializer_list<std::type_index> types) : _identity(NextIdentity()) {
    for (std::type_index t : types) {
        Add(t);
    }
}

void ComponentTypeSet::Add(std::type_index type) {
    if (!Contains(type)) {
        _types.push_back(type);
    }
}

bool ComponentTypeSet::Contains(std::type_index type) const {
    return std::find(_types.begin(), _types.end(), type) != _types.end();
}

} // namespace wf
