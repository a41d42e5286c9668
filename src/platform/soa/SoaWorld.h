// The struct-of-arrays entity world: integer entities and one dense pool per component type.
//
// Owns its entity registry and every component pool (created on first use of a type). Entities
// are 32-bit handles with a generation (SoaEntity), so a handle kept past its entity's deletion is
// recognised as stale: queries (IsAlive, Has, TryGet) answer false / null for it, and operations
// (Add, Get, Del, DelEntity) throw std::invalid_argument naming "entity". A stale handle never
// reaches the new owner of its slot.
//
// Filters (SoaFilter) walk the entities having some components and lacking others; see there
// for what a loop body may change. Single-threaded: nothing here is locked.
#pragma once

#include "platform/soa/SoaEntity.h"
#include "platform/soa/SoaEntityRegistry.h"
#include "platform/soa/SoaPool.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace wf {

template <class... Ts> struct SoaInclude {};
template <class... Ts> struct SoaExclude {};
template <class Include, class Exclude = SoaExclude<>> class SoaFilter;

class SoaWorld {
public:
    // Every initial capacity (entity slots, free list, pool table, each pool's arrays) starts at
    // `initialCapacity`; all grow as needed.
    explicit SoaWorld(std::size_t initialCapacity = 1024);
    ~SoaWorld();
    SoaWorld(const SoaWorld&) = delete;
    SoaWorld& operator=(const SoaWorld&) = delete;

    // A new entity with no components (a recycled slot with the next generation when one is free).
    SoaEntity NewEntity() { return _registry.Create(); }
    // Removes every component of the live `entity`, then frees its handle. Throws
    // std::invalid_argument ("entity") when it is not alive.
    void DelEntity(SoaEntity entity);
    // True while `entity` lives in this world.
    bool IsAlive(SoaEntity entity) const { return _registry.IsAlive(entity); }
    // Entities alive now.
    std::size_t EntityCount() const { return _registry.AliveCount(); }
    // How many components the live `entity` has (visits every pool: for tests and tools).
    std::size_t ComponentCount(SoaEntity entity) const;

    // The pool of component type T, created empty on first use; lives as long as the world.
    template <class T> SoaPool<T>& Pool() {
        const std::size_t id = TypeId<T>();
        if (id >= _pools.size()) {
            _pools.resize(id + 1);
        }
        if (!_pools[id]) {
            _pools[id] = std::make_unique<SoaPool<T>>(_registry, _initialCapacity);
        }
        return static_cast<SoaPool<T>&>(*_pools[id]);
    }

    // Shorthands for the pool of T; same guarantees and errors as SoaPool.
    template <class T, class... Args> T& Add(SoaEntity entity, Args&&... args) {
        return Pool<T>().Add(entity, std::forward<Args>(args)...);
    }
    template <class T> T& Get(SoaEntity entity) { return Pool<T>().Get(entity); }
    template <class T> T* TryGet(SoaEntity entity) { return Pool<T>().TryGet(entity); }
    template <class T> bool Has(SoaEntity entity) { return Pool<T>().Has(entity); }
    template <class T> bool Del(SoaEntity entity) { return Pool<T>().Del(entity); }

    // A filter over the entities having every type of Include and none of Exclude, e.g.
    // `Filter<SoaInclude<A, B>, SoaExclude<C>>()`. It observes this world's pools and must not
    // outlive the world; it is cheap to keep (systems build theirs once in Init).
    template <class Include, class Exclude = SoaExclude<>> SoaFilter<Include, Exclude> Filter() {
        return SoaFilter<Include, Exclude>(*this);
    }

private:
    // A process-wide small integer per component type, so a pool is found by indexing.
    static std::size_t NextTypeId() {
        static std::atomic<std::size_t> next{0};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
    template <class T> static std::size_t TypeId() {
        static const std::size_t id = NextTypeId();
        return id;
    }

    std::size_t _initialCapacity;
    SoaEntityRegistry _registry;
    std::vector<std::unique_ptr<ISoaPool>> _pools; // by TypeId; null for types not used here
};

} // namespace wf

#include "platform/soa/SoaFilter.h"
