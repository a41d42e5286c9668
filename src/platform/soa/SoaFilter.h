// A filter of a struct-of-arrays world: the entities having every Include type and no Exclude type.
//
// Observes the world's pools (it must not outlive the world); holds no list of its own, so it is
// always current and costs nothing to keep. Each() walks the smallest included pool's dense
// array and checks the other pools per entity; with one include and no exclude it is a plain
// pass over that pool's components.
//
// What a loop body may do. The walk goes from the back of the driving pool to the front, and
// re-reads the pool's size after every call, so:
// - deleting the current entity, or adding or removing any component of it, is safe: a removal
//   swaps an already visited component into the current place, and appends land behind the walk;
// - creating entities is safe; entities that start matching during the walk may or may not be
//   visited;
// - deleting or changing *other* entities never visits an entity that no longer matches and never
//   skips one that matches throughout, but may visit one a second time (the component moved into
//   the freed place). Collect such entities and handle them after the loop when that matters.
// The references handed to the body are valid until the body adds to or removes from their pool.
#pragma once

#include "platform/soa/SoaEntity.h"
#include "platform/soa/SoaPool.h"
#include "platform/soa/SoaWorld.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace wf {

template <class... Inc, class... Exc> class SoaFilter<SoaInclude<Inc...>, SoaExclude<Exc...>> {
    static_assert(sizeof...(Inc) > 0, "a filter needs at least one included component type");

public:
    explicit SoaFilter(SoaWorld& world) : _include(&world.Pool<Inc>()...), _exclude(&world.Pool<Exc>()...) {}

    // Calls body(entity, Inc&...) or body(Inc&...) once for every matching entity, under the rules
    // in the header comment.
    template <class Body> void Each(Body&& body) {
        if constexpr (sizeof...(Inc) == 1) {
            EachDrivenBy<0>(body, std::index_sequence_for<Inc...>{});
        } else {
            EachDrivenBySmallest(body, SmallestInclude(), std::index_sequence_for<Inc...>{});
        }
    }

    // True when the live `entity` has every included and no excluded component.
    bool Matches(SoaEntity entity) const {
        return (std::get<SoaPool<Inc>*>(_include)->Has(entity) && ...) &&
               !(std::get<SoaPool<Exc>*>(_exclude)->Has(entity) || ...);
    }

    // Matching entities now (one pass over the smallest included pool).
    std::size_t Count() {
        std::size_t count = 0;
        Each([&count](SoaEntity, Inc&...) { ++count; });
        return count;
    }

private:
    std::size_t SmallestInclude() const {
        const std::size_t sizes[] = {std::get<SoaPool<Inc>*>(_include)->Size()...};
        std::size_t best = 0;
        for (std::size_t k = 1; k < sizeof...(Inc); ++k) {
            if (sizes[k] < sizes[best]) {
                best = k;
            }
        }
        return best;
    }

    template <class Body, std::size_t... K>
    void EachDrivenBySmallest(Body& body, std::size_t driver, std::index_sequence<K...> all) {
        // Exactly one K is the driver; the fold stops there.
        (void)((K == driver && (EachDrivenBy<K>(body, all), true)) || ...);
    }

    template <std::size_t Driver, class Body, std::size_t... K>
    void EachDrivenBy(Body& body, std::index_sequence<K...>) {
        auto& driver = *std::get<Driver>(_include);
        for (std::size_t i = driver.Size(); i > 0;) {
            --i;
            const SoaEntity entity = driver.EntityAt(i);
            if constexpr (sizeof...(Exc) > 0) {
                if ((std::get<SoaPool<Exc>*>(_exclude)->HasLive(entity) || ...)) {
                    continue;
                }
            }
            // Where each included component sits; for the driver, at the walk's position.
            const std::size_t at[] = {
                (K == Driver ? i : std::get<K>(_include)->PositionOfLive(entity, i))...};
            if constexpr (sizeof...(Inc) > 1) {
                if (((at[K] == SoaPoolBase::NotFound) || ...)) {
                    continue;
                }
            }
            if constexpr (std::is_invocable_v<Body&, SoaEntity, Inc&...>) {
                body(entity, std::get<K>(_include)->DataAt(at[K])...);
            } else {
                static_assert(std::is_invocable_v<Body&, Inc&...>,
                              "the body takes (SoaEntity, Inc&...) or (Inc&...)");
                body(std::get<K>(_include)->DataAt(at[K])...);
            }
            if (i > driver.Size()) {
                i = driver.Size(); // the body removed more than the current component
            }
        }
    }

    std::tuple<SoaPool<Inc>*...> _include;
    std::tuple<SoaPool<Exc>*...> _exclude;
};

} // namespace wf
