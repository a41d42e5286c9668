/*
 * Supplies the default rectangle, hit test and colour that concrete graphics share or override.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace wf {

RectTransform* Graphic::Rect() const {
    return Object().GetBehaviour<RectTransform>();
}

bool Graphic::HitTest(glm::vec2 local) const {
    RectTransform* r = Rect();
    return r != nullptr && r->Rect().Contains(local);
}

UiRect Graphic::DrawnRect() const {
    RectTransform* r = Rect();
    // An empty rectangle at the origin stands for a missing RectTransform, so callers need no null
    // check.
    return r != nullptr ? r->Rect() : UiRect{};
}

glm::vec4 Graphic::DrawColor(float groupAlpha) const {
    glm::vec4 c = Color * Tint;
    c.a *= groupAlpha;
    return c;
}

} // namespace wf
