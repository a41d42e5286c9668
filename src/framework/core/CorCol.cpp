/*
 * Two coroutines, Timer and Lerp, do the work here; the public overloads fill in the default time
 * base, check the callback and forward to them. Both add the current step's share of the total
 * length to a fraction t and test it at the top of the next step, so finishing comes one step
 * after t reaches 1. StepTime is read anew on every step, so a changed time scale takes effect
 * midway.
 */
#include "framework/core/CorCol.h"

#include "platform/loop/Time.h"

#include <optional>
#include <stdexcept>

namespace wf {

namespace {

// The wait must match the time base: a fixed delta added once per frame would make progress depend
// on the frame rate.
RoutineWait NextStep(TimeScaleType t) {
    return IsFixedTimeScale(t) ? RoutineWait::NextFixedStep() : RoutineWait::NextFrame();
}

// Parameters are taken by value so that the coroutine keeps its own copies across steps. With
// delay 1 and steps of 0.25, t reaches 1 in the fourth step and the action runs in the fifth.
FrameRoutine Timer(float delay, TimeScaleType timeScale, CorCol::Action action) {
    double t = 0.0; // double: a float sum of 0.2 five times falls short of 1 and costs a step
    for (;;) {
        if (t >= 1.0) {
            if (action) {
                action();
            }
            co_return;
        }
        // A zero delay counts as done after one step (the division would give infinity anyway).
        t += delay > 0.0f ? double(CorCol::StepTime(timeScale)) / delay : 1.0;
        co_yield NextStep(timeScale);
    }
}

FrameRoutine Lerp(float duration, std::optional<AnimationCurve> curve, TimeScaleType timeScale,
                  CorCol::ValueUpdate valueUpdate, CorCol::Action onComplete) {
    double t = 0.0;
    for (;;) {
        if (t >= 1.0) {
            if (onComplete) {
                onComplete();
            }
            co_return;
        }
        // A duration of zero or less sets t to 1 at once, giving a single report of 1.
        t += duration > 0.0f ? double(CorCol::StepTime(timeScale)) / duration : 1.0;
        valueUpdate(curve ? curve->Evaluate(float(t)) : float(t));
        co_yield NextStep(timeScale);
    }
}

} // namespace

float CorCol::StepTime(TimeScaleType timeScale) {
    switch (timeScale) {
    case TimeScaleType::NORMAL:
        return Time::DeltaTime();
    case TimeScaleType::UNSCALED:
        return Time::UnscaledDeltaTime();
    case TimeScaleType::FIXED:
        return Time::FixedDeltaTime();
    case TimeScaleType::FIXED_UNSCALED:
        return Time::FixedUnscaledDeltaTime();
    }
    return 0.0f;
}

FrameRoutine CorCol::DelayAction(float delay, Action action) {
    return Timer(delay, TimeScaleType::NORMAL, std::move(action));
}
FrameRoutine CorCol::DelayAction(float delay, TimeScaleType timeScale, Action action) {
    return Timer(delay, timeScale, std::move(action));
}
FrameRoutine CorCol::Delay(float delay, TimeScaleType timeScale) {
    // With an empty action Timer skips the call and simply ends.
    return Timer(delay, timeScale, {});
}

FrameRoutine CorCol::LerpValue01(float duration, ValueUpdate valueUpdate, Action onComplete) {
    return LerpValue01(duration, TimeScaleType::NORMAL, std::move(valueUpdate), std::move(onComplete));
}
FrameRoutine CorCol::LerpValue01(float duration, const AnimationCurve& curve, ValueUpdate valueUpdate,
                                 Action onComplete) {
    return LerpValue01(duration, curve, TimeScaleType::NORMAL, std::move(valueUpdate), std::move(onComplete));
}
FrameRoutine CorCol::LerpValue01(float duration, TimeScaleType timeScale, ValueUpdate valueUpdate,
                                 Action onComplete) {
    // Checked in this plain function so that the throw reaches the caller directly; inside the
    // coroutine Lerp it would go through the routine's own exception handling.
    if (!valueUpdate) {
        throw std::invalid_argument("valueUpdate");
    }
    return Lerp(duration, std::nullopt, timeScale, std::move(valueUpdate), std::move(onComplete));
}
FrameRoutine CorCol::LerpValue01(float duration, const AnimationCurve& curve, TimeScaleType timeScale,
                                 ValueUpdate valueUpdate, Action onComplete) {
    if (!valueUpdate) {
        throw std::invalid_argument("valueUpdate");
    }
    return Lerp(duration, curve, timeScale, std::move(valueUpdate), std::move(onComplete));
}

} // namespace wf
