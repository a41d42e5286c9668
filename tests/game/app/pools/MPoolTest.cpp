/*
 * Tests the pool manager from its warm-up to the return of what it spawned. The fixture registers
 * four templates and builds a manager with a main pool and a roads pool beneath it; most tests
 * first let it register, then spawn through it and look at parents, positions and the pools'
 * counts. A behaviour that notes each switch-on shows whether an instance was reused and where it
 * woke. The timed tests step the clock to just before and just after the moment an object is due
 * back.
 */
#include "game/app/pools/MPool.h"

#include "game/app/pools/DespawnInTime.h"
#include "game/app/pools/PoolParticleReturner.h"
#include "platform/pool/ParticleEffect.h"
#include "support/EngineTest.h"

#include <glm/gtc/epsilon.hpp>

namespace wf::test {
namespace {

// Positions pass through parent transforms, so they are compared with a tolerance of 0.0001, which
// all three components must meet.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// Counts how often its object was switched on and where.
class Seen : public Behaviour {
public:
    // One entry per switch-on, with the world position at that moment, so a placement made after
    // waking does not show here.
    std::vector<glm::vec3> EnabledAt;

protected:
    void OnEnabled() override { EnabledAt.push_back(GetTransform().Position()); }
};

class MPoolTest : public EngineTest {
protected:
    MPoolTest() {
        fx = &TemplateRegistry::Register("Fx", [](SceneObject& root) { root.AddBehaviour<Seen>(); });
        road = &TemplateRegistry::Register("Road", [](SceneObject& root) { root.AddBehaviour<Seen>(); });
        timed = &TemplateRegistry::Register(
            "Timed", [](SceneObject& root) { root.AddBehaviour<DespawnInTime>().SetDespawnTime(1.0f); });
        // 0.5 s of emission plus particles living up to 0.5 s give 1.0 s, which the returner test
        // brackets at 0.9 s and 1.1 s.
        particles = &TemplateRegistry::Register("Particles", [](SceneObject& root) {
            auto& effect = root.AddBehaviour<ParticleEffect>();
            effect.Duration = 0.5f;
            effect.StartLifetimeMax = 0.5f;
            root.AddBehaviour<PoolParticleReturner>();
        });
    }

    // The manager object with its pools as children, switched on once set up.
    MPool& MakeManager(bool withMainPool, std::vector<const ObjectTemplate*> fxs = {}) {
        // As in a scene load, the manager wakes inside a frame that has begun, not before the first.
        Frames(1);
        auto& obj = Make("Pools");
        // Off while the pools and the warm-up list are handed over, because the manager starts
        // work when it is switched on. Setting them after the last SetActive would be too late for
        // that start.
        obj.SetActive(false);
        auto& m = obj.AddBehaviour<MPool>();
        mainPool = withMainPool ? &obj.CreateChild("Main").AddBehaviour<ObjectPool>() : nullptr;
        roadsPool = &obj.CreateChild("Roads").AddBehaviour<ObjectPool>();
        m.SetPools(mainPool, roadsPool, nullptr);
        m.SetFxsToPrePlay(std::move(fxs));
        obj.SetActive(true);
        return m;
    }

    // Two frames are what an empty warm-up list takes. Tests that spawn begin here, so their
    // counts are not mixed with warm-up instances.
    MPool& RegisteredManager() {
        MPool& m = MakeManager(true);
        Frames(2);
        EXPECT_EQ(Managers::Resolve<MPool>(), &m);
        return m;
    }

