/*
 * Puts a hand with a shadow on screen and places its fingertip on map points or UI elements. The
 * instant moves, the follow and the timed move steps all write one value, the hand's anchored
 * position, measured from the lower-left corner of its parent; the AnchoredAt overloads convert a
 * target into it. The follow is a per-frame subscription kept in FingerDisposables, while the
 * steps are routines that advance only when stepped. Starting a step does not end a follow, so a
 * follow left running writes the same position as a move step. Targets are looked up through weak
 * references at each use.
 */
#include "game/tutorial/UIPTutorFinger.h"

#include "framework/core/Manager.h"
#include "game/camera/MCamera.h"
#include "game/config/Curves.h"
#include "game/ui/UIEntityRoot.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <glm/common.hpp>

namespace wf {

namespace {

// Big enough to read as a hand on a phone held at arm's length, small beside a city.
constexpr glm::vec2 HandSize{190.0f, 190.0f};
// The fingertip in the "finger" sprite, as a fraction of it from the lower-left corner.
constexpr glm::vec2 Fingertip{0.40f, 0.95f};
// The shadow lies down and to the right, as if the light came from the top-left of the screen.
constexpr glm::vec2 ShadowOffset{10.0f, -12.0f};
constexpr float ShadowAlpha = 0.35f;

Image& HandImage(SceneObject& parent, const char* name, glm::vec2 offset, glm::vec4 colour) {
    SceneObject& obj = parent.CreateChild(name);
    RectTransform& rect = RectTransform::Of(obj);
    rect.Stretch();
    rect.SetAnchoredPosition(offset);
    Image& image = obj.AddBehaviour<Image>();
    image.SetSprite("finger");
    image.Color = colour;
    image.RaycastTarget = false; // the player drags the road right under the hand
    return image;
}

} // namespace

const ObjectTemplate& UIPTutorFinger::RegisterTemplate() {
    return TemplateRegistry::Register(TemplateName, [](SceneObject& root) {
        UIEntityRoot::AddTo(root);
        auto& finger = root.AddBehaviour<UIPTutorFinger>();
        SceneObject& area = root.CreateChild("PointerArea");
        RectTransform::Of(area).Stretch();
        SceneObject& hand = area.CreateChild("Hand");
        finger._hand = &RectTransform::Of(hand);
        finger._hand->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        // With the pivot on the fingertip, the anchored position is the fingertip's own place and
        // scaling shrinks the hand towards it. On a hand of 190 by 190 the pivot lies 76 from the
        // left edge and 180.5 from the bottom.
        finger._hand->SetPivot(Fingertip);
        finger._hand->SetSizeDelta(HandSize);
        finger._shadowImage = &HandImage(hand, "Shadow", ShadowOffset, {0.0f, 0.0f, 0.0f, ShadowAlpha});
        finger._handImage = &HandImage(hand, "Image", glm::vec2(0.0f), glm::vec4(1.0f));
    });
}

AsyncTask<> UIPTutorFinger::OnCreation() {
    // When no designer curve is available, the default from the member's initialiser stays.
    _curve = Curves::EaseInOut().value_or(_curve);
    co_await Managers::ResolveAllAsync(*this, "the tutorial's hand points at no map point", _mCamera);
}

// A follow attached before the show begins is dropped here, so AttachTo has to come after it.
void UIPTutorFinger::OnShowBegin() {
    FingerDisposables.Clear();
}

// Cleared only at the end, so the hand stays on its target while the panel is still hiding.
void UIPTutorFinger::OnHideEnd() {
    FingerDisposables.Clear();
}

void UIPTutorFinger::SetScale(float scale) {
    _hand->GetTransform().SetLocalScale(glm::vec3(scale));
}

void UIPTutorFinger::MoveTo(const glm::vec3& world) {
    _hand->SetAnchoredPosition(AnchoredAt(world));
}

void UIPTutorFinger::MoveTo(const RectTransform& element) {
    _hand->SetAnchoredPosition(AnchoredAt(element));
}

void UIPTutorFinger::AttachTo(const Transform& target) {
    FingerDisposables.Clear();
    // Places the hand at once, since the subscription below acts only from the next update it
    // receives.
    MoveTo(target.Position());
    // After the frame's updates, so the hand stands where the moved camera shows the city.
    Engine::Current()
        .EveryUpdate()
        .Subscribe([this, held = Held(target)] {
            if (const std::optional<glm::vec3> at = PositionOf(held)) {
                MoveTo(*at);
            }
        })
        .AddTo(FingerDisposables);
}

void UIPTutorFinger::AttachTo(const RectTransform& element) {
    // Both AttachTo overloads share this bag, so a new follow replaces the old one, whichever kind
    // it was.
    FingerDisposables.Clear();
    MoveTo(element);
    Engine::Current()
        .EveryUpdate()
        .Subscribe([this, held = WeakRef<const RectTransform>(&element)] {
            if (const RectTransform* e = held.Get()) {
                MoveTo(*e);
            }
        })
        .AddTo(FingerDisposables);
}

// Ends the follow only: a Fade still being stepped would set the opacity again.
void UIPTutorFinger::HideFinger() {
    FingerDisposables.Clear();
    SetAlpha(0.0f);
}

void UIPTutorFinger::SetAlpha(float alpha) {
    _alpha = alpha;
    _handImage->Color.a = alpha;
    // The shadow keeps its share of the hand's opacity: at alpha 0.5 it gets 0.175.
    _shadowImage->Color.a = alpha * ShadowAlpha;
}

UIPTutorFinger::MapTarget UIPTutorFinger::Held(const Transform& target) {
    return MapTarget(&target.Object());
}

std::optional<glm::vec3> UIPTutorFinger::PositionOf(const MapTarget& target) {
    if (const SceneObject* object = target.Get()) {
        return object->GetTransform().Position();
    }
    return std::nullopt;
}

// The steps let t run past 1 on their last frame: with a duration of 0.5 and frames of 0.2 seconds
// it goes 0.4, 0.8, 1.2, and the last is read as 1. The outer clamp cuts any overshoot of the
// curve, so a step never passes its end value.
float UIPTutorFinger::Ease(float t) const {
    return std::clamp(_curve.Evaluate(std::clamp(t, 0.0f, 1.0f)), 0.0f, 1.0f);
}

glm::vec2 UIPTutorFinger::AnchoredAt(const glm::vec3& world) const {
    const CameraBehaviour* camera = _mCamera ? _mCamera->MainCamera() : nullptr;
    if (!camera) {
        // Without a camera the answer is the hand's present place, which turns a move to a map
        // point into standing still.
        return _hand->AnchoredPosition();
    }
    const glm::vec3 viewport = camera->Camera().WorldToViewportPoint(world);
    return glm::vec2(viewport) * _hand->ParentRect().Size();
}

// Averages two opposite corners to get the element's middle on screen, then takes it into the
// parent's local space. Subtracting the rectangle's minimum shifts the origin to the lower-left
// corner: in a parent reaching from (-500, -1000) to (500, 1000), local (0, 0) becomes (500,
// 1000).
glm::vec2 UIPTutorFinger::AnchoredAt(const RectTransform& element) const {
    const auto corners = element.ScreenCorners();
    const glm::vec2 middle = (corners[0] + corners[2]) * 0.5f;
    const RectTransform& parent = RectTransform::Of(_hand->GetTransform().Parent()->Object());
    return parent.ScreenToLocal(middle) - parent.Rect().Min;
}

FrameRoutine UIPTutorFinger::Scale(float target, float duration) {
    const float from = _hand->GetTransform().LocalScale().x;
    // Testing the duration first skips the loop when it is 0, which avoids the division and
    // reaches the end value without yielding.
    for (float t = 0.0f; duration > 0.0f && t < 1.0f;) {
        t += Time::UnscaledDeltaTime() / duration;
        SetScale(glm::mix(from, target, Ease(t)));
        co_yield RoutineWait::NextFrame();
    }
    SetScale(target);
}

FrameRoutine UIPTutorFinger::Fade(float targetAlpha, float duration) {
    const float seconds = duration < 0.0f ? DefaultFadeDuration : duration;
    const float from = _alpha;
    for (float t = 0.0f; seconds > 0.0f && t < 1.0f;) {
        t += Time::UnscaledDeltaTime() / seconds;
        SetAlpha(glm::mix(from, targetAlpha, Ease(t)));
        co_yield RoutineWait::NextFrame();
    }
    SetAlpha(targetAlpha);
}

// Not a routine itself: it takes the weak references during the call, so the transforms passed in
// need not outlive it even if the step first runs much later.
FrameRoutine UIPTutorFinger::MoveFromTo(const Transform& from, const Transform& to, float duration) {
    return MoveBetween(Held(from), Held(to), duration);
}

FrameRoutine UIPTutorFinger::MoveBetween(MapTarget from, MapTarget to, float duration) {
    for (float t = 0.0f; duration > 0.0f && t < 1.0f;) {
        t += Time::UnscaledDeltaTime() / duration;
        const std::optional<glm::vec3> a = PositionOf(from);
        const std::optional<glm::vec3> b = PositionOf(to);
        if (!a || !b) {
            co_return; // a city destroyed meanwhile: the hand stays where it is
        }
        _hand->SetAnchoredPosition(glm::mix(AnchoredAt(*a), AnchoredAt(*b), Ease(t)));
        co_yield RoutineWait::NextFrame();
    }
    // Only the destination matters by now; the start may already be gone.
    if (const std::optional<glm::vec3> b = PositionOf(to)) {
        MoveTo(*b);
    }
}

FrameRoutine UIPTutorFinger::Glide(Target target, bool everyFrame, float duration) {
    const glm::vec2 from = _hand->AnchoredPosition();
    // Asked once even when the target is read every frame; for a fixed target this answer serves
    // the whole move, so what it came from may disappear meanwhile.
    const std::optional<glm::vec2> fixed = target(from);
    const auto to = [&] { return everyFrame ? target(from) : fixed; };
    for (float t = 0.0f; duration > 0.0f && t < 1.0f;) {
        t += Time::UnscaledDeltaTime() / duration;
        const std::optional<glm::vec2> end = to();
        if (!end) {
            co_return; // its target is gone: the hand stays where it is
        }
        _hand->SetAnchoredPosition(glm::mix(from, *end, Ease(t)));
        co_yield RoutineWait::NextFrame();
    }
    if (const std::optional<glm::vec2> end = to()) {
        _hand->SetAnchoredPosition(*end);
    }
}

FrameRoutine UIPTutorFinger::Move(glm::vec2 fromScreenMiddle, float duration) {
    // The hand's parent spans the view: its middle is the screen's.
    return Glide(
        [this, fromScreenMiddle](glm::vec2) { return fromScreenMiddle + _hand->ParentRect().Size() * 0.5f; },
        false, duration);
}

FrameRoutine UIPTutorFinger::Move(const RectTransform& element, float duration) {
    return Glide(
        [this, held = WeakRef<const RectTransform>(&element)](glm::vec2) -> std::optional<glm::vec2> {
            if (const RectTransform* e = held.Get()) {
                return AnchoredAt(*e);
            }
            return std::nullopt;
        },
        true, duration);
}

// The target receives the place where the hand stood on the first step, so in a Sequence the
// offset counts from where the previous step left it.
FrameRoutine UIPTutorFinger::MoveByOffset(glm::vec2 offset, float duration) {
    return Glide([offset](glm::vec2 from) { return from + offset; }, false, duration);
}

FrameRoutine UIPTutorFinger::Move(const Transform& target, float duration, bool movingTarget) {
    return Glide(
        [this, held = Held(target)](glm::vec2) -> std::optional<glm::vec2> {
            if (const std::optional<glm::vec3> at = PositionOf(held)) {
                return AnchoredAt(*at);
            }
            return std::nullopt;
        },
        movingTarget, duration);
}

FrameRoutine UIPTutorFinger::MoveToWorldPos(glm::vec3 world, float duration) {
    return Glide([this, world](glm::vec2) { return AnchoredAt(world); }, false, duration);
}

FrameRoutine UIPTutorFinger::Delay(float seconds) {
    const double start = Time::RealtimeSinceStartup();
    do {
        co_yield RoutineWait::NextFrame();
    } while (Time::RealtimeSinceStartup() - start <= double(seconds));
}

// Takes the list by value so that the routine owns its steps while suspended. The steps of this
// class wait only for the next frame, which is why stepping once per frame suits them.
FrameRoutine UIPTutorFinger::Sequence(std::vector<FrameRoutine> steps) {
    for (FrameRoutine& step : steps) {
        while (step.Step()) {
            co_yield RoutineWait::NextFrame();
        }
    }
}

FrameRoutine UIPTutorFinger::Together(std::vector<FrameRoutine> steps) {
    for (;;) {
        bool running = false;
        for (FrameRoutine& step : steps) {
            // Step must come before the "or": the other way round, the first running step would
            // keep the later ones from advancing. Steps that have ended are asked again each frame
            // until all are done.
            running = step.Step() || running;
        }
        if (!running) {
            co_return;
        }
        co_yield RoutineWait::NextFrame();
    }
}

} // namespace wf
