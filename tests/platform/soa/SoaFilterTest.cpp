// Include/exclude filters and what a loop body may change while a filter walks the world.
#include "platform/soa/SoaWorld.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

namespace wf {
namespace {

struct A {
    int Value = 0;
};
struct B {
    int Value = 0;
};
struct C {};

using Visits = std::map<std::uint32_t, int>; // raw entity -> times visited

template <class Filter> Visits Collect(Filter filter) {
    Visits visits;
    filter.Each([&](SoaEntity e, auto&...) { ++visits[e.Raw]; });
    return visits;
}

// Entities with every mix of A, B and C; A's pool is large and B's small, so filters naming both
// are driven once by each side depending on the order and the sizes.
class SoaFilterMix : public ::testing::Test {
protected:
    struct Member {
        SoaEntity Entity;
        bool HasA, HasB, HasC;
    };

    void SetUp() override {
        for (int i = 0; i < 40; ++i) {
            const Member m{World.NewEntity(), i % 4 != 3, i % 5 == 0, i % 3 == 0};
            if (m.HasA) {
                World.Add<A>(m.Entity, i);
            }
            if (m.HasB) {
                World.Add<B>(m.Entity, -i);
            }
            if (m.HasC) {
                World.Add<C>(m.Entity);
            }
            Members.push_back(m);
        }
        ASSERT_LT(World.Pool<B>().Size(), World.Pool<A>().Size());
    }

    template <class Predicate> Visits Expected(Predicate predicate) const {
        Visits visits;
        for (const Member& m : Members) {
            if (predicate(m)) {
                visits[m.Entity.Raw] = 1;
            }
        }
        return visits;
    }

