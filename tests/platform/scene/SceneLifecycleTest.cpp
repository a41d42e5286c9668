// The scene graph's lifecycle: hook order, switching objects off and on, deferred destruction,
// scenes and templates built whole before anything wakes, and objects that survive a scene load.
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneRuntime.h"
#include "support/EngineTest.h"
#include "support/HookRecorder.h"

#include <algorithm>
#include <gmock/gmock.h>

namespace wf::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The journal outlives the engine: shutting the engine down still writes hooks into it.
struct Journal {
    std::vector<std::string> journal;
};

class SceneLifecycle : public Journal, public EngineTest {
protected:
    HookRecorder& Add(SceneObject& o, const std::string& name, bool frames = false) {
        return o.AddBehaviour<HookRecorder>(journal, name, frames);
    }
    // The journal so far, which then starts empty.
    std::vector<std::string> Take() {
        auto out = journal;
        journal.clear();
        return out;
    }
};

TEST_F(SceneLifecycle, HooksComeInOrderFromCreationToDestruction) {
    SceneObject& obj = Make("o");
    Add(obj, "r", true);
    engine->RunFrames(2); // frame 1 has no physics step yet (1/60 s < 0.02 s)
    SceneObject::Destroy(obj);
    EXPECT_TRUE(WeakRef<SceneObject>(&obj)) << "destruction waits for the end of the frame";
    engine->RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("r.Created", "r.Enabled", "r.Start", "r.Update", "r.LateUpdate",
                                    "r.Update", "r.LateUpdate", "r.FixedUpdate", "r.Update", "r.LateUpdate",
                                    "r.Disabled", "r.Destroyed"));
    EXPECT_THAT(ActiveScene().RootObjects(), IsEmpty());
}

TEST_F(SceneLifecycle, BehaviourAddedDuringAnUpdateStartsNextFrame) {
    SceneObject& host = Make("host");
    HookRecorder& a = Add(host, "a");
    HookRecorder* b = nullptr;
    a.On["Update"] = [&](HookRecorder& self) {
        if (!b) {
            b = &Add(Make("late"), "b", true);
            self.On.erase("Update");
        }
    };
    engine->RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("a.Created", "a.Enabled", "a.Start", "b.Created", "b.Enabled"));
    engine->RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("b.Start", "b.Update", "b.LateUpdate"));
}

// Uses the update hook only; the other two frame hooks are the base's.
class UpdateOnly : public Behaviour {
public:
    UpdateOnly(std::vector<std::string>& journal, std::string name)
        : _journal(&journal), _name(std::move(name)) {}

protected:
    void OnUpdate() override { _journal->push_back(_name + ".Update"); }

private:
    std::vector<std::string>* _journal;
    std::string _name;
};

// Uses no frame hook at all.
class Idle : public Behaviour {};

bool UsesHook(const Behaviour* b, FrameHook hook) {
    const auto& users = SceneRuntime::Instance().HookUsers(hook);
    return std::find(users.begin(), users.end(), b) != users.end();
}

TEST_F(SceneLifecycle, FrameHooksReachOnlyTheBehavioursThatUseThemInCreationOrder) {
    SceneObject& host = Make("host");
    const Behaviour* all = &Add(host, "all", true);
    const Behaviour* idle = &host.AddBehaviour<Idle>();
    const Behaviour* update = &Make("other").AddBehaviour<UpdateOnly>(journal, "update");
    engine->RunFrames(3); // the third frame has a physics step
    const std::vector<std::string> frames = Take();
    EXPECT_THAT(std::vector<std::string>(frames.begin() + 3, frames.end()),
                ElementsAre("all.Update", "update.Update", "all.LateUpdate", "all.Update", "update.Update",
                            "all.LateUpdate", "all.FixedUpdate", "all.Update", "update.Update",
                            "all.LateUpdate"))
        << "dropping the others keeps the rest in creation order";
    for (FrameHook hook : {FrameHook::FixedUpdate, FrameHook::Update, FrameHook::LateUpdate}) {
        EXPECT_TRUE(UsesHook(all, hook));
        EXPECT_FALSE(UsesHook(idle, hook)) << "a class that uses no frame hook leaves every list";
        EXPECT_EQ(UsesHook(update, hook), hook == FrameHook::Update);
    }

    // Switched off and on, a behaviour keeps its hooks; one destroyed leaves every list.
    host.SetActive(false);
    engine->RunFrames(1);
    host.SetActive(true);
    engine->RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("all.Disabled", "update.Update", "all.Enabled", "all.FixedUpdate",
                                    "all.Update", "update.Update", "all.LateUpdate"));
    SceneObject::Destroy(host);
    engine->RunFrames(1);
    EXPECT_FALSE(UsesHook(all, FrameHook::Update));
}

