// A window transition that fades the old window and its departing panels out while the new
// window and its arriving panels fade in, through their canvas groups, in scaled time.
//
// Both fractions are of Duration: the old side fades over ClosingWindowFadeEnd x Duration, the
// new side starts at OpeningWindowFadeStart x Duration (after the caller's task) and fades in
// over the rest. With the defaults (1, 0, 1) it is a plain one-second cross-fade.
#pragma once

#include "framework/ui/UITransition.h"
#include "platform/reactive/SubscriptionBag.h"

namespace wf {

class UITCrossFade : public UITransition {
public:
    struct Settings {
        float ClosingWindowFadeEnd = 1.0f;
        float OpeningWindowFadeStart = 0.0f;
        float Duration = 1.0f;
    };
    UITCrossFade() : UITCrossFade(Settings{}) {}
    explicit UITCrossFade(Settings settings);

protected:
    AsyncTask<> Transition(UIWindow* currentWindow, UIWindow* nextWindow, TaskFactory taskToAwait) override;
    void OnDisabled() override { _fades.Clear(); }

private:
    float _closingWindowFadeEnd;
    float _openingWindowFadeStart;
    float _duration;
    // The fade routines of the running play.
    SubscriptionBag _fades;
};

} // namespace wf
