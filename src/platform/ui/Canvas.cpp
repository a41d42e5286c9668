#include "platform/ui/Canvas.h"

#include "platform/loop/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <unordered_map>

namespace wf {
namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Places the element and every active one below it.
void LayOut(SceneObject& object) {
    if (RectTransform* r = object.GetBehaviour<RectTransform>()) {
        r->ApplyLayout();
    }
    for (Transform* child : object.GetTransform().Children()) {
        if (child->Object().ActiveInHierarchy()) {
            LayOut(child->Object());
        }
    }
}

// The topmost canvas at or above the object (enabled or not), the one whose layout places it.
Canvas* RootCanvasOf(const SceneObject& object) {
    Canvas* root = nullptr;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (Canvas* c = t->Object().GetBehaviour<Canvas>()) {
            root = c;
        }
    }
    return root;
}

// Sibling indices from the scene root down, the root's place among all roots first.
std::vector<int> HierarchyPath(const SceneObject& object,
                               const std::unordered_map<const SceneObject*, int>& roots) {
    // Collected leaf to root, then reversed, so that comparing two paths decides at the topmost
    // level first. Sibling index 2 under the second root gives {1, 2}.
    std::vector<int> path;
    const Transform* t = &object.GetTransform();
    for (; t->Parent(); t = t->Parent()) {
        path.push_back(t->SiblingIndex());
    }
    auto it = roots.find(&t->Object());
    path.push_back(it == roots.end() ? 0 : it->second);
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace

Canvas::Canvas() {
    RectTransform::ForgetAllRects();
}

Canvas::~Canvas() {
    RectTransform::ForgetAllRects();
}

void Canvas::OnDestroyed() {
    RectTransform::ForgetAllRects();
}

void Canvas::OnEnabled() {
    Registry().push_back(this);
    _laidOut = false; // what changed while it was off was not placed
    UpdateLayout();
}

void Canvas::OnLateUpdate() {
    if (IsRootCanvas()) {
        UpdateLayout();
    }
}

void Canvas::OnDisabled() {
    std::erase(Registry(), this);
}

bool Canvas::IsRootCanvas() const {
    Transform* parent = GetTransform().Parent();
    // The search starts at the parent so that this canvas does not find itself.
    return parent == nullptr || parent->Object().GetBehaviourInParent<Canvas>() == nullptr;
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    // Does not stop at the first match: the last canvas found on the way up is the outermost.
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        if (Canvas* c = t->Object().GetBehaviour<Canvas>()) {
            root = c;
        }
    }
    return *root;
}

float Canvas::ScaleFactor() const {
    Canvas& root = const_cast<Canvas*>(this)->RootCanvas();
    if (CanvasScaler* scaler = root.Object().GetBehaviour<CanvasScaler>();
        scaler && scaler->IsActiveAndEnabled()) {
        return scaler->ScaleFactorFor(ScreenSize());
    }
    return 1.0f;
}

glm::vec2 Canvas::CanvasSize() const {
    return ScreenSize() / ScaleFactor();
}

glm::vec2 Canvas::ScreenSize() {
    if (Engine::HasCurrent()) {
        glm::ivec2 s = Engine::Current().GetBackend().ScreenSize();
        // An empty size falls through to the default, because ScaleFactorFor throws on it.
        if (s.x > 0 && s.y > 0) {
            return glm::vec2(s);
        }
    }
    return {1080.0f, 1920.0f};
}

void Canvas::UpdateLayout() {
    if (!IsRootCanvas()) {
        RootCanvas().UpdateLayout();
        return;
    }
    Transform& t = GetTransform();
    float k = ScaleFactor();
    glm::vec3 p = t.LocalPosition();
    if (p.x != 0.0f || p.y != 0.0f) {
        t.SetLocalPosition({0.0f, 0.0f, p.z});
    }
    glm::vec3 s = t.LocalScale();
    if (s.x != k || s.y != k) {
        t.SetLocalScale({k, k, s.z});
    }
    if (RectTransform* r = Object().GetBehaviour<RectTransform>()) {
        r->Rect(); // a new canvas size forgets every rectangle
    }
    // Any change that forgot every rectangle may have moved anything: place the whole tree.
    const unsigned epoch = RectTransform::RectEpoch();
    const unsigned hierarchy = Transform::HierarchyVersion();
    const bool whole = !_laidOut || epoch != _laidOutEpoch || hierarchy != _laidOutHierarchy;
    _laidOut = true;
    _laidOutEpoch = epoch;
    _laidOutHierarchy = hierarchy;
    if (whole) {
        LayOut(Object());
    }
    // Then the marked elements of this tree (already placed when the whole tree was). Marks of
    // another enabled canvas's tree wait for it; the rest are dropped: an element off now is
    // marked again when it comes back on, one under no canvas is placed by no canvas, and a
    // disabled canvas places its whole tree when enabled.
    std::vector<RectTransform*> marked;
    marked.swap(RectTransform::Marked());
    for (RectTransform* r : marked) {
        const bool active = r->Object().ActiveInHierarchy();
        Canvas* root = active ? RootCanvasOf(r->Object()) : nullptr;
        if (root != this && root && root->IsActiveAndEnabled()) {
            RectTransform::Marked().push_back(r);
            continue;
        }
        r->Unmark();
        if (root == this && !whole) {
            LayOut(r->Object());
        }
    }
}

std::vector<Canvas*> Canvas::RootCanvasesInOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Registry()) {
        if (c->IsRootCanvas()) {
            roots.push_back(c);
        }
    }
    if (roots.size() > 1) {
        std::unordered_map<const SceneObject*, int> rootIndex;
        if (Engine::HasCurrent()) {
            int i = 0;
            Engine::Current().Scenes().ForEachRootObject([&](const SceneObject& o) { rootIndex[&o] = i++; });
        }
        // Paths are built once per canvas here, not again in every comparison.
        std::vector<std::pair<Canvas*, std::vector<int>>> keyed;
        for (Canvas* c : roots) {
            keyed.emplace_back(c, HierarchyPath(c->Object(), rootIndex));
        }
        // SortOrder outranks hierarchy: order 0 at path {3} comes before order 1 at {0}. Full ties
        // keep the order in which the canvases were enabled.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            if (a.first->SortOrder != b.first->SortOrder) {
                return a.first->SortOrder < b.first->SortOrder;
            }
            return a.second < b.second;
        });
        for (size_t i = 0; i < keyed.size(); ++i) {
            roots[i] = keyed[i].first;
        }
    }
    for (Canvas* c : roots) {
        c->UpdateLayout();
    }
    return roots;
}

} // namespace wf
