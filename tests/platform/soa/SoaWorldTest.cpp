// Entities, generations and component pools of the struct-of-arrays world.
#include "platform/soa/SoaWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace wf {
namespace {

// Carries its owner's raw id as data, so a check can tell when a component ends up beside the
// wrong entity after others are moved or removed.
struct Tag {
    std::uint32_t Owner = 0; // the raw id of the entity it was added to
    int Value = 0;
};
struct Speed {
    float Value = 0.0f;
};
struct Name {
    std::string Text;
};

TEST(SoaWorld, DeletedSlotIsReusedWithTheNextGeneration) {
    SoaWorld world(4);
    const SoaEntity first = world.NewEntity();
    // A second live entity shows that deleting the first leaves its neighbour alone. It is also
    // one of the two counted at the end, the other being the entity in the reused slot.
    const SoaEntity other = world.NewEntity();
    world.DelEntity(first);
    const SoaEntity second = world.NewEntity();

    EXPECT_EQ(second.Index(), first.Index());
    // The index repeats, so only the generation tells the two handles apart. A fresh slot starts
    // at generation 1, so here the old handle has 1 and the new one 2.
    EXPECT_EQ(second.Generation(), first.Generation() + 1);
    EXPECT_NE(second, first);
    EXPECT_FALSE(world.IsAlive(first));
    EXPECT_TRUE(world.IsAlive(second));
    EXPECT_TRUE(world.IsAlive(other));
    EXPECT_FALSE(world.IsAlive(SoaEntity{}));
    EXPECT_TRUE(SoaEntity{}.IsNull());
    EXPECT_FALSE(second.IsNull());
    EXPECT_EQ(world.EntityCount(), 2u);
    EXPECT_EQ(SoaEntity::FromRaw(second.Raw), second);
}

// A stale handle points at a slot that has a new owner with the same component types.
class SoaWorldStale : public ::testing::Test {
protected:
    // Leaves two handles with one index: the stale one had Speed 1, the living owner has Speed 7.
    // An operation that looked only at the index would find the owner's component.
    void SetUp() override {
        Stale = World.NewEntity();
        World.Add<Speed>(Stale, 1.0f);
        World.DelEntity(Stale);
        Owner = World.NewEntity();
        // A fatal failure here makes gtest skip the test body. Without a shared slot the checks on
        // the stale handle would prove nothing about the new owner.
        ASSERT_EQ(Owner.Index(), Stale.Index());
        World.Add<Speed>(Owner, 7.0f);
    }
    SoaWorld World{8};
    SoaEntity Stale;
    SoaEntity Owner;
};

TEST_F(SoaWorldStale, QueriesAnswerNoAndOperationsThrowWithoutTouchingTheNewOwner) {
    EXPECT_FALSE(World.IsAlive(Stale));
    EXPECT_FALSE(World.Has<Speed>(Stale));
    EXPECT_EQ(World.TryGet<Speed>(Stale), nullptr);

    // The owner has a Speed but no Name, so the two Add cases cover both ways a stale handle could
    // do harm: meeting the owner's component, or giving it one it never asked for.
    const std::vector<std::pair<std::string, std::function<void()>>> operations = {
        {"Get", [&] { World.Get<Speed>(Stale); }},
        {"Add existing type", [&] { World.Add<Speed>(Stale, 3.0f); }},
        {"Add new type", [&] { World.Add<Name>(Stale); }},
        {"Del", [&] { World.Del<Speed>(Stale); }},
        {"DelEntity", [&] { World.DelEntity(Stale); }},
        {"ComponentCount", [&] { World.ComponentCount(Stale); }},
        {"DelEntity null", [&] { World.DelEntity(SoaEntity{}); }},
        {"Add null", [&] { World.Add<Speed>(SoaEntity{}); }},
    };
    // Failures in the loop are not fatal, so each operation gets its turn. An exception of another
    // type is not caught here and fails the test.
    for (const auto& [label, operation] : operations) {
        try {
            operation();
            ADD_FAILURE() << label << " on a stale handle did not throw";
        } catch (const std::invalid_argument& error) {
            // A duplicate Add on a live entity throws the same exception type, so the text is
            // looked at too.
            EXPECT_NE(std::string(error.what()).find("entity"), std::string::npos) << label;
        }
    }
    // The state after all the refused calls: Speed is still 7, not the 3 that a stale Add offered,
    // no Name has appeared, and the pool and the world hold one entry each.
    EXPECT_TRUE(World.IsAlive(Owner));
    EXPECT_EQ(World.Get<Speed>(Owner).Value, 7.0f);
    EXPECT_FALSE(World.Has<Name>(Owner));
    EXPECT_EQ(World.Pool<Speed>().Size(), 1u);
    EXPECT_EQ(World.EntityCount(), 1u);
}

TEST(SoaWorld, SlotWhoseGenerationsAreUsedUpIsRetiredNotWrapped) {
    SoaWorld world(2);
    std::set<std::uint32_t> issued;
    SoaEntity entity = world.NewEntity();
    const std::uint32_t index = entity.Index();
    issued.insert(entity.Raw);
    // The first handle has generation 1 and each turn raises it by one, so MaxGeneration - 1 turns
    // end exactly on the last generation. With a maximum of 3, i would be 1 and 2, giving
    // generations 2 and 3.
    for (std::uint32_t i = 1; i < SoaEntity::MaxGeneration; ++i) {
        world.DelEntity(entity);
        entity = world.NewEntity();
        ASSERT_EQ(entity.Index(), index);
        // Insert reports false for a raw value already in the set, which is how a repeated handle
        // shows.
        ASSERT_TRUE(issued.insert(entity.Raw).second) << "handle issued twice: " << entity.Raw;
    }
    EXPECT_EQ(entity.Generation(), SoaEntity::MaxGeneration);
    // This deletion uses up the last generation. The slot must not be offered again, so the next
    // entity gets another index and starts there at generation 1.
    world.DelEntity(entity);

    const SoaEntity fresh = world.NewEntity();
    EXPECT_NE(fresh.Index(), index);
    EXPECT_EQ(fresh.Generation(), 1u);
    // If the generation wrapped round, one of these old handles would name a living entity again.
    for (std::uint32_t raw : issued) {
        EXPECT_FALSE(world.IsAlive(SoaEntity::FromRaw(raw)));
    }
}

TEST(SoaWorld, ComponentErrorsOnLiveEntities) {
    SoaWorld world;
    const SoaEntity entity = world.NewEntity();
    world.Add<Speed>(entity, 2.0f);

    // The refused Add must leave the first value, 2, in place rather than write 3 and then throw.
    EXPECT_THROW(world.Add<Speed>(entity, 3.0f), std::invalid_argument);
    EXPECT_EQ(world.Get<Speed>(entity).Value, 2.0f);
    EXPECT_THROW(world.Get<Name>(entity), std::invalid_argument);
    // On a live entity, deleting a component it lacks is an ordinary false. On a stale handle the
    // same call throws.
    EXPECT_FALSE(world.Del<Name>(entity));
    EXPECT_TRUE(world.Del<Speed>(entity));
    EXPECT_FALSE(world.Has<Speed>(entity));
    EXPECT_TRUE(world.IsAlive(entity)) << "an entity outlives its last component";
}

TEST(SoaWorld, AddBuildsFromArgumentsOrValueInitialises) {
    SoaWorld world;
    const SoaEntity entity = world.NewEntity();
    // The arguments fill the members in order, so Owner is 5 and Value is 9, and Add gives access
    // to the component just built.
    EXPECT_EQ(world.Add<Tag>(entity, 5u, 9).Value, 9);
    EXPECT_EQ(world.Add<Name>(entity, "car").Text, "car");
    EXPECT_EQ(world.Add<Speed>(entity).Value, 0.0f);
    EXPECT_EQ(world.ComponentCount(entity), 3u);
}

TEST(SoaWorld, DeletingAnEntityDeletesEveryComponentAndOnlyItsOwn) {
    SoaWorld world;
    const SoaEntity doomed = world.NewEntity();
    const SoaEntity kept = world.NewEntity();
    // Both entities get the same three types and the doomed one goes first, so each pool has to
    // close a gap in front of the kept entity's component.
    for (SoaEntity e : {doomed, kept}) {
        world.Add<Tag>(e, e.Raw, 1);
        world.Add<Speed>(e, 1.0f);
        world.Add<Name>(e, "x");
    }
    world.DelEntity(doomed);

    EXPECT_EQ(world.Pool<Tag>().Size(), 1u);
    EXPECT_EQ(world.Pool<Speed>().Size(), 1u);
    EXPECT_EQ(world.Pool<Name>().Size(), 1u);
    // The stored id proves that the surviving Tag is the kept entity's own, which the pool size
    // alone would not.
    EXPECT_EQ(world.Get<Tag>(kept).Owner, kept.Raw);
    EXPECT_EQ(world.ComponentCount(kept), 3u);

    const SoaEntity reused = world.NewEntity();
    ASSERT_EQ(reused.Index(), doomed.Index());
    EXPECT_EQ(world.ComponentCount(reused), 0u) << "the new owner of the slot inherits nothing";
}

// Random adds and removals against a plain map: after every step each dense position holds the
// component of the entity listed beside it, and the sparse lookup agrees.
TEST(SoaPool, SwapRemoveKeepsDenseArraysConsistent) {
    SoaWorld world(4);
    SoaPool<Tag>& pool = world.Pool<Tag>();
    std::map<std::uint32_t, int> expected; // raw entity -> Value
    std::vector<SoaEntity> alive;
    // A fixed seed gives the same sequence on each run, so the step number in a failure message is
    // enough to reproduce it.
    std::mt19937 random(1234);

    // Compares the pool with the map. The sizes are checked first, so the map holds no entity that
    // the pool has lost, and the loop then finds each pool entry in the map.
    auto check = [&](int step) {
        ASSERT_EQ(pool.Size(), expected.size()) << "step " << step;
        ASSERT_EQ(pool.Entities().size(), pool.Components().size());
        for (std::size_t i = 0; i < pool.Size(); ++i) {
            const SoaEntity owner = pool.EntityAt(i);
            // Comparing addresses, not values, shows that the lookup by entity and the dense
            // position reach the same object.
            ASSERT_EQ(&pool.Get(owner), &pool.DataAt(i)) << "step " << step << " position " << i;
            ASSERT_EQ(pool.DataAt(i).Owner, owner.Raw) << "step " << step;
            ASSERT_EQ(pool.DataAt(i).Value, expected.at(owner.Raw)) << "step " << step;
        }
    };

    for (int step = 0; step < 2000; ++step) {
        // 0 and 1 create, 2 removes a Tag, 3 deletes an entity. Half the steps add and a quarter
        // delete, so the population grows to roughly 500 over the 2000 steps.
        const int action = static_cast<int>(random() % 4);
        if (action <= 1 || alive.empty()) {
            const SoaEntity e = world.NewEntity();
            alive.push_back(e);
            world.Add<Speed>(e); // a second pool, so entity deletion walks more than one
            // About a third of the entities get no Tag, so the removals below also meet entities
            // that are not in the pool.
            if (random() % 3 != 0) {
                pool.Add(e, e.Raw, step);
                expected[e.Raw] = step;
            }
        } else {
            const std::size_t pick = random() % alive.size();
            const SoaEntity e = alive[pick];
            if (action == 2) {
                // Erase returns 1 only if the map had the entity, so Del must return true exactly
                // then, and false for a second removal.
                EXPECT_EQ(pool.Del(e), expected.erase(e.Raw) == 1);
            } else {
                world.DelEntity(e);
                expected.erase(e.Raw);
                alive.erase(alive.begin() + static_cast<std::ptrdiff_t>(pick));
            }
        }
        check(step);
        // An ASSERT inside the lambda leaves only the lambda, so the test has to stop itself here.
        if (HasFatalFailure()) {
            return;
        }
    }
}

// A pool trusts its registry to say which owners live, so the slot of an entity is freed only
// after its components are gone (the world's DelEntity keeps that order). A pool built over a
// registry that frees first keeps a component of a dead owner; the next touch of the pool says so.
TEST(SoaPoolDeathTest, ComponentOfAFreedSlotIsCaught) {
    // With the assertions configured out nothing would abort, and the death checks below would
    // fail.
    if (!WAYFARE_ASSERTS) {
        GTEST_SKIP() << "configured with WAYFARE_ASSERTS=OFF";
    }
    struct Case {
        const char* Touch;
        std::function<void(SoaPool<Speed>&, SoaEntity)> Run;
        const char* Message;
    };
    const std::vector<Case> cases = {
        {"removing its component", [](SoaPool<Speed>& pool, SoaEntity e) { pool.RemoveOf(e); },
         "components leave an entity before its slot is freed"},
        {"checking the pool whole", [](SoaPool<Speed>& pool, SoaEntity) { pool.CheckInvariants(); },
         "every component's owner is alive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Touch);
        SoaEntityRegistry registry(4);
        SoaPool<Speed> pool(registry, 4);
        const SoaEntity kept = registry.Create();
        const SoaEntity freed = registry.Create();
        pool.Add(kept, 1.0f);
        pool.Add(freed, 2.0f);
        // The wrong order on purpose: the slot is freed while the pool still holds its Speed of 2.
        registry.Destroy(freed);
        // The statement runs in a child process, so the abort does not end the loop. The message
        // is matched as a regular expression against the child's error output.
        EXPECT_DEATH(c.Run(pool, freed), c.Message);
    }
}

} // namespace
} // namespace wf
