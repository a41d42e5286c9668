// A compact list for entity and component collections: index access, constant-time removal after
// the search, growth by doubling.
//
// Its owner fills it; everyone else gets it by const reference and reads. Item order is not
// stable: Remove moves the last item into the hole. Walking it (range-for or by index) reads Count
// again at every step, so items appended during the walk are visited; other changes during a walk
// are not detected.
#pragma once

#include "platform/core/Assert.h"

#include <stdexcept>
#include <vector>

namespace wf {

template <class T> class EcsReadOnlyList {
public:
    // Room for 10 items.
    EcsReadOnlyList() : EcsReadOnlyList(10) {}
    // Room for `capacity` items (at least 1).
    explicit EcsReadOnlyList(int capacity) {
        if (capacity < 1) {
            throw std::invalid_argument("capacity");
        }
        _items.resize(size_t(capacity));
    }

    // Appends; a full store doubles first.
    void Add(const T& item) {
        if (_count == Capacity()) {
            Reserve(2 * Capacity());
        }
        _items[size_t(_count)] = item;
        ++_count;
    }
    // Removes the first occurrence, moving the last item into its place; absent items are ignored.
    void Remove(const T& item) {
        int i = GetIndex(item);
        if (i >= 0) {
            RemoveAt(i);
        }
    }
    // Removes the item at `index` (0 <= index < Count), moving the last item into its place.
    void RemoveAt(int index) {
        WF_ASSERT(index >= 0 && index < _count, "index outside the list");
        if (_count > 1) {
            _items[size_t(index)] = _items[size_t(_count - 1)];
        }
        _items[size_t(_count - 1)] = T{};
        --_count;
    }
    // The first position holding `item` (for pointers: that very object), or -1.
    int GetIndex(const T& item) const {
        for (int i = 0; i < _count; ++i) {
            if (_items[size_t(i)] == item) {
                return i;
            }
        }
        return -1;
    }
    bool Contains(const T& item) const { return GetIndex(item) >= 0; }
    // Forgets every item; the store keeps its length.
    void Clear() {
        for (int i = 0; i < _count; ++i) {
            _items[size_t(i)] = T{};
        }
        _count = 0;
    }
    // Grows the store to at least `capacity` items (never shrinks).
    void Reserve(int capacity) {
        if (capacity > Capacity()) {
            _items.resize(size_t(capacity));
        }
    }

    // Valid for 0 <= index < Count.
    const T& operator[](int index) const {
        WF_ASSERT(index >= 0 && index < _count, "index outside the list");
        return _items[size_t(index)];
    }
    int Count() const { return _count; }
    int Capacity() const { return int(_items.size()); }
    bool Empty() const { return _count == 0; }

    // Position-based walk that reads Count at every step.
    class Iterator {
    public:
        Iterator(const EcsReadOnlyList* list, int index) : _list(list), _index(index) {}
        const T& operator*() const { return (*_list)[_index]; }
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        bool operator!=(const Iterator&) const { return _index < _list->Count(); }
        bool operator==(const Iterator& o) const { return !(*this != o); }

    private:
        const EcsReadOnlyList* _list;
        int _index;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, 0); } // the walk ends on Count, not on this

private:
    std::vector<T> _items;
    int _count = 0;
};

} // namespace wf
