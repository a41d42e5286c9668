/*
 * Derives two click streams from a button's click signal, each by putting one limiting operator on
 * it.
 */
#include "framework/ui/IObservableExtension.h"

#include "platform/loop/Time.h"
#include "platform/ui/Button.h"

namespace wf {

Observable<Unit> IObservableExtension::OnThrottledClickAsObservable(const Button& button,
                                                                    float throttleTime) {
    // With 0.5 seconds, a click at 10.0 passes, one at 10.3 is dropped and one at 10.6 passes.
    return ToObservable(button.OnClick).ThrottleFirst(throttleTime, [] {
        return Time::UnscaledTimeSinceStart();
    });
}

Observable<Unit> IObservableExtension::OnFirstClickAsObservable(const Button& button) {
    return ToObservable(button.OnClick).First();
}

} // namespace wf
