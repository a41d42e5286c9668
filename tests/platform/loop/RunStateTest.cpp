// RunState: a second engine in the same process starts as the first did, and nothing of a finished
// run (its clock, its waits, its routines, the state registered with a reset) reaches the next.
#include "platform/loop/RunState.h"

#include "platform/async/RoutineRunner.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/scene/ObjectTemplate.h"
#include "support/TaskProgress.h"

#include <gtest/gtest.h>
#include <memory>

namespace wf::test {
namespace {

std::unique_ptr<Engine> MakeEngine() {
    return std::make_unique<Engine>(std::make_unique<HeadlessBackend>());
}

// State of the kind the layers above keep: a value and how often its reset ran.
int gKept = 0;
int gResets = 0;
void ResetKept() {
    gKept = 0;
    ++gResets;
}
const RunState::Reset KeptReset{&ResetKept};
const RunState::Reset KeptResetAgain{&ResetKept}; // the same function twice is kept once

FrameRoutine CountFrames(std::shared_ptr<int> frames) {
    for (;;) {
        ++*frames;
        co_yield RoutineWait::NextFrame();
    }
}

TEST(RunStateTest, ASecondEngineStartsWithTheClockAtZeroAndItsSettingsAtTheirDefaults) {
    {
        auto first = MakeEngine();
        Time::SetTimeScale(0.5f);
        Time::SetTargetFrameRate(30);
        Time::SetRunInBackground(false);
        first->RunFrames(20);
        ASSERT_GT(Time::FrameCount(), 0);
        ASSERT_GT(Time::FixedStepCount(), 0);
    }
    auto second = MakeEngine();
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_EQ(Time::FixedStepCount(), 0);
    EXPECT_EQ(Time::TimeSinceStart(), 0.0);
    EXPECT_EQ(Time::UnscaledTimeSinceStart(), 0.0);
    EXPECT_EQ(Time::FixedTimeSinceStart(), 0.0);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Time::TargetFrameRate(), -1);
    EXPECT_TRUE(Time::RunInBackground());
}

TEST(RunStateTest, RegisteredResetsRunOnceWhenARunBeginsAndOnceWhenItEnds) {
    gKept = 7; // left over from before any engine
    const int before = gResets;
    auto engine = MakeEngine();
    EXPECT_EQ(gKept, 0);
    EXPECT_EQ(gResets, before + 1);
    gKept = 3;
    engine.reset();
    EXPECT_EQ(gKept, 0) << "what a finished run kept is gone with it";
    EXPECT_EQ(gResets, before + 2);
}

TEST(RunStateTest, ATemplateRegisteredInOneRunIsGoneInTheNext) {
    {
        auto first = MakeEngine();
        TemplateRegistry::Register("Tower", [](SceneObject& root) { root.CreateChild("floor"); });
        ASSERT_NE(TemplateRegistry::Find("Tower"), nullptr);
    }
    // Its builder may hold what the finished run owned (an atlas, a font): the next run registers its own.
    EXPECT_EQ(TemplateRegistry::Find("Tower"), nullptr);
    auto second = MakeEngine();
    EXPECT_EQ(TemplateRegistry::Find("Tower"), nullptr);
}

TEST(RunStateTest, OnlyOneRunAtATimeAndTheCurrentEngineGoesWithIt) {
    {
        auto engine = MakeEngine();
        ASSERT_TRUE(Engine::HasCurrent());
        EXPECT_EQ(&Engine::Current(), engine.get());
        EXPECT_EQ(&RunState::Current().GetScheduler(), &engine->GetScheduler());
        EXPECT_THROW(MakeEngine(), std::logic_error);
        EXPECT_EQ(&Engine::Current(), engine.get()) << "the refused engine must not take over";
    }
    EXPECT_FALSE(Engine::HasCurrent());
    EXPECT_FALSE(RunState::HasCurrent());
}

TEST(RunStateTest, WaitsAndRoutinesOfAFinishedRunAreNeverResumedByTheNext) {
    auto waiting = std::make_shared<TaskProgress>();
    auto frames = std::make_shared<int>(0);
    Subscription routine; // held past the run: only the run's end may stop the routine
    {
        auto first = MakeEngine();
        // Neither has an owner that could end it: only the end of the run can.
        AmbientToken::Scope detached(CancellationToken::None());
        RunParallel(AwaitAndNote([] { return Delay(1.0); }, waiting));
        routine = RoutineRunner::Instance().Start(CountFrames(frames), nullptr, nullptr);
        first->RunFrames(10);
        ASSERT_FALSE(waiting->Resumed);
        ASSERT_GT(*frames, 1);
    }
    EXPECT_TRUE(waiting->Cancelled);
    EXPECT_EQ(RoutineRunner::Instance().Count(), 0u);
    const int framesAtEnd = *frames;

    auto second = MakeEngine();
    second->RunFrames(120); // well past the first run's delay
    EXPECT_FALSE(waiting->Resumed);
    EXPECT_EQ(*frames, framesAtEnd);
}

} // namespace
} // namespace wf::test