// The update pass keeps the running behaviours only, and meets one switched during the pass as a
// walk over every behaviour in creation order would: one that comes after the behaviour switching
// it when on, not one whose turn has gone, never one switched off before its turn.
TEST_F(SceneLifecycle, BehavioursSwitchedDuringAnUpdatePassAreMetAsACreationOrderWalkMeetsThem) {
    struct Case {
        const char* name;
        bool early;                 // the switched one was made before the one switching it
        bool onBefore;              // running when the pass begins
        std::vector<bool> switches; // what the switching one sets it to, in turn, in its update
        bool updatesThisPass;
    };
    const Case cases[] = {
        {"switched on, after", false, false, {true}, true},
        {"switched on, before", true, false, {true}, false},
        {"switched off, after", false, true, {false}, false},
        {"switched off and on, after", false, true, {false, true}, true},
        {"switched off and on, before", true, true, {false, true}, true}, // its turn came first, once
        {"switched on and off, after", false, false, {true, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& host = Make("host");
        // Creation order is the order behaviours are made in.
        HookRecorder* made = c.early ? &Add(host, "s", true) : nullptr;
        HookRecorder& switching = Add(host, "t");
        HookRecorder& switched = made ? *made : Add(host, "s", true);
        if (!c.onBefore) {
            switched.SetEnabled(false);
        }
        engine->RunFrames(1); // every one started (or waiting, switched off)
        if (!c.onBefore) {
            switched.SetEnabled(true);
            engine->RunFrames(1); // the switched one starts
            switched.SetEnabled(false);
        }
        Take();
        switching.On["Update"] = [&](HookRecorder& self) {
            for (bool on : c.switches) {
                switched.SetEnabled(on);
            }
            self.On.erase("Update");
        };
        engine->RunFrames(1);
        const std::vector<std::string> frame = Take();
        EXPECT_EQ(std::count(frame.begin(), frame.end(), "s.Update"), c.updatesThisPass ? 1 : 0);
        EXPECT_EQ(UsesHook(&switched, FrameHook::Update), c.switches.back());
        if (c.switches.back()) {
            engine->RunFrames(1);
            EXPECT_EQ(std::count(journal.begin(), journal.end(), "s.Update"), 1) << "and every frame after";
        }
        SceneObject::Destroy(host);
        engine->RunFrames(1);
        Take();
    }
}

TEST_F(SceneLifecycle, ABehaviourNeverSwitchedOnIsOnNoHookList) {
    SceneObject& host = Make("host");
    HookRecorder& off = Add(host, "off", true);
    off.SetEnabled(false);
    engine->RunFrames(3);
    for (FrameHook hook : {FrameHook::FixedUpdate, FrameHook::Update, FrameHook::LateUpdate}) {
        EXPECT_FALSE(UsesHook(&off, hook));
    }
    off.SetEnabled(true);
    engine->RunFrames(1);
    EXPECT_TRUE(UsesHook(&off, FrameHook::Update));
}

TEST_F(SceneLifecycle, SwitchingAParentOffAndOnReachesEveryBehaviourBelow) {
    SceneObject& parent = Make("p");
    SceneObject& child = parent.CreateChild("c");
    SceneObject& grandchild = child.CreateChild("g");
    SceneObject& offChild = parent.CreateChild("off");
    offChild.SetActive(false);
    Add(parent, "p");
    Add(child, "c");
    Add(grandchild, "g");
    Add(offChild, "off");
    engine->RunFrames(1);
    Take();

    parent.SetActive(false);
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
    EXPECT_TRUE(grandchild.ActiveSelf());
    EXPECT_THAT(Take(), ElementsAre("p.Disabled", "c.Disabled", "g.Disabled"));
    engine->RunFrames(2); // nothing runs while off
    parent.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("p.Enabled", "c.Enabled", "g.Enabled")) << "no second Created or Start";
    engine->RunFrames(1);
    EXPECT_THAT(Take(), IsEmpty());

    offChild.SetActive(true); // first time active: created now, started next frame
    engine->RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("off.Created", "off.Enabled", "off.Start"));
}

