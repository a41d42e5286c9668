/*
 * Builds the shared pieces of map popups as children of the object it is given, and works out
 * where a popup's frame goes on the screen. A popup makes the frame first, hangs the bubble in it,
 * and then puts labels, icons and buttons on the bubble. The price button is itself put together
 * from the face button, an icon and a label. PlaceOver's arithmetic relies on the anchors and
 * pivot that Frame sets, so the two must change together.
 */
#include "game/ui/popups/PopupParts.h"

#include "game/ui/PIButton.h"
#include "platform/render/OrthographicCamera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <glm/common.hpp>
#include <string>

namespace wf {

// Both anchors sit on the same corner, so the size delta is the frame's full size and the anchored
// position is measured from the parent's lower-left corner, which is the form PlaceOver writes.
RectTransform& PopupParts::Frame(SceneObject& parent, glm::vec2 size) {
    SceneObject& frame = parent.CreateChild("PivotParent");
    RectTransform& rt = RectTransform::Of(frame);
    rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rt.SetPivot({0.5f, 0.0f});
    rt.SetSizeDelta(size);
    return rt;
}

SceneObject& PopupParts::Bubble(SceneObject& frame, float tailHeight) {
    // The tail first: the bubble's bottom edge covers its base.
    SceneObject& tail = frame.CreateChild("Tail");
    // The 4 extra units reach up behind the bubble so that no seam shows: with a tailHeight of 36
    // the tail is 72 wide and 40 high, while the bubble starts at 36.
    RectTransform::Of(tail).Place({0.5f, 0.0f}, {2.0f * tailHeight, tailHeight + 4.0f});
    Image& tailImage = tail.AddBehaviour<Image>();
    tailImage.SetSprite("popup_tail");
    tailImage.RaycastTarget = false;

    SceneObject& body = frame.CreateChild("Bubble");
    RectTransform& rt = RectTransform::Of(body);
    rt.Stretch();
    rt.SetOffsetMin({0.0f, tailHeight});
    Image& image = body.AddBehaviour<Image>();
    image.Type = ImageType::Sliced;
    image.SetSprite("popup_panel");
    return body;
}

// The label comes back without a text, which the caller sets. A font size below the minimum is
// raised, so 20 becomes 28. Wrapping is off, so a caller with a long text has to turn it on.
Text& PopupParts::Label(SceneObject& parent, std::string_view name, glm::vec2 anchor, glm::vec2 size,
                        int fontSize, glm::vec4 color, glm::vec2 offset) {
    SceneObject& obj = parent.CreateChild(std::string(name));
    RectTransform::Of(obj).Place(anchor, size, offset);
    Text& text = obj.AddBehaviour<Text>();
    text.FontSize = fontSize < MinFontSize ? MinFontSize : fontSize;
    text.Color = color;
    text.Wrap = false;
    text.RaycastTarget = false;
    return text;
}

Image& PopupParts::Icon(SceneObject& parent, std::string_view name, std::string_view sprite, glm::vec2 anchor,
                        glm::vec2 size, glm::vec2 offset) {
    SceneObject& obj = parent.CreateChild(std::string(name));
    RectTransform::Of(obj).Place(anchor, size, offset);
    Image& image = obj.AddBehaviour<Image>();
    image.SetSprite(sprite);
    image.RaycastTarget = false;
    return image;
}

// The shadow is created before the face because later siblings are drawn over earlier ones. The
// not-interactable colour equals the face colour, so a disabled button keeps its look. UpdateView
// comes after the parts and looks have been set.
PIButton& PopupParts::FaceButton(SceneObject& parent, std::string_view name, glm::vec2 anchor, glm::vec2 size,
                                 glm::vec4 face) {
    SceneObject& obj = parent.CreateChild(std::string(name));
    RectTransform::Of(obj).Place(anchor, size);
    SceneObject& shadow = obj.CreateChild("Shadow");
    RectTransform::Of(shadow).Stretch();
    Image& shadowImage = shadow.AddBehaviour<Image>();
    SceneObject& faceObject = obj.CreateChild("Face");
    RectTransform::Of(faceObject).Stretch();
    Image& faceImage = faceObject.AddBehaviour<Image>();

    PIButton& button = obj.AddBehaviour<PIButton>();
    button.MainPartPI = &faceImage;
    button.ShadowPartPI = &shadowImage;
    button.SetButtonRoundness(36.0f);
    button.SetShadowHeight(12.0f);
    button.SetShadowType(TypeOfShadow::Darkening);
    button.SetButtonColor(face);
    button.SetNotInteractableColor(face);
    button.UpdateView();
    return button;
}

// Offsets are fractions of the width, so the pair stays balanced at other sizes. At 470 wide the
// coin spans -163.6 to -99.6 from the middle and the label's box -94 to 188, so they don't
// overlap.
PIButton& PopupParts::PriceButton(SceneObject& parent, std::string_view name, glm::vec2 anchor,
                                  glm::vec2 size, glm::vec4 face, Text*& label) {
    PIButton& button = FaceButton(parent, name, anchor, size, face);
    SceneObject& faceObject = button.MainPartPI->Object();
    // The coin and the price sit side by side in the middle of the face.
    Icon(faceObject, "Coin", "coin", {0.5f, 0.5f}, {64.0f, 64.0f}, {-size.x * 0.28f, 0.0f});
    label = &Label(faceObject, "Cost", {0.5f, 0.5f}, {size.x * 0.6f, size.y - 20.0f}, 52, ButtonTextColor,
                   {size.x * 0.1f, 0.0f});
    return button;
}

void PopupParts::PlaceOver(RectTransform& frame, const OrthographicCamera& camera, const glm::vec3& world) {
    const glm::vec3 viewport = camera.WorldToViewportPoint(world);
    const glm::vec2 parent = frame.ParentRect().Size();
    // Near an edge the popup stays whole on the screen, its tail no longer quite at the point.
    const glm::vec2 size = frame.SizeDelta();
    const glm::vec2 low{size.x * 0.5f + ScreenMargin, ScreenMargin};
    // For a 560 x 440 frame in a 1080 x 1920 parent, low is (296, 16) and high is (784, 1464), so
    // a point at x = 100 puts the frame at 296. The max with low matters when the popup is larger
    // than its parent: clamp needs low <= high.
    const glm::vec2 high =
        glm::max(low, parent - glm::vec2(size.x * 0.5f + ScreenMargin, size.y + ScreenMargin));
    frame.SetAnchoredPosition(glm::clamp(glm::vec2(viewport) * parent, low, high));
}

} // namespace wf
