// The frame loop and Time: deltas and clocks, physics steps whatever the frame rate, the time
// scale, pausing without running in the background, and the per-frame signals.
#include "support/EngineTest.h"
#include "support/HookRecorder.h"
#include "support/TaskProgress.h"

#include <algorithm>
#include <gmock/gmock.h>

namespace wf::test {
namespace {

using ::testing::ElementsAre;

// A backend whose frames each take a chosen real time that the loop measures as it does on a
// device (no simulated frame length), stalls included.
class SteadyBackend : public HeadlessBackend {
public:
    explicit SteadyBackend(double frameSeconds) : _frame(frameSeconds) {}
    double SimulatedFrameSeconds() const override { return 0.0; }
    // Ignores the wait the loop asks for and moves the clock by the whole chosen frame, so the
    // frame rate under test depends on the constructor's value alone.
    void WaitForNextFrame(double) override { AdvanceClock(_frame); }

private:
    double _frame;
};

class StepCounter : public Behaviour {
public:
    int Fixed = 0;
    // Sampled inside the hook, because after the frame DeltaTime no longer has to read as the
    // step's length.
    std::vector<float> FixedDeltas;

protected:
    void OnFixedUpdate() override {
        ++Fixed;
        FixedDeltas.push_back(Time::DeltaTime());
    }
};

struct FrameRateCase {
    const char* Name;
    double FrameSeconds;
    int Frames;
    // For example 30 frames of 1/30 s make 1 s of game time, and 1 s / 0.02 s is 50 steps.
    int64_t Steps; // physics steps run by the end
};

class FixedStepsAtAnyFrameRate : public ::testing::TestWithParam<FrameRateCase> {};

TEST_P(FixedStepsAtAnyFrameRate, StepCountFollowsGameTimeNotFrames) {
    const FrameRateCase& c = GetParam();
    Engine engine(std::make_unique<SteadyBackend>(c.FrameSeconds));
    auto& counter = engine.Scenes().ActiveScene().CreateObject("c").AddBehaviour<StepCounter>();
    // The first frame has a delta of zero and so adds no game time. Running it apart makes each of
    // the c.Frames that follow count with its full length.
    engine.RunFrames(1);
    auto p = std::make_shared<TaskProgress>();
    // Started before any physics step has run: 0.1 s / 0.02 s is 5, so the wait must end at step 5
    // even where a stalled frame runs five steps at once.
    RunParallel(AwaitAndNote([] { return Delay(0.1, TimeScaleType::FIXED); }, p));
    engine.RunFrames(c.Frames);
    EXPECT_EQ(Time::FixedStepCount(), c.Steps);
    // Time's own counter and the number of hook calls must agree, which shows that no step went by
    // without OnFixedUpdate.
    EXPECT_EQ(counter.Fixed, c.Steps);
    EXPECT_NEAR(Time::FixedTimeSinceStart(), 0.02 * double(c.Steps), 1e-9);
    for (float d : counter.FixedDeltas) {
        EXPECT_FLOAT_EQ(d, 0.02f) << "DeltaTime inside a physics step is the step's";
    }
    ASSERT_TRUE(p->Resumed);
    EXPECT_EQ(p->ResumedFixedStep, 5) << "a FIXED wait counts physics steps, whatever the frame rate";
}

INSTANTIATE_TEST_SUITE_P(
    Rates, FixedStepsAtAnyFrameRate,
    ::testing::Values(FrameRateCase{"Fps30", 1.0 / 30.0, 30, 50}, FrameRateCase{"Fps60", 1.0 / 60.0, 60, 50},
                      FrameRateCase{"Fps144", 1.0 / 144.0, 144, 50}, FrameRateCase{"Fps20", 0.05, 20, 50},
                      // A stall counts as 0.1 s at most, which is five steps.
                      FrameRateCase{"StalledFrames", 2.0, 3, 15}),
    [](const ::testing::TestParamInfo<FrameRateCase>& caseInfo) { return std::string(caseInfo.param.Name); });

using FrameLoop = EngineTest;

TEST_F(FrameLoop, ClocksAndDeltasAdvanceFrameByFrame) {
    engine->RunFrames(1);
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f) << "the first frame has no frame before it";
    engine->RunFrames(6);
    // Frames count from 0, so the seventh is number 6. Game time holds six deltas, 6/60 = 0.1 s,
    // while the real clock also counts the first frame and reads 7/60 s.
    EXPECT_EQ(Time::FrameCount(), 6);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 60.0f);
    EXPECT_NEAR(Time::TimeSinceStart(), 0.1, 1e-9);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 7.0 / 60.0, 1e-9);

    Time::SetTimeScale(0.5f);
    engine->RunFrames(6);
    // Six frames at half speed add 6 × 0.5/60 = 0.05 s to the 0.1 s before them; the unscaled
    // clock adds the full 0.1 s.
    EXPECT_NEAR(Time::TimeSinceStart(), 0.15, 1e-9);
    EXPECT_NEAR(Time::UnscaledTimeSinceStart(), 0.2, 1e-9);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f / 60.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60.0f);
    // A step of 0.02 s of game time at scale 0.5 lasts 0.02 / 0.5 = 0.04 s of real time.
    EXPECT_FLOAT_EQ(Time::FixedUnscaledDeltaTime(), 0.04f) << "a slowed game steps less often in real time";

    // A negative scale is clamped to zero, so game time can stop but not run backwards.
    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(FrameLoop, PausedWithoutRunningInTheBackgroundNothingMoves) {
    auto& counter = Make("c").AddBehaviour<StepCounter>();
    std::vector<std::string> journal;
    auto& r = Make("r").AddBehaviour<HookRecorder>(journal, "r");
    // Running in the background is on by default, so it must be turned off for the pause to halt
    // updates, steps and game time.
    Time::SetRunInBackground(false);
    engine->RunFrames(10);
    int updates = r.Updates;
    int steps = counter.Fixed;
    double time = Time::TimeSinceStart();
    engine->NotifyPause(true);
    engine->RunFrames(10);
    EXPECT_EQ(r.Updates, updates);
    EXPECT_EQ(counter.Fixed, steps);
    EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), time);
    engine->NotifyPause(false);
    engine->RunFrames(1);
    // One update only: the ten paused frames are not made up for after the resume.
    EXPECT_EQ(r.Updates, updates + 1);
    // The recorder writes to a local journal while the fixture's engine outlives this body, so its
    // object goes before the journal does.
    engine->Scenes().UnloadAll();
}

