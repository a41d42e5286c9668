// Click streams of a UI button: throttled (the first click passes, further clicks within the
// throttle time of a passed one are dropped) and first-only (the next click, then the stream ends).
//
// The streams subscribe to the button's OnClick per subscriber and stay safe after the button is
// gone (subscribing then gives an empty handle).
#pragma once

#include "platform/reactive/Observable.h"

namespace wf {

class Button;

class IObservableExtension {
public:
    // Throttle-first over unscaled (real frame) time, so a paused game does not stall buttons.
    static Observable<Unit> OnThrottledClickAsObservable(const Button& button, float throttleTime);
    static Observable<Unit> OnFirstClickAsObservable(const Button& button);
};

} // namespace wf
