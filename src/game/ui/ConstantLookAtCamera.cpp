#include "game/ui/ConstantLookAtCamera.h"

#include "platform/render/components/CameraBehaviour.h"
#include "platform/scene/SceneObject.h"

#include <glm/gtc/quaternion.hpp>

namespace wf {

void ConstantLookAtCamera::OnLateUpdate() {
    CameraBehaviour* camera = CameraBehaviour::Main();
    if (!camera) {
        return;
    }
    glm::vec3 forward = camera->GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    // Looking straight along the world up has no defined roll: keep the camera's own.
    glm::vec3 up = camera->GetTransform().Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    GetTransform().SetRotation(glm::quatLookAtLH(glm::normalize(forward), up));
}

} // namespace wf
