// The waits a coroutine can co_await; each ends with OperationCanceledError if the coroutine's own
// token (or the explicit one given) is cancelled before it is resumed.
#pragma once

#include "platform/async/AsyncTask.h"
#include "platform/async/Scheduler.h"

#include <memory>
#include <vector>

namespace wf {

namespace detail {

Scheduler& CurrentScheduler();

struct SchedulerAwaiter {
    Scheduler::Wait wait;
    CancellationToken explicitToken;
    bool cancelled = false;

    // A condition that already holds goes on at once, without waiting for the frame loop.
    bool await_ready() const {
        return wait.kind == Scheduler::Wait::Kind::Until && !explicitToken.IsCancellationRequested() &&
               !AmbientToken::Current().IsCancellationRequested() && wait.condition();
    }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        CancellationToken owner;
        if constexpr (std::is_base_of_v<PromiseBase, P>) {
            owner = h.promise().token;
        }
        CurrentScheduler().Add(h, std::move(wait), owner, explicitToken, &cancelled);
    }
    void await_resume() const {
        if (cancelled) {
            throw OperationCanceledError();
        }
    }
};

} // namespace detail

// Resumes in the next frame's update pass.
detail::SchedulerAwaiter NextFrame(CancellationToken token = {});
// Resumes after the next physics step.
detail::SchedulerAwaiter NextFixedStep(CancellationToken token = {});
// Resumes in this frame's late pass (or the next frame's, when already past it).
detail::SchedulerAwaiter EndOfFrame(CancellationToken token = {});
// Resumes once `seconds` have passed in the given time base (at least one step later).
detail::SchedulerAwaiter Delay(double seconds, TimeScaleType timeBase = TimeScaleType::NORMAL,
                               CancellationToken token = {});
// Resumes once `seconds` of the real-time clock have passed (time-outs of registration waits).
detail::SchedulerAwaiter DelayRealtime(double seconds, CancellationToken token = {});
// Resumes in the first update pass (this one included) in which `condition` holds.
detail::SchedulerAwaiter WaitUntil(std::function<bool()> condition, CancellationToken token = {});

// Completes when every task has completed; rethrows the first error after all are done.
AsyncTask<> WhenAll(std::vector<AsyncTask<>> tasks);

// A completion that other code signals: the awaiting coroutine resumes in the next phase after
// SetResult (so never inside the caller's stack).
template <class T> class Completion {
    struct State {
        T value{};
        // Shared by every waiter, so any number of coroutines may await the same completion.
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
    };

public:
    Completion() : _state(std::make_shared<State>()) {}
    // Completes with `value`; only the first result counts.
    void SetResult(T value) {
        if (*_state->done) {
            return;
        }
        _state->value = std::move(value);
        *_state->done = true;
    }
    bool IsDone() const { return *_state->done; }

    struct Awaiter {
        std::shared_ptr<State> state;
        detail::SchedulerAwaiter inner;
        bool await_ready() const noexcept { return *state->done; }
        template <class P> void await_suspend(std::coroutine_handle<P> h) {
            inner.wait.kind = Scheduler::Wait::Kind::External;
            inner.wait.signalled = state->done;
            inner.await_suspend(h);
        }
        T await_resume() {
            inner.await_resume();
            return state->value;
        }
    };
    Awaiter operator co_await() const { return Awaiter{_state, {}}; }

private:
    std::shared_ptr<State> _state;
};

} // namespace wf
