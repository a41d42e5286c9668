// Hands out and takes back the entity handles of one struct-of-arrays world.
//
// Owns the per-slot generation counters and the list of free slots. Deleted slots are reused
// last-in first-out with their generation advanced; a slot whose generation has used up its 12
// bits is retired for good instead of wrapping, so no stale handle can ever match a live entity.
// Knows nothing of components: the world removes those before it frees a slot.
#pragma once

#include "platform/soa/SoaEntity.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wf {

class SoaEntityRegistry {
public:
    // Reserves room for `initialCapacity` slots and free-list entries; both grow as needed.
    explicit SoaEntityRegistry(std::size_t initialCapacity);

    // A new live entity, reusing a freed slot when there is one. Throws std::length_error when
    // every one of the 2^20 slots is alive or retired.
    SoaEntity Create();
    // Frees the entity's slot. Throws std::invalid_argument ("entity") when it is not alive.
    void Destroy(SoaEntity entity);

    // True while `entity` is the live owner of its slot; false for null and stale handles.
    bool IsAlive(SoaEntity entity) const {
        const std::uint32_t index = entity.Index();
        return index < _slots.size() && _slots[index] == (entity.Generation() | AliveBit);
    }
    // Entities alive now.
    std::size_t AliveCount() const { return _aliveCount; }
    // One past the highest slot index ever handed out: pools size their sparse arrays by it.
    std::size_t SlotCount() const { return _slots.size(); }

    // Asserts the whole registry: the free list holds exactly the dead slots that still have a
    // generation to give, each once, and the alive count is the number of live slots. O(slots).
    void CheckInvariants() const;

private:
    static constexpr std::uint16_t AliveBit = 0x8000;
    static_assert(SoaEntity::MaxGeneration < AliveBit, "the alive flag sits above the generation bits");

    // Per slot: the generation of its current (or last) owner, with AliveBit while it lives.
    std::vector<std::uint16_t> _slots;
    std::vector<std::uint32_t> _free;
    std::size_t _aliveCount = 0;
};

} // namespace wf
