// PIButton: the toolkit's button, extended with the game's look.
// The game's button: two rounded rectangles, a coloured face over a shadow that shows below it,
// with its own colours for the interactable and greyed states and a press animation (scaled
// down while held, back up when released) in place of the toolkit's colour tint.
//
// Every setting has a property; setting a different value stores it and redraws the button
// (UpdateView), setting the current value does nothing. Holds at most one press animation.
#pragma once

#include "platform/reactive/ObservableValue.h"
#include "platform/reactive/SubscriptionBag.h"
#include "platform/ui/Button.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace wf {

class FrameRoutine;
class Image;
class RectTransform;

enum class TypeOfShadow { Darkening = 1, CustomColor = 2 };

class PIButton : public Button {
public:
    // The face and the shadow (rounded-rectangle images); either may be absent.
    Image* MainPartPI = nullptr;
    Image* ShadowPartPI = nullptr;

    const glm::vec4& ButtonColor() const { return _buttonColor; }
    void SetButtonColor(const glm::vec4& v);
    const glm::vec4& NotInteractableColor() const { return _notInteractableColor; }
    void SetNotInteractableColor(const glm::vec4& v);
    float ButtonRoundness() const { return _buttonRoundness; }
    void SetButtonRoundness(float v);
    float ShadowHeight() const { return _shadowHeight; }
    void SetShadowHeight(float v);
    int ShadowDarkeningAmount() const { return _shadowDarkeningAmount; }
    void SetShadowDarkeningAmount(int v);
    TypeOfShadow ShadowType() const { return _shadowType; }
    void SetShadowType(TypeOfShadow v);
    const glm::vec4& InteractableShadowColor() const { return _interactableShadowColor; }
    void SetInteractableShadowColor(const glm::vec4& v);
    const glm::vec4& NotInteractableShadowColor() const { return _notInteractableShadowColor; }
    void SetNotInteractableShadowColor(const glm::vec4& v);
    float OnPressScaleDown() const { return _onPressScaleDown; }
    void SetOnPressScaleDown(float v) { _onPressScaleDown = v; }
    float PressAnimationDuration() const { return _pressAnimationDuration; }
    void SetPressAnimationDuration(float v) { _pressAnimationDuration = v; }

    // UpdateRoundness, UpdateShadowHeight, UpdateColors, in this order.
    void UpdateView();
    // Face and shadow colours for the interactable flag; std::out_of_range for an unknown type.
    void UpdateColors();
    void UpdateRoundness();
    void UpdateShadowHeight();

    // The last state the toolkit reported.
    SelectionState LatestState() const { return _currentSelectionState.Value(); }
    const glm::vec3& DefaultScale() const { return _defaultScale; }

    // The press animation: scales from where it is to the target, linearly in game time.
    FrameRoutine ScaleCor(glm::vec3 targetScale, float duration);

    // The shadow of a face colour in Darkening mode: HSV value lowered by amount / 100.
    static glm::vec4 DarkenedColor(const glm::vec4& face, int amountPercent);

protected:
    void DoStateTransition(SelectionState state, bool instant) override;
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    glm::vec4 _buttonColor{164.0f / 255.0f, 225.0f / 255.0f, 0.0f, 1.0f};
    glm::vec4 _notInteractableColor{165.0f / 255.0f, 165.0f / 255.0f, 165.0f / 255.0f, 1.0f};
    float _buttonRoundness = 75.0f;
    float _shadowHeight = 18.0f;
    int _shadowDarkeningAmount = 20;
    TypeOfShadow _shadowType = TypeOfShadow::CustomColor;
    glm::vec4 _interactableShadowColor{113.0f / 255.0f, 184.0f / 255.0f, 1.0f / 255.0f, 1.0f};
    glm::vec4 _notInteractableShadowColor{138.0f / 255.0f, 138.0f / 255.0f, 138.0f / 255.0f, 1.0f};
    float _onPressScaleDown = 0.95f;
    float _pressAnimationDuration = 0.1f;
    ObservableValue<SelectionState> _currentSelectionState{SelectionState::Normal};
    glm::vec3 _defaultScale{1.0f};
    RectTransform* _scaledRT = nullptr;
    SubscriptionBag _pressedAnimationsDisposable;
    bool _created = false;
};

} // namespace wf
