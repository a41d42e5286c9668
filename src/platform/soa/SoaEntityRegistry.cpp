/*
 * Issues entity handles from one 16-bit word per slot, which holds the slot's generation and,
 * while its entity lives, AliveBit. Create takes the most recently freed index or appends a slot,
 * then advances the generation; Destroy clears the bit and returns the index to _free unless its
 * generations are used up. Each slot is therefore alive, free or retired, and the counts asserted
 * at the end of both methods rest on that.
 */
#include "platform/soa/SoaEntityRegistry.h"

#include "platform/core/Assert.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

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
        WF_ASSERT(index < _slots.size() && (_slots[index] & AliveBit) == 0,
                  "a slot on the free list was handed out before and is dead now");
    } else {
        // Reached only with an empty free list. At a size of 1048575 the last index, MaxIndex, is
        // still given out; at 1048576 this throws before anything has changed.
        if (_slots.size() > SoaEntity::MaxIndex) {
            throw std::length_error("SoaEntityRegistry: every entity slot is in use or retired");
        }
        index = static_cast<std::uint32_t>(_slots.size());
        // Generation 0 is only a starting value: the increment below makes the first handle
        // generation 1, so even slot 0 gives Raw 0x00100000 and not the null handle.
        _slots.push_back(0);
    }
    // A slot on the free list always has a generation it has not issued yet.
    const std::uint16_t generation = static_cast<std::uint16_t>(_slots[index] + 1);
    WF_ASSERT(generation >= 1 && generation <= SoaEntity::MaxGeneration,
              "a recycled id gets a generation it can hold");
    // A slot freed at generation 1 holds 0x0001 and becomes 0x8002 here, so a handle of generation
    // 1 no longer matches it.
    _slots[index] = static_cast<std::uint16_t>(generation | AliveBit);
    ++_aliveCount;
    WF_ASSERT(_aliveCount + _free.size() <= _slots.size(), "a slot is alive, free or retired, never two");
    if constexpr (DeepAsserts) {
        CheckInvariants();
    }
    return SoaEntity::Make(index, generation);
}

void SoaEntityRegistry::Destroy(SoaEntity entity) {
    // Also stops a second Destroy of the same handle, which would put the index on the free list
    // twice and let two entities share a slot.
    if (!IsAlive(entity)) {
        throw std::invalid_argument("entity: not alive (null or already deleted)");
    }
    const std::uint32_t index = entity.Index();
    const std::uint16_t generation = static_cast<std::uint16_t>(_slots[index] & ~AliveBit);
    WF_ASSERT(_aliveCount > 0, "a live slot is counted alive");
    // The generation stays in the dead slot, because the next Create counts on from it.
    _slots[index] = generation;
    --_aliveCount;
    // Reissuing past the last generation would wrap to handles that old ones could match.
    if (generation < SoaEntity::MaxGeneration) {
        // A slot freed at 4094 comes back once more as 4095; freed at 4095 it is left off the list
        // and counts as neither alive nor free.
        _free.push_back(index);
    }
    WF_ASSERT(_aliveCount + _free.size() <= _slots.size(), "a slot is alive, free or retired, never two");
    if constexpr (DeepAsserts) {
        CheckInvariants();
    }
}

void SoaEntityRegistry::CheckInvariants() const {
    // Kept between calls, so a warm check allocates nothing (a test counts a car pass's allocations).
    static thread_local std::vector<std::uint32_t> sortedFree;
    sortedFree.assign(_free.begin(), _free.end());
    std::sort(sortedFree.begin(), sortedFree.end());
    // Sorting puts equal indices side by side, so comparing neighbours finds any duplicate.
    WF_ASSERT(std::adjacent_find(sortedFree.begin(), sortedFree.end()) == sortedFree.end(),
              "a slot is on the free list once (freed twice otherwise)");
    for (std::uint32_t index : sortedFree) {
        WF_ASSERT(index < _slots.size() && (_slots[index] & AliveBit) == 0 &&
                      _slots[index] < SoaEntity::MaxGeneration,
                  "a slot on the free list is dead and has a generation left");
    }
    std::size_t alive = 0;
    std::size_t reusable = 0;
    for (std::uint16_t slot : _slots) {
        const bool isAlive = (slot & AliveBit) != 0;
        const std::uint16_t generation = static_cast<std::uint16_t>(slot & ~AliveBit);
        WF_ASSERT(generation >= 1 && generation <= SoaEntity::MaxGeneration,
                  "every slot handed out has a generation it can hold");
        alive += isAlive ? 1 : 0;
        reusable += !isAlive && generation < SoaEntity::MaxGeneration ? 1 : 0;
    }
    WF_ASSERT(alive == _aliveCount, "the alive count is the number of live slots");
    // Equal counts are enough here: the listed indices were shown above to be distinct, dead and
    // reusable, so a matching total means that none is missing.
    WF_ASSERT(reusable == _free.size(),
              "every dead slot with a generation left is on the free list; the others are alive or retired");
}

} // namespace wf
