/*
 * Turns pointer, selection and enabling events into flags, from which Evaluate derives a single
 * state. Refresh compares that state with the last one shown and passes a change to
 * DoStateTransition, which sets the tint at once or starts a fade that OnUpdate advances. OnUpdate
 * also refreshes each time, which picks up canvas group changes that raise no event here.
 */
#include "platform/ui/Button.h"

#include "platform/loop/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace wf {
namespace {

// The mouse's right and middle buttons do not press buttons.
bool IsPrimary(const PointerEventData& d) {
    return d.PointerId != 1 && d.PointerId != 2;
}

} // namespace

const char* SelectionStateName(SelectionState state) {
    switch (state) {
    case SelectionState::Normal:
        return "Normal";
    case SelectionState::Highlighted:
        return "Highlighted";
    case SelectionState::Pressed:
        return "Pressed";
    case SelectionState::Selected:
        return "Selected";
    case SelectionState::Disabled:
        return "Disabled";
    }
    return "?";
}

const glm::vec4& ColorBlock::For(SelectionState state) const {
    switch (state) {
    case SelectionState::Highlighted:
        return HighlightedColor;
    case SelectionState::Pressed:
        return PressedColor;
    case SelectionState::Selected:
        return SelectedColor;
    case SelectionState::Disabled:
        return DisabledColor;
    case SelectionState::Normal:
        break;
    }
    return NormalColor;
}

void Button::SetTargetGraphic(Graphic* graphic) {
    _target = WeakRef<Graphic>(graphic, graphic ? graphic->Life() : nullptr);
    // Recorded even for null, so a caller can turn tinting off: TargetGraphic then no longer
    // searches the object.
    _targetSet = true;
}

Graphic* Button::TargetGraphic() const {
    if (_targetSet) {
        return _target.Get();
    }
    return Object().GetBehaviour<Graphic>();
}

void Button::SetInteractable(bool interactable) {
    if (_interactable == interactable) {
        return;
    }
    _interactable = interactable;
    Refresh(false);
}

bool Button::IsInteractable() const {
    return _interactable && CanvasGroup::EffectAt(Object()).Interactable;
}

SelectionState Button::Evaluate() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    // Both flags are needed: dragging off a held button drops the pressed look, and coming back
    // restores it, since only a pointer up or disabling clears _pointerDown.
    if (_pointerDown && _pointerInside) {
        return SelectionState::Pressed;
    }
    if (_selected) {
        return SelectionState::Selected;
    }
    if (_pointerInside) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

void Button::Refresh(bool instant, bool force) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    SelectionState state = Evaluate();
    if (state == _state && !force) {
        return;
    }
    _state = state;
    DoStateTransition(state, instant);
}

void Button::DoStateTransition(SelectionState state, bool instant) {
    Graphic* g = TargetGraphic();
    if (g == nullptr) {
        return;
    }
    // The multiplier scales alpha as well: the default disabled alpha of 0.5 becomes 1.0 with a
    // multiplier of 2.
    glm::vec4 target = Colors.For(state) * Colors.ColorMultiplier;
    if (instant || Colors.FadeDuration <= 0.0f) {
        g->Tint = target;
        // Ends a fade in progress, which would otherwise overwrite this tint on the next update.
        _fadeDuration = 0.0f;
        return;
    }
    // Starts from the tint now shown, so a change in the middle of a fade carries on without a
    // jump.
    _fadeFrom = g->Tint;
    _fadeTo = target;
    _fadeElapsed = 0.0f;
    _fadeDuration = Colors.FadeDuration;
}

void Button::OnEnabled() {
    // Forced because _state may already be Normal, and the graphic would then not get its colour.
    Refresh(true, true);
}

void Button::OnDisabled() {
    _pointerInside = false;
    _pointerDown = false;
    _selected = false;
    _fadeDuration = 0.0f;
    _state = SelectionState::Normal;
    // Called directly because Refresh does nothing on an inactive button.
    DoStateTransition(SelectionState::Normal, true);
}

void Button::OnUpdate() {
    Refresh(false);
    if (_fadeDuration > 0.0f) {
        _fadeElapsed += Time::UnscaledDeltaTime();
        // With a duration of 0.1, 0.05 elapsed gives t = 0.5; a long frame is capped at 1, so the
        // tint lands exactly on the target.
        float t = std::min(_fadeElapsed / _fadeDuration, 1.0f);
        if (Graphic* g = TargetGraphic()) {
            g->Tint = _fadeFrom + (_fadeTo - _fadeFrom) * t;
        }
        if (t >= 1.0f) {
            _fadeDuration = 0.0f;
        }
    }
}

void Button::OnPointerEnter(const PointerEventData&) {
    _pointerInside = true;
    Refresh(false);
}

void Button::OnPointerExit(const PointerEventData&) {
    _pointerInside = false;
    Refresh(false);
}

void Button::OnPointerDown(const PointerEventData& data) {
    if (!IsPrimary(data) || !IsInteractable()) {
        return;
    }
    _pointerDown = true;
    Refresh(false);
}

void Button::OnPointerUp(const PointerEventData& data) {
    if (!IsPrimary(data)) {
        return;
    }
    // Cleared even when the button is not interactable, so one disabled while held does not return
    // as Pressed.
    _pointerDown = false;
    Refresh(false);
}

void Button::OnPointerClick(const PointerEventData& data) {
    if (!IsPrimary(data) || !IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    OnClick.Execute();
}

void Button::OnSelect() {
    _selected = true;
    Refresh(false);
}

void Button::OnDeselect() {
    _selected = false;
    Refresh(false);
}

} // namespace wf
