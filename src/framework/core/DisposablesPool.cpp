/*
 * Ownership of each bag moves between a first-in, first-out free queue and a used vector, while a
 * map records each used bag's position. The bags themselves stay put on the heap, so a reference
 * handed out survives growth of either container.
 */
#include "framework/core/DisposablesPool.h"

#include <stdexcept>

namespace wf {

DisposablesPool::DisposablesPool(int initCapacity) : _capacity(initCapacity) {
    if (initCapacity < 1) {
        throw std::invalid_argument("initCapacity");
    }
    _usedDisposables.reserve(size_t(initCapacity));
    _usedIndex.reserve(size_t(initCapacity));
    for (int i = 0; i < initCapacity; ++i) {
        _freeDisposables.push_back(std::make_unique<SubscriptionBag>());
    }
}

SubscriptionBag& DisposablesPool::GetDisposable() {
    if (_freeDisposables.empty()) {
        IncreaseCapacity();
    }
    std::unique_ptr<SubscriptionBag> bag = std::move(_freeDisposables.front());
    _freeDisposables.pop_front();
    SubscriptionBag& ref = *bag;
    _usedIndex[&ref] = _usedDisposables.size();
    _usedDisposables.push_back(std::move(bag));
    return ref;
}

void DisposablesPool::ReturnDisposable(SubscriptionBag& bag) {
    auto it = _usedIndex.find(&bag);
    if (it == _usedIndex.end()) {
        throw std::invalid_argument("bag");
    }
    // Cleared while still listed as used, so code run by the clearing cannot be handed this same
    // bag.
    bag.Clear();
    // Clearing may run code that takes or returns other bags: look the position up again.
    it = _usedIndex.find(&bag);
    if (it == _usedIndex.end()) {
        return; // returned by what its clearing ran
    }
    size_t index = it->second;
    _usedIndex.erase(it);
    std::unique_ptr<SubscriptionBag> owned = std::move(_usedDisposables[index]);
    // Fills the gap with the last bag: returning A from A, B, C leaves C, B, with C's index
    // changed from 2 to 0. Skipped for the last bag, whose emptied slot would enter a null key.
    if (index + 1 != _usedDisposables.size()) {
        _usedDisposables[index] = std::move(_usedDisposables.back());
        _usedIndex[_usedDisposables[index].get()] = index;
    }
    _usedDisposables.pop_back();
    _freeDisposables.push_back(std::move(owned));
}

void DisposablesPool::IncreaseCapacity() {
    _capacity *= 2;
    _usedDisposables.reserve(size_t(_capacity));
    _usedIndex.reserve(size_t(_capacity));
    // Counts bags in use too: 3 used and 1 free at capacity 4 gives 4 new bags for 8.
    size_t owned = _usedDisposables.size() + _freeDisposables.size();
    for (size_t i = owned; i < size_t(_capacity); ++i) {
        _freeDisposables.push_back(std::make_unique<SubscriptionBag>());
    }
}

} // namespace wf
