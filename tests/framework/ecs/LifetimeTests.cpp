// Lifetimes the sanitizer build watches: entities destroyed while members or while waiting for
// delivery, systems switched off mid-frame or destroyed while initialising, worlds torn down with
// everything still in them.
#include "EcsTestSupport.h"

namespace wf::test {
namespace {

using EcsLifetimeTest = EcsTest;

TEST_F(EcsLifetimeTest, AnEntityDestroyedWhileAMemberLeavesBeforeItsMemoryGoes) {
    SysA& a = MakeSystem<SysA>();
    SysAB& ab = MakeSystem<SysAB>();
    SceneObject& city = MakeEntity<CA, CB>("city");
    SceneObject& town = MakeEntity<CA, CB>("town");
    engine->RunFrames(1);
    int tieEnded = 0;
    a.AddToEntityDisposable(EntityOf(city), Subscription([&] { ++tieEnded; }));

    SceneObject::Destroy(city);
    engine->RunFrames(1); // destroyed at the end of this frame
    EXPECT_EQ(tieEnded, 1);
    ASSERT_EQ(a.AffectedEntities().Count(), 1);
    EXPECT_EQ(&a.AffectedEntities()[0]->Object(), &town);
    EXPECT_EQ(a.Heard, (std::vector<std::string>{"+city", "+town", "-city"}));
    EXPECT_EQ(World().RegisteredEntities().Count(), 1);

    // More frames and more changes walk only live entities.
    EntityOf(town).DisableComponent<CB>();
    engine->RunFrames(2);
    EXPECT_EQ(ab.AffectedEntities().Count(), 0);
    EXPECT_EQ(ab.Heard.back(), "-town");
}

TEST_F(EcsLifetimeTest, AnEntityDestroyedInTheFrameItJoinedIsNeverDelivered) {
    SysA& a = MakeSystem<SysA>();
    engine->RunFrames(1);
    SceneObject& brief = MakeEntity<CA>("brief");
    a.OnUpdateAction = [&](SysA&) { SceneObject::Destroy(brief); };
    engine->RunFrames(1); // joins in the late pass, destroyed after it: heard both ways
    a.OnUpdateAction = nullptr;
    engine->RunFrames(2);
    EXPECT_EQ(a.Heard, (std::vector<std::string>{"+brief", "-brief"}));
    EXPECT_EQ(a.AffectedEntities().Count(), 0);
}

TEST_F(EcsLifetimeTest, ASystemSwitchedOffBetweenMatchingAndDeliveryDropsWhatWasWaiting) {
    // The early system switches the recorder off from its own delivery, after the matching has
    // queued "city" for the recorder; then "city" is destroyed while the recorder is off.
    struct Switcher : public OnEntitySystem {
        BaseSystem* Target = nullptr;
        void DeclareSystem(SystemDeclarations& d) const override {
            d.SystemExecutionOrder(-1).OnEntitiesWithComponents<CA>();
        }
        void OnEntityRegistered(Entity&) override {
            if (Target) {
                Target->SetEnabled(false);
            }
        }
    };
    SysA& a = MakeSystem<SysA>();
    Switcher& switcher = MakeSystem<Switcher>("switcher");
    engine->RunFrames(1);
    switcher.Target = &a;
    SceneObject& city = MakeEntity<CA>("city");
    SceneObject& town = MakeEntity<CA>("town");
    engine->RunFrames(1);
    EXPECT_FALSE(a.Enabled());
    EXPECT_TRUE(a.Heard.empty());

    SceneObject::Destroy(city);
    engine->RunFrames(1);
    switcher.Target = nullptr;
    a.SetEnabled(true);
    engine->RunFrames(1);
    EXPECT_EQ(a.Heard, (std::vector<std::string>{"+town"}));
    ASSERT_EQ(a.AffectedEntities().Count(), 1);
    EXPECT_EQ(&a.AffectedEntities()[0]->Object(), &town);
}

TEST_F(EcsLifetimeTest, ASystemDestroyedWhileInitialisingNeverRunsAgain) {
    struct Slow : public Recorder<20, CA> {};
    SceneObject& o = Make("slow");
    o.SetActive(false);
    Slow& slow = o.AddBehaviour<Slow>();
    slow.FramesToInitialise = 3;
    o.SetActive(true);
    MakeEntity<CA>("city");
    engine->RunFrames(1);
    SceneObject::Destroy(o);
    engine->RunFrames(5);
    EXPECT_TRUE(World().ActiveSystems().empty());
    EXPECT_FALSE(World().CheckIfSystemCataloged<Slow>());
}

TEST_F(EcsLifetimeTest, WorkAHookStartsEndsWithItsSystem) {
    int steps = 0;
    SysA& a = MakeSystem<SysA>();
    a.OnUpdateAction = [&steps](SysA& s) {
        s.OnUpdateAction = nullptr;
        auto counter = [](int& n) -> AsyncTask<> {
            for (;;) {
                co_await NextFrame();
                ++n;
            }
        };
        counter(steps).Forget();
    };
    engine->RunFrames(3);
    ASSERT_GT(steps, 0);
    SceneObject::Destroy(a.Object());
    engine->RunFrames(1);
    int atDestroy = steps;
    engine->RunFrames(3);
    EXPECT_EQ(steps, atDestroy);
}

TEST_F(EcsLifetimeTest, ASceneLoadTearsDownEntitiesAndSystemsWhileTheWorldLivesOn) {
    engine->Scenes().RegisterBuilder("Map", [](Scene& scene) {
        scene.CreateObject("systems").AddBehaviour<SysA>();
        for (int i = 0; i < 20; ++i) {
            scene.CreateObject("e" + std::to_string(i)).AddBehaviour<CA>();
        }
    });
    engine->Scenes().LoadScene("Map");
    engine->RunFrames(2);
    auto* sys = engine->Scenes().FindBehaviour<SysA>();
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->AffectedEntities().Count(), 20);
    engine->Scenes().LoadScene("Map"); // everything destroyed at once, then built again
    engine->RunFrames(2);
    sys = engine->Scenes().FindBehaviour<SysA>();
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->AffectedEntities().Count(), 20);
    EXPECT_EQ(World().RegisteredEntities().Count(), 20);
    EXPECT_EQ(World().ActiveSystems().size(), 1u);
}

} // namespace
} // namespace wf::test
