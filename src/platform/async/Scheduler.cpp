/*
 * Parks suspended coroutines in a list and resumes them from the frame loop. The wait functions
 * build an awaiter, whose suspension calls Add; RunPhase then takes out the waiters that are due
 * or cancelled and resumes them under their owner's token. A cancelled waiter is resumed too, with
 * its flag set, so that its await throws and the coroutine unwinds normally. CancelAll does the
 * same for every waiter, whatever it waits for.
 */
#include "platform/async/Scheduler.h"

#include "platform/async/Awaiters.h"
#include "platform/core/Log.h"
#include "platform/loop/RunState.h"
#include "platform/loop/Time.h"

#include <typeinfo>
#include <utility>

namespace wf {

namespace detail {

Scheduler& CurrentScheduler() {
    static Scheduler fallback; // coroutines awaited outside an engine (tools) still park somewhere
    return RunState::HasCurrent() ? RunState::Current().GetScheduler() : fallback;
}

void ReportUnhandledTaskError(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const OperationCanceledError&) {
        // An owner went away mid-wait: the intended way for its work to end.
    } catch (const std::exception& e) {
        Log::Error(std::string("Unhandled error in an asynchronous task: ") + e.what());
    } catch (...) {
        Log::Error("Unhandled error in an asynchronous task (not a std::exception)");
    }
}

} // namespace detail

void Scheduler::Add(std::coroutine_handle<> handle, Wait wait, CancellationToken owner,
                    CancellationToken explicitToken, bool* cancelled) {
    wait.registeredFrame = Time::FrameCount();
    wait.registeredFixedStep = Time::FixedStepCount();
    if (wait.kind == Wait::Kind::Delay) {
        // Until now `until` held a duration; adding the clock makes it a point in time. Delay(2)
        // awaited at clock 5 is due at 7.
        wait.until += Time::Clock(wait.timeBase);
    } else if (wait.kind == Wait::Kind::RealtimeDelay) {
        wait.until += Time::RealtimeSinceStartup();
    }
    // An end-of-frame wait begun in the late pass itself belongs to the next frame's.
    long long lateFrame = Time::FrameCount() + (_inLatePhase ? 1 : 0);
    _waiters.push_back(
        Waiter{handle, std::move(wait), std::move(owner), std::move(explicitToken), cancelled, lateFrame});
    // A coroutine that catches its cancellation during CancelAll and waits again lands here; the
    // mark makes that new wait end cancelled as well.
    if (_shuttingDown) {
        *_waiters.back().cancelled = true;
    }
}

bool Scheduler::IsDue(const Waiter& w, SchedulerPhase phase) const {
    using K = Wait::Kind;
    const Wait& wait = w.wait;
    switch (wait.kind) {
    case K::NextFrame:
        return phase == SchedulerPhase::Update && Time::FrameCount() > wait.registeredFrame;
    case K::NextFixedStep:
        return phase == SchedulerPhase::FixedStep && Time::FixedStepCount() > wait.registeredFixedStep;
    case K::EndOfFrame:
        return phase == SchedulerPhase::Late && Time::FrameCount() >= w.lateFrame;
    case K::Delay:
        // A fixed time base is checked only in the physics phase and the others only in the update
        // phase, each at least one step or frame after registration. The small tolerance keeps
        // rounding in the summed clock from costing an extra step.
        if (IsFixedTimeScale(wait.timeBase)) {
            return phase == SchedulerPhase::FixedStep && Time::FixedStepCount() > wait.registeredFixedStep &&
                   Time::Clock(wait.timeBase) >= wait.until - 1e-9;
        }
        return phase == SchedulerPhase::Update && Time::FrameCount() > wait.registeredFrame &&
               Time::Clock(wait.timeBase) >= wait.until - 1e-9;
    case K::RealtimeDelay:
        return phase == SchedulerPhase::Update && Time::RealtimeSinceStartup() >= wait.until - 1e-9;
    case K::Until:
        return phase == SchedulerPhase::Update && wait.condition();
    case K::External:
        // No phase is required, so a signalled completion resumes its waiter in whichever phase
        // runs next, or in the next round of the current one.
        return *wait.signalled;
    }
    return false;
}

