// The pieces of the popups that sit in the middle of the screen (rate us, settings): a card with a
// title, a round close cross at its corner and a label button.
//
// Owns nothing: each function adds objects and behaviours to the object it is given, which owns
// them from then on. Sizes are canvas units of the 1080 x 1920 reference screen.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>

namespace wf {

class PIButton;
class SceneObject;
class Text;

struct CardParts {
    // The bare card (the popup panel sprite) of the given size in the middle of root.
    static SceneObject& Panel(SceneObject& root, glm::vec2 size);
    // A card of the given size in the middle of root with its title near the top; returns the
    // card, the parent of the content.
    static SceneObject& Card(SceneObject& root, glm::vec2 size, std::string_view title);
    // A round button with a cross over the card's top-right corner.
    static PIButton& CloseCross(SceneObject& card);
    // A button at anchor moved by offset with a white label; label, when asked for, is the text.
    static PIButton& LabelButton(SceneObject& parent, std::string_view name, std::string_view label,
                                 glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec4 face,
                                 Text** labelText = nullptr);
};

} // namespace wf