// The start pass visits only the behaviours waiting to start, yet starts them as a walk of every
// behaviour would: in the order they were made, whatever order they were enabled in, and one that
// an OnStart enables starts in the same frame, before its first update.
TEST_F(SceneLifecycle, StartsComeInCreationOrderAndWhatAStartEnablesStartsThatFrame) {
    SceneObject& host = Make("host");
    HookRecorder& early = Add(host, "early", true);
    early.SetEnabled(false);
    HookRecorder& late = Add(host, "late", true);
    HookRecorder& woken = Add(host, "woken", true);
    woken.SetEnabled(false);
    late.On["Start"] = [&](HookRecorder&) { woken.SetEnabled(true); };
    early.SetEnabled(true); // enabled after `late`, made before it
    Take();
    engine->RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("early.Start", "late.Start", "woken.Enabled", "woken.Start",
                                    "early.Update", "late.Update", "woken.Update", "early.LateUpdate",
                                    "late.LateUpdate", "woken.LateUpdate"));
    // Switched off before its turn, a behaviour starts when it is on again, once.
    HookRecorder& paused = Add(host, "paused");
    paused.SetEnabled(false);
    engine->RunFrames(1);
    paused.SetEnabled(true);
    engine->RunFrames(2);
    const std::vector<std::string> journalled = Take();
    EXPECT_EQ(std::count(journalled.begin(), journalled.end(), "paused.Start"), 1);
}

TEST_F(SceneLifecycle, DisabledBehaviourOnAnActiveObjectIsCreatedButNotEnabled) {
    SceneObject& obj = Make("o");
    HookRecorder& r = obj.AddBehaviour<HookRecorder>(journal, "r", true);
    r.SetEnabled(false); // already created by now, so created only
    HookRecorder* second = nullptr;
    {
        ActivationBatch batch; // one disabled before it wakes
        second = &obj.AddBehaviour<HookRecorder>(journal, "s");
        second->SetEnabled(false);
    }
    engine->RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("r.Created", "r.Enabled", "r.Disabled", "s.Created"));
    EXPECT_TRUE(second->IsCreated());
    EXPECT_FALSE(second->IsActiveAndEnabled());
    second->SetEnabled(true);
    engine->RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("s.Enabled", "s.Start"));
}

TEST_F(SceneLifecycle, ObjectsBuiltOffStayAsleepUntilSwitchedOn) {
    SceneObject& parent = Make("p");
    parent.SetActive(false);
    SceneObject& child = parent.CreateChild("c");
    Add(parent, "p");
    Add(child, "c");
    engine->RunFrames(2);
    EXPECT_THAT(Take(), IsEmpty());
    parent.SetActive(true);
    engine->RunFrames(1);
    EXPECT_THAT(Take(),
                ElementsAre("p.Created", "p.Enabled", "c.Created", "c.Enabled", "p.Start", "c.Start"));
}

TEST_F(SceneLifecycle, DestroyingAParentTakesItsChildrenAtTheEndOfTheFrame) {
    SceneObject& parent = Make("p");
    SceneObject& child = parent.CreateChild("c");
    HookRecorder& p = Add(parent, "p", true);
    Add(child, "c");
    engine->RunFrames(1);
    Take();
    WeakRef<SceneObject> childRef(&child);
    p.On["Update"] = [&](HookRecorder&) { SceneObject::Destroy(parent); };
    engine->RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("p.Update", "p.LateUpdate", "p.Disabled", "c.Disabled", "c.Destroyed",
                                    "p.Destroyed"));
    EXPECT_FALSE(childRef);
}

TEST_F(SceneLifecycle, DestroyHooksMayDestroyMoreInTheSameFrame) {
    SceneObject& a = Make("a");
    SceneObject& b = Make("b");
    HookRecorder& ra = Add(a, "a");
    Add(b, "b");
    ra.On["Destroyed"] = [&](HookRecorder&) { SceneObject::Destroy(b); };
    engine->RunFrames(1);
    Take();
    SceneObject::Destroy(a);
    SceneObject::Destroy(a); // twice is once
    engine->RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("a.Disabled", "a.Destroyed", "b.Disabled", "b.Destroyed"));
    EXPECT_THAT(ActiveScene().RootObjects(), IsEmpty());
}

TEST_F(SceneLifecycle, DestroyingOneBehaviourLeavesTheObjectAndTheOthers) {
    SceneObject& obj = Make("o");
    HookRecorder& first = Add(obj, "first");
    HookRecorder& second = Add(obj, "second");
    engine->RunFrames(1);
    Take();
    first.Destroy();
    engine->RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("first.Disabled", "first.Destroyed"));
    EXPECT_EQ(obj.GetBehaviour<HookRecorder>(), &second);
    engine->RunFrames(1);
    EXPECT_EQ(second.Updates, 3);
}

