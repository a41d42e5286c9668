#include "platform/soa/SoaEntityRegistry.h"

#include "platform/core/Assert.h"

#include <stdexcept>

namespace wf {

SoaEntityRegistry::SoaEntityRegistry(std::size_t initialCapacity) {
    _slots.reserve(initialCapacity);
    _free.reserve(initialCapacity);
}

SoaEntity SoaEntityRegistry::Create() {
    std::uint32_t index = 0;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        if (_slots.size() > SoaEntity::MaxIndex) {
            throw std::length_error("SoaEntityRegistry: every entity slot is in use or retired");
        }
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.push_back(0);
    }
    // A slot on the free list always has a generation it has not issued yet.
    const std::uint16_t generation = static_cast<std::uint16_t>(_slots[index] + 1);
    WF_ASSERT(generation >= 1 && generation <= SoaEntity::MaxGeneration,
              "a recycled id gets a generation it can hold");
    _slots[index] = static_cast<std::uint16_t>(generation | AliveBit);
    ++_aliveCount;
    return SoaEntity::Make(index, generation);
}

void SoaEntityRegistry::Destroy(SoaEntity entity) {
    if (!IsAlive(entity)) {
        throw std::invalid_argument("entity: not alive (null or already deleted)");
    }
    const std::uint32_t index = entity.Index();
    const std::uint16_t generation = static_cast<std::uint16_t>(_slots[index] & ~AliveBit);
    _slots[index] = generation;
    --_aliveCount;
    // Reissuing past the last generation would wrap to handles that old ones could match.
    if (generation < SoaEntity::MaxGeneration) {
        _free.push_back(index);
    }
}

} // namespace wf
