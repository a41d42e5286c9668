// A filter of a struct-of-arrays world: the entities having every Include type and no Exclude type.
//
// Observes the world's pools (it must not outlive the world); holds no list of its own, so it is
// always current and costs nothing to keep. Each() walks the smallest included pool's dense
// array in runs of positions. Pools whose components were added and removed together hold the
// same owners at the same positions; a run where every included pool does (one compare of the
// owner arrays) indexes them all at the walk's position, like a loop over plain arrays, and any
// other run looks each entity up. The walk reads the pools' raw arrays (SoaDenseView) and takes
// them again only when a body changed a pool (SoaPool::Changes), so nothing is reloaded through
// the pools per entity. With one include and no exclude it is a plain pass over that pool.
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

#include "platform/soa/SoaDenseView.h"
#include "platform/soa/SoaEntity.h"
#include "platform/soa/SoaPool.h"
#include "platform/soa/SoaWorld.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
    using IncludeViews = std::tuple<SoaDenseView<Inc>...>;
    using ExcludeViews = std::tuple<SoaDenseView<Exc>...>;

    // Positions checked at once for pools in step: long enough that the check is a small part of
    // a run, short enough that a run after a change starts again soon.
    static constexpr std::size_t RunLength = 512;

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

    // Every Add and removal on the pools this filter reads, summed: unchanged across a body call
    // means every view taken before it still holds.
    std::uint64_t Changes() const {
        return (std::get<SoaPool<Inc>*>(_include)->Changes() + ... + 0) +
               (std::get<SoaPool<Exc>*>(_exclude)->Changes() + ... + 0);
    }

    template <std::size_t Driver, class Body, std::size_t... K>
    void EachDrivenBy(Body& body, std::index_sequence<K...> all) {
        auto& driver = *std::get<Driver>(_include);
        std::size_t i = driver.Size();
        while (i > 0) {
            // Fresh views after a body changed a pool: the walk goes on over the plain arrays, with
            // no reload through the pools, until the next change.
            i = std::min(i, driver.Size()); // the body removed more than the current component
            const std::uint64_t changes = Changes();
            const IncludeViews include{std::get<K>(_include)->View()...};
            const ExcludeViews exclude{std::get<SoaPool<Exc>*>(_exclude)->View()...};
            bool viewsHold = true;
            while (viewsHold && i > 0) {
                const std::size_t start = i > RunLength ? i - RunLength : 0;
                viewsHold = InStep<Driver>(include, start, i, all)
                                ? WalkRun<Driver, true>(body, include, exclude, changes, start, i, all)
                                : WalkRun<Driver, false>(body, include, exclude, changes, start, i, all);
            }
        }
    }

    // True when every included pool has the driver's owners at the dense positions [start, end),
    // as pools filled and emptied together do: the run then indexes every pool at the walk's
    // position without looking anything up.
    template <std::size_t Driver, std::size_t... K>
    static bool InStep(const IncludeViews& include, std::size_t start, std::size_t end,
                       std::index_sequence<K...>) {
        if constexpr (sizeof...(Inc) == 1) {
            return true;
        } else {
            const SoaEntity* walked = std::get<Driver>(include).Entities;
            return ((K == Driver || (std::get<K>(include).Size >= end &&
                                     std::memcmp(std::get<K>(include).Entities + start, walked + start,
                                                 (end - start) * sizeof(SoaEntity)) == 0)) &&
                    ...);
        }
    }

    // Visits the driver's positions from `i` down to `start` (moving `i` along); false as soon as a
    // body changed a pool, which leaves `i` at the next position to visit with fresh views.
    // `InStep` says every included component sits at the walk's position.
    template <std::size_t Driver, bool InStepRun, class Body, std::size_t... K>
    bool WalkRun(Body& body, const IncludeViews& include, const ExcludeViews& exclude, std::uint64_t changes,
                 std::size_t start, std::size_t& i, std::index_sequence<K...>) {
        const SoaEntity* walked = std::get<Driver>(include).Entities;
        while (i > start) {
            --i;
            const SoaEntity entity = walked[i];
            if constexpr (sizeof...(Exc) > 0) {
                if ((std::get<SoaDenseView<Exc>>(exclude).HasLive(entity) || ...)) {
                    continue;
                }
            }
            // Where each included component sits; for the driver, at the walk's position.
            const std::size_t at[] = {
                (InStepRun || K == Driver ? i : std::get<K>(include).PositionOfLive(entity, i))...};
            if constexpr (!InStepRun && sizeof...(Inc) > 1) {
                if (((at[K] == SoaDenseView<Inc>::NotFound) || ...)) {
                    continue;
                }
            }
            if constexpr (std::is_invocable_v<Body&, SoaEntity, Inc&...>) {
                body(entity, std::get<K>(include).Components[at[K]]...);
            } else {
                static_assert(std::is_invocable_v<Body&, Inc&...>,
                              "the body takes (SoaEntity, Inc&...) or (Inc&...)");
                body(std::get<K>(include).Components[at[K]]...);
            }
            if (Changes() != changes) {
                return false;
            }
        }
        return true;
    }

    std::tuple<SoaPool<Inc>*...> _include;
    std::tuple<SoaPool<Exc>*...> _exclude;
};

} // namespace wf
