// UIPTutorFinger: the tutorial's pointing hand, a panel over everything the player drags and taps,
// with the few steps the tutorial chains into its hints: scale, fade, move, follow and wait.
//
// A self-dependent panel, shown and hidden only by the tutorial. It points at map points through
// the map camera (a city keeps the hand on it while the map pans and zooms) and at UI elements by
// their place on screen. Every step counts real (unscaled) time and is eased with the designers'
// EaseInOut curve, so the hand moves at the same pace whatever the game's time scale. Its images
// are no pointer targets: the player drags and taps right under it.
//
// Owns the running follow (FingerDisposables, ended by a show and by the end of a hide). The step
// routines belong to whoever starts them; start them on this panel (StartRoutine), so they stop
// with the hand. The cities, badges and UI elements the follow and the steps point at are held by
// WeakRef: one destroyed meanwhile (the map unloaded) ends the move, and the hand stays put.
#pragma once

#include "framework/ui/UISelfDependentPanel.h"
#include "platform/async/FrameRoutine.h"
#include "platform/math/AnimationCurve.h"
#include "platform/reactive/SubscriptionBag.h"
#include "platform/scene/LifeFlag.h"

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <utility>
#include <vector>

namespace wf {

class Image;
class MCamera;
class RectTransform;
class SceneObject;
class Transform;
struct ObjectTemplate;

class UIPTutorFinger final : public UISelfDependentPanel {
public:
    static constexpr const char* TemplateName = "UIPTutorFinger";
    // Seconds of Fade when it is given a negative duration.
    static constexpr float DefaultFadeDuration = 0.5f;

    // The running follow of AttachTo.
    SubscriptionBag FingerDisposables;

    // Registers the panel's template.
    static const ObjectTemplate& RegisterTemplate();

    // The hand's rectangle, its pivot on the fingertip, anchored at its parent's lower-left corner.
    RectTransform& Hand() const { return *_hand; }
    // The hand's opacity: the alpha of its images, which fade together.
    float Alpha() const { return _alpha; }

    // Instant: the hand's uniform scale.
    void SetScale(float scale);
    // Instant: puts the fingertip on a map point, as the map camera shows it now.
    void MoveTo(const glm::vec3& world);
    // Instant: puts the fingertip on the middle of a UI element.
    void MoveTo(const RectTransform& element);
    // From now on, every frame, keeps the fingertip on the map point of the transform; ends with
    // FingerDisposables.
    void AttachTo(const Transform& target);
    // As AttachTo, on the middle of a UI element (it follows a popup that moves).
    void AttachTo(const RectTransform& element);
    // Instant: the opacity of the hand (its images fade together).
    void SetAlpha(float alpha);
    // Ends the follow and makes the hand invisible; scale and place stay as they are.
    void HideFinger();

    // The steps. Each reads its start when it first runs, advances by the real frame time over the
    // duration, and ends by setting the exact end value; a duration of 0 ends in the same frame.
    FrameRoutine Scale(float target, float duration);
    // A negative duration fades over DefaultFadeDuration.
    FrameRoutine Fade(float targetAlpha, float duration);
    // From the map point of `from` to the map point of `to`, both read again each frame: with the
    // same transform at both ends it holds the hand on a city that moves on screen. Ends where it
    // is once either is destroyed.
    FrameRoutine MoveFromTo(const Transform& from, const Transform& to, float duration);
    // To a point given from the middle of the screen, in pixels.
    FrameRoutine Move(glm::vec2 fromScreenMiddle, float duration);
    // To the middle of a UI element, read again each frame (it follows an element that moves).
    FrameRoutine Move(const RectTransform& element, float duration);
    // By an offset in pixels from where the hand is when the step starts.
    FrameRoutine MoveByOffset(glm::vec2 offset, float duration);
    // To the map point of the transform: where the camera shows it as the step starts or, with
    // movingTarget, where it shows it each frame (a city while the map pans).
    FrameRoutine Move(const Transform& target, float duration, bool movingTarget);
    // To a map point, as the camera shows it when the step starts.
    FrameRoutine MoveToWorldPos(glm::vec3 world, float duration);
    // Waits on the real-time clock; ends on the first frame more than `seconds` after it began
    // (a wait of 0 still takes a frame).
    FrameRoutine Delay(float seconds);

    // Runs the steps one after another; a step that ends without waiting hands over at once.
    static FrameRoutine Sequence(std::vector<FrameRoutine> steps);
    // Runs the steps side by side, until every one has ended.
    static FrameRoutine Together(std::vector<FrameRoutine> steps);
    // The steps as a list for Sequence and Together (routines only move).
    template <class... Routines> static std::vector<FrameRoutine> Steps(Routines... steps) {
        std::vector<FrameRoutine> list;
        (list.push_back(std::move(steps)), ...);
        return list;
    }

protected:
    AsyncTask<> OnCreation() override;
    void OnShowBegin() override;
    void OnHideEnd() override;

private:
    // A map object held across frames, and where it is while it is there.
    using MapTarget = WeakRef<const SceneObject>;
    static MapTarget Held(const Transform& target);
    static std::optional<glm::vec3> PositionOf(const MapTarget& target);
    // MoveFromTo's body, on targets held weakly from the moment the step is made.
    FrameRoutine MoveBetween(MapTarget from, MapTarget to, float duration);

    // The hand's anchored positions that put the fingertip on a map point (its viewport point
    // times the size of the hand's parent, which spans the view) and on a UI element's middle.
    glm::vec2 AnchoredAt(const glm::vec3& world) const;
    glm::vec2 AnchoredAt(const RectTransform& element) const;
    float Ease(float t) const;
    // Where a move ends, given where it started (both anchored positions); nullopt once what it
    // points at is gone.
    using Target = std::function<std::optional<glm::vec2>(glm::vec2 from)>;
    // The moves' one body: from the hand's place when it first runs to the target, asked then or,
    // with everyFrame, again each frame.
    FrameRoutine Glide(Target target, bool everyFrame, float duration);

    RectTransform* _hand = nullptr;
    Image* _handImage = nullptr;
    Image* _shadowImage = nullptr;
    MCamera* _mCamera = nullptr;
    AnimationCurve _curve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float _alpha = 1.0f;
};

} // namespace wf
