/*
 * Turns the screen point into a world point with the camera beside it, asks the physics world
 * which colliders cover that point, and appends one hit for each with sort keys from depth and box
 * size.
 */
#include "platform/input/PhysicsRaycaster.h"

#include "platform/physics2d/components/Collider2DBehaviour.h"
#include "platform/physics2d/components/Physics2D.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/scene/SceneObject.h"

namespace wf {

void PhysicsRaycaster::Raycast(const RaycastQuery& query, std::vector<RaycastResult>& out) {
    CameraBehaviour* camera = Object().GetBehaviour<CameraBehaviour>();
    if (camera == nullptr || !camera->IsActiveAndEnabled()) {
        return;
    }
    const OrthographicCamera& cam = camera->Camera();
    glm::vec3 world = cam.ScreenToWorldPoint({query.Screen, -cam.Position.z});
    for (Collider2DBehaviour* c : Physics2D::OverlapPoint({world.x, world.y}, EventMask)) {
        Aabb2D box = Physics2D::World().GetBounds(c->Handle());
        glm::vec2 size = box.Max - box.Min;
        float z = c->GetTransform().Position().z;
        RaycastResult r;
        r.Object = &c->Object();
        r.Priority = MapPriority;
        r.Order = -double(z); // nearer the camera first
        // Negating the area of the bounding box puts the smaller collider first: 1 by 1 gives -1,
        // which is larger than the -16 of 4 by 4.
        r.SubOrder = -double(size.x) * double(size.y);
        r.WorldPosition = {world.x, world.y, z};
        out.push_back(r);
    }
}

} // namespace wf
