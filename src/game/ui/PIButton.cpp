/*
 * Draws a button as a face over a shadow part and animates its scale while pressed. Each setter
 * stores its value and, only if it changed, reapplies roundness, shadow height and colours to the
 * parts; enabling does the same. State transitions recolour the parts and, on a press, start a
 * scale-down that the next other state turns back. The scale routines and the release handler
 * share one bag, which a new press or disabling clears.
 */
#include "game/ui/PIButton.h"

#include "platform/async/FrameRoutine.h"
#include "platform/loop/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace wf {

namespace {

// Gives hue, saturation and value, each in 0 to 1, and drops alpha. Orange (1, 0.5, 0) has a delta
// of 1 and a hue of 0.5 / 6 = 0.083. A grey has no delta and gets hue 0 and saturation 0.
glm::vec3 RgbToHsv(const glm::vec4& c) {
    float maxC = std::max({c.r, c.g, c.b});
    float minC = std::min({c.r, c.g, c.b});
    float delta = maxC - minC;
    float h = 0.0f;
    if (delta > 0.0f) {
        if (maxC == c.r) {
            h = std::fmod((c.g - c.b) / delta, 6.0f);
        } else if (maxC == c.g) {
            h = (c.b - c.r) / delta + 2.0f;
        } else {
            h = (c.r - c.g) / delta + 4.0f;
        }
        h /= 6.0f;
        // fmod keeps the sign, so reds leaning to blue come out negative: (1, 0, 0.5) gives
        // -0.083, which wraps to 0.917.
        if (h < 0.0f) {
            h += 1.0f;
        }
    }
    float s = maxC > 0.0f ? delta / maxC : 0.0f;
    return {h, s, maxC};
}

glm::vec4 HsvToRgb(const glm::vec3& hsv) {
    float h = hsv.x * 6.0f;
    float s = hsv.y;
    float v = hsv.z;
    // The remainder folds a hue of exactly 1 back to sector 0, which is red again.
    int sector = int(std::floor(h)) % 6;
    float f = h - std::floor(h);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
    case 0:
        return {v, t, p, 1.0f};
    case 1:
        return {q, v, p, 1.0f};
    case 2:
        return {p, v, t, 1.0f};
    case 3:
        return {p, q, v, 1.0f};
    case 4:
        return {t, p, v, 1.0f};
    default:
        return {v, p, q, 1.0f};
    }
}

// Returns whether the field changed, which spares the setters a needless view update.
template <class T> bool Store(T& field, const T& value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

} // namespace

// Takes percentage points off the value rather than scaling it; hue and saturation stay. With 20,
// (0.8, 0.4, 0.2) falls from value 0.8 to 0.6 and becomes (0.6, 0.3, 0.15). The result is opaque,
// and an amount above the value ends in black.
glm::vec4 PIButton::DarkenedColor(const glm::vec4& face, int amountPercent) {
    glm::vec3 hsv = RgbToHsv(face);
    hsv.z = std::clamp(hsv.z - float(amountPercent) / 100.0f, 0.0f, 1.0f);
    return HsvToRgb(hsv);
}

// clang-format off
void PIButton::SetButtonColor(const glm::vec4& v) { if (Store(_buttonColor, v)) UpdateView(); }
void PIButton::SetNotInteractableColor(const glm::vec4& v) { if (Store(_notInteractableColor, v)) UpdateView(); }
void PIButton::SetButtonRoundness(float v) { if (Store(_buttonRoundness, v)) UpdateView(); }
void PIButton::SetShadowHeight(float v) { if (Store(_shadowHeight, v)) UpdateView(); }
void PIButton::SetShadowDarkeningAmount(int v) { if (Store(_shadowDarkeningAmount, v)) UpdateView(); }
void PIButton::SetShadowType(TypeOfShadow v) { if (Store(_shadowType, v)) UpdateView(); }
void PIButton::SetInteractableShadowColor(const glm::vec4& v) { if (Store(_interactableShadowColor, v)) UpdateView(); }
void PIButton::SetNotInteractableShadowColor(const glm::vec4& v) { if (Store(_notInteractableShadowColor, v)) UpdateView(); }
// clang-format on

void PIButton::UpdateView() {
    UpdateRoundness();
    UpdateShadowHeight();
    UpdateColors();
}

