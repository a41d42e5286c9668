/*
 * Turns step times into progress values for a callback, and wraps a delay as a task.
 */
#include "framework/ui/UITween.h"

#include "framework/core/CorCol.h"
#include "platform/async/Awaiters.h"

#include <stdexcept>

namespace wf {

AsyncTask<> UITween::Lerp01(float duration, TimeScaleType timeScale, std::function<void(float)> valueUpdate,
                            CancellationToken token) {
    if (!valueUpdate) {
        throw std::invalid_argument("valueUpdate");
    }
    const bool fixed = IsFixedTimeScale(timeScale);
    double t = 0.0;
    for (;;) {
        if (t >= 1.0) {
            co_return;
        }
        // A duration of zero or less reports 1 once and avoids the division. With a duration of
        // 0.5 and steps of 0.2 the reports are 0.4, 0.8 and 1.2.
        t += duration > 0.0f ? double(CorCol::StepTime(timeScale)) / duration : 1.0;
        valueUpdate(float(t));
        if (fixed) {
            co_await NextFixedStep(token);
        } else {
            co_await NextFrame(token);
        }
    }
}

AsyncTask<> UITween::Wait(float seconds, TimeScaleType timeScale) {
    co_await Delay(seconds, timeScale);
}

} // namespace wf
