// The awaitable form of CorCol's 0-to-1 interpolation, for UI animations and transitions that
// must be cancellable: t rises by the step's time / duration in the chosen time base, reported
// from the starting step on (the last report is the first t at or past 1, unclamped), and the
// task completes one step after that last report. A cancelled token ends it at its next step
// with OperationCanceledError.
#pragma once

#include "platform/async/AsyncTask.h"
#include "platform/async/CancellationToken.h"
#include "platform/loop/TimeScaleType.h"

#include <functional>

namespace wf {

class UITween {
public:
    static AsyncTask<> Lerp01(float duration, TimeScaleType timeScale, std::function<void(float)> valueUpdate,
                              CancellationToken token = {});
    // A wait as a task of its own (to await together with others).
    static AsyncTask<> Wait(float seconds, TimeScaleType timeScale);
};

} // namespace wf
