#include "game/ui/popups/CardParts.h"

#include "game/ui/PIButton.h"
#include "game/ui/UIFitInParent.h"
#include "game/ui/UIPalette.h"
#include "game/ui/popups/PopupParts.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace wf {

namespace {
constexpr float ScreenMargin = 24.0f; // kept from the screen's edges
constexpr glm::vec2 CrossSize{PopupParts::MinTapSize, PopupParts::MinTapSize};
} // namespace

SceneObject& CardParts::Panel(SceneObject& root, glm::vec2 size) {
    // The card's own scale belongs to its show and hide animations; a screen too low or narrow for
    // it (a phone held sideways) shrinks the holder round it instead.
    SceneObject& fit = root.CreateChild("Fit");
    RectTransform::Of(fit).Stretch();
    fit.AddBehaviour<UIFitInParent>(size + glm::vec2(2.0f * ScreenMargin));
    SceneObject& card = fit.CreateChild("Card");
    RectTransform::Of(card).Place({0.5f, 0.5f}, size);
    Image& image = card.AddBehaviour<Image>();
    image.Type = ImageType::Sliced;
    image.SetSprite("popup_panel");
    return card;
}

SceneObject& CardParts::Card(SceneObject& root, glm::vec2 size, std::string_view title) {
    SceneObject& card = Panel(root, size);
    // The title is 240 units narrower than the card: an 800 wide card gives it 560, with 120 free
    // on each side.
    Text& titleText = PopupParts::Label(card, "Title", {0.5f, 1.0f}, {size.x - 240.0f, 90.0f}, 64,
                                        PopupParts::InkColor, {0.0f, -90.0f});
    titleText.SetText(title);
    return card;
}

PIButton& CardParts::CloseCross(SceneObject& card) {
    // Half over the corner: easy to find, and clear of the title.
    return LabelButton(card, "CloseButton", "X", {1.0f, 1.0f}, {-30.0f, -30.0f}, CrossSize, UIPalette::Quiet);
}

PIButton& CardParts::LabelButton(SceneObject& parent, std::string_view name, std::string_view label,
                                 glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec4 face,
                                 Text** labelText) {
    PIButton& button = PopupParts::FaceButton(parent, name, anchor, size, face);
    // FaceButton takes no offset, so the button sits on its anchor until this moves it.
    RectTransform::Of(button.Object()).SetAnchoredPosition(offset);
    // The label is a child of the face, not of the button's root, and is smaller than the button
    // by 40 units in width and 20 in height.
    Text& text = PopupParts::Label(button.MainPartPI->Object(), "Label", {0.5f, 0.5f},
                                   {size.x - 40.0f, size.y - 20.0f}, 50, PopupParts::ButtonTextColor);
    text.SetText(label);
    if (labelText) {
        *labelText = &text;
    }
    return button;
}

} // namespace wf
