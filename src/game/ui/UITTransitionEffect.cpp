/*
 * Moves the effect factor from 0 to 1, hands over to SwapWindowsWhileCovered, then moves it back
 * to 0. BeforeStart clears the factor first, so a play does not begin with the overlay showing.
 */
#include "game/ui/UITTransitionEffect.h"

#include "framework/ui/UITween.h"
#include "platform/async/Awaiters.h"
#include "platform/ui/TransitionEffect.h"

#include <stdexcept>

namespace wf {

UITTransitionEffect::UITTransitionEffect(Settings settings)
    : _transitionEffect(settings.Effect), _oneWayDuration(settings.OneWayDuration),
      _hiddenDuration(settings.HiddenDuration) {
    if (!_transitionEffect) {
        throw std::invalid_argument("settings.Effect");
    }
}

void UITTransitionEffect::BeforeStart() {
    _transitionEffect->SetEffectFactor(0.0f);
}

AsyncTask<> UITTransitionEffect::Transition(UIWindow*, UIWindow*, TaskFactory taskToAwait) {
    TransitionEffect* effect = _transitionEffect;
    AsyncTask<> reveal = UITween::Lerp01(_oneWayDuration, TimeScaleType::UNSCALED,
                                         [effect](float t) { effect->SetEffectFactor(t); });
    co_await reveal;
    // Awaited between the two blends, so the overlay starts to go only when the swap has finished.
    AsyncTask<> swap = SwapWindowsWhileCovered(taskToAwait, _hiddenDuration);
    co_await swap;

    // Mirrors the reveal: t 0.25 gives a factor of 0.75.
    AsyncTask<> conceal = UITween::Lerp01(_oneWayDuration, TimeScaleType::UNSCALED,
                                          [effect](float t) { effect->SetEffectFactor(1.0f - t); });
    co_await conceal;
}

} // namespace wf
