/*
 * Scales the picture up, swaps the windows under the cover, then runs the same blend backwards.
 * BeforeStart puts the scale and the cover into the state Transition begins from. Each step is
 * awaited before the next, so the swap never overlaps a scaling step.
 */
#include "game/ui/UITImageWithEmptyCenter.h"

#include "framework/ui/UITween.h"
#include "platform/async/Awaiters.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <stdexcept>

namespace wf {

UITImageWithEmptyCenter::UITImageWithEmptyCenter(Settings settings)
    : _notFilledScale(settings.NotFilledScale), _filledScale(settings.FilledScale),
      _oneWayDuration(settings.OneWayDuration), _hiddenDuration(settings.HiddenDuration),
      _scaledRT(settings.ScaledRT), _filledO(settings.FilledO) {
    // Both objects are used later without a null check, and are not deleted here, so they must
    // outlive the transition.
    if (!_scaledRT) {
        throw std::invalid_argument("settings.ScaledRT");
    }
    if (!_filledO) {
        throw std::invalid_argument("settings.FilledO");
    }
}

void UITImageWithEmptyCenter::SetScale(float scale) {
    _scaledRT->GetTransform().SetLocalScale(glm::vec3(scale));
}

void UITImageWithEmptyCenter::BeforeStart() {
    SetScale(_notFilledScale);
    _filledO->SetActive(false);
}

AsyncTask<> UITImageWithEmptyCenter::Transition(UIWindow*, UIWindow*, TaskFactory taskToAwait) {
    const float a = _notFilledScale;
    const float b = _filledScale;
    // The cap stops a late frame from overshooting. With scales 1 and 10, t 0.5 gives 5.5 in both
    // directions.
    AsyncTask<> close = UITween::Lerp01(_oneWayDuration, TimeScaleType::NORMAL,
                                        [this, a, b](float t) { SetScale(a + (b - a) * std::min(t, 1.0f)); });
    co_await close;
    _filledO->SetActive(true);
    AsyncTask<> swap = SwapWindowsWhileCovered(taskToAwait, _hiddenDuration);
    co_await swap;

    _filledO->SetActive(false);
    AsyncTask<> open = UITween::Lerp01(_oneWayDuration, TimeScaleType::NORMAL,
                                       [this, a, b](float t) { SetScale(b + (a - b) * std::min(t, 1.0f)); });
    co_await open;
}

} // namespace wf
