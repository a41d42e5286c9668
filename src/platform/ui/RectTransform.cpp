/*
 * Computes a UI element's rectangle from its anchors, pivot and size, and writes the pivot's place
 * into the Transform. Setters store their values and call ApplyLayout for this element only;
 * children follow when they are next laid out. Rect and PivotInParent climb through the parents'
 * stored properties, not their Transforms, so they are current even before a layout has run.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

#include <glm/mat4x4.hpp>

namespace wf {

RectTransform& RectTransform::Of(SceneObject& object) {
    if (RectTransform* r = object.GetBehaviour<RectTransform>()) {
        return *r;
    }
    return object.AddBehaviour<RectTransform>();
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    _anchorMin = v;
    ApplyLayout();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    _anchorMax = v;
    ApplyLayout();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    _anchorMin = min;
    _anchorMax = max;
    ApplyLayout();
}

void RectTransform::SetPivot(glm::vec2 v) {
    _pivot = v;
    ApplyLayout();
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    _anchoredPosition = v;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    _sizeDelta = v;
    ApplyLayout();
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    // Read first, because it is computed from the two fields overwritten below.
    glm::vec2 offsetMax = OffsetMax();
    _sizeDelta = offsetMax - v;
    // With pivot 0.5, size delta 100 and position 0, the offsets are -50 and 50. Setting the
    // minimum to -20 gives size delta 70 and position 15, and the maximum stays 50.
    _anchoredPosition = v + _sizeDelta * _pivot;
    ApplyLayout();
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    glm::vec2 offsetMin = OffsetMin();
    _sizeDelta = v - offsetMin;
    _anchoredPosition = offsetMin + _sizeDelta * _pivot;
    ApplyLayout();
}

// The pivot is kept; with zero offsets it does not change the area covered.
void RectTransform::Stretch() {
    _anchorMin = glm::vec2(0.0f);
    _anchorMax = glm::vec2(1.0f);
    _anchoredPosition = glm::vec2(0.0f);
    _sizeDelta = glm::vec2(0.0f);
    ApplyLayout();
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 anchoredPosition) {
    // Sharing one point makes the element sit inside the parent at that spot: {1, 1} with a zero
    // position puts it flush in the top-right corner.
    _anchorMin = _anchorMax = _pivot = anchor;
    _sizeDelta = size;
    _anchoredPosition = anchoredPosition;
    ApplyLayout();
}

bool RectTransform::IsRootCanvas() const {
    Canvas* canvas = Object().GetBehaviour<Canvas>();
    return canvas != nullptr && canvas->IsRootCanvas();
}

UiRect RectTransform::ParentRect() const {
    if (Transform* parent = GetTransform().Parent()) {
        // Only the direct parent is asked. A parent without a RectTransform ends the climb, and
        // the screen size is used even if a canvas lies further up.
        if (RectTransform* p = parent->Object().GetBehaviour<RectTransform>()) {
            return p->Rect();
        }
    }
    return {glm::vec2(0.0f), Canvas::ScreenSize()};
}

UiRect RectTransform::Rect() const {
    if (IsRootCanvas()) {
        // The root canvas is driven by the screen: the whole of it, origin bottom-left.
        return {glm::vec2(0.0f), Object().GetBehaviour<Canvas>()->CanvasSize()};
    }
    glm::vec2 parentSize = ParentRect().Size();
    // Anchors 0 and 1 in a parent 1000 wide with a size delta of -40 give 960; pivot 0.5 then puts
    // the left edge at -480.
    glm::vec2 size = parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
    glm::vec2 min = -size * _pivot;
    return {min, min + size};
}

glm::vec2 RectTransform::PivotInParent() const {
    if (IsRootCanvas()) {
        return glm::vec2(0.0f);
    }
    UiRect parent = ParentRect();
    // The reference point lies between the anchors in proportion to the pivot. parent.Min is added
    // because the parent's local origin is its own pivot, not its corner.
    glm::vec2 anchorRef = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return parent.Min + parent.Size() * anchorRef + _anchoredPosition;
}

void RectTransform::ApplyLayout() {
    Transform& t = GetTransform();
    // Zero for a root canvas, which agrees with the origin that Canvas::UpdateLayout sets.
    glm::vec2 p = PivotInParent();
    glm::vec3 local = t.LocalPosition();
    if (local.x != p.x || local.y != p.y) {
        t.SetLocalPosition({p.x, p.y, local.z});
    }
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
    UiRect r = Rect();
    const glm::mat4& m = GetTransform().LocalToWorld();
    auto at = [&m](float x, float y) {
        glm::vec4 p = m * glm::vec4(x, y, 0.0f, 1.0f);
        return glm::vec2(p.x, p.y);
    };
    return {at(r.Min.x, r.Min.y), at(r.Min.x, r.Max.y), at(r.Max.x, r.Max.y), at(r.Max.x, r.Min.y)};
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
    // The element's own world z puts the point at its depth, so an unrotated element gets a local
    // z of 0.
    glm::vec3 local = GetTransform().InverseTransformPoint({screen.x, screen.y, GetTransform().Position().z});
    return {local.x, local.y};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    return Rect().Contains(ScreenToLocal(screen));
}

} // namespace wf
