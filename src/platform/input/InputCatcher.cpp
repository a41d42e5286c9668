/*
 * Appends one hit at the lowest priority for every query, whatever the point, ordered by when the
 * catcher was enabled.
 */
#include "platform/input/InputCatcher.h"

#include "platform/render/components/CameraBehaviour.h"

namespace wf {

double InputCatcher::NextStamp() {
    static double stamp = 0.0;
    return stamp += 1.0;
}

void InputCatcher::OnEnabled() {
    Raycaster::OnEnabled();
    // Enabling again takes a fresh stamp: of two catchers stamped 1 and 2, the first switched off
    // and on gets 3 and leads.
    _enabledStamp = NextStamp();
}

void InputCatcher::Raycast(const RaycastQuery& query, std::vector<RaycastResult>& out) {
    RaycastResult r;
    r.Object = &Object();
    r.Priority = CatcherPriority;
    r.Order = _enabledStamp;
    // Where the empty map was touched, on the map plane.
    if (CameraBehaviour* main = CameraBehaviour::Main()) {
        const OrthographicCamera& cam = main->Camera();
        glm::vec3 world = cam.ScreenToWorldPoint({query.Screen, -cam.Position.z});
        r.WorldPosition = {world.x, world.y, 0.0f};
    }
    out.push_back(r);
}

} // namespace wf
