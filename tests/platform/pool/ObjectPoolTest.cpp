/*
 * Checks how ObjectPool hands out, takes back and reuses instances of a template, and how long a
 * ParticleEffect plays. The fixture runs a headless engine, puts the pool on an object away from
 * the origin and registers one template whose root carries a Probe. The Probe records its hooks
 * and its position on waking, which shows whether an instance was rebuilt or reused and whether it
 * was placed before it was switched on. Messages about odd despawns are read back through the log
 * capture.
 */
#include "platform/pool/ObjectPool.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/pool/ParticleEffect.h"
#include "platform/scene/SceneObject.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

namespace wf::test {
namespace {

// Remembers where its object was when it woke, and counts its hooks.
class Probe : public Behaviour {
public:
    int Created = 0;
    int Enabled = 0;
    int Disabled = 0;
    // No test expects this position, so a probe that never woke cannot match by accident.
    glm::vec3 WokeAt{-1.0f};
    int Value = 0; // run-time state a system would set again after reuse

protected:
    void OnCreated() override { ++Created; }
    void OnEnabled() override {
        ++Enabled;
        // Sampled here rather than in OnCreated, because a reused instance is enabled again but
        // not created again.
        WokeAt = GetTransform().Position();
    }
    void OnDisabled() override { ++Disabled; }
};

// Compares component by component with a tolerance, since world positions come out of float
// transform arithmetic.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

class ObjectPoolTest : public ::testing::Test {
protected:
    ObjectPoolTest() {
        // Keeps expected warnings off the console; the destructor turns them back on for whatever
        // runs next.
        Log::SetStderr(false);
        engine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>());
        poolObject = &engine->Scenes().ActiveScene().CreateObject("Pool");
        // Away from the origin, so local and world positions differ: a plain spawn sits at local
        // {0, 2, 0} and world {10, 2, 0}.
        poolObject->GetTransform().SetPosition({10, 0, 0});
        pool = &poolObject->AddBehaviour<ObjectPool>();
        // The builder gives the root its own pose, which every plain spawn restores.
        road = &TemplateRegistry::Register("TestRoad", [](SceneObject& root) {
            root.AddBehaviour<Probe>();
            root.GetTransform().SetLocalPosition({0, 2, 0});
            root.CreateChild("Line");
        });
    }
    ~ObjectPoolTest() override {
        // Reset by hand so that the engine shuts down while stderr is still off; as a member it
        // would be destroyed only after this body.
        engine.reset();
        Log::SetStderr(true);
    }

