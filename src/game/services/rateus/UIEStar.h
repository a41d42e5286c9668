// One star of the rate-us popup: a button showing a lit or an unlit star, which pulses on a scale
// curve while the popup is open.
//
// A plain UI behaviour on the star's root. Owns its pulse routine (ended by OnShow, OnHide, a new
// Animate, or when it is switched off). Knows no rating: the popup reacts to MainButton's clicks.
#pragma once

#include "platform/math/AnimationCurve.h"
#include "platform/reactive/SubscriptionBag.h"
#include "platform/scene/Behaviour.h"

#include <glm/vec2.hpp>
#include <string_view>

namespace wf {

class PIButton;
class RectTransform;
class SceneObject;

class UIEStar final : public Behaviour {
public:
    static constexpr glm::vec2 Size{140.0f, 140.0f};

    PIButton* MainButton = nullptr;
    RectTransform* ScalablePart = nullptr;
    SceneObject* ActivePart = nullptr;
    SceneObject* NotActivePart = nullptr;
    // The absolute scale over one pulse, from 0 to 1.
    AnimationCurve ScaleCurve;

    // Builds a star under parent, at anchor moved by offset.
    static UIEStar& Build(SceneObject& parent, std::string_view name, glm::vec2 anchor, glm::vec2 offset);

    // Ends the pulse and puts the scale back to the one the star was made with.
    void OnShow();
    // Ends the pulse.
    void OnHide();
    // Lit exactly when active.
    void SetActiveState(bool active);
    bool IsLit() const;
    // Ends a running pulse; after startDelay seconds pulses for ever, one pulse of duration
    // seconds every duration + interval seconds (real time: a paused game still pulses).
    void Animate(float startDelay, float duration, float interval);

protected:
    void OnCreated() override;
    void OnDisabled() override { _animation.Clear(); }

private:
    float _defaultScale = 1.0f;
    SubscriptionBag _animation;
};

} // namespace wf
