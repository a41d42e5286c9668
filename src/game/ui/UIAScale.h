// A show or hide animation that scales a UI rectangle uniformly from a start to an end scale over
// a duration of unscaled time, eased by a curve (the designers' EaseInOut preset; the platform's
// ease-in-out when none is given).
#pragma once

#include "framework/ui/UIAnimation.h"
#include "platform/math/AnimationCurve.h"

#include <optional>

namespace wf {

class RectTransform;

class UIAScale : public UIAnimation {
public:
    struct Settings {
        RectTransform* ScaleTarget = nullptr;
        float StartScale = 0.8f;
        float EndScale = 1.0f;
        float Duration = 0.3f;
        std::optional<AnimationCurve> Curve;
    };
    explicit UIAScale(Settings settings);

    // Records the target's x scale as its resting scale.
    AsyncTask<> OnCreation() override;
    void BeforeStart() override;
    void ResetDefaultState() override;
    AsyncTask<> Play(CancellationToken token) override;

    float DefaultScale() const { return _defaultScale; }

private:
    void SetUniformScale(float scale);

    RectTransform* _scaleTarget;
    float _startScale;
    float _endScale;
    float _duration;
    AnimationCurve _curve;
    float _defaultScale = 1.0f;
};

} // namespace wf
