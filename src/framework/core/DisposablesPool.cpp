#include "framework/core/DisposablesPool.h"

#include <algorithm>
#include <stdexcept>

namespace wf {

DisposablesPool::DisposablesPool(int initCapacity) : _capacity(initCapacity) {
    if (initCapacity < 1) {
        throw std::invalid_argument("initCapacity");
    }
    _usedDisposables.reserve(size_t(initCapacity));
    _freeDisposables.reserve(size_t(initCapacity));
    for (int i = 0; i < initCapacity; ++i) {
        _freeDisposables.push_back(std::make_unique<SubscriptionBag>());
    }
}

SubscriptionBag& DisposablesPool::GetDisposable() {
    if (_freeDisposables.empty()) {
        IncreaseCapacity();
    }
    std::unique_ptr<SubscriptionBag> bag = std::move(_freeDisposables.front());
    _freeDisposables.erase(_freeDisposables.begin());
    SubscriptionBag& ref = *bag;
    _usedDisposables.push_back(std::move(bag));
    return ref;
}

void DisposablesPool::ReturnDisposable(SubscriptionBag& bag) {
    bag.Clear();
    auto it = std::find_if(_usedDisposables.begin(), _usedDisposables.end(),
                           [&](const std::unique_ptr<SubscriptionBag>& b) { return b.get() == &bag; });
    if (it == _usedDisposables.end()) {
        throw std::invalid_argument("bag");
    }
    std::unique_ptr<SubscriptionBag> owned = std::move(*it);
    _usedDisposables.erase(it);
    _freeDisposables.push_back(std::move(owned));
}

void DisposablesPool::IncreaseCapacity() {
    _capacity *= 2;
    _usedDisposables.reserve(size_t(_capacity));
    _freeDisposables.reserve(size_t(_capacity));
    size_t owned = _usedDisposables.size() + _freeDisposables.size();
    for (size_t i = owned; i < size_t(_capacity); ++i) {
        _freeDisposables.push_back(std::make_unique<SubscriptionBag>());
    }
}

} // namespace wf
