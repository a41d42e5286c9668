// A show or hide animation that blends a canvas group's opacity from a start to an end value
// over a duration of unscaled time (so it runs while the game is paused).
#pragma once

#include "framework/ui/UIAnimation.h"

namespace wf {

class CanvasGroup;

class UIAFade : public UIAnimation {
public:
    struct Settings {
        CanvasGroup* Target = nullptr;
        float StartAlpha = 0.0f;
        float EndAlpha = 1.0f;
        float Duration = 0.3f;
    };
    explicit UIAFade(Settings settings);

    // Records the target's opacity as its resting value.
    AsyncTask<> OnCreation() override;
    void BeforeStart() override;
    void ResetDefaultState() override;
    AsyncTask<> Play(CancellationToken token) override;

    float DefaultAlpha() const { return _defaultAlpha; }

private:
    CanvasGroup* _target;
    float _startAlpha;
    float _endAlpha;
    float _duration;
    float _defaultAlpha = 1.0f;
};

} // namespace wf
