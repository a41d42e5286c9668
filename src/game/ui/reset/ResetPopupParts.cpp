/*
 * Assembles a modal popup: a dimming button behind, a card with stars, title and message in front,
 * and the animations that bring both in and out. Backdrop has to be called before Card, because
 * later children lie over earlier ones and the card must stay above the dim. Animate comes after
 * the card exists, while OnBackdropClick belongs to each opening, since it measures time from the
 * moment it is called.
 */
#include "game/ui/reset/ResetPopupParts.h"

#include "framework/ui/UIEntity.h"
#include "game/ui/PIButton.h"
#include "game/ui/UIAFade.h"
#include "game/ui/UIAScale.h"
#include "game/ui/popups/CardParts.h"
#include "game/ui/popups/PopupParts.h"
#include "platform/loop/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace wf {

namespace {

constexpr glm::vec4 BackdropColor{0.05f, 0.07f, 0.10f, 0.55f};
constexpr float ShowSeconds = 0.3f;
constexpr float HideSeconds = 0.2f;

} // namespace

PIButton& ResetPopupParts::Backdrop(SceneObject& root) {
    SceneObject& backdrop = root.CreateChild("Backdrop");
    RectTransform::Of(backdrop).Stretch();
    Image& image = backdrop.AddBehaviour<Image>();
    image.Color = BackdropColor;
    PIButton& button = backdrop.AddBehaviour<PIButton>();
    // No press animation on the whole screen: the dim stays where it is.
    button.SetOnPressScaleDown(1.0f);
    return button;
}

// The opening time is captured at the call, so calling this once at build time would leave later
// openings unguarded. Opened at 10.0, a tap at 10.3 is ignored and one at 10.5 closes. Unscaled
// time lets the guard run out even while game time is stopped.
void ResetPopupParts::OnBackdropClick(PIButton& backdrop, std::function<void()> close, SubscriptionBag& bag) {
    const double opened = Time::UnscaledTimeSinceStart();
    bag.Add(backdrop.OnClick.Subscribe([opened, close = std::move(close)] {
        if (Time::UnscaledTimeSinceStart() - opened >= BackdropGuardSeconds) {
            close();
        }
    }));
}

SceneObject& ResetPopupParts::Card(SceneObject& root, std::string_view title, std::string_view message) {
    SceneObject& card = CardParts::Panel(root, CardSize);

    const glm::vec2 top{0.5f, 1.0f};
    // Three stars over the title, the middle one raised: the continent is done.
    PopupParts::Icon(card, "StarLeft", "star", top, {80.0f, 80.0f}, {-110.0f, -60.0f});
    PopupParts::Icon(card, "StarMiddle", "star", top, {110.0f, 110.0f}, {0.0f, -40.0f});
    PopupParts::Icon(card, "StarRight", "star", top, {80.0f, 80.0f}, {110.0f, -60.0f});
    // The title is 780 wide, which leaves 40 units on each side of the 860-wide card; the message
    // below keeps 60.
    Text& titleText = PopupParts::Label(card, "Title", top, {CardSize.x - 80.0f, 90.0f}, 64,
                                        PopupParts::InkColor, {0.0f, -165.0f});
    titleText.SetText(title);
    Text& messageText = PopupParts::Label(card, "Message", top, {CardSize.x - 120.0f, 200.0f}, 42,
                                          PopupParts::InkColor, {0.0f, -270.0f});
    // Label turns wrapping off, so it is turned on again for the longer message.
    messageText.Wrap = true;
    messageText.LineSpacing = 1.15f;
    messageText.SetText(message);
    return card;
}

PIButton& ResetPopupParts::LabelButton(SceneObject& card, std::string_view name, std::string_view label,
                                       glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec4 face) {
    return CardParts::LabelButton(card, name, label, anchor, offset, size, face);
}

// The root must already have its CanvasGroup, which is looked up here and not added. The fades
// work on the root, so the backdrop and the card fade together, while the scaling touches the card
// alone and the backdrop keeps covering the screen.
void ResetPopupParts::Animate(UIEntity& popup, SceneObject& root, SceneObject& card) {
    CanvasGroup* group = root.GetBehaviour<CanvasGroup>();
    RectTransform* cardRect = &RectTransform::Of(card);
    auto& growIn = card.AddBehaviour<UIAScale>(UIAScale::Settings{cardRect, 0.85f, 1.0f, ShowSeconds, {}});
    auto& fadeIn = root.AddBehaviour<UIAFade>(UIAFade::Settings{group, 0.0f, 1.0f, ShowSeconds});
    auto& shrinkOut = card.AddBehaviour<UIAScale>(UIAScale::Settings{cardRect, 1.0f, 0.92f, HideSeconds, {}});
    auto& fadeOut = root.AddBehaviour<UIAFade>(UIAFade::Settings{group, 1.0f, 0.0f, HideSeconds});
    // The popup is handed pointers to behaviours that live on the root and the card, so both
    // objects must last as long as the popup may animate.
    popup.SetOpenAnimations({AnimationData{&growIn}, AnimationData{&fadeIn}});
    popup.SetCloseAnimations({AnimationData{&shrinkOut}, AnimationData{&fadeOut}});
}

} // namespace wf
