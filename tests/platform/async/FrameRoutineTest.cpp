// FrameRoutine and RoutineRunner: when each yielded wait resumes, and that a routine stops with
// its owner (switched off, destroyed, handle disposed) and never runs on after it.
#include "platform/async/FrameRoutine.h"

#include "platform/async/RoutineRunner.h"
#include "platform/loop/Time.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

namespace wf::test {
namespace {

using ::testing::ElementsAreArray;

// Notes the frame of every step: once at the start, then after each of `n` waits.
FrameRoutine NoteFrames(RoutineWait wait, int n, std::shared_ptr<std::vector<long long>> frames) {
    // Each pass notes the frame before waiting and the line after the loop notes the last resume,
    // so n waits leave n + 1 entries: two NextFrame waits started in frame 0 give {0, 1, 2}.
    for (int i = 0; i < n; ++i) {
        frames->push_back(Time::FrameCount());
        co_yield wait;
    }
    frames->push_back(Time::FrameCount());
}

// A routine that counts its steps on the behaviour that runs it (touching it after it is freed
// would be a sanitizer error) and in a shared counter.
class Counter : public Behaviour {
public:
    int Steps = 0;
};

// Starts a routine from its OnStart hook (frame 0, before the physics steps and updates).
class StartsInOnStart : public Behaviour {
public:
    // Must be set before the first frame runs, because OnStart calls it and an empty std::function
    // throws when called.
    std::function<FrameRoutine()> Make;
    Subscription Handle;

protected:
    void OnStart() override { Handle = StartRoutine(Make()); }
};

// Count is the number of waits, so Frames holds Count + 1 entries, the first being the frame in
// which the routine was started.
struct RoutineTimingCase {
    const char* Name;
    RoutineWait Wait;
    int Count;
    bool FromOnStart; // else started between frames 0 and 1
    std::vector<long long> Frames;
};

class RoutineTiming : public EngineTest, public ::testing::WithParamInterface<RoutineTimingCase> {};

// Both branches run twelve frames in all, so the two kinds of start are compared over the same
// span. The whole list must match, which catches a resume that comes too early, too late or twice.
TEST_P(RoutineTiming, StepsInTheRightFrames) {
    const RoutineTimingCase& c = GetParam();
    auto frames = std::make_shared<std::vector<long long>>();
    SceneObject& obj = Make("runner");
    Subscription handle;
    if (c.FromOnStart) {
        // The lambda captures by reference; that holds because OnStart calls it during RunFrames
        // below, while c and frames are still in scope.
        obj.AddBehaviour<StartsInOnStart>().Make = [&] { return NoteFrames(c.Wait, c.Count, frames); };
        engine->RunFrames(12);
    } else {
        auto& b = obj.AddBehaviour<Counter>();
        // Frame 0 is over after this, but Time::FrameCount still reads 0 until the next frame
        // begins, which is why these cases also start their lists with 0.
        engine->RunFrames(1);
        handle = b.StartRoutine(NoteFrames(c.Wait, c.Count, frames));
        EXPECT_EQ(frames->size(), 1u) << "a routine runs to its first wait when started";
        engine->RunFrames(11);
    }
    EXPECT_THAT(*frames, ElementsAreArray(c.Frames));
}

// The starting point decides some results. An EndOfFrame wait begun between frames has missed the
// end of frame 0 and resumes in frame 1, while one begun in OnStart still has that end ahead and
// gives {0, 0}. NextFixedStep goes from 0 to 2 because a fixed step need not fall in every frame.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineTiming,
    ::testing::Values(
        RoutineTimingCase{"NextFrame", RoutineWait::NextFrame(), 2, false, {0, 1, 2}},
        RoutineTimingCase{"Frames", RoutineWait::Frames(3), 2, false, {0, 3, 6}},
        RoutineTimingCase{"Seconds", RoutineWait::Seconds(0.1), 1, false, {0, 6}},
        RoutineTimingCase{"ZeroSecondsStillWaitsAFrame", RoutineWait::Seconds(0.0), 1, false, {0, 1}},
        RoutineTimingCase{"NextFixedStep", RoutineWait::NextFixedStep(), 2, false, {0, 2, 3}},
        RoutineTimingCase{"FixedSeconds", RoutineWait::Seconds(0.1, TimeScaleType::FIXED), 1, false, {0, 6}},
        RoutineTimingCase{"EndOfFrame", RoutineWait::EndOfFrame(), 2, false, {0, 1, 2}},
        RoutineTimingCase{"NextFrameFromOnStart", RoutineWait::NextFrame(), 1, true, {0, 1}},
        RoutineTimingCase{"ZeroSecondsFromOnStart", RoutineWait::Seconds(0.0), 1, true, {0, 1}},
        RoutineTimingCase{"ZeroUnscaledSecondsFromOnStart",
                          RoutineWait::Seconds(0.0, TimeScaleType::UNSCALED),
                          1,
                          true,
                          {0, 1}},
        RoutineTimingCase{"EndOfFrameFromOnStartIsThisFrames", RoutineWait::EndOfFrame(), 1, true, {0, 0}}),
    [](const ::testing::TestParamInfo<RoutineTimingCase>& caseInfo) {
        return std::string(caseInfo.param.Name);
    });

// Never finishes by itself, so whatever stops the count came from outside. The shared counter
// outlives the owner and can still be read once the behaviour is gone.
FrameRoutine CountSteps(Counter* owner, std::shared_ptr<int> steps) {
    for (;;) {
        ++owner->Steps;
        ++*steps;
        co_yield RoutineWait::NextFrame();
    }
}

struct RoutineOwnerCase {
    const char* Name;
    // Receives everything a case could end the routine through; each case uses one argument and
    // ignores the rest.
    std::function<void(SceneObject& parent, SceneObject& child, Counter& b, Subscription& handle)> Act;
    bool KeepsRunning;
};

class RoutineOwner : public EngineTest, public ::testing::WithParamInterface<RoutineOwnerCase> {};

// Starting the routine makes step 1 and two frames bring it to 3. After Act, four more frames must
// give exactly 7 if the routine goes on, or at most one further step if it was ended.
TEST_P(RoutineOwner, StopsWithItsOwner) {
    SceneObject& parent = Make("parent");
    SceneObject& child = parent.CreateChild("child");
    auto& b = child.AddBehaviour<Counter>();
    auto steps = std::make_shared<int>(0);
    // Act may destroy either object, which would leave the plain references dangling, so later
    // code asks these weak references first.
    WeakRef<SceneObject> parentRef(&parent);
    WeakRef<SceneObject> childRef(&child);
    engine->RunFrames(1);
    Subscription handle = b.StartRoutine(CountSteps(&b, steps));
    engine->RunFrames(2);
    ASSERT_EQ(*steps, 3);
    GetParam().Act(parent, child, b, handle);
    engine->RunFrames(4);
    if (GetParam().KeepsRunning) {
        EXPECT_EQ(*steps, 7);
    } else {
        EXPECT_LE(*steps, 4) << "stopped only at the end of the frame it was ended in, at the latest";
        int afterStop = *steps;
        if (childRef && parentRef) {
            childRef->SetActive(true); // switching back on does not revive a stopped routine
            parentRef->SetActive(true);
        }
        // Three more frames after switching the objects back on would raise the count if the
        // routine had only been paused.
        engine->RunFrames(3);
        EXPECT_EQ(*steps, afterStop);
    }
}

// Switching off the object or its parent ends the routine, but disabling just the behaviour does
// not: that last case is the one that keeps counting to 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineOwner,
    ::testing::Values(
        RoutineOwnerCase{"ObjectSwitchedOff", [](auto&, SceneObject& c, auto&, auto&) { c.SetActive(false); },
                         false},
        RoutineOwnerCase{"ParentSwitchedOff", [](SceneObject& p, auto&, auto&, auto&) { p.SetActive(false); },
                         false},
        RoutineOwnerCase{"ObjectDestroyed",
                         [](auto&, SceneObject& c, auto&, auto&) { SceneObject::Destroy(c); }, false},
        RoutineOwnerCase{"ParentDestroyed",
                         [](SceneObject& p, auto&, auto&, auto&) { SceneObject::Destroy(p); }, false},
        RoutineOwnerCase{"BehaviourDestroyed", [](auto&, auto&, Counter& b, auto&) { b.Destroy(); }, false},
        RoutineOwnerCase{"HandleDisposed", [](auto&, auto&, auto&, Subscription& h) { h.Dispose(); }, false},
        RoutineOwnerCase{"StopAllRoutines", [](auto&, auto&, Counter& b, auto&) { b.StopAllRoutines(); },
                         false},
        RoutineOwnerCase{"BehaviourDisabledOnlyKeepsRunning",
                         [](auto&, auto&, Counter& b, auto&) { b.SetEnabled(false); }, true}),
    [](const ::testing::TestParamInfo<RoutineOwnerCase>& caseInfo) {
        return std::string(caseInfo.param.Name);
    });

