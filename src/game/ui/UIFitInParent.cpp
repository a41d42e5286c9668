/*
 * Compares the wanted scale with the element's current one on enabling and after every frame's
 * updates, and writes the transform only when they differ.
 */
#include "game/ui/UIFitInParent.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <glm/vec3.hpp>

namespace wf {

float UIFitInParent::ScaleFor(glm::vec2 content, glm::vec2 parent) {
    if (!(content.x > 0.0f && content.y > 0.0f)) {
        return 1.0f;
    }
    // Content 1080 x 200 in an 810 x 1440 parent gives min(0.75, 7.2), so 0.75.
    return std::clamp(std::min(parent.x / content.x, parent.y / content.y), 0.0f, 1.0f);
}

void UIFitInParent::Fit() {
    const float scale = ScaleFor(_content, RectTransform::Of(Object()).ParentRect().Size());
    Transform& t = Object().GetTransform();
    if (t.LocalScale().x != scale) {
        t.SetLocalScale(glm::vec3(scale));
    }
}

void UIFitInParent::OnEnabled() {
    Fit();
}

void UIFitInParent::OnLateUpdate() {
    Fit(); // the screen may turn or be resized at any frame
}

} // namespace wf
