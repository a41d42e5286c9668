// Systems: activation and the ordered passes, delivery of joins and leaves, disable and re-enable,
// declarations, the catalogue, automatic registration and the initialisation awaiters.
#include "EcsTestSupport.h"
#include "framework/ecs/Systems.h"

namespace wf::test {
namespace {

using SystemsTest = EcsTest;

// Runs systems frame by frame and checks when they become active, in which order their hooks run
// and when they hear of entities. Recording systems such as SysA note joins and leaves in Heard
// and, with NoteFrameHooks on, their frame hooks in the shared Journal, so order can be compared
// as a list of strings. Component changes are matched in the late pass and then delivered system
// by system, while switching an object off is reported at once. Small systems declared here act
// from inside a pass, carry tags or declare requirements. The awaiter tests start coroutines and
// count the frames until they resume.
TEST_F(SystemsTest, ASystemReadyAtOnceIsActiveThatFrameAndHearsItsInitialMembersInItsLatePass) {
    SceneObject& city = MakeEntity<CA>("city");
    engine->RunFrames(1);
    SysA& sys = MakeSystem<SysA>();
    EXPECT_TRUE(sys.Initialized.Value());
    ASSERT_EQ(World().ActiveSystems().size(), 1u);
    EXPECT_TRUE(sys.Heard.empty()); // members come in the late pass, not at enable
    EXPECT_TRUE(Has(sys.AffectedEntities(), city));
    engine->RunFrames(1);
    EXPECT_EQ(sys.Heard, (std::vector<std::string>{"+city"}));
}

TEST_F(SystemsTest, PassesRunEveryActiveSystemHookByHookInOrder) {
    SysA& a = MakeSystem<SysA>();
    SysAB& b = MakeSystem<SysAB>();
    MakeEntity<CA>("city");
    engine->RunFrames(3); // past the first frame, which has no time for a physics step
    a.NoteFrameHooks = b.NoteFrameHooks = true;
    Journal().clear();
    // Not every frame has a physics step, so frames are run until one includes the fixed hooks.
    // Clearing before each frame leaves the Journal with that frame alone.
    while (std::find(Journal().begin(), Journal().end(), "S1.fixed") == Journal().end()) {
        Journal().clear();
        engine->RunFrames(1);
    }
    // Each hook runs for all systems before the next hook starts, so S2.prefixed comes before
    // S1.fixed. Within a hook S1 leads because it was activated first.
    std::vector<std::string> expected = {
        "S1.prefixed", "S2.prefixed", "S1.fixed",  "S2.fixed",  "S1.postfixed", "S2.postfixed",
        "S1.pre",      "S2.pre",      "S1.update", "S2.update", "S1.post",      "S2.post",
        "S1.prelate",  "S2.prelate",  "S1.late",   "S2.late",   "S1.postlate",  "S2.postlate",
    };
    EXPECT_EQ(Journal(), expected);

    // The joins of a frame are delivered after the late hooks.
    Journal().clear();
    // With both CA and CB, "town" joins both systems, unlike "city", so the order of delivery
    // between them can be seen.
    MakeEntity<CA, CB>("town");
    engine->RunFrames(1);
    // Turns an entry into its index in the Journal, where a smaller index means earlier.
    auto at = [&](const std::string& s) {
        return std::find(Journal().begin(), Journal().end(), s) - Journal().begin();
    };
    EXPECT_LT(at("S2.postlate"), at("S1+town"));
    EXPECT_LT(at("S1+town"), at("S2+town"));
}

TEST_F(SystemsTest, RemovalsAreDeliveredBeforeAdditionsAndAJoinThatLeftIsOnlyAnUnregistration) {
    SysA& sys = MakeSystem<SysA>();
    SceneObject& old = MakeEntity<CA>("old");
    engine->RunFrames(1);
    sys.Heard.clear();

    // In one frame: "old" leaves, "new" joins.
    MakeEntity<CA>("new");
    // "old" leaves after "new" was made, so hearing "-old" first shows that the pass sets the
    // order, not the sequence of calls.
    EntityOf(old).DisableComponent<CA>();
    engine->RunFrames(1);
    EXPECT_EQ(sys.Heard, (std::vector<std::string>{"-old", "+new"}));

    // A member present when the system enables, leaving before the first delivery.
    sys.SetEnabled(false);
    sys.Heard.clear();
    SceneObject& brief = MakeEntity<CA>("brief");
    // Lets the world take in "brief" while the system is off, so that both entities are members by
    // the time it is enabled.
    engine->RunFrames(1);
    sys.SetEnabled(true); // "new" and "brief" wait in the buffer
    EntityOf(brief).DisableComponent<CA>();
    // "brief" is reported as leaving although its join was never reported. An OnEntityUnregistered
    // hook must therefore cope with an entity it has not seen registered.
    engine->RunFrames(1);
    EXPECT_EQ(sys.Heard, (std::vector<std::string>{"-brief", "+new"}));
}

// Switches its target off from its own delivery: an earlier system's delivery runs after the
// matching and before the later systems' deliveries.
struct EarlyDeliverer : public OnEntitySystem {
    // Null until a test sets it, so earlier deliveries pass without effect.
    SceneObject* Target = nullptr;
    void DeclareSystem(SystemDeclarations& d) const override {
        d.SystemExecutionOrder(-1).OnEntitiesWithComponents<CA>();
    }
    void OnEntityRegistered(Entity& e) override {
        // Compares addresses, so only the join of that one object triggers the switch-off.
        if (Target && &e.Object() == Target) {
            Target->SetActive(false);
        }
    }
};

TEST_F(SystemsTest, AnEntitySwitchedOffIsReportedAtOnceAndNeverAsRegistered) {
    SysA& sys = MakeSystem<SysA>();
    EarlyDeliverer& early = MakeSystem<EarlyDeliverer>("early");
    SceneObject& city = MakeEntity<CA>("city");
    engine->RunFrames(1);
    sys.Heard.clear();

    // Joins in the matching, switched off before this system's delivery.
    SceneObject& late = MakeEntity<CA>("late");
    early.Target = &late;
    // The matching queues "late" for both systems, then the early one hears it first and switches
    // the object off. SysA gets "-late" straight away, and the queued join must be dropped, or
    // "+late" would follow.
    engine->RunFrames(1);
    EXPECT_EQ(sys.Heard, (std::vector<std::string>{"-late"}));
    EXPECT_FALSE(Has(sys.AffectedEntities(), late));

    // Outside any pass: heard at once.
    sys.Heard.clear();
    city.SetActive(false);
    EXPECT_EQ(sys.Heard, (std::vector<std::string>{"-city"}));
    // The late pass must not report again a leave that was already heard.
    engine->RunFrames(1);
    EXPECT_EQ(sys.Heard, (std::vector<std::string>{"-city"}));
}

TEST_F(SystemsTest, DisablingStopsHooksAtOnceAndEndsEntityTiesReEnablingReportsMembersAgain) {
    SysA& sys = MakeSystem<SysA>();
    SceneObject& city = MakeEntity<CA>("city");
    MakeEntity<CA>("town");
    engine->RunFrames(1);
    ASSERT_EQ(sys.Heard.size(), 2u);

    bool tieEnded = false;
    sys.AddToEntityDisposable(EntityOf(city), Subscription([&] { tieEnded = true; }));
    bool lifetimeEnded = false;
    sys.LifetimeDisposables.Add([&] { lifetimeEnded = true; });

    // Another system switches it off mid-pass: its own update in that pass does not run.
    struct Stopper : public BaseSystem {
        BaseSystem* Target = nullptr;
        // Order -5 puts it ahead of SysA, so the switch-off comes before SysA's own hook in the
        // same pass.
        void DeclareSystem(SystemDeclarations& d) const override { d.SystemExecutionOrder(-5); }
        // Whichever pass comes first in the frame (physics steps run before updates).
        void OnSystemPreFixedUpdate() override { Stop(); }
        void OnSystemPreUpdate() override { Stop(); }
        // May run twice in one frame, from the fixed pass and from the update pass.
        void Stop() {
            if (Target) {
                Target->SetEnabled(false);
            }
        }
    };
    Stopper& stopper = MakeSystem<Stopper>("stopper");
    engine->RunFrames(1);
    sys.NoteFrameHooks = true;
    stopper.Target = &sys;
    Journal().clear();
    engine->RunFrames(1);
    // The system was active when the pass began, yet none of its hooks may run after the
    // switch-off, neither in this pass nor in later ones.
    EXPECT_EQ(Journal(), std::vector<std::string>{});
    EXPECT_TRUE(tieEnded);
    EXPECT_TRUE(lifetimeEnded);
    // A repeated SetEnabled(false) must not count as a second disable.
    EXPECT_EQ(sys.DisableCount, 1);
    EXPECT_TRUE(sys.Initialized.Value()); // stays true once initialised

    stopper.Target = nullptr;
    sys.Heard.clear();
    sys.SetEnabled(true);
    // One enable came from creation, the other from the call above.
    EXPECT_EQ(sys.EnableCount, 2);
    engine->RunFrames(1);
    // Members are reported again although they never left. Their order is not fixed here, hence
    // the sort.
    std::sort(sys.Heard.begin(), sys.Heard.end());
    EXPECT_EQ(sys.Heard, (std::vector<std::string>{"+city", "+town"}));
}

TEST_F(SystemsTest, ATieEndsWhenItsEntityLeaves) {
    SysA& sys = MakeSystem<SysA>();
    SceneObject& city = MakeEntity<CA>("city");
    engine->RunFrames(1);
    int ended = 0;
    AddToEntityDisposable(Subscription([&] { ++ended; }), &sys, &EntityOf(city));
    EntityOf(city).DisableComponent<CA>();
    EXPECT_EQ(ended, 0); // leaves in the late pass
    engine->RunFrames(1);
    EXPECT_EQ(ended, 1);
    // The tie was used up when the entity left, so disabling the system must not end it a second
    // time.
    sys.SetEnabled(false);
    EXPECT_EQ(ended, 1);
}

TEST_F(SystemsTest, TieArgumentsAreCheckedInOrder) {
    SysA& sys = MakeSystem<SysA>();
    struct Case {
        bool Disposable;
        OnEntitySystem* System;
        Entity* Target;
        const char* Named;
    };
    // Each row supplies one more argument than the row before. The first lacks all three and must
    // still name "disposable", which shows that checking stops at the first missing one.
    for (const Case& c : std::vector<Case>{{false, nullptr, nullptr, "disposable"},
                                           {true, nullptr, nullptr, "system"},
                                           {true, &sys, nullptr, "entity"}}) {
        // A default-made Subscription holds nothing and counts as a missing argument.
        Subscription s = c.Disposable ? Subscription([] {}) : Subscription();
        try {
            AddToEntityDisposable(std::move(s), c.System, c.Target);
            // Reached only when nothing was thrown; the failure is recorded and the remaining
            // cases still run.
            ADD_FAILURE() << "no error for " << c.Named;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), c.Named);
        }
    }
}

