/*
 * Reads the local scales once, on creation, so the look pointers must already be set by then; a
 * null look is skipped.
 */
#include "game/map/components/CAreaUnlock.h"

#include "platform/scene/SceneObject.h"

namespace wf {

namespace {

void RecordScale(const SceneObject* look, glm::vec3& into) {
    if (look) {
        into = look->GetTransform().LocalScale();
    }
}

} // namespace

void CAreaUnlock::OnCreated() {
    RecordScale(LockedGO, LockedDefaultScale);
    RecordScale(UnlockForMoneyGO, UnlockForMoneyDefaultScale);
    RecordScale(UnlockForFreeGO, UnlockForFreeDefaultScale);
}

} // namespace wf