    const ObjectTemplate* fx = nullptr;
    const ObjectTemplate* road = nullptr;
    const ObjectTemplate* timed = nullptr;
    const ObjectTemplate* particles = nullptr;
    ObjectPool* mainPool = nullptr;
    ObjectPool* roadsPool = nullptr;
};

TEST_F(MPoolTest, WithAnEmptyWarmUpListTheManagerRegistersAfterTwoFrames) {
    MPool& m = MakeManager(true);
    Frames(1);
    EXPECT_EQ(Managers::Resolve<MPool>(), nullptr);
    Frames(1);
    EXPECT_EQ(Managers::Resolve<MPool>(), &m);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(MPoolTest, WithoutAMainPoolBothErrorsAreLoggedAndItNeverRegisters) {
    MakeManager(false);
    Frames(5);
    EXPECT_EQ(Managers::Resolve<MPool>(), nullptr);
    EXPECT_TRUE(log.Contains("<b>[MPool]:</b> SpawnPool not stated!"));
    EXPECT_TRUE(log.Contains("<b>[MPool]:</b> Initialization failed!"));
}

TEST_F(MPoolTest, WarmUpSpawnsEachEffectFarAwayForOneFrameThenReturnsIt) {
    // The same effect listed twice must give two instances: both are out during the same frame, so
    // the second cannot reuse the first.
    MPool& m = MakeManager(true, {fx, fx});
    Frames(1);
    EXPECT_EQ(mainPool->SpawnedCount(), 2);
    EXPECT_EQ(mainPool->KeptCount(*fx), 0);
    Frames(1);
    EXPECT_EQ(Managers::Resolve<MPool>(), &m);
    EXPECT_EQ(mainPool->SpawnedCount(), 0);
    ASSERT_EQ(mainPool->KeptCount(*fx), 2);

    Transform& t = m.Spawn(*fx);
    auto& seen = t.Object().GetBehaviour<Seen>()->EnabledAt;
    ASSERT_EQ(seen.size(), 2u); // once for the warm-up, once now: the warmed instance was reused
    EXPECT_TRUE(Near(seen[0], glm::vec3(1000.0f)));
}

TEST_F(MPoolTest, SpawnFormsPlaceAsStated) {
    MPool& m = RegisteredManager();
    auto& parent = Make("Parent");
    parent.GetTransform().SetPosition({0, 10, 0});
    // The scalar part comes first, so this is the identity rotation.
    const glm::quat none(1, 0, 0, 0);

    Transform& own = m.Spawn(*fx);
    EXPECT_EQ(own.Parent(), &mainPool->GetTransform());

    Transform& under = m.Spawn(*fx, parent.GetTransform());
    EXPECT_EQ(under.Parent(), &parent.GetTransform());
    EXPECT_TRUE(Near(under.Position(), {0, 10, 0}));

    // The position is in world space: under a parent at y = 10 the object still stands at y = 2,
    // so its local y is -8.
    Transform& world = m.Spawn(*fx, {1, 2, 3}, none, parent.GetTransform());
    EXPECT_EQ(world.Parent(), &parent.GetTransform());
    EXPECT_TRUE(Near(world.Position(), {1, 2, 3}));

    // Plain spawn first (it wakes at the pool), then parented, then the local placement.
    Transform& local = m.Spawn(*fx, parent.GetTransform(), {1, 2, 3}, none);
    EXPECT_EQ(local.Parent(), &parent.GetTransform());
    // Here the position is local to the parent: (0, 10, 0) + (1, 2, 3) = (1, 12, 3).
    EXPECT_TRUE(Near(local.Position(), {1, 12, 3}));
    EXPECT_TRUE(
        Near(local.Object().GetBehaviour<Seen>()->EnabledAt.back(), mainPool->GetTransform().Position()));

    m.Despawn(local.Object());
    EXPECT_EQ(local.Parent(), &mainPool->GetTransform());
    EXPECT_FALSE(local.Object().ActiveSelf());
    // The other three instances are still out, so only this one is kept.
    EXPECT_EQ(mainPool->KeptCount(*fx), 1);
}

TEST_F(MPoolTest, DespawnedRoadComesBackFromTheRoadsPoolAsTheSameObject) {
    MPool& m = RegisteredManager();
    auto& city = Make("City");
    Transform& r = m.Spawn(*road, *roadsPool);
    // Moved under a city after spawning, the road must still go back to the pool named in the
    // despawn call, not to its last parent or the main pool.
    r.SetParent(&city.GetTransform());
    auto* seen = r.Object().GetBehaviour<Seen>();
    m.Despawn(*seen, *roadsPool);
    EXPECT_EQ(r.Parent(), &roadsPool->GetTransform());
    EXPECT_EQ(roadsPool->KeptCount(*road), 1);
    EXPECT_EQ(mainPool->KeptCount(*road), 0);
    EXPECT_EQ(&m.Spawn(*road, *roadsPool), &r);
    EXPECT_EQ(seen->EnabledAt.size(), 2u);
}

TEST_F(MPoolTest, DespawnInTimeReturnsAfterItsTimeButNotThroughAStaleTimer) {
    MPool& m = RegisteredManager();
    SceneObject& obj = m.Spawn(*timed).Object();
    // The first timer would end at 1.0 s. The object goes off at 0.5 s and on at 0.6 s, so the new
    // one ends at 1.6 s: at 1.3 s the object must still be out, and at 1.7 s it must be back.
    Seconds(0.5);
    // Switched off early and on again: the time starts over.
    obj.SetActive(false);
    Seconds(0.1);
    obj.SetActive(true);
    Seconds(0.7); // past the first timer's end
    EXPECT_TRUE(obj.ActiveSelf());
    EXPECT_TRUE(mainPool->IsSpawned(obj.GetTransform()));
    Seconds(0.4);
    EXPECT_FALSE(obj.ActiveSelf());
    EXPECT_EQ(mainPool->KeptCount(*timed), 1);

    // Despawned early by other code and left off: the old timer does nothing later.
    SceneObject& again = m.Spawn(*timed).Object();
    ASSERT_EQ(&again, &obj);
    Seconds(0.3);
    // Returned at 0.3 s of its 1.0 s. The wait then runs to 1.3 s, past the old end, where a
    // second return would show as a changed count or a warning.
    m.Despawn(again);
    Seconds(1.0);
    EXPECT_EQ(mainPool->KeptCount(*timed), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(MPoolTest, ParticleReturnerWaitsForTheEffectOrItsOverride) {
    MPool& m = RegisteredManager();
    SceneObject& obj = m.Spawn(*particles).Object();
    Seconds(0.9);
    EXPECT_TRUE(obj.ActiveSelf());
    Seconds(0.2);
    EXPECT_FALSE(obj.ActiveSelf());
    EXPECT_EQ(mainPool->KeptCount(*particles), 1);

    // Set while the object lies in the pool, so it is in place when the next spawn switches it on.
    // The 0.25 s then replaces the effect's own 1.0 s, hence the checks at 0.2 s and 0.3 s.
    obj.GetBehaviour<PoolParticleReturner>()->SetOverrideReturnTime(true, 0.25f);
    m.Spawn(*particles);
    Seconds(0.2);
    EXPECT_TRUE(obj.ActiveSelf());
    Seconds(0.1);
    EXPECT_FALSE(obj.ActiveSelf());

    // Switched off first: the pending return is cancelled.
    m.Spawn(*particles);
    // The override still holds, so the return was due at 0.25 s and the 0.5 s wait passes it. The
    // pool goes on counting the object as spawned until someone despawns it.
    obj.SetActive(false);
    Seconds(0.5);
    EXPECT_EQ(mainPool->KeptCount(*particles), 0);
    EXPECT_TRUE(mainPool->IsSpawned(obj.GetTransform())); // switched off, not returned
}

} // namespace
} // namespace wf::test