// Routines that end their own owner from inside a step.
FrameRoutine EndsItsOwner(SceneObject* self, int how, std::shared_ptr<int> steps, Subscription* handle) {
    for (;;) {
        ++*steps;
        // The first step runs inside StartRoutine, before the caller has stored the handle.
        // Waiting for the second step means the routine is resumed by the frame loop and the
        // handle is there to dispose.
        if (*steps == 2) {
            switch (how) {
            case 0:
                self->SetActive(false);
                break;
            case 1:
                SceneObject::Destroy(*self);
                break;
            case 2:
                handle->Dispose();
                break;
            case 3:
                Engine::Current().Scenes().LoadScene("Empty");
                break;
            }
        }
        // Still reached after the owner was ended above, so the coroutine's own frame has to stay
        // alive until this yield suspends it; destroying a running coroutine is undefined
        // behaviour.
        co_yield RoutineWait::NextFrame();
    }
}

TEST_F(EngineTest, RoutineEndingItsOwnerFromInsideAStepStopsCleanly) {
    engine->Scenes().RegisterBuilder("Empty", [](Scene&) {});
    // One pass for each case of the switch in EndsItsOwner.
    for (int how = 0; how < 4; ++how) {
        SceneObject& obj = Make("self");
        auto& b = obj.AddBehaviour<Counter>();
        auto steps = std::make_shared<int>(0);
        Subscription handle;
        // The routine gets the address of the local handle, which therefore has to outlive its
        // last step.
        handle = b.StartRoutine(EndsItsOwner(&obj, how, steps, &handle));
        engine->RunFrames(5);
        // One step at the start and one in the first of the five frames; the other four must add
        // nothing.
        EXPECT_EQ(*steps, 2) << "way " << how;
        // For way 2 this is a second Dispose on the same handle, so repeating it has to be
        // harmless.
        handle.Dispose();
        engine->Scenes().LoadScene("Empty");
    }
}