TEST_F(SystemsTest, EqualOrdersRunInActivationOrderAndReEnablingMovesToTheEnd) {
    SysA& a = MakeSystem<SysA>();
    SysAB& b = MakeSystem<SysAB>();
    SysA2& c = MakeSystem<SysA2>();
    auto order = [&] {
        std::vector<BaseSystem*> out = World().ActiveSystems();
        return out;
    };
    EXPECT_EQ(order(), (std::vector<BaseSystem*>{&a, &b, &c}));
    // Disabling removes the system from the active list and enabling adds it behind its equals, so
    // a, b, c becomes b, c, a.
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_EQ(order(), (std::vector<BaseSystem*>{&b, &c, &a}));

    struct First : public BaseSystem {
        void DeclareSystem(SystemDeclarations& d) const override {
            d.SystemExecutionOrder(10).SystemExecutionOrder(-3);
        }
    };
    struct Last : public BaseSystem {
        void DeclareSystem(SystemDeclarations& d) const override { d.SystemExecutionOrder(127); }
    };
    // Last is made before First, so their places can only come from the declared orders and not
    // from activation: -3 leads and 127 ends the list.
    Last& last = MakeSystem<Last>("last");
    First& first = MakeSystem<First>("first");
    EXPECT_EQ(first.ExecutionOrder(), -3); // the last declaration wins
    EXPECT_EQ(order(), (std::vector<BaseSystem*>{&first, &b, &c, &a, &last}));
}