// Counts, when created, how many recorders the tree it belongs to holds.
class TreeCounter : public Behaviour {
public:
    explicit TreeCounter(std::vector<size_t>& seen) : _seen(&seen) {}

protected:
    void OnCreated() override {
        Transform* root = &GetTransform();
        while (root->Parent()) {
            root = root->Parent();
        }
        _seen->push_back(root->Object().GetBehavioursInChildren<TreeCounter>(true).size() +
                         Object().GetScene().RootObjects().size() * 100);
    }

private:
    std::vector<size_t>* _seen;
};

TEST_F(SceneLifecycle, SceneBuiltWholeBeforeAnyoneWakes) {
    std::vector<size_t> seen;
    engine->Scenes().RegisterBuilder("Town", [&](Scene& scene) {
        SceneObject& a = scene.CreateObject("a");
        a.AddBehaviour<TreeCounter>(seen);
        scene.CreateObject("b").AddBehaviour<TreeCounter>(seen);
        a.CreateChild("a1").AddBehaviour<TreeCounter>(seen);
    });
    engine->Scenes().LoadScene("Town");
    // Every OnCreated saw both roots, and the first root with both of its counters.
    EXPECT_THAT(seen, ElementsAre(202, 201, 202));
}

TEST_F(SceneLifecycle, TemplateInstanceBuiltWholeBeforeAnyoneWakes) {
    std::vector<size_t> seen;
    const ObjectTemplate& tmpl = TemplateRegistry::Register("Tower", [&](SceneObject& root) {
        root.AddBehaviour<TreeCounter>(seen);
        SceneObject& floor = root.CreateChild("floor");
        floor.AddBehaviour<TreeCounter>(seen);
        floor.CreateChild("roof").AddBehaviour<TreeCounter>(seen);
    });
    SceneObject& parent = Make("site");
    SceneObject& tower = TemplateRegistry::Instantiate(tmpl, &parent.GetTransform());
    EXPECT_EQ(tower.Template(), &tmpl);
    EXPECT_EQ(tower.Name(), "Tower");
    EXPECT_EQ(&tower.GetTransform().Parent()->Object(), &parent);
    EXPECT_THAT(seen, ElementsAre(103, 103, 103));
}

TEST_F(SceneLifecycle, TemplateInstantiatedWhileASceneWakesKeepsEveryHookInOrder) {
    // A manager that builds UI from a template inside its OnCreated, while the scene load's own
    // objects are still waking: no behaviour may be enabled before its OnCreated has returned.
    const ObjectTemplate& tmpl = TemplateRegistry::Register(
        "Panel", [&](SceneObject& root) { root.AddBehaviour<HookRecorder>(journal, "panel"); });
    engine->Scenes().RegisterBuilder("Main", [&](Scene& scene) {
        HookRecorder& m = scene.CreateObject("manager").AddBehaviour<HookRecorder>(journal, "m");
        m.On["Created"] = [&](HookRecorder&) {
            TemplateRegistry::Instantiate(tmpl);
            journal.push_back("m.Created.end");
        };
        scene.CreateObject("other").AddBehaviour<HookRecorder>(journal, "o");
    });
    engine->Scenes().LoadScene("Main");
    auto j = Take();
    auto at = [&](const std::string& s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
    EXPECT_LT(at("m.Created.end"), at("m.Enabled")) << ::testing::PrintToString(j);
    EXPECT_LT(at("o.Created"), at("o.Enabled")) << ::testing::PrintToString(j);
    EXPECT_LT(at("panel.Created"), at("panel.Enabled")) << ::testing::PrintToString(j);
    EXPECT_EQ(std::count(j.begin(), j.end(), "m.Enabled"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "o.Enabled"), 1);
}

TEST_F(SceneLifecycle, SurvivorsOutliveASceneLoadAndTheRestIsDestroyed) {
    SceneObject& keeper = Make("keeper");
    SceneObject& keeperChild = keeper.CreateChild("keeperChild");
    Add(keeper, "keeper");
    Add(keeperChild, "keeperChild");
    keeperChild.SetDontDestroyOnLoad(); // marks its root
    SceneObject& normal = Make("normal");
    normal.CreateChild("normalChild");
    Add(normal, "normal");
    engine->Scenes().RegisterBuilder("Next", [&](Scene& s) { Add(s.CreateObject("fresh"), "fresh"); });
    engine->RunFrames(1);
    Take();

    engine->Scenes().LoadScene("Next");
    EXPECT_THAT(Take(), ElementsAre("normal.Disabled", "normal.Destroyed", "fresh.Created", "fresh.Enabled"));
    EXPECT_EQ(engine->Scenes().ActiveScene().Name(), "Next");
    EXPECT_EQ(&keeper.GetScene(), &engine->Scenes().PersistentScene());
    EXPECT_EQ(&keeperChild.GetScene(), &engine->Scenes().PersistentScene());
    EXPECT_EQ(engine->Scenes().AllRootObjects().size(), 2u);
    engine->RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("fresh.Start"));
    EXPECT_THROW(engine->Scenes().LoadScene("Nowhere"), std::invalid_argument);
}