    // Members are built before the constructor body runs, so the capture is in place before the
    // engine exists.
    LogCapture log;
    std::unique_ptr<Engine> engine;
    SceneObject* poolObject = nullptr;
    ObjectPool* pool = nullptr;
    const ObjectTemplate* road = nullptr;
};

TEST_F(ObjectPoolTest, DespawnedInstanceComesBackAsTheSameObjectWithTheTemplatePose) {
    Transform& first = pool->Spawn(*road);
    SceneObject& obj = first.Object();
    auto* probe = obj.GetBehaviour<Probe>();
    EXPECT_TRUE(obj.ActiveSelf());
    EXPECT_EQ(first.Parent(), &poolObject->GetTransform());
    EXPECT_TRUE(Near(first.LocalPosition(), {0, 2, 0}));
    probe->Value = 42;
    // Moves the instance off the template's pose, so that the next spawn has something to restore.
    first.SetLocalPosition({5, 5, 5});

    pool->Despawn(first);
    EXPECT_FALSE(obj.ActiveSelf());
    EXPECT_EQ(probe->Disabled, 1);
    EXPECT_EQ(pool->KeptCount(*road), 1);
    EXPECT_FALSE(pool->IsSpawned(first));

    Transform& again = pool->Spawn(*road);
    // The same address together with Created still at 1 shows reuse; Enabled at 2 shows that the
    // hooks ran again.
    EXPECT_EQ(&again.Object(), &obj);
    EXPECT_EQ(probe->Created, 1); // reused, not rebuilt
    EXPECT_EQ(probe->Enabled, 2);
    EXPECT_EQ(probe->Value, 42); // run-time values are the user's to set again
    EXPECT_TRUE(Near(again.LocalPosition(), {0, 2, 0}));
    // The only kept instance is out again, so the next spawn has to build a new one.
    EXPECT_EQ(pool->KeptCount(*road), 0);

    // A second instance while the first is out is a new object.
    EXPECT_NE(&pool->Spawn(*road).Object(), &obj);
    EXPECT_EQ(pool->SpawnedCount(), 2);
}

TEST_F(ObjectPoolTest, EveryPlacementIsInPlaceBeforeTheInstanceWakes) {
    SceneObject& parent = engine->Scenes().ActiveScene().CreateObject("Parent");
    parent.GetTransform().SetPosition({0, 0, 100});
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    struct Case {
        const char* name;
        // These lambdas capture the pool and the parent, so a plain function pointer would not do.
        std::function<Transform&()> spawn;
        Transform* parent;
        glm::vec3 world;
    };
    // Without a given position, the template's {0, 2, 0} is added to the parent's: {10, 2, 0}
    // under the pool, {0, 2, 100} under Parent. With a given world position, neither the
    // template's offset nor the parent's position shifts the result.
    const std::vector<Case> cases = {
        {"own", [&]() -> Transform& { return pool->Spawn(*road); }, &poolObject->GetTransform(), {10, 2, 0}},
        {"under parent",
         [&]() -> Transform& { return pool->Spawn(*road, &parent.GetTransform()); },
         &parent.GetTransform(),
         {0, 2, 100}},
        {"world",
         [&]() -> Transform& {
             return pool->Spawn(*road, {3, 4, 5}, turn);
         },
         &poolObject->GetTransform(),
         {3, 4, 5}},
        {"world under parent",
         [&]() -> Transform& {
             return pool->Spawn(*road, {3, 4, 5}, turn, &parent.GetTransform());
         },
         &parent.GetTransform(),
         {3, 4, 5}},
    };
    // Once with freshly built instances, once with reused ones.
    for (int round = 0; round < 2; ++round) {
        // Instances stay out until all four cases have spawned. The first round therefore builds
        // four and the second finds four kept ones.
        std::vector<Transform*> out;
        for (const auto& c : cases) {
            Transform& t = c.spawn();
            EXPECT_EQ(t.Parent(), c.parent) << c.name << round;
            EXPECT_TRUE(Near(t.Position(), c.world)) << c.name << round;
            // Position() alone would also pass if the instance were moved after waking; WokeAt
            // shows where it was when OnEnabled ran.
            EXPECT_TRUE(Near(t.Object().GetBehaviour<Probe>()->WokeAt, c.world)) << c.name << round;
            out.push_back(&t);
        }
        EXPECT_EQ(pool->KeptCount(*road), 0);
        for (Transform* t : out) {
            pool->Despawn(*t);
            // A despawned instance returns under the pool, also when it was spawned under another
            // parent.
            EXPECT_EQ(t->Parent(), &poolObject->GetTransform());
        }
    }
    // Still four after two rounds: the second round reused the first one's instances instead of
    // adding to them.
    EXPECT_EQ(pool->KeptCount(*road), 4);
}

TEST_F(ObjectPoolTest, PreloadedInstancesAreBuiltButNeverEnabledUntilSpawned) {
    pool->Preload(*road, 3);
    EXPECT_EQ(pool->KeptCount(*road), 3);
    EXPECT_EQ(pool->SpawnedCount(), 0);
    Transform& t = pool->Spawn(*road);
    auto* probe = t.Object().GetBehaviour<Probe>();
    // Exactly one: a preload that briefly switched the instance on would have raised this to 2.
    EXPECT_EQ(probe->Enabled, 1);
    EXPECT_TRUE(Near(probe->WokeAt, {10, 2, 0}));
    EXPECT_EQ(pool->KeptCount(*road), 2);
}

TEST_F(ObjectPoolTest, OddDespawnsAreReportedAndNothingIsKeptTwice) {
    Transform& t = pool->Spawn(*road);
    pool->Despawn(t);
    // Keeping the same instance twice would let two later spawns hand out one object, so the
    // second call may only log.
    pool->Despawn(t);
    EXPECT_TRUE(log.Contains("[ObjectPool]: TestRoad is already despawned."));
    EXPECT_EQ(pool->KeptCount(*road), 1);

    // Made from a template elsewhere: adopted.
    SceneObject& stray = TemplateRegistry::Instantiate(*road);
    // The pool did not spawn this one, but it can tell the template it came from, so it files it
    // with the others and moves it under the pool.
    pool->Despawn(stray.GetTransform());
    EXPECT_TRUE(log.Contains("was not spawned by pool Pool; kept here."));
    EXPECT_EQ(pool->KeptCount(*road), 2);
    EXPECT_EQ(stray.GetTransform().Parent(), &poolObject->GetTransform());

    // Not from a template: switched off where it is.
    SceneObject& plain = engine->Scenes().ActiveScene().CreateObject("Plain");
    // With no template there is no group to keep it in, so it stays a root object and is merely
    // inactive.
    pool->Despawn(plain.GetTransform());
    EXPECT_TRUE(log.Contains("[ObjectPool]: Plain was not made from a template; switched off, not kept."));
    EXPECT_FALSE(plain.ActiveSelf());
    EXPECT_EQ(plain.GetTransform().Parent(), nullptr);
}

TEST_F(ObjectPoolTest, KeptInstanceDestroyedElsewhereIsSkipped) {
    Transform& a = pool->Spawn(*road);
    SceneObject& objA = a.Object();
    pool->Despawn(a);
    // Destroys the instance while the pool still counts it as kept; the pool must notice this by
    // itself and build afresh on the next spawn.
    SceneObject::Destroy(objA);
    engine->RunFrames(1);
    EXPECT_EQ(pool->KeptCount(*road), 0);
    Transform& b = pool->Spawn(*road);
    EXPECT_TRUE(b.Object().ActiveInHierarchy());
    EXPECT_EQ(b.Object().GetBehaviour<Probe>()->Created, 1);
}

TEST_F(ObjectPoolTest, ParticleEffectPlaysForItsDurationPlusLifetimeFromEachSwitchOn) {
    SceneObject& fx = engine->Scenes().ActiveScene().CreateObject("Fx");
    auto& effect = fx.AddBehaviour<ParticleEffect>();
    effect.Duration = 0.5f;
    effect.StartLifetimeMax = 0.25f;
    EXPECT_FLOAT_EQ(effect.TotalTime(), 0.75f);
    // The frame counts rely on the engine's time step: 30 frames must stay under 0.75 s and 50
    // must go past it, which holds for steps between 0.015 s and 0.025 s.
    engine->RunFrames(30);
    EXPECT_TRUE(effect.IsPlaying());
    engine->RunFrames(20);
    EXPECT_FALSE(effect.IsPlaying());
    fx.SetActive(false);
    fx.SetActive(true);
    EXPECT_TRUE(effect.IsPlaying());
    // No frame has run since the switch-on, so an exact zero can be expected.
    EXPECT_EQ(effect.Elapsed(), 0.0f);
}

} // namespace
} // namespace wf::test
