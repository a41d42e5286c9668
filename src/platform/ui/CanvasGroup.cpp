/*
 * Combines the groups from an object up to the scene root, so 0.5 under 0.5 gives alpha 0.25.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/SceneObject.h"

namespace wf {

CanvasGroup::Effect CanvasGroup::EffectAt(const SceneObject& object) {
    Effect e;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->Object().GetBehaviours<CanvasGroup>()) {
            if (!g->IsActiveAndEnabled()) {
                continue;
            }
            e.Alpha *= g->Alpha;
            e.Interactable = e.Interactable && g->Interactable;
            e.BlocksRaycasts = e.BlocksRaycasts && g->BlocksRaycasts;
            // Only noted here, so the remaining groups on the same object still count before the
            // walk ends.
            stop = stop || g->IgnoreParentGroups;
        }
        if (stop) {
            break;
        }
    }
    return e;
}

} // namespace wf