TEST_F(SystemsTest, ASystemStillInitialisingIsNotActiveAndOneSwitchedOffMeanwhileNeverIs) {
    struct Slow : public Recorder<10, CA> {};
    Slow& slow = Make("slow").AddBehaviour<Slow>();
    (void)slow;
    // FramesToInitialise is read when OnSystemEnable runs, i.e. at enable: set it, then re-enable.
    slow.SetEnabled(false);
    slow.FramesToInitialise = 2;
    // Starts an initialisation of two frames; the enable at creation had finished at once.
    slow.SetEnabled(true);
    slow.NoteFrameHooks = true;
    MakeEntity<CA>("city");
    Journal().clear();
    engine->RunFrames(1);
    EXPECT_TRUE(Journal().empty());
    // Initialized keeps its value from the earlier enable, so it does not tell whether a system is
    // active now.
    EXPECT_TRUE(slow.Initialized.Value()); // from the first, instant enable
    EXPECT_TRUE(World().ActiveSystems().empty());
    // Three frames have now passed, more than the two needed. "city" appeared while the system was
    // still initialising and is delivered once it is active.
    engine->RunFrames(2);
    EXPECT_EQ(World().ActiveSystems().size(), 1u);
    EXPECT_EQ(slow.Heard, (std::vector<std::string>{"+city"}));

    // Switched off while initialising: it must not come back by itself.
    slow.SetEnabled(false);
    // Begins another initialisation and cancels it at once. The four frames that follow are more
    // than it would have needed, so a forgotten continuation would show up in ActiveSystems.
    slow.SetEnabled(true);
    slow.SetEnabled(false);
    engine->RunFrames(4);
    EXPECT_TRUE(World().ActiveSystems().empty());
    slow.Heard.clear();
    Journal().clear();
    engine->RunFrames(1);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(SystemsTest, TwoSystemsOfOneTypeTheSecondIsRefusedAndItsEndLeavesTheFirst) {
    log.Clear(); // only the lines from here on
    SysA& first = MakeSystem<SysA>("one");
    SceneObject& twoObject = Make("two");
    twoObject.AddBehaviour<SysA>();
    EXPECT_TRUE(log.Contains("[SystemsContainer]: Couldn't add system to catalog " + ShortTypeName<SysA>() +
                             " -> two! Another instance of this system is already added."));
    EXPECT_EQ(World().CatalogedSystem(typeid(SysA)), &first);
    EXPECT_EQ(World().ActiveSystems().size(), 2u); // the refused one still runs its own lifecycle
    // The catalogue holds one entry per type, and it belongs to the first system. The end of the
    // refused one must not remove it.
    SceneObject::Destroy(twoObject);
    engine->RunFrames(1);
    EXPECT_TRUE(World().CheckIfSystemCataloged<SysA>());
    EXPECT_EQ(World().CatalogedSystem(typeid(SysA)), &first);
}

struct Tagged : public BaseSystem {
    void DeclareSystem(SystemDeclarations& d) const override {
        // Repeated calls add up and "map" is kept once, giving map, ui. SystemExecutionOrder
        // differs: there the last call replaces the earlier one.
        d.SystemTags({"map", "ui"}).SystemTags({"map"});
    }
};
struct OtherTagged : public BaseSystem {
    void DeclareSystem(SystemDeclarations& d) const override { d.SystemTags({"ui"}); }
};

TEST_F(SystemsTest, TagsSwitchSystemsOnAndOff) {
    Tagged& t = MakeSystem<Tagged>("t");
    OtherTagged& o = MakeSystem<OtherTagged>("o");
    EXPECT_EQ(t.Tags(), (std::vector<std::string>{"map", "ui"}));
    World().DisableSystemsWithTag("map");
    EXPECT_FALSE(World().CheckIfSystemEnabled<Tagged>());
    EXPECT_TRUE(World().CheckIfSystemEnabled<OtherTagged>());
    // "t" is off already and also carries "ui"; "o" is the one that changes here.
    World().DisableSystemsWithTag("ui");
    EXPECT_FALSE(o.Enabled());
    // One matching tag is enough: "t" comes back although "ui", its other tag, was switched off
    // later. Tags keep no on or off state of their own.
    World().EnableSystemsWithTag("map");
    EXPECT_TRUE(t.Enabled());
    EXPECT_FALSE(o.Enabled());
    World().EnableAllRegisteredSystems();
    EXPECT_TRUE(o.Enabled());
    World().DisableAllRegisteredSystems();
    EXPECT_TRUE(World().ActiveSystems().empty());
    // A type without a catalogue entry gives false rather than an error.
    EXPECT_FALSE(World().CheckIfSystemEnabled(typeid(SysA))); // not catalogued
}

struct Needy : public BaseSystem {
    void DeclareSystem(SystemDeclarations& d) const override {
        d.RequireAnotherSystems<Tagged, OtherTagged>();
    }
};

TEST_F(SystemsTest, MissingRequiredSystemsAreLogged) {
    MakeSystem<Tagged>("t");
    Needy& needy = MakeSystem<Needy>("needy");
    log.Clear(); // only the lines from here on
    // Called directly after clearing the log, so the one error counted comes from this check.
    // Tagged is present and only OtherTagged is missing.
    needy.CheckForDependentSystems();
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Lines()[0].Text, "<b>[Needy]:</b> Missing required system: <b>OtherTagged</b>");
}

