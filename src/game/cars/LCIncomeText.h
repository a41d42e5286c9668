// LCIncomeText: one floating income label of the car world: which pooled label object it moves,
// where it rises from and to, and how far into its life it is.
//
// The label object belongs to the scene (the income label pool keeps it), so the record only
// observes it, through weak references: a scene unload or a pool that is cleared may destroy the
// object while the record still lives, and the record then reads it as gone instead of touching
// freed memory. The animation pass drops such a record.
#pragma once

#include "platform/scene/LifeFlag.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace wf {

class AnimationCurve;
class SceneObject;
class SpriteRenderer;
class TextRenderer;

struct LCIncomeText {
    WeakRef<SceneObject> TextT;   // the pooled label; moved and scaled each frame
    WeakRef<SpriteRenderer> SR;   // the sprite of its first child; tinted each frame
    WeakRef<TextRenderer> Amount; // the amount written on it, when the label shows one; faded with it
    glm::vec4 StartColor{1.0f};   // the sprite's colour when the label was spawned
    glm::vec3 StartPos{0.0f};
    glm::vec3 FinishPos{0.0f};
    float TravelTime = 1.0f; // seconds the label lives
    float CurrentTravelTime = 0.0f;

    // How far into its life the label is, not clamped: the last frame may read past 1.
    float Progress() const { return CurrentTravelTime / TravelTime; }
    // Puts the label where progress `t` has it: along the way by t clamped to 0..1, sized and faded
    // by the curves read at t itself. Nothing for a label object that is gone.
    void Show(float t, const AnimationCurve& sizeCurve, const AnimationCurve& alphaCurve) const;
};

} // namespace wf
