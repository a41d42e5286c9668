// Archetype matching in the late pass: 10 000 entities, one component changed on each per frame.
//
// Timed: the late pass's matching (CheckEntitiesRegistrationUpdates) and the delivery of joined and
// left entities to the systems. Not timed: the component toggling that raises the flags. The time
// is taken around the late pass alone (manual time), so no case pays for pausing and resuming the
// benchmark's clock, which costs more than a late pass with nothing to do.
//   MembershipFlips   - the change moves every entity in or out of an archetype each frame
//   SameMembership    - the change touches a type no archetype names: matching without joins
//   NoChange          - the same world with nothing changed: what a quiet frame costs
//   PlainMaskLoop     - baseline: the same subset/exclusion tests on one machine word per entity in a
//                       plain array, the least matching 10 000 masks against two archetypes can cost
#include "framework/ecs/EcsWorld.h"
#include "framework/ecs/Entity.h"
#include "framework/ecs/EntityComponent.h"
#include "framework/ecs/OnEntitySystem.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace wf {
namespace {

constexpr int Entities = 10000;

class CRoadLike : public EntityComponent<CRoadLike> {};
class CCityLike : public EntityComponent<CCityLike> {};
class CUnwatched : public EntityComponent<CUnwatched> {};

// Two systems as the map has them: one over both types, one over the first only.
class SysBoth : public OnEntitySystem {
public:
    long long Heard = 0;

protected:
    void DeclareSystem(SystemDeclarations& d) const override {
        d.OnEntitiesWithComponents<CRoadLike, CCityLike>();
    }
    void OnEntityRegistered(Entity&) override { ++Heard; }
    void OnEntityUnregistered(Entity&) override { ++Heard; }
};
class SysOne : public OnEntitySystem {
protected:
    void DeclareSystem(SystemDeclarations& d) const override { d.OnEntitiesWithComponents<CRoadLike>(); }
};

enum class Change { MembershipFlips, SameMembership, None };

struct World10k {
    Engine engine{std::make_unique<HeadlessBackend>()};
    std::vector<CCityLike*> cities;
    std::vector<CUnwatched*> unwatched;

    World10k() {
        Log::SetStderr(false);
        Scene& scene = engine.Scenes().ActiveScene();
        scene.CreateObject("systems").AddBehaviour<SysBoth>();
        scene.CreateObject("systems2").AddBehaviour<SysOne>();
        for (int i = 0; i < Entities; ++i) {
            SceneObject& o = scene.CreateObject("e");
            o.AddBehaviour<CRoadLike>();
            cities.push_back(&o.AddBehaviour<CCityLike>());
            unwatched.push_back(&o.AddBehaviour<CUnwatched>());
        }
        engine.RunFrames(2);
    }
    void LatePass() {
        EcsWorld& world = *EcsWorld::Instance();
        world.CheckEntitiesRegistrationUpdates();
        for (size_t i = 0; i < world.ActiveSystems().size(); ++i) {
            world.ActiveSystems()[i]->i_UpdateEntitiesRegistration();
        }
    }
    template <class C> static void Toggle(std::vector<C*>& components) {
        for (C* c : components) {
            c->SetEnabled(!c->Enabled());
        }
    }
};

void RunLatePass(benchmark::State& state, Change change) {
    World10k w;
    for (auto _ : state) {
        if (change == Change::MembershipFlips) {
            World10k::Toggle(w.cities);
        } else if (change == Change::SameMembership) {
            World10k::Toggle(w.unwatched);
        }
        const auto start = std::chrono::steady_clock::now();
        w.LatePass();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * Entities);
    state.counters["archetype_members"] =
        double(EcsWorld::Instance()->RegisteredEntities().Count()); // sanity: all 10 000 registered
}

void BM_LatePass_MembershipFlips(benchmark::State& state) {
    RunLatePass(state, Change::MembershipFlips);
}
void BM_LatePass_SameMembership(benchmark::State& state) {
    RunLatePass(state, Change::SameMembership);
}
void BM_LatePass_NoChange(benchmark::State& state) {
    RunLatePass(state, Change::None);
}

void BM_PlainMaskLoop(benchmark::State& state) {
    // The same 10 000 component sets against the same two archetypes (both types; the first only),
    // each set one word of a plain array: bit 0 the road-like type, bit 1 the city-like one.
    std::vector<std::uint32_t> masks(Entities);
    for (int i = 0; i < Entities; ++i) {
        masks[size_t(i)] = (i % 2 == 0) ? 0b11u : 0b01u;
    }
    std::uint32_t both = 0b11u;
    std::uint32_t one = 0b01u;
    std::uint32_t excluded = 0u;
    benchmark::DoNotOptimize(both);
    benchmark::DoNotOptimize(one);
    benchmark::DoNotOptimize(excluded);
    for (auto _ : state) {
        int suitable = 0;
        for (const std::uint32_t m : masks) {
            suitable += ((m & excluded) == 0 && (m & both) == both) ? 1 : 0;
            suitable += ((m & excluded) == 0 && (m & one) == one) ? 1 : 0;
        }
        benchmark::DoNotOptimize(suitable);
    }
    state.SetItemsProcessed(state.iterations() * Entities);
}

BENCHMARK(BM_LatePass_MembershipFlips)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LatePass_SameMembership)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LatePass_NoChange)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainMaskLoop)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace wf