TEST_F(SceneLifecycle, SceneLoadedFromAHookLetsEverySurvivorUpdateThatFrame) {
    // Registration order: a scene object, then the loader and another survivor.
    Add(Make("doomed"), "doomed");
    SceneObject& loaderObj = Make("loader");
    SceneObject& otherObj = Make("other");
    HookRecorder& loader = Add(loaderObj, "loader");
    HookRecorder& other = Add(otherObj, "other");
    loaderObj.SetDontDestroyOnLoad();
    otherObj.SetDontDestroyOnLoad();
    engine->Scenes().RegisterBuilder("Next", [](Scene&) {});
    engine->RunFrames(1);
    loader.On["Update"] = [&](HookRecorder& self) {
        self.On.erase("Update");
        engine->Scenes().LoadScene("Next");
    };
    engine->RunFrames(2);
    EXPECT_EQ(loader.Updates, 3);
    EXPECT_EQ(other.Updates, 3) << "a survivor missed its update in the frame of the load";
}

TEST_F(SceneLifecycle, AHookThatLoadsAwayItsOwnSceneMayStillTouchItself) {
    // The loader is not kept: the load destroys it while its own hook is running.
    HookRecorder& loader = Add(Make("loader"), "loader");
    bool builtNext = false;
    engine->Scenes().RegisterBuilder("Next", [&](Scene&) { builtNext = true; });
    engine->RunFrames(1);
    loader.On["Update"] = [&](HookRecorder& self) {
        engine->Scenes().LoadScene("Next");
        self.Updates += 100; // its memory must still be there (ASan would say otherwise)
    };
    engine->RunFrames(1);
    EXPECT_TRUE(builtNext);
    engine->RunFrames(2); // the dead loader is gone by now and hears nothing more
    EXPECT_EQ(engine->Scenes().FindBehaviour<HookRecorder>(true), nullptr);
}

TEST_F(SceneLifecycle, ApplicationNoticesReachEveryLivingBehaviour) {
    SceneObject& obj = Make("o");
    Add(obj, "r");
    SceneObject& off = Make("off");
    Add(off, "off");
    engine->RunFrames(1);
    off.SetActive(false); // switched off but created: still hears application notices
    Take();
    PlatformEvent pause;
    pause.Type = PlatformEventType::Pause;
    pause.Paused = true;
    backend->Push(pause);
    PlatformEvent blur;
    blur.Type = PlatformEventType::Focus;
    blur.Focused = false;
    engine->InjectEvent(blur);
    engine->RunFrames(1);
    engine->RequestQuit();
    engine->Run();
    EXPECT_THAT(Take(), ElementsAre("r.Pause", "off.Pause", "r.Blur", "off.Blur", "r.Quit", "off.Quit"));
    EXPECT_TRUE(engine->Paused());
}

class Thrower : public Behaviour {
protected:
    void OnUpdate() override { throw std::runtime_error("boom"); }
};

TEST_F(SceneLifecycle, ErrorInAHookIsLoggedAndTheFrameGoesOn) {
    Make("bad").AddBehaviour<Thrower>();
    HookRecorder& good = Add(Make("good"), "good");
    engine->RunFrames(3);
    EXPECT_EQ(log.CountContaining("Unhandled error in a behaviour: boom"), 3);
    for (const LogLine& line : log.Lines()) {
        EXPECT_EQ(line.Context, "bad") << "the line names the object it is about: " << line.Text;
    }
    EXPECT_EQ(good.Updates, 3);
}

} // namespace
} // namespace wf::test
