// A clickable UI element: raises OnClick when a pointer that went down on it is released over it
// (and no drag began), while it is interactable.
//
// It is always in one of five selection states: Disabled (not interactable: its own flag or an
// enclosing canvas group), else Pressed (held down with the pointer over it), else Selected (the
// event system's selection: the last thing pressed), else Highlighted (a pointer over it), else
// Normal. Every change of state calls DoStateTransition, which by default tints the target
// graphic with the state's colour (cross-fading over Colors.FadeDuration unscaled seconds);
// override it to show states another way. The state is re-evaluated every frame, so a canvas
// group switched off greys the button on the next frame.
#pragma once

#include "platform/input/PointerHandlers.h"
#include "platform/reactive/Signal.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/LifeFlag.h"

#include <glm/vec4.hpp>

namespace wf {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

const char* SelectionStateName(SelectionState state);

struct ColorBlock {
    glm::vec4 NormalColor{1.0f};
    glm::vec4 HighlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 SelectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float ColorMultiplier = 1.0f;
    float FadeDuration = 0.1f;

    const glm::vec4& For(SelectionState state) const;
};

class Button : public Behaviour,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public ISelectHandler {
public:
    Signal<> OnClick;
    ColorBlock Colors;

    // The graphic the default transition tints; the first Graphic on the object when not set.
    void SetTargetGraphic(Graphic* graphic);
    Graphic* TargetGraphic() const;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Its own flag, and every enclosing canvas group interactable.
    bool IsInteractable() const;
    SelectionState CurrentState() const { return _state; }

    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    // Shows the state; instant skips any animation. Default: tint the target graphic.
    virtual void DoStateTransition(SelectionState state, bool instant);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;

private:
    SelectionState Evaluate() const;
    // Applies the evaluated state if it changed (always when force).
    void Refresh(bool instant, bool force = false);

    bool _interactable = true;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _selected = false;
    SelectionState _state = SelectionState::Normal;
    WeakRef<Graphic> _target;
    bool _targetSet = false;
    // The running tint cross-fade.
    glm::vec4 _fadeFrom{1.0f};
    glm::vec4 _fadeTo{1.0f};
    float _fadeElapsed = 0.0f;
    float _fadeDuration = 0.0f;
};

} // namespace wf
