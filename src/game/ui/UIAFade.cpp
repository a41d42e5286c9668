/*
 * Drives one canvas group's Alpha through the UIAnimation hooks. OnCreation has to run before
 * BeforeStart overwrites the opacity, or ResetDefaultState would bring back the start value
 * instead of the resting one.
 */
#include "game/ui/UIAFade.h"

#include "framework/ui/UITween.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <stdexcept>

namespace wf {

UIAFade::UIAFade(Settings settings)
    : _target(settings.Target), _startAlpha(settings.StartAlpha), _endAlpha(settings.EndAlpha),
      _duration(settings.Duration) {
    if (!_target) {
        throw std::invalid_argument("settings.Target");
    }
}

AsyncTask<> UIAFade::OnCreation() {
    _defaultAlpha = _target->Alpha;
    co_return;
}

void UIAFade::BeforeStart() {
    _target->Alpha = _startAlpha;
}

void UIAFade::ResetDefaultState() {
    _target->Alpha = _defaultAlpha;
}

AsyncTask<> UIAFade::Play(CancellationToken token) {
    CanvasGroup* target = _target;
    float from = _startAlpha;
    float to = _endAlpha;
    // The callback holds copies, not this object. Fading 0.2 to 1 gives 0.6 at t 0.5.
    AsyncTask<> run = UITween::Lerp01(
        _duration, TimeScaleType::UNSCALED,
        [target, from, to](float t) { target->Alpha = from + (to - from) * std::clamp(t, 0.0f, 1.0f); },
        token);
    co_await run;
}

} // namespace wf
