/*
 * Flattens the UI's object trees into one list, parents before children, so a later entry is drawn
 * over an earlier one. Collect starts a walk at each root canvas, and the walk passes its state
 * down by value, so a change in one branch never reaches its siblings. An object's groups are
 * applied before its graphics are listed, so they count for its own graphics too.
 */
#include "platform/ui/UiTree.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"

#include <memory>

namespace wf {
namespace {

struct WalkState {
    Canvas* Root = nullptr;
    float Alpha = 1.0f;
    bool Blocks = true;
    bool Raycaster = false;
};

// Calls visit with each of the object's live behaviours of type T, in order, listing none (the walk
// runs every frame over every UI object).
template <class T, class F> void ForEach(const SceneObject& object, F&& visit) {
    for (const std::unique_ptr<Behaviour>& b : object.Behaviours()) {
        if (T* t = b->Type().Cast<T>(b.get()); t && !b->IsDestroyed()) {
            visit(*t);
        }
    }
}

void Walk(const SceneObject& object, WalkState state, std::vector<UiNode>& out) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    // A disabled canvas hides its whole subtree, nested canvases included.
    if (Canvas* canvas = object.GetBehaviour<Canvas>()) {
        if (!canvas->Enabled()) {
            return;
        }
        // A graphic answers to its nearest canvas's raycaster.
        GraphicRaycaster* raycaster = object.GetBehaviour<GraphicRaycaster>();
        // Replaces the outer canvas's answer: a nested canvas without a raycaster makes its
        // graphics unhittable even under a root that has one.
        state.Raycaster = raycaster != nullptr && raycaster->IsActiveAndEnabled();
    }
    ForEach<CanvasGroup>(object, [&state](CanvasGroup& g) {
        if (!g.IsActiveAndEnabled()) {
            return;
        }
        // Drops what ancestors and earlier groups on this object contributed: below 0.5, a group
        // of 0.8 gives 0.8, not 0.4.
        if (g.IgnoreParentGroups) {
            state.Alpha = 1.0f;
            state.Blocks = true;
        }
        state.Alpha *= g.Alpha;
        state.Blocks = state.Blocks && g.BlocksRaycasts;
    });
    ForEach<Graphic>(object, [&state, &out](Graphic& g) {
        if (g.IsActiveAndEnabled() && g.Rect() != nullptr) {
            out.push_back({&g, state.Root, state.Alpha, state.Raycaster && state.Blocks});
        }
    });
    for (Transform* child : object.GetTransform().Children()) {
        Walk(child->Object(), state, out);
    }
}

} // namespace

void UiTree::Collect(std::vector<UiNode>& out) {
    out.clear();
    for (Canvas* root : Canvas::RootCanvasesInOrder()) {
        Walk(root->Object(), {.Root = root}, out);
    }
}

} // namespace wf
