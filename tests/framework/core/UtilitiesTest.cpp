/*
 * Checks the small framework helpers: delayed and interpolating routines, the pool of subscription
 * bags, pointer triggers, stored booleans and sequence functions. The routine tests start their
 * work on a shared host behaviour and then step frames by hand, so what they expect depends on the
 * frame length and on how many steps have run. The other tests call a helper and look at its
 * result at once, without running frames.
 */
#include "framework/core/CorCol.h"
#include "framework/core/DisposablesPool.h"
#include "framework/core/Extensions.h"
#include "framework/core/Prefs.h"
#include "framework/core/Triggerable.h"
#include "platform/loop/Time.h"
#include "platform/scene/SceneObject.h"
#include "support/EngineTest.h"

#include <set>

namespace wf::test {
namespace {

class UtilitiesTest : public EngineTest {
protected:
    // A behaviour to start routines on.
    Behaviour& Host() {
        // Made on first use, so tests that start no routine have no extra object in their scene.
        if (!_host) {
            _host = &Make("Host").AddBehaviour<Behaviour>();
        }
        return *_host;
    }
    Behaviour* _host = nullptr;
};

TEST_F(UtilitiesTest, DelayZeroRunsOnTheNextStepNotAtOnce) {
    Frames(1);
    int calls = 0;
    // Release lets go of the returned handle without stopping the routine, which still fires
    // below.
    Host().StartRoutine(CorCol::DelayAction(0.0f, [&] { ++calls; })).Release();
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(UtilitiesTest, LerpReportsUnclampedStepsThenCompletesOneStepLater) {
    struct Case {
        float duration;
        std::vector<float> reports; // at a steady 0.1 s frame
    };
    backend->SetFrameSeconds(0.1);
    Frames(2); // the very first frame has no length; start from a steady one
    // Each frame adds 0.1 / duration. For 0.5 s that is 0.2 a step and the fifth report lands on
    // 1.0; for 0.25 s it is 0.4, so the third report overshoots to 1.2 and is passed on as it is.
    for (const Case& c : {Case{0.5f, {0.2f, 0.4f, 0.6f, 0.8f, 1.0f}}, Case{0.25f, {0.4f, 0.8f, 1.2f}}}) {
        std::vector<float> got;
        int completes = 0;
        long long completeFrame = -1, lastReportFrame = -1;
        Host()
            .StartRoutine(CorCol::LerpValue01(
                c.duration,
                [&](float t) {
                    got.push_back(t);
                    lastReportFrame = Time::FrameCount();
                },
                [&] {
                    ++completes;
                    completeFrame = Time::FrameCount();
                }))
            .Release();
        // The longer case needs five reports and one more frame for completion; the spare frames
        // would expose an extra report or a second completion.
        Frames(8);
        // Must stop the test on a mismatch, since the loop below indexes the expected reports by
        // the size of got.
        ASSERT_EQ(got.size(), c.reports.size()) << c.duration;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], c.reports[i], 1e-4) << "report " << i;
        }
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(completeFrame, lastReportFrame + 1);
    }
}

TEST_F(UtilitiesTest, FixedTimersCountPhysicsStepsNotFrames) {
    Frames(1);
    long long startStep = Time::FixedStepCount();
    long long firedAt = -1;
    // 0.1 s of fixed time: five physics steps of 0.02 s, whatever the frame rate.
    Host()
        .StartRoutine(
            CorCol::DelayAction(0.1f, TimeScaleType::FIXED, [&] { firedAt = Time::FixedStepCount(); }))
        .Release();
    // Has to cover at least six physics steps; with fewer, firedAt would still be -1.
    Frames(30);
    EXPECT_EQ(firedAt - startStep, 6); // accumulates to 1 after five steps, fires on the sixth
}

TEST_F(UtilitiesTest, RoutineStopsWhenItsObjectIsSwitchedOff) {
    Frames(1);
    int calls = 0;
    Host().StartRoutine(CorCol::DelayAction(0.1f, [&] { ++calls; })).Release();
    Host().Object().SetActive(false);
    Frames(20);
    EXPECT_EQ(calls, 0);
}

TEST_F(UtilitiesTest, DisposablesPoolGrowsByDoublingAndHandsOutCleanBags) {
    DisposablesPool pool(2);
    SubscriptionBag& a = pool.GetDisposable();
    pool.GetDisposable();
    pool.GetDisposable();
    // Two bags were free and three are out: the third request doubles 2 to 4, which leaves one
    // free. The reference a is used again below, so growth must not move bags already handed out.
    EXPECT_EQ(pool.Capacity(), 4);
    EXPECT_EQ(pool.FreeCount(), 1u);

    int ended = 0;
    a.Add([&] { ++ended; });
    pool.ReturnDisposable(a);
    EXPECT_EQ(ended, 1);
    // Hand out the free ones until the returned bag comes back: it must be empty.
    SubscriptionBag* back = nullptr;
    // One bag was free and the return makes it two, so two requests must reach a whichever order
    // the pool uses.
    for (int i = 0; i < 2 && back != &a; ++i) {
        back = &pool.GetDisposable();
    }
    ASSERT_EQ(back, &a);
    EXPECT_TRUE(a.Empty());
    EXPECT_THROW(DisposablesPool(0), std::invalid_argument);
}