    SoaWorld World{16};
    std::vector<Member> Members;
};

TEST_F(SoaFilterMix, VisitsExactlyTheMatchingEntitiesOnce) {
    EXPECT_EQ(Collect(World.Filter<SoaInclude<A>>()), Expected([](const Member& m) { return m.HasA; }));
    EXPECT_EQ((Collect(World.Filter<SoaInclude<A, B>>())),
              Expected([](const Member& m) { return m.HasA && m.HasB; }));
    EXPECT_EQ((Collect(World.Filter<SoaInclude<B, A>>())),
              Expected([](const Member& m) { return m.HasA && m.HasB; }));
    EXPECT_EQ((Collect(World.Filter<SoaInclude<A>, SoaExclude<C>>())),
              Expected([](const Member& m) { return m.HasA && !m.HasC; }));
    EXPECT_EQ((Collect(World.Filter<SoaInclude<A, B>, SoaExclude<C>>())),
              Expected([](const Member& m) { return m.HasA && m.HasB && !m.HasC; }));
    EXPECT_EQ((Collect(World.Filter<SoaInclude<A>, SoaExclude<B, C>>())),
              Expected([](const Member& m) { return m.HasA && !m.HasB && !m.HasC; }));
}

TEST_F(SoaFilterMix, HandsTheBodyEachEntitysOwnComponents) {
    int calls = 0;
    World.Filter<SoaInclude<B, A>>().Each([&](SoaEntity e, B& b, A& a) {
        EXPECT_EQ(&a, &World.Get<A>(e));
        EXPECT_EQ(&b, &World.Get<B>(e));
        EXPECT_EQ(a.Value, -b.Value);
        ++calls;
    });
    EXPECT_GT(calls, 0);

    auto filter = World.Filter<SoaInclude<A>, SoaExclude<C>>();
    int sum = 0;
    filter.Each([&](A& a) { sum += a.Value; }); // the body may leave out the entity
    int expectedSum = 0;
    for (const Member& m : Members) {
        EXPECT_EQ(filter.Matches(m.Entity), m.HasA && !m.HasC);
        if (m.HasA && !m.HasC) {
            expectedSum += World.Get<A>(m.Entity).Value;
        }
    }
    EXPECT_EQ(sum, expectedSum);
    EXPECT_EQ(filter.Count(), Expected([](const Member& m) { return m.HasA && !m.HasC; }).size());
}

TEST_F(SoaFilterMix, FilterKeptAcrossChangesSeesTheWorldAsItIsNow) {
    auto filter = World.Filter<SoaInclude<A, B>, SoaExclude<C>>();
    for (Member& m : Members) {
        if (m.HasC) {
            World.Del<C>(m.Entity);
            m.HasC = false;
        }
        if (m.HasA && !m.HasB) {
            World.Add<B>(m.Entity);
            m.HasB = true;
        }
    }
    EXPECT_EQ(Collect(filter), Expected([](const Member& m) { return m.HasA && m.HasB && !m.HasC; }));
}

// What the body does to the entity it is visiting, as the car systems do: finish (delete), stop
// (add the excluded component), lose the driving component, or lose the other included one.
// 50 cars fit in one run of the walk; 1300 span several, so a change lands inside a run that was
// found in step and the walk must take the pools again from there.
TEST(SoaFilterLoop, BodyMayDeleteOrChangeTheCurrentEntity) {
    enum class Act { Delete, AddExcluded, DelDriving, DelOther, Nothing };
    for (const int cars : {50, 1300}) {
        for (const Act act : {Act::Delete, Act::AddExcluded, Act::DelDriving, Act::DelOther, Act::Nothing}) {
            SCOPED_TRACE(testing::Message() << cars << " entities, act " << static_cast<int>(act));
            SoaWorld world(4);
            std::set<std::uint32_t> all;
            for (int i = 0; i < cars; ++i) {
                const SoaEntity e = world.NewEntity();
                world.Add<A>(e, i);
                world.Add<B>(e, i);
                all.insert(e.Raw);
            }
            Visits visits;
            world.Filter<SoaInclude<A, B>, SoaExclude<C>>().Each([&](SoaEntity e, A& a, B& b) {
                EXPECT_EQ(a.Value, b.Value) << "components of different entities handed together";
                ++visits[e.Raw];
                switch (act) {
                case Act::Delete:
                    world.DelEntity(e);
                    break;
                case Act::AddExcluded:
                    world.Add<C>(e);
                    break;
                case Act::DelDriving:
                    world.Del<A>(e);
                    break;
                case Act::DelOther:
                    world.Del<B>(e);
                    break;
                case Act::Nothing:
                    break;
                }
            });
            ASSERT_EQ(visits.size(), all.size());
            for (const auto& [raw, count] : visits) {
                EXPECT_EQ(count, 1) << "entity " << raw;
                EXPECT_TRUE(all.contains(raw));
            }
        }
    }
}

// `count` new entities, each given A and B with Value its number: the two pools in step, as
// components added together are, over more positions than one run of the walk.
std::vector<SoaEntity> AddInStep(SoaWorld& world, int count) {
    std::vector<SoaEntity> entities;
    for (int i = 0; i < count; ++i) {
        entities.push_back(world.NewEntity());
        world.Add<A>(entities.back(), i);
        world.Add<B>(entities.back(), i);
    }
    return entities;
}

// Two pools holding the same entities, A and B, with B's dense order broken in a few places: the
// walk indexes the runs still in step directly and looks the others up. Every case must hand
// each matching entity its own components exactly once, whichever pool drives.
TEST(SoaFilterSteps, PoolsInStepAndOutOfStepAreWalkedAlike) {
    struct Case {
        const char* Name;
        std::vector<int> Readded; // B removed and added again: moved to B's back, its last moved in
        std::vector<int> Dropped; // B removed for good
        int BOnly;                // entities with only B, making B's pool the larger
    };
    const Case cases[] = {
        {"in step throughout", {}, {}, 0},
        {"reordered inside one run and at a run's edge", {3, 700, 701, 1023, 1024}, {}, 0},
        {"B missing for some", {}, {0, 511, 512, 1299}, 0},
        {"B larger, its extra entities behind A's", {}, {}, 40},
        {"all of it", {5, 900}, {6, 1200}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SoaWorld world(8);
        const std::vector<SoaEntity> cars = AddInStep(world, 1300);
        for (std::size_t i = 0; i < cars.size(); i += 7) {
            world.Add<C>(cars[i]);
        }
        for (int i = 0; i < c.BOnly; ++i) {
            world.Add<B>(world.NewEntity(), -1);
        }
        for (int k : c.Readded) {
            world.Del<B>(cars[k]);
            world.Add<B>(cars[k], k);
        }
        for (int k : c.Dropped) {
            world.Del<B>(cars[k]);
        }
        Visits expectedAB, expectedABNotC;
        for (const SoaEntity e : cars) {
            if (world.Has<B>(e)) {
                expectedAB[e.Raw] = 1;
                if (!world.Has<C>(e)) {
                    expectedABNotC[e.Raw] = 1;
                }
            }
        }
        auto check = [&](SoaEntity e, A& a, B& b) {
            EXPECT_EQ(&a, world.TryGet<A>(e));
            EXPECT_EQ(&b, world.TryGet<B>(e));
        };
        Visits ab, ba, abNotC;
        world.Filter<SoaInclude<A, B>>().Each([&](SoaEntity e, A& a, B& b) {
            check(e, a, b);
            ++ab[e.Raw];
        });
        world.Filter<SoaInclude<B, A>>().Each([&](SoaEntity e, B& b, A& a) {
            check(e, a, b);
            ++ba[e.Raw];
        });
        world.Filter<SoaInclude<A, B>, SoaExclude<C>>().Each([&](SoaEntity e, A& a, B& b) {
            check(e, a, b);
            ++abNotC[e.Raw];
        });
        EXPECT_EQ(ab, expectedAB);
        EXPECT_EQ(ba, expectedAB);
        EXPECT_EQ(abNotC, expectedABNotC);
    }
}

// A walk inside a long run found in step, whose body breaks the step further down: it takes B off
// an entity not yet visited (B's last component moves into that place). The walk must see the
// change and never hand out A and B of different entities, nor an entity that lost B.
TEST(SoaFilterSteps, BodyBreakingTheStepAheadOfTheWalkIsSeen) {
    SoaWorld world(8);
    const std::vector<SoaEntity> cars = AddInStep(world, 1300);
    std::set<std::uint32_t> lostB;
    Visits visits;
    world.Filter<SoaInclude<A, B>>().Each([&](SoaEntity e, A& a, B& b) {
        EXPECT_EQ(a.Value, b.Value) << "components of different entities handed together";
        EXPECT_FALSE(lostB.contains(e.Raw)) << "visited an entity after it lost B";
        ++visits[e.Raw];
        if (a.Value % 3 == 0 && a.Value >= 200) {
            const SoaEntity victim = cars[static_cast<std::size_t>(a.Value / 3)];
            if (world.Del<B>(victim)) {
                lostB.insert(victim.Raw);
            }
        }
    });
    for (const SoaEntity e : cars) {
        if (!lostB.contains(e.Raw)) {
            EXPECT_GE(visits[e.Raw], 1) << "skipped entity " << e.Raw << " that matched throughout";
        }
        EXPECT_LE(visits[e.Raw], 2);
    }
}

TEST(SoaFilterLoop, BodyDeletingOtherEntitiesNeverVisitsTheDeadNorSkipsTheLiving) {
    // Each visit deletes the current entity and one other not yet visited, from the far end, so the
    // pool shrinks by two per step and the walk must clamp to the new size.
    SoaWorld world(4);
    std::vector<SoaEntity> entities;
    for (int i = 0; i < 30; ++i) {
        entities.push_back(world.NewEntity());
        world.Add<A>(entities.back(), i);
    }
    std::set<std::uint32_t> deletedByOthers;
    std::set<std::uint32_t> visited;
    world.Filter<SoaInclude<A>>().Each([&](SoaEntity e, A&) {
        EXPECT_TRUE(world.IsAlive(e)) << "visited a deleted entity";
        EXPECT_FALSE(deletedByOthers.contains(e.Raw));
        visited.insert(e.Raw);
        auto& pool = world.Pool<A>();
        world.DelEntity(e);
        if (pool.Size() > 0) {
            const SoaEntity victim = pool.EntityAt(0);
            deletedByOthers.insert(victim.Raw);
            world.DelEntity(victim);
        }
    });
    EXPECT_EQ(world.Pool<A>().Size(), 0u);
    EXPECT_EQ(visited.size() + deletedByOthers.size(), entities.size());
}

TEST(SoaFilterLoop, ComponentsAddedDuringTheWalkAreNotVisitedAndOldReferencesAreNotUsed) {
    SoaWorld world(1); // tiny capacity: every add reallocates the pool's arrays
    std::set<std::uint32_t> original;
    for (int i = 0; i < 8; ++i) {
        const SoaEntity e = world.NewEntity();
        world.Add<A>(e, i);
        original.insert(e.Raw);
    }
    std::set<std::uint32_t> visited;
    world.Filter<SoaInclude<A>>().Each([&](SoaEntity e, A& a) {
        a.Value += 100; // written before the add below may move the array
        visited.insert(e.Raw);
        world.Add<A>(world.NewEntity(), -1);
    });
    EXPECT_EQ(visited, original);
    EXPECT_EQ(world.Pool<A>().Size(), 16u);
    for (std::uint32_t raw : original) {
        EXPECT_GE(world.Get<A>(SoaEntity::FromRaw(raw)).Value, 100);
    }
}

} // namespace
} // namespace wf
