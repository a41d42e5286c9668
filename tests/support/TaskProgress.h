// How far a test coroutine got after its wait, for the tests of waits, tasks and the frame clock.
#pragma once

#include "platform/async/Awaiters.h"
#include "platform/loop/Time.h"

#include <memory>

namespace wf::test {

// How far a test coroutine got: whether the code after its wait ran, and how it ended.
struct TaskProgress {
    bool Resumed = false;
    bool Cancelled = false;
    bool Failed = false;
    long long ResumedFrame = -1;
    long long ResumedFixedStep = -1;
};

// Runs `wait` (a function making the awaitable) and notes what happened after it.
template <class MakeWait> AsyncTask<> AwaitAndNote(MakeWait makeWait, std::shared_ptr<TaskProgress> p) {
    try {
        co_await makeWait();
        p->Resumed = true;
        p->ResumedFrame = Time::FrameCount();
        p->ResumedFixedStep = Time::FixedStepCount();
    } catch (const OperationCanceledError&) {
        p->Cancelled = true;
        throw;
    } catch (...) {
        p->Failed = true;
        throw;
    }
}

} // namespace wf::test