void PIButton::UpdateColors() {
    const bool interactable = Interactable();
    glm::vec4 face = interactable ? _buttonColor : _notInteractableColor;
    glm::vec4 shadow;
    switch (_shadowType) {
    case TypeOfShadow::CustomColor:
        shadow = interactable ? _interactableShadowColor : _notInteractableShadowColor;
        break;
    case TypeOfShadow::Darkening:
        // Starts from the face chosen above, so a button that is not interactable gets a shadow
        // matching its own face.
        shadow = DarkenedColor(face, _shadowDarkeningAmount);
        break;
    default:
        // Thrown before either part is written, so an unknown type leaves the colours as they
        // were.
        throw std::out_of_range("shadowType");
    }
    if (MainPartPI) {
        MainPartPI->Color = face;
    }
    if (ShadowPartPI) {
        ShadowPartPI->Color = shadow;
    }
}

void PIButton::UpdateRoundness() {
    for (Image* part : {MainPartPI, ShadowPartPI}) {
        if (part) {
            part->Roundness = _buttonRoundness;
        }
    }
}

void PIButton::UpdateShadowHeight() {
    if (!MainPartPI) {
        return;
    }
    RectTransform& face = RectTransform::Of(MainPartPI->Object());
    // Lifts only the face's bottom edge and keeps its left one, leaving room beneath for the
    // shadow part.
    face.SetOffsetMin({face.OffsetMin().x, _shadowHeight});
}

void PIButton::OnCreated() {
    _scaledRT = &RectTransform::Of(Object());
    // The resting size that the press animation and disabling return to, so it has to be read
    // before any press changes the scale.
    _defaultScale = Object().GetTransform().LocalScale();
    _created = true;
}

void PIButton::OnEnabled() {
    Button::OnEnabled();
    UpdateView();
}

void PIButton::OnDisabled() {
    // Cleared before the reset, so no running animation can write the scale again afterwards.
    _pressedAnimationsDisposable.Clear();
    Object().GetTransform().SetLocalScale(_defaultScale);
    Button::OnDisabled();
}

FrameRoutine PIButton::ScaleCor(glm::vec3 targetScale, float duration) {
    Transform& t = Object().GetTransform();
    // Starts from the present scale, so a release in mid-press turns back without a jump. Going
    // from 1 to 0.9 over 0.1 s, the scale is 0.95 after 0.05 s.
    const glm::vec3 from = t.LocalScale();
    const double start = Time::TimeSinceStart();
    while (Time::TimeSinceStart() < start + double(duration)) {
        float k = duration > 0.0f ? float((Time::TimeSinceStart() - start) / double(duration)) : 1.0f;
        t.SetLocalScale(from + (targetScale - from) * std::clamp(k, 0.0f, 1.0f));
        co_yield RoutineWait::NextFrame();
    }
}

void PIButton::DoStateTransition(SelectionState state, bool /*instant*/) {
    // Set before the subscription below, which listens to changes only and so first hears of the
    // state that follows the press.
    _currentSelectionState.SetValue(state);
    // Before OnCreated there is no resting scale to animate from.
    if (state == SelectionState::Pressed && _created) {
        _pressedAnimationsDisposable.Clear();
        // Shared because two places may stop it: the bag, on a new press or disabling, and the
        // release handler.
        auto scaleDown = std::make_shared<Subscription>(
            StartRoutine(ScaleCor(_defaultScale * _onPressScaleDown, _pressAnimationDuration)));
        _pressedAnimationsDisposable.Add([scaleDown] { scaleDown->Dispose(); });
        // The handler stays in the bag after the release, so this flag lets only the first change
        // count: Pressed, Highlighted, Normal starts one way back, not two.
        auto released = std::make_shared<bool>(false);
        _currentSelectionState
            .SubscribeToChanges([this, scaleDown, released](const SelectionState& s) {
                if (*released || s == SelectionState::Pressed) {
                    return;
                }
                *released = true;
                scaleDown->Dispose();
                // Back from wherever the press had got to.
                StartRoutine(ScaleCor(_defaultScale, _pressAnimationDuration))
                    .AddTo(_pressedAnimationsDisposable);
            })
            .AddTo(_pressedAnimationsDisposable);
    }
    // Done for every state, not just a press, because the colours depend on Interactable.
    UpdateColors();
}

} // namespace wf