void Scheduler::RunPhase(SchedulerPhase phase) {
    _inLatePhase = phase == SchedulerPhase::Late;
    // Clears the flag on both ways out: the early return and the end of the last round.
    struct PhaseEnd {
        bool& inLate;
        ~PhaseEnd() { inLate = false; }
    } phaseEnd{_inLatePhase};
    // Resuming may add waiters (and a completion may make another waiter due at once), so take the
    // due ones out first and repeat until none is left for this phase.
    for (int round = 0; round < 64; ++round) {
        std::vector<Waiter> due;
        for (size_t i = 0; i < _waiters.size();) {
            Waiter& w = _waiters[i];
            bool cancelled = w.owner.IsCancellationRequested() || w.explicitToken.IsCancellationRequested();
            if (cancelled || IsDue(w, phase)) {
                if (cancelled) {
                    *w.cancelled = true;
                }
                due.push_back(std::move(w));
                // The last waiter fills the gap and `i` stays put, so that one is checked next.
                // Waiters therefore need not resume in the order they were added.
                _waiters[i] = std::move(_waiters.back());
                _waiters.pop_back();
            } else {
                ++i;
            }
        }
        if (due.empty()) {
            return;
        }
        for (Waiter& w : due) {
            // An earlier resumption in this round may have ended the owner (a scene load destroys
            // the old scene at once): then this one must end cancelled, not go on.
            if (w.owner.IsCancellationRequested() || w.explicitToken.IsCancellationRequested()) {
                *w.cancelled = true;
            }
            // Coroutines started during the resumption inherit this token. The scope also undoes
            // any Replace made when a finishing task hands control to its awaiter.
            AmbientToken::Scope scope(w.owner);
            w.handle.resume();
        }
    }
}

void Scheduler::CancelAll() {
    _shuttingDown = true;
    while (!_waiters.empty()) {
        std::vector<Waiter> all;
        // Resumed coroutines may call Add, so walk a separate list and repeat until no new waiter
        // appears.
        all.swap(_waiters);
        for (Waiter& w : all) {
            *w.cancelled = true;
            AmbientToken::Scope scope(w.owner);
            w.handle.resume();
        }
    }
    _shuttingDown = false;
}

detail::SchedulerAwaiter NextFrame(CancellationToken token) {
    return {Scheduler::Wait{.kind = Scheduler::Wait::Kind::NextFrame}, std::move(token)};
}
detail::SchedulerAwaiter NextFixedStep(CancellationToken token) {
    return {Scheduler::Wait{.kind = Scheduler::Wait::Kind::NextFixedStep}, std::move(token)};
}
detail::SchedulerAwaiter EndOfFrame(CancellationToken token) {
    return {Scheduler::Wait{.kind = Scheduler::Wait::Kind::EndOfFrame}, std::move(token)};
}
detail::SchedulerAwaiter Delay(double seconds, TimeScaleType timeBase, CancellationToken token) {
    return {Scheduler::Wait{.kind = Scheduler::Wait::Kind::Delay, .timeBase = timeBase, .until = seconds},
            std::move(token)};
}
detail::SchedulerAwaiter DelayRealtime(double seconds, CancellationToken token) {
    return {Scheduler::Wait{.kind = Scheduler::Wait::Kind::RealtimeDelay, .until = seconds},
            std::move(token)};
}
detail::SchedulerAwaiter WaitUntil(std::function<bool()> condition, CancellationToken token) {
    return {Scheduler::Wait{.kind = Scheduler::Wait::Kind::Until, .condition = std::move(condition)},
            std::move(token)};
}

// Awaits the tasks in turn, though they already run side by side: waits of 1, 3 and 2 seconds
// started together take about 3. Catching inside the loop lets the remaining tasks still be
// awaited; the error kept is the first in list order, not in time.
AsyncTask<> WhenAll(std::vector<AsyncTask<>> tasks) {
    std::exception_ptr first;
    for (auto& t : tasks) {
        try {
            co_await t;
        } catch (...) {
            if (!first) {
                first = std::current_exception();
            }
        }
    }
    if (first) {
        std::rethrow_exception(first);
    }
}

} // namespace wf
