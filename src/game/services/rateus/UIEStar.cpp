/*
 * Builds a rate-us star and runs its pulse. Build lays an invisible tap square and the button on
 * the root, and puts both star icons under a child that alone takes the pulse, so the pulse never
 * changes the tap area. SetActiveState swaps the icons. Animate starts the endless Pulse routine
 * in _animation, and clearing that bag is what stops it.
 */
#include "game/services/rateus/UIEStar.h"

#include "framework/core/CorCol.h"
#include "game/ui/PIButton.h"
#include "game/ui/popups/PopupParts.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <string>

namespace wf {

namespace {

// Waits, then pulses for ever: one run of the curve, a rest, the next run.
FrameRoutine Pulse(Transform& transform, const AnimationCurve& curve, float startDelay, float duration,
                   float interval) {
    // The transform and curve are held by reference across every wait, so both must outlive the
    // routine; a temporary curve would dangle.
    co_yield RoutineWait::Seconds(startDelay, TimeScaleType::UNSCALED);
    for (;;) {
        float elapsed = 0.0f;
        for (;;) {
            elapsed += CorCol::StepTime(TimeScaleType::UNSCALED);
            // Clamping makes the last step land exactly on the curve's end: at duration 0.45 an
            // elapsed 0.46 gives 1, not 1.02. A zero duration goes straight to the end without
            // dividing.
            const float t = duration > 0.0f ? std::min(1.0f, elapsed / duration) : 1.0f;
            transform.SetLocalScale(glm::vec3(curve.Evaluate(t)));
            if (t >= 1.0f) {
                break;
            }
            co_yield RoutineWait::NextFrame();
        }
        co_yield RoutineWait::Seconds(interval, TimeScaleType::UNSCALED);
    }
}

} // namespace

UIEStar& UIEStar::Build(SceneObject& parent, std::string_view name, glm::vec2 anchor, glm::vec2 offset) {
    SceneObject& root = parent.CreateChild(std::string(name));
    RectTransform::Of(root).Place(anchor, Size, offset);
    // The whole square takes the tap, not only the star's points.
    Image& hit = root.AddBehaviour<Image>();
    hit.Color = glm::vec4(0.0f);
    auto& star = root.AddBehaviour<UIEStar>();

    SceneObject& scalable = root.CreateChild("Scalable");
    RectTransform::Of(scalable).Stretch();
    star.ScalablePart = &RectTransform::Of(scalable);
    // Lit: the full gold star; unlit: a grey one, hollow-looking, so the two differ in colour and
    // in weight at a glance.
    Image& lit = PopupParts::Icon(scalable, "Active", "star", {0.5f, 0.5f}, Size);
    star.ActivePart = &lit.Object();
    Image& unlit = PopupParts::Icon(scalable, "NotActive", "star_unlit", {0.5f, 0.5f}, Size * 0.9f);
    star.NotActivePart = &unlit.Object();

    PIButton& button = root.AddBehaviour<PIButton>();
    button.SetOnPressScaleDown(0.9f);
    star.MainButton = &button;
    // Starts and ends at 1, so the star rests at its normal size between pulses; the 1.18 peak
    // comes at 0.4 of the run, 0.18 seconds into a 0.45 second pulse.
    star.ScaleCurve =
        AnimationCurve({{0.0f, 1.0f, 0.0f, 0.0f}, {0.4f, 1.18f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    star.SetActiveState(false);
    return star;
}

void UIEStar::OnCreated() {
    // Only x is read because the scale is applied uniformly.
    _defaultScale = ScalablePart ? ScalablePart->Object().GetTransform().LocalScale().x : 1.0f;
}

void UIEStar::OnShow() {
    // Cleared before the scale is restored, or a running pulse would overwrite it on its next
    // step.
    _animation.Clear();
    ScalablePart->Object().GetTransform().SetLocalScale(glm::vec3(_defaultScale));
}

void UIEStar::OnHide() {
    _animation.Clear();
}

void UIEStar::SetActiveState(bool active) {
    ActivePart->SetActive(active);
    NotActivePart->SetActive(!active);
}

bool UIEStar::IsLit() const {
    return ActivePart->ActiveSelf();
}

void UIEStar::Animate(float startDelay, float duration, float interval) {
    _animation.Clear();
    _animation.Add(StartRoutine(
        Pulse(ScalablePart->Object().GetTransform(), ScaleCurve, startDelay, duration, interval)));
}

} // namespace wf
