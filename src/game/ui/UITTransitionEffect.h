// A window transition that reveals an overlay through the platform's transition effect (factor
// 0: invisible, 1: fully shown) in unscaled time, keeps it up while the windows change and the
// caller's task runs (at least HiddenDuration scaled seconds), then hides it again.
#pragma once

#include "framework/ui/UITransition.h"

namespace wf {

class TransitionEffect;

class UITTransitionEffect : public UITransition {
public:
    struct Settings {
        TransitionEffect* Effect = nullptr;
        float OneWayDuration = 0.3f;
        float HiddenDuration = 0.2f;
    };
    explicit UITTransitionEffect(Settings settings);

protected:
    void BeforeStart() override;
    AsyncTask<> Transition(UIWindow* currentWindow, UIWindow* nextWindow, TaskFactory taskToAwait) override;

private:
    TransitionEffect* _transitionEffect;
    float _oneWayDuration;
    float _hiddenDuration;
};

} // namespace wf