FrameRoutine Throws(std::shared_ptr<int> steps) {
    ++*steps;
    // The throw comes after this wait, so the error surfaces while the runner resumes the routine,
    // not inside StartRoutine.
    co_yield RoutineWait::NextFrame();
    throw std::runtime_error("boom");
}

// Both routines run on the same behaviour. The failing one counts once and throws on its first
// resume; the healthy one counts once at the start and once in each of three frames, giving 4.
TEST_F(EngineTest, RoutineErrorIsLoggedAndEndsOnlyThatRoutine) {
    auto& b = Make("r").AddBehaviour<Counter>();
    engine->RunFrames(1);
    auto failing = std::make_shared<int>(0);
    auto healthy = std::make_shared<int>(0);
    Subscription a = b.StartRoutine(Throws(failing));
    Subscription c = b.StartRoutine(CountSteps(&b, healthy));
    engine->RunFrames(3);
    EXPECT_TRUE(log.Contains("A routine stopped on an error: boom"));
    EXPECT_EQ(*failing, 1);
    EXPECT_EQ(*healthy, 4);
}

// Zero steps means that not even the part before the first wait ran: calling CountSteps only
// creates the coroutine, and StartRoutine declines to run it. The caller learns of this from an
// inactive handle and a single warning.
TEST_F(EngineTest, RoutineStartedOnASwitchedOffObjectDoesNotRun) {
    SceneObject& obj = Make("off");
    auto& b = obj.AddBehaviour<Counter>();
    obj.SetActive(false);
    auto steps = std::make_shared<int>(0);
    Subscription h = b.StartRoutine(CountSteps(&b, steps));
    engine->RunFrames(2);
    EXPECT_EQ(*steps, 0);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

} // namespace
} // namespace wf::test
