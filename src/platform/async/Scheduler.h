// Where suspended coroutines wait for the frame loop: next frame, next physics step, end of frame,
// a delay in one of the four time bases, a condition, or a completion signalled by other code.
//
// The frame loop calls RunPhase at fixed points of each frame. A waiter whose tokens are cancelled
// is resumed at the next phase so that it ends with OperationCanceledError; nothing after its wait
// runs.
#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/loop/TimeScaleType.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

namespace wf {

enum class SchedulerPhase { FixedStep, Update, Late };

class Scheduler {
public:
    struct Wait {
        enum class Kind { NextFrame, NextFixedStep, EndOfFrame, Delay, RealtimeDelay, Until, External };
        Kind kind = Kind::NextFrame;
        TimeScaleType timeBase = TimeScaleType::NORMAL;
        double until = 0.0;                   // Delay: the clock value to reach
        std::function<bool()> condition = {}; // Until
        std::shared_ptr<bool> signalled = {}; // External: set by the completing code
        long long registeredFrame = 0;
        long long registeredFixedStep = 0;
    };

    // Resumes `handle` once `wait` holds or a token is cancelled; `cancelled` is set in that case.
    void Add(std::coroutine_handle<> handle, Wait wait, CancellationToken owner,
             CancellationToken explicitToken, bool* cancelled);

    // Resumes every waiter that is due in this phase; called by the frame loop.
    void RunPhase(SchedulerPhase phase);

    // Ends every waiter (engine shut-down): their frames are resumed as cancelled.
    void CancelAll();

    size_t WaiterCount() const { return _waiters.size(); }

private:
    struct Waiter {
        std::coroutine_handle<> handle;
        Wait wait;
        CancellationToken owner;
        CancellationToken explicitToken;
        bool* cancelled;
        long long lateFrame; // EndOfFrame: the frame whose late pass resumes it
    };
    bool IsDue(const Waiter& w, SchedulerPhase phase) const;

    std::vector<Waiter> _waiters;
    bool _shuttingDown = false;
    bool _inLatePhase = false;
};

} // namespace wf
