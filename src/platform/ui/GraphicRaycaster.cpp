/*
 * Answers a raycast with every hit graphic of the collected UI, once per round across all
 * raycasters, which share the last answered round number.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace wf {
namespace {

std::uint64_t& AnsweredRound() {
    // Starting at 0 means a first query numbered 0 counts as already answered.
    static std::uint64_t round = 0;
    return round;
}

} // namespace

void GraphicRaycaster::Raycast(const RaycastQuery& query, std::vector<RaycastResult>& out) {
    if (AnsweredRound() == query.Round) {
        return;
    }
    AnsweredRound() = query.Round;
    UiTree::Collect(_nodes);
    for (size_t i = 0; i < _nodes.size(); ++i) {
        const UiNode& n = _nodes[i];
        if (!n.Hittable || !n.Target->RaycastTarget) {
            continue;
        }
        // Rect() is used unchecked, so a Hittable node must have a RectTransform.
        if (n.Target->HitTest(n.Target->Rect()->ScreenToLocal(query.Screen))) {
            RaycastResult r;
            r.Object = &n.Target->Object();
            r.Priority = UiPriority;
            r.Order = double(i); // drawn later, on top
            r.IsUi = true;
            out.push_back(r);
        }
    }
}

} // namespace wf
