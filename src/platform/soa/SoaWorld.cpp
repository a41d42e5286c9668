/*
 * Deletes entities and counts their components by walking the pool table, where a type this world
 * has not used may leave a null entry.
 */
#include "platform/soa/SoaWorld.h"

#include <stdexcept>

namespace wf {

SoaWorld::SoaWorld(std::size_t initialCapacity)
    : _initialCapacity(initialCapacity), _registry(initialCapacity) {
    _pools.reserve(initialCapacity);
}

// Members are destroyed in reverse order, so the pools go before the registry they refer to.
SoaWorld::~SoaWorld() = default;

void SoaWorld::DelEntity(SoaEntity entity) {
    if (!_registry.IsAlive(entity)) {
        throw std::invalid_argument(
            "entity: SoaWorld::DelEntity: entity is not alive (null or already deleted)");
    }
    for (const auto& pool : _pools) {
        if (pool) {
            pool->RemoveOf(entity);
        }
    }
    // Freed last, so the slot cannot be reused while a pool still holds its component.
    _registry.Destroy(entity);
}

std::size_t SoaWorld::ComponentCount(SoaEntity entity) const {
    if (!_registry.IsAlive(entity)) {
        throw std::invalid_argument("entity: SoaWorld::ComponentCount: entity is not alive");
    }
    std::size_t count = 0;
    for (const auto& pool : _pools) {
        if (pool && pool->Has(entity)) {
            ++count;
        }
    }
    return count;
}

} // namespace wf