struct AutoSystem : public BaseSystem {};

TEST_F(SystemsTest, AutomaticRegistrationAttachesToTheWorldOnce) {
    BaseSystem::MarkRegisterAutomatically<AutoSystem>();
    BaseSystem::RegisterAutomatically();
    ASSERT_TRUE(World().CheckIfSystemCataloged<AutoSystem>());
    // The system is attached to the world's own object, not to a new one.
    EXPECT_EQ(&World().CatalogedSystem(typeid(AutoSystem))->Object(), &World().Object());
    log.Clear(); // only the lines from here on
    // A second run must notice the existing system and only log, or the world's object would carry
    // two.
    BaseSystem::RegisterAutomatically();
    EXPECT_TRUE(log.Contains("System AutoSystem is already registered."));
    EXPECT_EQ(World().Object().GetBehaviours<AutoSystem>().size(), 1u);
}

// --- Awaiters

struct AwaitProbe {
    bool Done = false;
    // Stays -1 until the awaiting coroutine has resumed.
    long long Frame = -1;
};

// The coroutine keeps a reference to the probe across its suspension, so the probe must outlive
// it. The tests declare the probe before the task for that reason.
AsyncTask<> AwaitAll(AwaitProbe& p) {
    co_await Systems::AllSystemsInitialization();
    p.Done = true;
    p.Frame = Time::FrameCount();
}

