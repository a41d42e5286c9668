// The pieces the map popups are built from (a bubble with a tail, labels, icons, the game's
// button) and the rule that puts a popup over a world point.
//
// Owns nothing: each function adds objects and behaviours to the object it is given, which owns
// them from then on. Sizes are canvas units of the 1080 x 1920 reference screen.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>

namespace wf {

class Image;
class OrthographicCamera;
class PIButton;
class RectTransform;
class SceneObject;
class Text;

struct PopupParts {
    // Text of the popups: dark ink on the light bubble, white on the buttons.
    static constexpr glm::vec4 InkColor{0.17f, 0.22f, 0.30f, 1.0f};
    static constexpr glm::vec4 ButtonTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    // No label of a popup is smaller than this on the reference screen: legible on a phone.
    static constexpr int MinFontSize = 28;
    // No button is smaller across: 44 points on the smallest phone, whose canvas has three units to
    // a point (360 points for the 1080 reference units).
    static constexpr float MinTapSize = 132.0f;

    // The popup's frame under parent: anchored at parent's lower-left corner with its pivot at the
    // middle of its bottom edge (the tail's tip), so it stands on the point it is placed over.
    static RectTransform& Frame(SceneObject& parent, glm::vec2 size);
    // A bubble filling the frame above a tail of tailHeight pointing down at the frame's pivot;
    // returns the bubble, the parent of the popup's content.
    static SceneObject& Bubble(SceneObject& frame, float tailHeight);
    // A label at anchor (of its parent) moved by offset, with its size, font size and colour.
    static Text& Label(SceneObject& parent, std::string_view name, glm::vec2 anchor, glm::vec2 size,
                       int fontSize, glm::vec4 color, glm::vec2 offset = glm::vec2(0.0f));
    // An image of the atlas region at anchor moved by offset, with its size; it never takes a tap
    // from a button.
    static Image& Icon(SceneObject& parent, std::string_view name, std::string_view sprite, glm::vec2 anchor,
                       glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f));
    // The game's button: a face in the face colour over its shadow; content goes on the face
    // (MainPartPI's object).
    static PIButton& FaceButton(SceneObject& parent, std::string_view name, glm::vec2 anchor, glm::vec2 size,
                                glm::vec4 face);
    // The game's button with a white label and a coin.
    static PIButton& PriceButton(SceneObject& parent, std::string_view name, glm::vec2 anchor, glm::vec2 size,
                                 glm::vec4 face, Text*& label);

    // What a popup keeps from the screen's edges.
    static constexpr float ScreenMargin = 16.0f;

    // Places frame over the world point: its anchored position is the point's viewport position
    // times its parent's size, so the parent stands for the whole view; kept ScreenMargin inside
    // the parent (the tail then points a little beside the point).
    static void PlaceOver(RectTransform& frame, const OrthographicCamera& camera, const glm::vec3& world);
};

} // namespace wf
