// AsyncTask, the scheduler's waits, Completion and WhenAll: results and errors through co_await,
// when each wait resumes, and above all that nothing resumes after its owner is gone.
#include "platform/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/TaskProgress.h"

#include <gmock/gmock.h>
#include <stdexcept>

namespace wf::test {
namespace {

using ::testing::ElementsAre;

// Waits one frame before giving its result, so the awaiting coroutine must itself be suspended and
// later handed the value.
AsyncTask<int> AddNextFrame(int a, int b) {
    co_await NextFrame();
    co_return a + b;
}

// Throws before any wait. The co_return is never reached, but it makes this a coroutine, so the
// exception ends up in the task instead of leaving the call.
AsyncTask<> FailNow(const char* what) {
    throw std::runtime_error(what);
    co_return;
}

// The pointer is read a frame later, so the text must live that long; the callers pass literals.
AsyncTask<> FailNextFrame(const char* what) {
    co_await NextFrame();
    throw std::runtime_error(what);
}

// The vector is held by shared pointer in the coroutine's own frame, so it stays alive however
// long the wait lasts.
AsyncTask<> AwaitCompletion(Completion<int> c, std::shared_ptr<std::vector<int>> got) {
    got->push_back(co_await c);
}

// Shared between the coroutine and the test, which reads it while the task is still waiting and
// again after the end.
struct Outcome {
    bool StartedAtOnce = false;
    int Sum = 0;
    std::string Error;
    bool Finished = false;
};

AsyncTask<> UsesResultsAndErrors(std::shared_ptr<Outcome> out) {
    // Set ahead of the first wait: the test sees it true before any frame has run, which shows
    // that a task starts when it is called.
    out->StartedAtOnce = true;
    out->Sum = co_await AddNextFrame(2, 3);
    try {
        co_await FailNextFrame("late boom");
    } catch (const std::runtime_error& e) {
        out->Error = e.what();
    }
    out->Finished = true;
}

using AsyncTaskTest = EngineTest;

// The body holds two waits of a frame each, one after the other, so the task is still open right
// after the call and three frames are enough to finish it.
TEST_F(AsyncTaskTest, RunsAtOnceAndHandsOnResultsAndErrors) {
    auto out = std::make_shared<Outcome>();
    AsyncTask<> task = UsesResultsAndErrors(out);
    EXPECT_TRUE(out->StartedAtOnce);
    EXPECT_FALSE(task.IsDone());
    engine->RunFrames(3);
    EXPECT_TRUE(task.IsDone());
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_EQ(out->Sum, 5);
    EXPECT_EQ(out->Error, "late boom");
    EXPECT_TRUE(out->Finished);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "an awaited error is not unhandled";
}

// Ways a failing task can end up with nobody awaiting it; each must be logged exactly once.
struct UnhandledCase {
    const char* Name;
    // A case may put its task into `keep` so that it fails while somebody still holds it; the
    // other cases leave the vector empty.
    std::function<void(std::vector<AsyncTask<>>& keep)> Start;
    int Logged;
};

// Each case gets an engine and a log of its own, so the count of errors starts afresh.
class UnhandledTaskError : public EngineTest, public ::testing::WithParamInterface<UnhandledCase> {};

TEST_P(UnhandledTaskError, IsLoggedOnceAndOnlyWhenNobodyAwaitedIt) {
    std::vector<AsyncTask<>> keep;
    // Three frames are time for the error to be thrown, then held tasks are dropped and one more
    // frame runs. The count covers the whole run, so an error logged both when thrown and when
    // dropped would give 2 and fail.
    GetParam().Start(keep);
    engine->RunFrames(3);
    keep.clear(); // held tasks are given up here
    engine->RunFrames(1);
    EXPECT_EQ(log.CountContaining("Unhandled error in an asynchronous task: boom"), GetParam().Logged);
}

// Takes the error by awaiting it, so nothing is left unhandled and the case expects no log line.
AsyncTask<> CatchesItsError() {
    try {
        co_await FailNextFrame("boom");
    } catch (const std::exception&) {
    }
}

// Five seconds is far longer than the four frames of the test, so only the token can end this
// wait.
AsyncTask<> CancelledByItsToken(CancellationToken token) {
    co_await Delay(5.0, TimeScaleType::NORMAL, token);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnhandledTaskError,
    ::testing::Values(
        UnhandledCase{"FailsBeforeItsFirstWaitRunInParallel", [](auto&) { RunParallel(FailNow("boom")); }, 1},
        UnhandledCase{"FailsAfterAWaitRunInParallel", [](auto&) { RunParallel(FailNextFrame("boom")); }, 1},
        UnhandledCase{"FailsWhileHeldThenDropped", [](auto& keep) { keep.push_back(FailNextFrame("boom")); },
                      1},
        UnhandledCase{"DroppedWhileWaitingThenFails", [](auto&) { (void)FailNextFrame("boom"); }, 1},
        UnhandledCase{"AwaitedAndCaught", [](auto&) { RunParallel(CatchesItsError()); }, 0},
        UnhandledCase{"CancelledIsNoError",
                      [](auto&) {
                          // The source is local and gone before the next frame runs, so the
                          // cancellation must hold without it.
                          CancellationTokenSource cts;
                          RunParallel(CancelledByItsToken(cts.Token()));
                          cts.Cancel();
                      },
                      0}),
    [](const ::testing::TestParamInfo<UnhandledCase>& caseInfo) { return std::string(caseInfo.param.Name); });

// Each wait given an explicit token that is cancelled while it waits.
struct WaitCase {
    const char* Name;
    // Builds the wait from a token the test supplies, which lets one test body serve all kinds of
    // wait.
    std::function<detail::SchedulerAwaiter(CancellationToken)> Make;
};

class ExplicitToken : public EngineTest, public ::testing::WithParamInterface<WaitCase> {};

// Cancels in both orders: first while the wait is pending, then with a token that was cancelled
// before the wait was made. Either way the await must end in the cancellation branch and the code
// after it must not run.
TEST_P(ExplicitToken, CancelledTokenEndsTheAwaitWithOperationCanceled) {
    CancellationTokenSource cts;
    auto p = std::make_shared<TaskProgress>();
    engine->RunFrames(1);
    RunParallel(AwaitAndNote([&] { return GetParam().Make(cts.Token()); }, p));
    cts.Cancel();
    engine->RunFrames(3);
    EXPECT_TRUE(p->Cancelled);
    EXPECT_FALSE(p->Resumed);

    // A token already cancelled when the wait begins ends it just the same.
    auto q = std::make_shared<TaskProgress>();
    // Uses the same source again; it stays cancelled, so no second Cancel is needed.
    RunParallel(AwaitAndNote([&] { return GetParam().Make(cts.Token()); }, q));
    engine->RunFrames(3);
    EXPECT_TRUE(q->Cancelled);
    EXPECT_FALSE(q->Resumed);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, ExplicitToken,
    ::testing::Values(
        WaitCase{"NextFrame", [](CancellationToken token) { return NextFrame(token); }},
        WaitCase{"NextFixedStep", [](CancellationToken token) { return NextFixedStep(token); }},
        WaitCase{"EndOfFrame", [](CancellationToken token) { return EndOfFrame(token); }},
        WaitCase{"Delay", [](CancellationToken token) { return Delay(0.02, TimeScaleType::NORMAL, token); }},
        WaitCase{"DelayFixed",
                 [](CancellationToken token) { return Delay(0.02, TimeScaleType::FIXED, token); }},
        WaitCase{"DelayRealtime", [](CancellationToken token) { return DelayRealtime(0.02, token); }},
        WaitCase{"WaitUntilNever",
                 [](CancellationToken token) { return WaitUntil([] { return false; }, token); }}),
    [](const ::testing::TestParamInfo<WaitCase>& caseInfo) { return std::string(caseInfo.param.Name); });

// The condition is true from the start, so the wait could end either way. The token must win, or
// cancelled work would go on for one more step.
TEST_F(AsyncTaskTest, AlreadyCancelledTokenBeatsAConditionThatHolds) {
    CancellationTokenSource cts;
    cts.Cancel();
    auto p = std::make_shared<TaskProgress>();
    RunParallel(AwaitAndNote([&] { return WaitUntil([] { return true; }, cts.Token()); }, p));
    engine->RunFrames(1);
    EXPECT_TRUE(p->Cancelled);
    EXPECT_FALSE(p->Resumed);
}

// When each wait resumes, started between frames (after frame 0). Headless frames are 1/60 s, so
// physics steps fall in frames 2, 3, 4, 5, 6, 8, ...
struct TimingCase {
    const char* Name;
    // Called when the wait begins, after frame 0, so the delay is counted from there.
    std::function<detail::SchedulerAwaiter()> Make;
    long long Frame;     // the frame in which the code after the wait runs
    long long FixedStep; // the physics steps run by then
};

class WaitTiming : public EngineTest, public ::testing::WithParamInterface<TimingCase> {};

// Frame n ends a span of n/60 s and a step takes 0.02 s. Frame 1 is at 0.017 s, too early for a
// step; frame 2 is at 0.033 s and runs the first. Delay(0.1) needs six frames, and by frame 6 five
// steps have run, hence 6 and 5. Two fixed steps for 0.04 s are done in frame 3, at 0.05 s.
TEST_P(WaitTiming, ResumesInTheRightFrame) {
    engine->RunFrames(1);
    auto p = std::make_shared<TaskProgress>();
    RunParallel(AwaitAndNote(GetParam().Make, p));
    // Runs frames 1 to 12; the latest resumption expected is in frame 6, so a wait that is late
    // still gets recorded and fails on the number.
    engine->RunFrames(12);
    ASSERT_TRUE(p->Resumed);
    EXPECT_EQ(p->ResumedFrame, GetParam().Frame);
    EXPECT_EQ(p->ResumedFixedStep, GetParam().FixedStep);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, WaitTiming,
    ::testing::Values(
        TimingCase{"NextFrame", [] { return NextFrame(); }, 1, 0},
        TimingCase{"EndOfFrame", [] { return EndOfFrame(); }, 1, 0},
        TimingCase{"DelayZeroStillWaitsAFrame", [] { return Delay(0.0); }, 1, 0},
        TimingCase{"DelayTenthOfASecond", [] { return Delay(0.1); }, 6, 5},
        TimingCase{"DelayUnscaled", [] { return Delay(0.1, TimeScaleType::UNSCALED); }, 6, 5},
        TimingCase{"NextFixedStep", [] { return NextFixedStep(); }, 2, 1},
        TimingCase{"DelayFixedZeroStillWaitsAStep", [] { return Delay(0.0, TimeScaleType::FIXED); }, 2, 1},
        TimingCase{"DelayFixedFiveSteps", [] { return Delay(0.1, TimeScaleType::FIXED); }, 6, 5},
        TimingCase{"DelayFixedUnscaled", [] { return Delay(0.04, TimeScaleType::FIXED_UNSCALED); }, 3, 2},
        TimingCase{"DelayRealtime", [] { return DelayRealtime(0.1); }, 6, 5},
        TimingCase{"WaitUntil", [] { return WaitUntil([] { return Time::FrameCount() >= 3; }); }, 3, 2}),
    [](const ::testing::TestParamInfo<TimingCase>& caseInfo) { return std::string(caseInfo.param.Name); });

// From the second round on, the wait begins inside the end-of-frame pass that resumed the first.
AsyncTask<> CountEndOfFrames(std::shared_ptr<std::vector<long long>> frames) {
    for (int i = 0; i < 3; ++i) {
        co_await EndOfFrame();
        frames->push_back(Time::FrameCount());
    }
}

// If a wait made during the pass were served by that same pass, all three rounds would run in
// frame 1 and the list would read 1, 1, 1.
TEST_F(AsyncTaskTest, EndOfFrameAwaitedInTheLatePassMeansTheNextFrame) {
    engine->RunFrames(1);
    auto frames = std::make_shared<std::vector<long long>>();
    RunParallel(CountEndOfFrames(frames));
    engine->RunFrames(1);
    EXPECT_THAT(*frames, ElementsAre(1));
    engine->RunFrames(2);
    EXPECT_THAT(*frames, ElementsAre(1, 2, 3));
}

// Time scale: scaled waits stop at 0 and run faster above 1; unscaled and real-time ones do not care.
struct ScaleCase {
    // Name becomes the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* Name;
    float Scale;
    std::function<detail::SchedulerAwaiter()> Make;
    long long Frame; // -1: must not resume within 60 frames
};

class TimeScaleWaits : public EngineTest, public ::testing::WithParamInterface<ScaleCase> {};

// At scale 2 a frame is worth 2/60 s of scaled time, so 0.1 s is reached in frame 3 instead of 6.
// Unscaled waits still take six frames. At scale 0 scaled time stands still and so do the fixed
// steps.
TEST_P(TimeScaleWaits, FollowTheirTimeBase) {
    engine->RunFrames(1);
    // Set before the wait is made, so the whole of the delay runs at this scale.
    Time::SetTimeScale(GetParam().Scale);
    auto p = std::make_shared<TaskProgress>();
    RunParallel(AwaitAndNote(GetParam().Make, p));
    engine->RunFrames(60);
    // Sixty frames are a full second, ten times the delays used, so a wait still open by then is
    // taken as stopped.
    if (GetParam().Frame < 0) {
        EXPECT_FALSE(p->Resumed);
    } else {
        ASSERT_TRUE(p->Resumed);
        EXPECT_EQ(p->ResumedFrame, GetParam().Frame);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeScaleWaits,
    ::testing::Values(
        ScaleCase{"StoppedScaled", 0.0f, [] { return Delay(0.1); }, -1},
        ScaleCase{"StoppedFixed", 0.0f, [] { return Delay(0.1, TimeScaleType::FIXED); }, -1},
        ScaleCase{"StoppedNextFixedStep", 0.0f, [] { return NextFixedStep(); }, -1},
        ScaleCase{"StoppedUnscaled", 0.0f, [] { return Delay(0.1, TimeScaleType::UNSCALED); }, 6},
        ScaleCase{"StoppedRealtime", 0.0f, [] { return DelayRealtime(0.1); }, 6},
        ScaleCase{"StoppedNextFrame", 0.0f, [] { return NextFrame(); }, 1},
        ScaleCase{"DoubleScaled", 2.0f, [] { return Delay(0.1); }, 3},
        ScaleCase{"DoubleFixed", 2.0f, [] { return Delay(0.1, TimeScaleType::FIXED); }, 3},
        ScaleCase{"DoubleUnscaled", 2.0f, [] { return Delay(0.1, TimeScaleType::UNSCALED); }, 6}),
    [](const ::testing::TestParamInfo<ScaleCase>& caseInfo) { return std::string(caseInfo.param.Name); });

// Five frames are far short of 30 seconds. Moving the backend's clock without running frames must
// be enough for the next frame to end the wait.
TEST_F(AsyncTaskTest, DelayRealtimeFollowsTheSimulatedClockWithoutFrames) {
    engine->RunFrames(1);
    auto p = std::make_shared<TaskProgress>();
    RunParallel(AwaitAndNote([] { return DelayRealtime(30.0); }, p));
    engine->RunFrames(5);
    EXPECT_FALSE(p->Resumed);
    backend->AdvanceClock(30.0); // the device stalled for half a minute
    engine->RunFrames(1);
    EXPECT_TRUE(p->Resumed);
    // Frames 0 to 5 have run before the clock jumps, so the next one is 6.
    EXPECT_EQ(p->ResumedFrame, 6);
    // Seven frames at 1/60 s make about 0.12 s; counting the stall would give more than 30.
    EXPECT_LT(Time::UnscaledTimeSinceStart(), 1.0) << "a stall is no game time";
}

// Journal and name are taken by value, so each waiting coroutine keeps its own copies until it
// resumes.
AsyncTask<> AwaitCompletionNoting(Completion<int> c, std::shared_ptr<std::vector<std::string>> journal,
                                  std::string name) {
    int v = co_await c;
    journal->push_back(name + "=" + std::to_string(v));
}

// SetResult only marks the completion as done, and the awaiters go on in the next frame. Code
// after the setter can thus rely on no awaiter having run in between.
TEST_F(AsyncTaskTest, CompletionResumesEveryAwaiterAfterTheSetterReturns) {
    Completion<int> done;
    auto journal = std::make_shared<std::vector<std::string>>();
    RunParallel(AwaitCompletionNoting(done, journal, "a"));
    RunParallel(AwaitCompletionNoting(done, journal, "b"));
    engine->RunFrames(2);
    EXPECT_TRUE(journal->empty());
    done.SetResult(7);
    EXPECT_TRUE(journal->empty()) << "resumed inside SetResult";
    done.SetResult(8); // the first result stands
    engine->RunFrames(1);
    // Both awaiters receive the value, in the order in which they began to wait.
    EXPECT_THAT(*journal, ElementsAre("a=7", "b=7"));

    RunParallel(AwaitCompletionNoting(done, journal, "late")); // already done: goes straight on
    // Checked without running a frame: awaiting a finished completion does not suspend.
    EXPECT_EQ(journal->back(), "late=7");
}

// With no awaiter yet, the second SetResult must still not replace the first value. No frames are
// run, so the awaiter has to get 1 at once.
TEST_F(AsyncTaskTest, CompletionFirstResultStandsEvenBeforeAnyoneAwaits) {
    Completion<int> done;
    done.SetResult(1);
    done.SetResult(2);
    auto got = std::make_shared<std::vector<int>>();
    RunParallel(AwaitCompletion(done, got));
    EXPECT_THAT(*got, ElementsAre(1));
}

// Takes the task by value, so the coroutine owns it for as long as it waits, and turns either
// outcome into one line of the journal.
AsyncTask<> NoteAfter(AsyncTask<> inner, std::shared_ptr<std::vector<std::string>> journal,
                      std::string name) {
    try {
        co_await inner;
        journal->push_back(name + " done");
    } catch (const std::exception& e) {
        journal->push_back(name + " failed: " + e.what());
    }
}

// The name is noted before the throw, so a failing task also leaves its mark and the journal shows
// when each one ended.
AsyncTask<> FramesThenNote(int frames, std::shared_ptr<std::vector<std::string>> journal, std::string name,
                           bool fail) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
    }
    journal->push_back(name);
    if (fail) {
        throw std::runtime_error(name + " broke");
    }
}

// The tasks end after 1, 2 and 3 frames. "all failed" comes last, which shows that the early
// failure does not cut the slower tasks short, and of the two errors only that of "fast" is passed
// on.
TEST_F(AsyncTaskTest, WhenAllWaitsForEveryTaskAndRethrowsTheFirstError) {
    auto journal = std::make_shared<std::vector<std::string>>();
    std::vector<AsyncTask<>> tasks;
    tasks.push_back(FramesThenNote(3, journal, "slow", false));
    tasks.push_back(FramesThenNote(1, journal, "fast", true));
    tasks.push_back(FramesThenNote(2, journal, "mid", true));
    RunParallel(NoteAfter(WhenAll(std::move(tasks)), journal, "all"));
    engine->RunFrames(5);
    EXPECT_THAT(*journal, ElementsAre("fast", "mid", "slow", "all failed: fast broke"));

    journal->clear();
    // Nothing to wait for: an empty list finishes at once, without a frame.
    RunParallel(NoteAfter(WhenAll({}), journal, "none"));
    EXPECT_THAT(*journal, ElementsAre("none done"));
}

// A behaviour that, once started, waits in a loop and notes every resumption on itself and in the
// shared progress. Resuming after it is destroyed would touch freed memory (ASan) and count on.
class LoopingWaiter : public Behaviour {
public:
    // Called again on every turn of the loop, since one wait serves for one resumption. It must be
    // set before the first frame, when OnStart begins the loop.
    std::function<AsyncTask<>()> WaitOnce;
    // This and the two counters below are shared, so the test can read them after the behaviour
    // has been destroyed.
    std::shared_ptr<TaskProgress> P = std::make_shared<TaskProgress>();
    std::shared_ptr<int> Resumes = std::make_shared<int>(0);
    // Starts at -1, a count Resumes cannot have, so the comparison fails if OnDestroyed never
    // runs.
    std::shared_ptr<int> ResumesAtDestroy = std::make_shared<int>(-1);
    int Touched = 0;

protected:
    void OnStart() override { RunParallel(Loop()); }
    void OnDestroyed() override { *ResumesAtDestroy = *Resumes; }

private:
    AsyncTask<> Loop() {
        auto p = P; // the catch block must not reach through `this`
        auto resumes = Resumes;
        try {
            for (;;) {
                co_await WaitOnce();
                // Written through `this` on purpose: a resumption after the destruction would
                // touch the freed behaviour here.
                ++Touched;
                ++*resumes;
            }
        } catch (const OperationCanceledError&) {
            p->Cancelled = true;
        }
    }
};

// Wraps a bare scheduler wait in a task, so that plain waits, nested tasks and WhenAll all fit the
// one type of OwnerCase.
AsyncTask<> Await(detail::SchedulerAwaiter a) {
    co_await a;
}

struct OwnerCase {
    const char* Name;
    std::function<AsyncTask<>()> WaitOnce;
};

class OwnerDestroyedMidWait : public EngineTest, public ::testing::WithParamInterface<OwnerCase> {};

// Frames run first so that the loop is under way, then the owner is destroyed and 30 more frames
// give a stray resumption time to show.
TEST_P(OwnerDestroyedMidWait, NothingAfterTheWaitRunsOnceTheOwnerIsGone) {
    SceneObject& obj = Make("waiter");
    auto& w = obj.AddBehaviour<LoopingWaiter>();
    w.WaitOnce = GetParam().WaitOnce;
    // Copies of the shared pointers are taken while the behaviour exists; `w` must not be used
    // after it is destroyed.
    auto resumes = w.Resumes;
    auto atDestroy = w.ResumesAtDestroy;
    auto p = w.P;
    engine->RunFrames(8);
    SceneObject::Destroy(obj);
    engine->RunFrames(30);
    EXPECT_TRUE(p->Cancelled) << "the wait did not end when its owner went";
    // Compared with the count at OnDestroyed, not at the Destroy call, so resumptions up to that
    // moment are allowed.
    EXPECT_EQ(*resumes, *atDestroy) << "code after a wait ran after its owner was destroyed";
}

// Static, so it outlives every test that waits on it. As nothing sets it, only the owner's end can
// finish that wait.
Completion<int>& NeverSet() {
    static Completion<int> never;
    return never;
}

INSTANTIATE_TEST_SUITE_P(
    Waits, OwnerDestroyedMidWait,
    ::testing::Values(
        OwnerCase{"NextFrame", [] { return Await(NextFrame()); }},
        OwnerCase{"NextFixedStep", [] { return Await(NextFixedStep()); }},
        OwnerCase{"EndOfFrame", [] { return Await(EndOfFrame()); }},
        OwnerCase{"Delay", [] { return Await(Delay(0.03)); }},
        OwnerCase{"DelayFixed", [] { return Await(Delay(0.03, TimeScaleType::FIXED)); }},
        OwnerCase{"DelayUnscaled", [] { return Await(Delay(0.03, TimeScaleType::UNSCALED)); }},
        OwnerCase{"DelayRealtime", [] { return Await(DelayRealtime(0.03)); }},
        OwnerCase{
            "WaitUntil",
            [] { return Await(WaitUntil([f = Time::FrameCount()] { return Time::FrameCount() > f; })); }},
        OwnerCase{"CompletionNeverSet",
                  []() -> AsyncTask<> {
                      auto got = std::make_shared<std::vector<int>>();
                      return AwaitCompletion(NeverSet(), got);
                  }},
        OwnerCase{"NestedTask",
                  [] { return FramesThenNote(2, std::make_shared<std::vector<std::string>>(), "x", false); }},
        OwnerCase{"WhenAll",
                  [] {
                      // One part is due in the next frame and the other after 0.05 s, so the owner
                      // can go while just one of them is still pending.
                      std::vector<AsyncTask<>> both;
                      both.push_back(Await(NextFrame()));
                      both.push_back(Await(Delay(0.05)));
                      return WhenAll(std::move(both));
                  }}),
    [](const ::testing::TestParamInfo<OwnerCase>& caseInfo) { return std::string(caseInfo.param.Name); });

// A behaviour awaiting something that will complete at the very moment it is destroyed.
class CompletionWaiter : public Behaviour {
public:
    // Not owned. The test keeps the completion alive until after the behaviour is gone.
    Completion<int>* Done = nullptr;
    // When true, the result arrives from inside OnDestroyed, at the very point where the wait is
    // also being ended.
    bool SetOnDestroy = false;
    std::shared_ptr<TaskProgress> P = std::make_shared<TaskProgress>();
    int Value = 0;

protected:
    void OnStart() override { RunParallel(Wait()); }
    void OnDestroyed() override {
        if (SetOnDestroy) {
            Done->SetResult(1);
        }
    }

private:
    AsyncTask<> Wait() {
        // A copy in the coroutine's frame, since the catch block may run when the behaviour no
        // longer exists.
        auto p = P;
        try {
            // A local first: gcc 12 checks `this` after the resumption when a member is assigned
            // straight from co_await, which the sanitizer build reports once the owner is gone.
            int v = co_await *Done;
            // The first use of `this` after the wait, so it must not be reached once the owner is
            // gone.
            Value = v;
            p->Resumed = true;
        } catch (const OperationCanceledError&) {
            p->Cancelled = true;
        }
    }
};

// With true the completion is set during the destruction, with false only a frame later, by the
// SetResult(2) of the test. In both the cancellation must win and the result go unused.
TEST_F(AsyncTaskTest, CompletionSetAsItsAwaiterDiesDoesNotResumeIt) {
    for (bool setOnDestroy : {true, false}) {
        Completion<int> done;
        SceneObject& obj = Make("c");
        auto& w = obj.AddBehaviour<CompletionWaiter>();
        w.Done = &done;
        w.SetOnDestroy = setOnDestroy;
        auto p = w.P;
        // The behaviour has to start and reach its wait before it is destroyed, otherwise there
        // would be nothing to cancel.
        engine->RunFrames(2);
        SceneObject::Destroy(obj);
        engine->RunFrames(1);
        done.SetResult(2); // too late in any case
        engine->RunFrames(2);
        EXPECT_FALSE(p->Resumed) << "set on destroy: " << setOnDestroy;
        EXPECT_TRUE(p->Cancelled) << "set on destroy: " << setOnDestroy;
    }
}

// A task made outside any behaviour (a shared service's), awaited by a behaviour that then dies.
AsyncTask<> SharedServiceWork(Completion<int> gate) {
    // Ends when the test sets the gate, so the test chooses a moment after the awaiting behaviour
    // is gone.
    co_await gate;
}

class ServiceUser : public Behaviour {
public:
    // Points to a task that the test owns; the behaviour awaits it without taking it over.
    AsyncTask<>* Shared = nullptr;
    std::shared_ptr<TaskProgress> P = std::make_shared<TaskProgress>();
    int Touched = 0;

protected:
    void OnStart() override { RunParallel(Use()); }

private:
    AsyncTask<> Use() {
        auto p = P;
        try {
            // Awaits the task in place, so it goes on belonging to the test and can finish without
            // this behaviour.
            co_await *Shared;
            ++Touched;
            p->Resumed = true;
        } catch (const OperationCanceledError&) {
            p->Cancelled = true;
        }
    }
};

TEST_F(AsyncTaskTest, AwaiterOfAnotherOwnersTaskDoesNotGoOnAfterItDies) {
    Completion<int> gate;
    // Made in the test body, so no behaviour owns it, and destroying the user must not cancel it.
    AsyncTask<> shared = SharedServiceWork(gate);
    SceneObject& obj = Make("user");
    auto& user = obj.AddBehaviour<ServiceUser>();
    user.Shared = &shared;
    auto p = user.P;
    engine->RunFrames(2);
    SceneObject::Destroy(obj);
    engine->RunFrames(2);
    gate.SetResult(1); // the service finishes long after its user is gone
    engine->RunFrames(2);
    // The two sides part here: the shared task runs to its end, while the coroutine that awaited
    // it was cancelled.
    EXPECT_TRUE(shared.IsDone());
    EXPECT_FALSE(p->Resumed);
    EXPECT_TRUE(p->Cancelled);
}

// A scene load run from a coroutine destroys the loaded scene at once; a coroutine of that scene
// due in the same pass must be cancelled, not resumed on a freed behaviour.
class SceneSwitcher : public Behaviour {
protected:
    void OnStart() override { RunParallel(Switch()); }

private:
    // Static, so it has no `this` to reach through after LoadScene has destroyed objects.
    static AsyncTask<> Switch() {
        co_await NextFrame();
        Engine::Current().Scenes().LoadScene("Empty");
    }
};

// The victim of the scene load: its wait is due in the same pass as the one that loads the new
// scene.
class FrameWaiter : public Behaviour {
public:
    std::shared_ptr<TaskProgress> P = std::make_shared<TaskProgress>();
    int Touched = 0;

protected:
    void OnStart() override { RunParallel(Wait()); }

private:
    AsyncTask<> Wait() {
        auto p = P;
        try {
            co_await NextFrame();
            ++Touched;
            p->Resumed = true;
        } catch (const OperationCanceledError&) {
            p->Cancelled = true;
        }
    }
};

// Both waits are due in one pass. The switcher resumes first and destroys the old scene with the
// victim in it, so the pass must notice that the next wait on its list has lost its owner.
TEST_F(AsyncTaskTest, SceneLoadedMidPassCancelsTheOldScenesWaitsDueInTheSamePass) {
    engine->Scenes().RegisterBuilder("Empty", [](Scene&) {});
    SceneObject& keeper = Make("loader");
    // Takes the loader out of the scene being replaced, so only the victim goes with it.
    keeper.SetDontDestroyOnLoad();
    keeper.AddBehaviour<SceneSwitcher>(); // its wait was queued first, so it resumes first
    // Copies the shared progress out at once; the behaviour itself is gone by the time of the
    // checks.
    auto p = Make("victim").AddBehaviour<FrameWaiter>().P;
    engine->RunFrames(1); // both start and wait for the next frame
    engine->RunFrames(3);
    EXPECT_FALSE(p->Resumed) << "the old scene's coroutine ran after its owner was destroyed";
    EXPECT_TRUE(p->Cancelled);
}

// Builds its own engine instead of using the fixture, because the end of the inner block has to
// destroy it while the waits are pending.
TEST(EngineShutdown, EndsEveryWaitingTaskAsCancelled) {
    // Declared outside the block, as is the completion below, so both outlive the engine and can
    // be used while it shuts down and after.
    std::vector<std::shared_ptr<TaskProgress>> all;
    Completion<int> never;
    {
        Engine engine(std::make_unique<HeadlessBackend>());
        engine.RunFrames(1);
        // Waits that cannot end by themselves here: no frame is run after they begin, so only the
        // shutdown can finish them.
        std::vector<std::function<detail::SchedulerAwaiter()>> waits = {
            [] { return NextFrame(); }, [] { return Delay(100.0); }, [] { return DelayRealtime(100.0); },
            [] { return WaitUntil([] { return false; }); }};
        for (auto& w : waits) {
            all.push_back(std::make_shared<TaskProgress>());
            RunParallel(AwaitAndNote(w, all.back()));
        }
        all.push_back(std::make_shared<TaskProgress>());
        // A task within a task: the cancellation has to pass from the inner wait to the coroutine
        // awaiting it.
        RunParallel(AwaitAndNote([&] { return Await(NextFrame()); }, all.back()));
        all.push_back(std::make_shared<TaskProgress>());
        RunParallel(AwaitAndNote([&] { return AwaitCompletion(never, std::make_shared<std::vector<int>>()); },
                                 all.back()));
    }
    // The number in a failure message follows the order above: 0 to 3 are the plain waits, 4 the
    // nested task and 5 the completion.
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_TRUE(all[i]->Cancelled) << "wait " << i;
        EXPECT_FALSE(all[i]->Resumed) << "wait " << i;
    }
}

} // namespace
} // namespace wf::test