TEST_F(SystemsTest, AwaitingAllSystemsWithNoneCataloguedWaitsOneFrame) {
    engine->RunFrames(1);
    AwaitProbe p;
    AsyncTask<> t = AwaitAll(p);
    EXPECT_FALSE(p.Done);
    // Taken before the next frame runs, so the resume has to fall in exactly the following one.
    // With nothing to wait for, the awaiter still does not finish at once.
    long long frame = Time::FrameCount();
    engine->RunFrames(1);
    EXPECT_TRUE(p.Done);
    EXPECT_EQ(p.Frame, frame + 1);
}

TEST_F(SystemsTest, AwaitingAllSystemsEndsWhenTheSlowestHasInitialised) {
    struct Slow : public Recorder<11, CA> {};
    SysA& quick = MakeSystem<SysA>();
    SceneObject& o = Make("slow");
    // The object is off while the system is added, because FramesToInitialise has to be set before
    // the enable reads it.
    o.SetActive(false);
    Slow& slow = o.AddBehaviour<Slow>();
    slow.FramesToInitialise = 3;
    o.SetActive(true);
    ASSERT_TRUE(quick.Initialized.Value());
    ASSERT_FALSE(slow.Initialized.Value());

    AwaitProbe all;
    AsyncTask<> t = AwaitAll(all);
    AwaitProbe one;
    // A coroutine lambda reaches its captures through the closure object, so the closure must live
    // until the coroutine ends; a temporary would be gone at the first resume.
    auto awaitOne = [&]() -> AsyncTask<> {
        co_await World().SystemInitializationAwaiter<Slow>();
        one.Done = true;
    };
    AsyncTask<> t2 = awaitOne();
    // Two of the three frames have passed: "quick" is ready, but both awaiters still wait for
    // "slow".
    engine->RunFrames(2);
    EXPECT_FALSE(all.Done);
    EXPECT_FALSE(one.Done);
    engine->RunFrames(2);
    EXPECT_TRUE(slow.Initialized.Value());
    EXPECT_TRUE(all.Done);
    EXPECT_TRUE(one.Done);
}

