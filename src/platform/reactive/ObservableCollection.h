// A list that tells subscribers of each addition and removal, with the item.
#pragma once

#include "platform/reactive/Signal.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace wf {

// Wraps a vector and sends one signal for each item added and another for each item removed. The
// list is changed before the signal runs, so a handler that reads the collection sees the new
// state. Handlers receive a separate copy of the item, not a reference into the vector.
template <class T> class ObservableCollection {
public:
    ObservableCollection() = default;
    ObservableCollection(const ObservableCollection&) = delete;
    ObservableCollection& operator=(const ObservableCollection&) = delete;

    void Add(T item) {
        _items.push_back(item);
        _added.Execute(item);
    }
    // Removes the first equal item; false when there is none.
    bool Remove(const T& item) {
        auto it = std::find(_items.begin(), _items.end(), item);
        if (it == _items.end()) {
            return false;
        }
        // Copied before the erase because the argument may itself refer to an element of this
        // list.
        T removed = *it;
        _items.erase(it);
        _removed.Execute(removed);
        return true;
    }
    void RemoveAt(size_t index) {
        if (index >= _items.size()) {
            throw std::invalid_argument("index");
        }
        T removed = _items[index];
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
        _removed.Execute(removed);
    }
    // Removes every item, last first, telling subscribers of each.
    void Clear() {
        // Emptiness is tested again after each notice, so items that a removal handler adds are
        // removed too.
        while (!_items.empty()) {
            RemoveAt(_items.size() - 1);
        }
    }
    bool Contains(const T& item) const {
        return std::find(_items.begin(), _items.end(), item) != _items.end();
    }

    size_t Count() const { return _items.size(); }
    bool Empty() const { return _items.empty(); }
    // A bad index throws std::out_of_range here, whereas RemoveAt throws std::invalid_argument.
    const T& operator[](size_t i) const { return _items.at(i); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }
    const std::vector<T>& Items() const { return _items; }

    Subscription ObserveAdd(std::function<void(const T&)> handler) const {
        return _added.Subscribe(std::move(handler));
    }
    Subscription ObserveRemove(std::function<void(const T&)> handler) const {
        return _removed.Subscribe(std::move(handler));
    }

private:
    std::vector<T> _items;
    Signal<T> _added;
    Signal<T> _removed;
};

} // namespace wf
