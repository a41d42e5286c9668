// A pool of reusable SubscriptionBags, so per-entity bags are not made and dropped as entities
// come and go. The pool owns every bag; bags are made only at construction and when it doubles.
#pragma once

#include "platform/reactive/SubscriptionBag.h"

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace wf {

class DisposablesPool {
public:
    // initCapacity must be at least 1.
    explicit DisposablesPool(int initCapacity);

    // A free bag (the pool doubles when none is free).
    SubscriptionBag& GetDisposable();
    // Clears the bag (ending what it holds) and makes it free again.
    void ReturnDisposable(SubscriptionBag& bag);
    void IncreaseCapacity();

    int Capacity() const { return _capacity; }
    size_t FreeCount() const { return _freeDisposables.size(); }
    size_t UsedCount() const { return _usedDisposables.size(); }

private:
    int _capacity;
    // Archetypes hand bags out and take them back for every entity that joins or leaves, so both
    // ends are constant time: the free list is taken from the front, a used bag is found by index.
    std::vector<std::unique_ptr<SubscriptionBag>> _usedDisposables;
    std::unordered_map<const SubscriptionBag*, size_t> _usedIndex;
    std::deque<std::unique_ptr<SubscriptionBag>> _freeDisposables;
};

} // namespace wf
