// CorCol: the collection of frame coroutines.
// Frame-stepped timers and 0-to-1 interpolations in a chosen time base. Each gives a FrameRoutine
// that the caller starts on a behaviour (so it stops with that behaviour's object).
//
// Timers: the action runs on the first step after the accumulated time reaches the delay, never in
// the step in which the routine starts (a delay of 0 still waits one step). Interpolations report
// t > 0 in the starting step, report the first t that reaches or passes 1 unclamped, and call
// onComplete one step after that last report.
#pragma once

#include "platform/async/FrameRoutine.h"
#include "platform/loop/TimeScaleType.h"
#include "platform/math/AnimationCurve.h"

#include <functional>

namespace wf {

class CorCol {
public:
    using Action = std::function<void()>;
    using ValueUpdate = std::function<void(float)>;

    static FrameRoutine DelayAction(float delay, Action action);
    static FrameRoutine DelayAction(float delay, TimeScaleType timeScale, Action action);
    static FrameRoutine Delay(float delay, TimeScaleType timeScale);

    static FrameRoutine LerpValue01(float duration, ValueUpdate valueUpdate, Action onComplete = {});
    static FrameRoutine LerpValue01(float duration, const AnimationCurve& curve, ValueUpdate valueUpdate,
                                    Action onComplete = {});
    static FrameRoutine LerpValue01(float duration, TimeScaleType timeScale, ValueUpdate valueUpdate,
                                    Action onComplete = {});
    static FrameRoutine LerpValue01(float duration, const AnimationCurve& curve, TimeScaleType timeScale,
                                    ValueUpdate valueUpdate, Action onComplete = {});

    // The step length of a time base right now.
    static float StepTime(TimeScaleType timeScale);
};

} // namespace wf
