/*
 * Assembles an upgrade button in code and repaints it as its price becomes payable or not. Build
 * creates the parts, keeps pointers to them and links the face and outline to the PIButton; the
 * two view methods then record the state, apply its stored colours and write the texts. Colours
 * have to be stored with SetColors before a view is set, because storing them repaints nothing.
 * The affordable view ends in a ping, two chained scale routines held in one bag so that a single
 * clear stops whichever is running.
 */
#include "game/ui/gameplay/UIEUpgradeButton.h"

#include "framework/core/CorCol.h"
#include "game/config/Curves.h"
#include "game/data/format/UtilityCalculations.h"
#include "game/ui/PIButton.h"
#include "game/ui/popups/PopupParts.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>
#include <glm/common.hpp>

namespace wf {

namespace {

constexpr float Roundness = 44.0f;
constexpr float OutlineWidth = 8.0f;

// A curve of the loaded record, or a straight line when there is none.
FrameRoutine PingPart(float from, float to, float seconds, const std::optional<AnimationCurve>& curve,
                      Transform& transform, CorCol::Action onComplete) {
    // glm::mix does not clamp, so a curve value above 1 overshoots: from 1 to 1.1, a value of 1.2
    // gives 1.12. The transform is held by reference and must outlive the routine.
    auto scale = [&transform, from, to](float c) {
        transform.SetLocalScale(glm::vec3(glm::mix(from, to, c)));
    };
    if (curve) {
        return CorCol::LerpValue01(seconds, *curve, scale, std::move(onComplete));
    }
    return CorCol::LerpValue01(seconds, scale, std::move(onComplete));
}

Image& RoundedPart(SceneObject& parent, std::string_view name) {
    SceneObject& obj = parent.CreateChild(std::string(name));
    RectTransform::Of(obj).Stretch();
    Image& image = obj.AddBehaviour<Image>();
    image.Type = ImageType::RoundedRect;
    image.Roundness = Roundness;
    return image;
}

} // namespace

UIEUpgradeButton& UIEUpgradeButton::Build(SceneObject& parent, std::string_view name,
                                          std::string_view iconSprite, glm::vec2 anchor, glm::vec2 offset) {
    SceneObject& root = parent.CreateChild(std::string(name));
    RectTransform::Of(root).Place(anchor, Size, offset);
    auto& button = root.AddBehaviour<UIEUpgradeButton>();

    // The outline is the button's shadow: it shows round the face and below it.
    button.Outline = &RoundedPart(root, "Outline");
    SceneObject& faceObject = root.CreateChild("Face");
    RectTransform& face = RectTransform::Of(faceObject);
    face.Stretch();
    // Insets the face by 8 on each side, so 310 x 210 becomes 294 x 194 and the outline stays
    // visible around it.
    face.SetOffsetMin(glm::vec2(OutlineWidth));
    face.SetOffsetMax(glm::vec2(-OutlineWidth));
    button.Fill = &faceObject.AddBehaviour<Image>();
    button.Fill->Type = ImageType::RoundedRect;
    // 44 - 8 = 36 gives both corners the same centre, which keeps the outline equally wide round
    // the bend.
    button.Fill->Roundness = Roundness - OutlineWidth;

    // A lighter band across the top of the face: the button reads as raised.
    SceneObject& topLine = faceObject.CreateChild("TopLine");
    RectTransform& top = RectTransform::Of(topLine);
    top.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    top.SetPivot({0.5f, 1.0f});
    // The anchors span the face's width, so the negative delta trims it: 294 - 88 = 206, clear of
    // the rounded corners.
    top.SetSizeDelta({-2.0f * Roundness, 12.0f});
    top.SetAnchoredPosition({0.0f, -10.0f});
    button.TopLine = &topLine.AddBehaviour<Image>();
    button.TopLine->Type = ImageType::RoundedRect;
    button.TopLine->Roundness = 6.0f;
    button.TopLine->RaycastTarget = false;

    const glm::vec2 upper{0.5f, 1.0f};
    button.TypeIcon =
        &PopupParts::Icon(faceObject, "TypeIcon", iconSprite, upper, {84.0f, 84.0f}, {-78.0f, -20.0f});
    button.ProgressText = &PopupParts::Label(faceObject, "ProgressText", upper, {170.0f, 80.0f}, 48,
                                             PopupParts::ButtonTextColor, {52.0f, -22.0f});

    SceneObject& price = faceObject.CreateChild("PriceGroup");
    RectTransform::Of(price).Place({0.5f, 0.0f}, {Size.x - 40.0f, 80.0f}, {0.0f, 12.0f});
    button.PriceGroup = &price;
    // The coin covers -126 to -66 and the text -65 to 125, both within the group's width of 270.
    button.MoneyIcon = &PopupParts::Icon(price, "Coin", "coin", {0.5f, 0.5f}, {60.0f, 60.0f}, {-96.0f, 0.0f});
    button.CostText = &PopupParts::Label(price, "CostText", {0.5f, 0.5f}, {190.0f, 76.0f}, 46,
                                         PopupParts::ButtonTextColor, {30.0f, 0.0f});

    PIButton& pi = root.AddBehaviour<PIButton>();
    pi.MainPartPI = button.Fill;
    pi.ShadowPartPI = button.Outline;
    pi.SetShadowHeight(0.0f);
    pi.SetShadowType(TypeOfShadow::CustomColor);
    button.MainButton = &pi;
    // Reads the button, images and texts through their pointers, so it has to follow the creation
    // of all of them.
    button.SetStateColors(UpgradeButtonState::NotEnough);
    return button;
}

std::string UIEUpgradeButton::ProgressFor(int level) {
    return fmt::format("{0}%", 100 + 5 * level);
}

void UIEUpgradeButton::SetEnoughView(int level, double cost) {
    State = UpgradeButtonState::Enough;
    SetStateView(State);
    SetTexts(level, cost);
    PingButton();
}

void UIEUpgradeButton::SetNotEnoughView(int level, double cost) {
    State = UpgradeButtonState::NotEnough;
    SetStateView(State);
    SetTexts(level, cost);
}

void UIEUpgradeButton::SetTexts(int level, double cost) {
    ProgressText->SetText(ProgressFor(level));
    CostText->SetText(UtilityCalculations::FormatDoubleShort(cost));
}

void UIEUpgradeButton::SetStateView(UpgradeButtonState state) {
    PriceGroup->SetActive(true);
    SetStateColors(state);
}

void UIEUpgradeButton::SetStateColors(UpgradeButtonState state) {
    // The enum's value is the array index, so a third state needs a larger _stateColors array.
    const StateColors& colors = _stateColors[std::size_t(state)];
    // The face and outline go through the button, which also greys them when it is not interactable.
    MainButton->SetButtonColor(colors.FillColor);
    MainButton->SetInteractableShadowColor(colors.OutlineColor);
    MainButton->UpdateColors();
    TopLine->Color = colors.TopLineColor;
    TypeIcon->Color.a = colors.IconsAlpha;
    MoneyIcon->Color.a = colors.IconsAlpha;
    ProgressText->Color = colors.ProgressTextColor;
    CostText->Color = colors.CostTextColor;
}

void UIEUpgradeButton::PingButton() {
    _pingDisposable.Clear();
    Transform& transform = Object().GetTransform();
    // A hidden button has nothing to show: it waits at its rest scale.
    if (!Object().ActiveInHierarchy()) {
        transform.SetLocalScale(glm::vec3(1.0f));
        return;
    }
    ++_pings;
    // A ping cut short at 1.05 makes the next swell run from 1.05 to 1.1, without a jump and still
    // over the full 0.15 seconds.
    const float start = transform.LocalScale().x;
    // The shrink starts from the swell's completion, so a swell that is cleared early is not
    // followed by one. The last callback sets exactly 1, whatever value the curve ends on.
    _pingDisposable.Add(StartRoutine(
        PingPart(start, PingScale, PingUpSeconds, Curves::FastIn(), transform, [this, &transform] {
            _pingDisposable.Add(
                StartRoutine(PingPart(PingScale, 1.0f, PingDownSeconds, Curves::EaseInOut(), transform,
                                      [&transform] { transform.SetLocalScale(glm::vec3(1.0f)); })));
        })));
}

void UIEUpgradeButton::OnDisabled() {
    _pingDisposable.Clear();
    // Stopping a ping leaves the scale where it was, so it is put back to rest for the next time
    // the button is shown.
    Object().GetTransform().SetLocalScale(glm::vec3(1.0f));
}

} // namespace wf