TEST_F(FrameLoop, ADrawnFrameIntervalSkipsOnlyTheDrawing) {
    auto& counter = Make("c").AddBehaviour<StepCounter>();
    std::vector<std::string> journal;
    auto& r = Make("r").AddBehaviour<HookRecorder>(journal, "r");
    std::vector<int64_t> drawn;
    Subscription drawing = engine->Drawing().Subscribe([&] { drawn.push_back(Time::FrameCount()); });
    engine->SetDrawnFrameInterval(4);
    engine->RunFrames(10);
    EXPECT_THAT(drawn, ElementsAre(0, 4, 8));
    EXPECT_EQ(r.Updates, 10) << "every frame still updates";
    const int steps = counter.Fixed;
    // Ten frames hold nine deltas: 9/60 s / 0.02 s = 7.5, and the tolerance of 1 accepts 7 or 8
    // steps.
    EXPECT_NEAR(steps, 9.0 / 60.0 / Time::FixedStep, 1.0) << "physics follows game time, drawn or not";

    engine->SetDrawnFrameInterval(1);
    engine->RunFrames(2);
    EXPECT_THAT(drawn, ElementsAre(0, 4, 8, 10, 11));
    EXPECT_THROW(engine->SetDrawnFrameInterval(0), std::invalid_argument);
    engine->Scenes().UnloadAll();
}

TEST_F(FrameLoop, EveryUpdateAndPlatformEventsReachSubscribersInOrder) {
    std::vector<std::string> order;
    Make("r").AddBehaviour<HookRecorder>(order, "r", true);
    Subscription every = engine->EveryUpdate().Subscribe([&] { order.push_back("every"); });
    Subscription events = engine->PlatformEvents().Subscribe([&](const PlatformEvent& e) {
        order.push_back(e.Type == PlatformEventType::PointerDown ? "down" : "other");
    });
    engine->RunFrames(1);
    // Drops what the first frame logged, so that only one ordinary frame is compared.
    order.clear();
    PlatformEvent down;
    down.Type = PlatformEventType::PointerDown;
    down.Position = {10, 20};
    engine->InjectEvent(down);
    engine->RunFrames(1);
    // Input comes ahead of the updates, so a behaviour can react to it in the same frame;
    // EveryUpdate falls between Update and LateUpdate.
    EXPECT_THAT(order, ElementsAre("down", "r.Update", "every", "r.LateUpdate"));
    engine->Scenes().UnloadAll();
}

TEST_F(FrameLoop, QuitEventEndsARunAndTellsEveryone) {
    std::vector<std::string> journal;
    Make("r").AddBehaviour<HookRecorder>(journal, "r");
    PlatformEvent quit;
    quit.Type = PlatformEventType::Quit;
    backend->Push(quit);
    // The limit of 100 frames ends the test even if the quit were missed.
    engine->Run({.Frames = 100});
    EXPECT_TRUE(engine->QuitRequested());
    EXPECT_EQ(Time::FrameCount(), 0) << "the run stops after the frame that saw the quit";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.Quit"), 1);
    engine->NotifyQuit(); // once only
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.Quit"), 1);
    engine->Scenes().UnloadAll();
}

} // namespace
} // namespace wf::test