TEST_F(UtilitiesTest, TriggersAccumulateReplaceAndReset) {
    auto& t = Make("Clickable").AddBehaviour<Triggerable>();
    int first = 0, second = 0, third = 0;
    t.SetTrigger(PointerEventType::PointerClick, [&](const PointerEventData&) { ++first; });
    t.SetTrigger(PointerEventType::PointerClick, [&](const PointerEventData&) { ++second; });
    t.SetTrigger(PointerEventType::PointerClick, Triggerable::Callback{}); // absent: nothing
    t.Trigger().Dispatch(PointerEventType::PointerClick, {});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // The empty callback left no entry, so only the two real ones are counted.
    EXPECT_EQ(t.Trigger().Triggers.size(), 2u);

    t.ReplaceTrigger(PointerEventType::PointerClick, [&](const PointerEventData&) { ++third; });
    t.Trigger().Dispatch(PointerEventType::PointerClick, {});
    // Still 1 after a second dispatch: replacing dropped the earlier click callbacks instead of
    // adding to them.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(third, 1);

    Signal<PointerEventData> drags;
    int dragged = 0;
    auto sub = drags.Subscribe([&](const PointerEventData&) { ++dragged; });
    t.SetTrigger(PointerEventType::Drag, &drags);
    t.Trigger().Dispatch(PointerEventType::Drag, {});
    EXPECT_EQ(dragged, 1);
    t.ResetTriggers();
    EXPECT_TRUE(t.Trigger().Triggers.empty());
}

TEST_F(UtilitiesTest, TriggerWithASignalThatIsGoneDoesNothing) {
    auto& t = Make("Clickable").AddBehaviour<Triggerable>();
    {
        Signal<PointerEventData> shortLived;
        // The signal dies at the closing brace while the trigger entry set here stays on the
        // behaviour.
        t.SetTrigger(PointerEventType::BeginDrag, &shortLived);
    }
    t.Trigger().Dispatch(PointerEventType::BeginDrag, {}); // must not touch the dead signal (ASan)
    SUCCEED();
}

TEST_F(UtilitiesTest, PrefsBoolReadsOnlyOneAsTrue) {
    struct Case {
        const char* what;
        bool stored;
        int storedValue;
        bool def;
        bool expected;
    };
    // A stored value beats the default even when it is neither 0 nor 1: 2 reads as false although
    // the default is true.
    for (const Case& c :
         {Case{"absent, default true", false, 0, true, true},
          Case{"absent, default false", false, 0, false, false}, Case{"stored 0", true, 0, true, false},
          Case{"stored 1", true, 1, false, true}, Case{"stored 2", true, 2, true, false}}) {
        // Clears what the previous case stored, or the absent cases would not be absent.
        store.DeleteAll();
        if (c.stored) {
            store.SetInt("k", c.storedValue);
        }
        EXPECT_EQ(Prefs::GetBool("k", c.def), c.expected) << c.what;
    }
    Prefs::SetBool("k", true);
    // The fallback of -1 differs from both values SetBool writes, so a key that was never written
    // fails here too.
    EXPECT_EQ(store.GetInt("k", -1), 1);
    Prefs::SetBool("k", false);
    EXPECT_EQ(store.GetInt("k", -1), 0);
}

TEST_F(UtilitiesTest, RandomElementCoversTheSequenceAndRefusesAnEmptyOne) {
    std::vector<int> items{1, 2, 3};
    std::set<int> seen;
    // With even draws, the chance that 200 of them miss one of three elements is far below 1e-30,
    // so the check is stable without a fixed seed.
    for (int i = 0; i < 200; ++i) {
        seen.insert(IEnumerableExtension::GetRandomElement(items));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    std::vector<int> empty;
    EXPECT_THROW(IEnumerableExtension::GetRandomElement(empty), std::out_of_range);
    EXPECT_TRUE(log.Contains("Couldn't get random element. Source IEnumerable is empty."));
}

TEST_F(UtilitiesTest, ForEachOnAListVisitsElementsAppendedByTheAction) {
    std::vector<int> list{1, 2};
    std::vector<int> visited;
    // The append may reallocate the vector in the middle of the walk, so ForEach has to go by
    // index and read the size again each time; held iterators would dangle. The 3 added while
    // visiting 1 is reached after 2.
    IEnumerableExtension::ForEach(list, [&](int v) {
        visited.push_back(v);
        if (v == 1) {
            list.push_back(3);
        }
    });
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3}));
}

} // namespace
} // namespace wf::test
