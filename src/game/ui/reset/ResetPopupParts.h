// The pieces the two reset popups are built from: a dimmed backdrop over the whole screen that a
// tap closes the popup through, a card in the middle with a title and a wrapped message, buttons
// with a white label, and the popup's open and close animations.
//
// Owns nothing: each function adds objects and behaviours to the object it is given, which owns
// them from then on. Sizes are canvas units of the 1080 x 1920 reference screen; the card fits a
// landscape screen (1080 high) too.
#pragma once

#include "platform/reactive/SubscriptionBag.h"

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>

namespace wf {

class PIButton;
class SceneObject;
class UIEntity;

struct ResetPopupParts {
    static constexpr glm::vec2 CardSize{860.0f, 800.0f};

    // A tap on the backdrop this soon after the popup opened is the second tap of the double tap
    // that opened it (on the button under where the backdrop now lies), not a wish to close it.
    static constexpr double BackdropGuardSeconds = 0.5;

    // A dimmed, full-screen button under everything else of the popup: a tap beside the card.
    static PIButton& Backdrop(SceneObject& root);
    // Calls close on the backdrop's clicks from BackdropGuardSeconds (unscaled) after now on, for
    // as long as the subscription kept in bag.
    static void OnBackdropClick(PIButton& backdrop, std::function<void()> close, SubscriptionBag& bag);
    // The card in the middle of the screen with its title near the top and the message below it;
    // returns the card, the parent of the buttons.
    static SceneObject& Card(SceneObject& root, std::string_view title, std::string_view message);
    // A button on the card at anchor moved by offset (the anchor is its pivot too), with a white
    // label.
    static PIButton& LabelButton(SceneObject& card, std::string_view name, std::string_view label,
                                 glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec4 face);
    // The popup grows in and fades in; it shrinks a little and fades out.
    static void Animate(UIEntity& popup, SceneObject& root, SceneObject& card);
};

} // namespace wf
