// The dense store of one component type in a struct-of-arrays world (a sparse set).
//
// Components sit contiguously in one array, with a parallel array of their owners; a sparse
// array indexed by entity slot finds an entity's component in one step. Removing swaps the last
// component into the hole, so the arrays never have gaps and a pass over them streams exactly the
// bytes of the live components. Owns its components; observes the world's entity registry to
// refuse stale handles.
//
// References returned by Add, Get and TryGet, and the spans, stay valid until the next Add or
// removal on this pool (a removal moves the last component; an Add may reallocate).
#pragma once

#include "platform/core/Assert.h"
#include "platform/soa/SoaDenseView.h"
#include "platform/soa/SoaEntity.h"
#include "platform/soa/SoaEntityRegistry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace wf {

// What the world needs of a pool whatever its component type: removal when an entity dies.
class ISoaPool {
public:
    virtual ~ISoaPool() = default;
    // Removes the entity's component if it has one; true when one was removed. No liveness check:
    // the world calls it while deleting the entity.
    virtual bool RemoveOf(SoaEntity entity) = 0;
    // True when `entity` has a component here (false for stale handles).
    virtual bool Has(SoaEntity entity) const = 0;
    // Components stored now.
    virtual std::size_t Size() const = 0;
};

template <class T> class SoaPool final : public ISoaPool {
    static_assert(std::is_object_v<T> && !std::is_const_v<T>, "components are plain mutable structs");
    static_assert(std::is_move_assignable_v<T> && std::is_move_constructible_v<T>,
                  "removal moves the last component into the hole");

public:
    SoaPool(const SoaEntityRegistry& registry, std::size_t initialCapacity) : _registry(registry) {
        _sparse.reserve(initialCapacity);
        _entities.reserve(initialCapacity);
        _components.reserve(initialCapacity);
    }
    SoaPool(const SoaPool&) = delete;
    SoaPool& operator=(const SoaPool&) = delete;

    // Gives the live `entity` a component built from `args` (value-initialised when none) and
    // returns it. Throws std::invalid_argument ("entity") when the entity is not alive or already
    // has one.
    template <class... Args> T& Add(SoaEntity entity, Args&&... args) {
        RequireAlive(entity, "Add");
        const std::uint32_t index = entity.Index();
        if (index >= _sparse.size()) {
            _sparse.resize(std::max<std::size_t>(_registry.SlotCount(), index + 1), Absent);
        }
        if (_sparse[index] != Absent) {
            throw std::invalid_argument(Message("entity", "Add", "already has this component"));
        }
        ++_changes; // before the arrays move, so no walk keeps a view of the old ones
        if constexpr (std::is_constructible_v<T, Args&&...>) {
            _components.emplace_back(std::forward<Args>(args)...);
        } else {
            // An aggregate: clang 14 does not build one from parentheses, so braces it is.
            _components.push_back(T{std::forward<Args>(args)...});
        }
        _entities.push_back(entity);
        _sparse[index] = static_cast<std::uint32_t>(_entities.size() - 1);
        WF_ASSERT(_entities.size() == _components.size(), "one owner beside each component");
        if constexpr (DeepAsserts) {
            CheckInvariants();
        }
        return _components.back();
    }

    // The entity's component. Throws std::invalid_argument ("entity") when the entity is not alive
    // or has none.
    T& Get(SoaEntity entity) {
        if (T* found = TryGet(entity)) {
            return *found;
        }
        RequireAlive(entity, "Get");
        throw std::invalid_argument(Message("entity", "Get", "has no such component"));
    }
    const T& Get(SoaEntity entity) const { return const_cast<SoaPool*>(this)->Get(entity); }

    // The entity's component, or null when it has none or the handle is stale.
    T* TryGet(SoaEntity entity) {
        const std::uint32_t dense = DenseOf(entity);
        return dense == Absent ? nullptr : &_components[dense];
    }
    const T* TryGet(SoaEntity entity) const { return const_cast<SoaPool*>(this)->TryGet(entity); }

    // The pool's arrays as they are now, for a filter's walk; true while Changes() stays the same.
    SoaDenseView<T> View() {
        return SoaDenseView<T>{_components.data(), _entities.data(), _components.size(), _sparse.data(),
                               _sparse.size()};
    }
    // Counts every Add and every removal (never goes down), so a walk can tell cheaply whether its
    // view of the arrays still holds after a loop body ran.
    std::uint64_t Changes() const { return _changes; }

    // True when the live `entity` has a component here; false for stale handles.
    bool Has(SoaEntity entity) const override { return DenseOf(entity) != Absent; }

    // Removes the entity's component; false when it had none. Throws std::invalid_argument
    // ("entity") when the entity is not alive.
    bool Del(SoaEntity entity) {
        RequireAlive(entity, "Del");
        return RemoveOf(entity);
    }

    bool RemoveOf(SoaEntity entity) override {
        const std::uint32_t dense = DenseOf(entity);
        if (dense == Absent) {
            return false;
        }
        WF_ASSERT(_registry.IsAlive(entity), "components leave an entity before its slot is freed");
        const std::size_t last = _entities.size() - 1;
        WF_ASSERT(_sparse[_entities[last].Index()] == last, "the last component's sparse entry points at it");
        if (dense != last) {
            _components[dense] = std::move(_components[last]);
            _entities[dense] = _entities[last];
            _sparse[_entities[dense].Index()] = dense;
        }
        _components.pop_back();
        _entities.pop_back();
        _sparse[entity.Index()] = Absent;
        ++_changes;
        WF_ASSERT(_entities.size() == _components.size(), "one owner beside each component");
        if constexpr (DeepAsserts) {
            CheckInvariants();
        }
        return true;
    }

    // Asserts the whole pool: the arrays are as long as each other, every owner is alive, its
    // sparse entry points back at its position, and no other sparse entry points anywhere.
    // O(components + slots).
    void CheckInvariants() const {
        WF_ASSERT(_entities.size() == _components.size(), "one owner beside each component");
        WF_ASSERT(_sparse.size() <= _registry.SlotCount(), "the sparse array covers only slots handed out");
        for (std::size_t position = 0; position < _entities.size(); ++position) {
            const SoaEntity owner = _entities[position];
            WF_ASSERT(_registry.IsAlive(owner),
                      "every component's owner is alive (removed before its slot is freed)");
            WF_ASSERT(owner.Index() < _sparse.size() && _sparse[owner.Index()] == position,
                      "the sparse and dense arrays agree: an owner's slot points at its position");
        }
        const auto present =
            std::count_if(_sparse.begin(), _sparse.end(), [](std::uint32_t d) { return d != Absent; });
        WF_ASSERT(std::size_t(present) == _entities.size(),
                  "a sparse entry is set only for an entity with a component here");
    }

    std::size_t Size() const override { return _components.size(); }
    // The owner of the component at dense position `position` (< Size()).
    SoaEntity EntityAt(std::size_t position) const {
        WF_ASSERT(position < _entities.size(), "dense position past the end");
        return _entities[position];
    }
    // The component at dense position `position` (< Size()).
    T& DataAt(std::size_t position) {
        WF_ASSERT(position < _components.size(), "dense position past the end");
        return _components[position];
    }
    // Every component, densely, in the same order as Entities().
    std::span<T> Components() { return _components; }
    std::span<const T> Components() const { return _components; }
    std::span<const SoaEntity> Entities() const { return _entities; }

private:
    static constexpr std::uint32_t Absent = SoaDenseView<T>::Absent;

    // The dense position of the entity's component, or Absent. The owner check makes stale handles
    // miss even when their slot's new owner has a component here.
    std::uint32_t DenseOf(SoaEntity entity) const {
        const std::uint32_t index = entity.Index();
        if (index >= _sparse.size()) {
            return Absent;
        }
        const std::uint32_t dense = _sparse[index];
        return dense != Absent && _entities[dense] == entity ? dense : Absent;
    }

    void RequireAlive(SoaEntity entity, const char* operation) const {
        if (!_registry.IsAlive(entity)) {
            throw std::invalid_argument(
                Message("entity", operation, "is not alive (null or already deleted)"));
        }
    }

    static std::string Message(const char* argument, const char* operation, const char* problem) {
        return std::string(argument) + ": SoaPool<" + typeid(T).name() + ">::" + operation + ": entity " +
               problem;
    }

    const SoaEntityRegistry& _registry;
    std::vector<std::uint32_t> _sparse; // entity slot -> dense position, Absent when none
    std::vector<SoaEntity> _entities;   // dense: owner of each component
    std::vector<T> _components;         // dense: the components
    std::uint64_t _changes = 0;         // Adds and removals so far
};

} // namespace wf
