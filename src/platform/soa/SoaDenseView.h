// The raw arrays of one struct-of-arrays pool as they are at one moment, for a filter's walk.
//
// Observes the pool's storage (owns nothing): plain pointers and sizes, so a walk keeps them in
// registers instead of reloading the pool's vectors after every loop body. It stays true only while
// the pool's change count (SoaPool::Changes) stays where it was when the view was taken; any Add
// or removal on the pool may move or reallocate the arrays, and a walk takes a fresh view then.
#pragma once

#include "platform/core/Assert.h"
#include "platform/soa/SoaEntity.h"

#include <cstddef>
#include <cstdint>

namespace wf {

template <class T> struct SoaDenseView {
    // A dense position that no component has.
    static constexpr std::size_t NotFound = SIZE_MAX;
    // A sparse entry of a slot without a component.
    static constexpr std::uint32_t Absent = UINT32_MAX;

    T* Components = nullptr;               // dense: the components
    const SoaEntity* Entities = nullptr;   // dense: owner of each component
    std::size_t Size = 0;                  // components stored
    const std::uint32_t* Sparse = nullptr; // entity slot -> dense position, Absent when none
    std::size_t SparseSize = 0;            // slots the sparse array covers

    // For a handle known to be alive (taken from a pool during a walk): the dense position of its
    // component, or NotFound. Tries `hint` first: pools filled and emptied together keep the same
    // order, and a hit there saves the sparse lookup. Skips the owner check, which only a stale
    // handle can fail: a slot's components are removed before the slot gets a new owner.
    std::size_t PositionOfLive(SoaEntity entity, std::size_t hint) const {
        if (hint < Size && Entities[hint] == entity) {
            return hint;
        }
        const std::uint32_t index = entity.Index();
        if (index >= SparseSize || Sparse[index] == Absent) {
            return NotFound;
        }
        WF_ASSERT(Entities[Sparse[index]] == entity, "the sparse and dense arrays agree");
        return Sparse[index];
    }

    // For a handle known to be alive: whether it has a component here, without the owner check
    // (see PositionOfLive).
    bool HasLive(SoaEntity entity) const {
        const std::uint32_t index = entity.Index();
        return index < SparseSize && Sparse[index] != Absent;
    }
};

} // namespace wf