TEST_F(SystemsTest, AwaitingAnUncataloguedSystemLogsAfterOneFrame) {
    engine->RunFrames(1);
    log.Clear(); // only the lines from here on
    bool done = false;
    auto wait = [&]() -> AsyncTask<> {
        // With no such system in the catalogue the await neither hangs nor throws: it ends after
        // one frame and leaves a line in the log.
        co_await World().SystemInitializationAwaiter<AutoSystem>();
        done = true;
    };
    AsyncTask<> t = wait();
    EXPECT_FALSE(done);
    engine->RunFrames(1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(log.Contains("System AutoSystem is not cataloged."));
}

TEST_F(SystemsTest, AwaitingATagWaitsOnlyForSystemsWithIt) {
    struct SlowTagged : public Recorder<12, CA> {
        // Replaces the inherited declaration without calling it, so the tag is all that this
        // system declares.
        void DeclareSystem(SystemDeclarations& d) const override { d.SystemTags({"slow"}); }
    };
    SceneObject& o = Make("slow");
    o.SetActive(false);
    SlowTagged& slow = o.AddBehaviour<SlowTagged>();
    slow.FramesToInitialise = 2;
    o.SetActive(true);
    MakeSystem<Tagged>("t");

    bool mapDone = false;
    bool slowDone = false;
    auto waitMap = [&]() -> AsyncTask<> {
        co_await World().SystemsWithTagInitializationAwaiter("map");
        mapDone = true;
    };
    auto waitSlow = [&]() -> AsyncTask<> {
        co_await World().SystemsWithTagInitializationAwaiter("slow");
        slowDone = true;
    };
    AsyncTask<> a = waitMap();
    AsyncTask<> b = waitSlow();
    // The coroutine runs at once up to its first real wait. The "map" system is ready already, so
    // the await finishes before any frame has run.
    EXPECT_TRUE(mapDone);
    EXPECT_FALSE(slowDone);
    engine->RunFrames(3);
    EXPECT_TRUE(slowDone);
}

// --- Components a system class adds to its declarations

// Declares CA; its class adds CB as required and CC as excluded, as a framework base class does.
struct AddsToDeclared : public OnEntitySystem {
    std::vector<std::string> Heard;
    void DeclareSystem(SystemDeclarations& d) const override { d.OnEntitiesWithComponents<CA>(); }
    // Matching uses the declared and the added components together: an entity needs CA and CB and
    // must not have CC.
    std::vector<std::type_index> AdditionalRequiredComponents() const override { return {typeid(CB)}; }
    std::vector<std::type_index> AdditionalExcludedComponents() const override { return {typeid(CC)}; }
    void OnEntityRegistered(Entity& e) override { Heard.push_back("+" + e.Object().Name()); }
    void OnEntityUnregistered(Entity& e) override { Heard.push_back("-" + e.Object().Name()); }
};

TEST_F(SystemsTest, ComponentsAClassAddsJoinItsDeclaredOnes) {
    AddsToDeclared& sys = MakeSystem<AddsToDeclared>();
    EXPECT_TRUE(sys.RequiredComponents().Contains(typeid(CA)));
    EXPECT_TRUE(sys.RequiredComponents().Contains(typeid(CB)));
    EXPECT_TRUE(sys.ExcludedComponents().Contains(typeid(CC)));
    // Of the four entities only "both" fits: "onlyA" lacks CB, "onlyB" lacks CA, and "excluded"
    // has both but carries CC as well.
    SceneObject& both = MakeEntity<CA, CB>("both");
    MakeEntity<CA>("onlyA");
    MakeEntity<CB>("onlyB");
    MakeEntity<CA, CB, CC>("excluded");
    engine->RunFrames(1);
    EXPECT_EQ(sys.Heard, (std::vector<std::string>{"+both"}));
    // Losing a component that the class added ends membership just as losing a declared one would.
    EntityOf(both).DisableComponent<CB>();
    engine->RunFrames(1);
    EXPECT_EQ(sys.Heard, (std::vector<std::string>{"+both", "-both"}));
}

} // namespace
} // namespace wf::test
