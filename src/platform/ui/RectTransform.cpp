#include "platform/ui/RectTransform.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

#include <glm/mat4x4.hpp>

namespace wf {

namespace {
// Bumped by ForgetAllRects; a kept rectangle of an older epoch is computed again.
struct EpochState {
    unsigned Epoch = 1;
    glm::vec2 Screen{0.0f}; // the screen the kept rectangles were computed for
};
// Only ever compared for equality by rect transforms of the same run, so no run resets it.
EpochState& TheRectEpoch() {
    static EpochState epoch;
    return epoch;
}
} // namespace

RectTransform& RectTransform::Of(SceneObject& object) {
    if (RectTransform* r = object.GetBehaviour<RectTransform>()) {
        return *r;
    }
    return object.AddBehaviour<RectTransform>();
}

// A new element under a parent changes nothing above it, but one added to an object that has
// children changes their parent's rectangle; so does one going.
RectTransform::RectTransform() {
    ForgetAllRects();
}

RectTransform::~RectTransform() {
    ForgetAllRects();
    if (_marked) {
        std::erase(Marked(), this);
    }
}

// Coming back on, it is placed again: its parents may have changed while it was off, and a new
// element changes its children's parent rectangle.
void RectTransform::OnEnabled() {
    Mark();
}

void RectTransform::OnDestroyed() {
    ForgetAllRects(); // look-ups skip it from now, before it is freed
}

void RectTransform::ForgetAllRects() {
    ++TheRectEpoch().Epoch;
}

unsigned RectTransform::RectEpoch() {
    EpochState& epoch = TheRectEpoch();
    const glm::vec2 screen = Canvas::ScreenSize();
    if (screen != epoch.Screen) {
        epoch.Screen = screen;
        ++epoch.Epoch;
    }
    return epoch.Epoch;
}

std::vector<RectTransform*>& RectTransform::Marked() {
    static std::vector<RectTransform*> marked;
    return marked;
}

void RectTransform::Mark() {
    if (!_marked) {
        _marked = true;
        Marked().push_back(this);
    }
}

void RectTransform::ForgetRectsBelow() {
    Object().Walk(true, [](const SceneObject& o) {
        if (RectTransform* r = o.GetBehaviour<RectTransform>()) {
            r->_rectKept = false;
        }
        return true;
    });
}

void RectTransform::Set(glm::vec2& field, glm::vec2 v) {
    if (field != v) {
        field = v;
        ForgetRectsBelow();
        Mark();
    }
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    Set(_anchorMin, v);
    ApplyLayout();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    Set(_anchorMax, v);
    ApplyLayout();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    Set(_anchorMin, min);
    Set(_anchorMax, max);
    ApplyLayout();
}

void RectTransform::SetPivot(glm::vec2 v) {
    Set(_pivot, v);
    ApplyLayout();
}

// Moves the element inside its parent: no rectangle changes, so nothing below it moves.
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    _anchoredPosition = v;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    Set(_sizeDelta, v);
    ApplyLayout();
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    const glm::vec2 offsetMax = OffsetMax();
    const glm::vec2 size = offsetMax - v;
    Set(_sizeDelta, size);
    _anchoredPosition = v + size * _pivot;
    ApplyLayout();
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 offsetMin = OffsetMin();
    const glm::vec2 size = v - offsetMin;
    Set(_sizeDelta, size);
    _anchoredPosition = offsetMin + size * _pivot;
    ApplyLayout();
}

void RectTransform::Stretch() {
    Set(_anchorMin, glm::vec2(0.0f));
    Set(_anchorMax, glm::vec2(1.0f));
    Set(_sizeDelta, glm::vec2(0.0f));
    _anchoredPosition = glm::vec2(0.0f);
    ApplyLayout();
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 anchoredPosition) {
    Set(_anchorMin, anchor);
    Set(_anchorMax, anchor);
    Set(_pivot, anchor);
    Set(_sizeDelta, size);
    _anchoredPosition = anchoredPosition;
    ApplyLayout();
}

UiRect RectTransform::ParentRect() const {
    if (Transform* parent = GetTransform().Parent()) {
        if (RectTransform* p = parent->Object().GetBehaviour<RectTransform>()) {
            return p->CurrentRect();
        }
    }
    return {glm::vec2(0.0f), Canvas::ScreenSize()};
}

const UiRect& RectTransform::CurrentRect() const {
    EpochState& epoch = TheRectEpoch();
    RectTransform::RectEpoch(); // a new screen forgets every rectangle
    if (!_rectKept || _rectEpoch != epoch.Epoch || _rectHierarchy != Transform::HierarchyVersion()) {
        const Canvas* canvas = Object().GetBehaviour<Canvas>();
        _isRootCanvas = canvas != nullptr && canvas->IsRootCanvas();
        if (!_isRootCanvas) {
            const glm::vec2 size = ParentRect().Size() * (_anchorMax - _anchorMin) + _sizeDelta;
            const glm::vec2 min = -size * _pivot;
            _rect = {min, min + size};
        }
        _rectKept = true;
        _rectEpoch = epoch.Epoch;
        _rectHierarchy = Transform::HierarchyVersion();
    }
    if (_isRootCanvas) {
        // The root canvas is driven by the screen: the whole of it, origin bottom-left. Its size
        // also follows its scaler, which says nothing when changed, so it is read every time and
        // a new size forgets every rectangle laid out on the old one.
        const UiRect root{glm::vec2(0.0f), Object().GetBehaviour<Canvas>()->CanvasSize()};
        if (root != _rect) {
            _rect = root;
            ForgetAllRects();
            _rectEpoch = epoch.Epoch;
        }
    }
    return _rect;
}

UiRect RectTransform::Rect() const {
    return CurrentRect();
}

glm::vec2 RectTransform::PivotInParent() const {
    CurrentRect();
    if (_isRootCanvas) {
        return glm::vec2(0.0f);
    }
    UiRect parent = ParentRect();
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
