/*
 * Sets one uniform scale on all three axes through the UIAnimation hooks. OnCreation must read the
 * resting scale before BeforeStart replaces it, since ResetDefaultState writes that value back.
 */
#include "game/ui/UIAScale.h"

#include "framework/ui/UITween.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <stdexcept>

namespace wf {

UIAScale::UIAScale(Settings settings)
    : _scaleTarget(settings.ScaleTarget), _startScale(settings.StartScale), _endScale(settings.EndScale),
      _duration(settings.Duration),
      _curve(settings.Curve ? *settings.Curve : AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f)) {
    if (!_scaleTarget) {
        throw std::invalid_argument("settings.ScaleTarget");
    }
}

void UIAScale::SetUniformScale(float scale) {
    _scaleTarget->GetTransform().SetLocalScale(glm::vec3(scale));
}

AsyncTask<> UIAScale::OnCreation() {
    // A target resting at (1, 2, 1) would be reset to (1, 1, 1).
    _defaultScale = _scaleTarget->GetTransform().LocalScale().x;
    co_return;
}

void UIAScale::BeforeStart() {
    SetUniformScale(_startScale);
}

void UIAScale::ResetDefaultState() {
    SetUniformScale(_defaultScale);
}

AsyncTask<> UIAScale::Play(CancellationToken token) {
    float from = _startScale;
    float to = _endScale;
    AsyncTask<> run = UITween::Lerp01(
        _duration, TimeScaleType::UNSCALED,
        [this, from, to](float t) {
            // Only the curve's input is clamped. From 0.8 to 1, a curve value of 0.5 gives 0.9,
            // and 1.1 would overshoot to 1.02.
            SetUniformScale(from + (to - from) * _curve.Evaluate(std::clamp(t, 0.0f, 1.0f)));
        },
        token);
    co_await run;
}

} // namespace wf
