/*
 * Pulls the camera's position and screen size from the scene and the backend on each Camera()
 * call, and lists enabled instances for Main(). The list holds raw pointers, so a camera has to be
 * disabled before it is destroyed.
 */
#include "platform/render/components/CameraBehaviour.h"

#include "platform/loop/Engine.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <vector>

namespace wf {
namespace {

std::vector<CameraBehaviour*>& Registry() {
    static std::vector<CameraBehaviour*> cameras;
    return cameras;
}

} // namespace

CameraBehaviour* CameraBehaviour::Main() {
    for (CameraBehaviour* c : Registry()) {
        if (c->IsMainCamera) {
            return c;
        }
    }
    return nullptr;
}

OrthographicCamera& CameraBehaviour::Camera() {
    Sync();
    return _camera;
}

const OrthographicCamera& CameraBehaviour::Camera() const {
    Sync();
    return _camera;
}

void CameraBehaviour::Sync() const {
    _camera.Position = GetTransform().Position();
    if (Engine::HasCurrent()) {
        glm::ivec2 screen = Engine::Current().GetBackend().ScreenSize();
        // An empty screen, like a missing engine, keeps the last size; the position is refreshed
        // either way.
        if (screen.x > 0 && screen.y > 0 && screen != _camera.ScreenSize()) {
            _camera.SetScreenSize(screen);
        }
    }
}

void CameraBehaviour::OnEnabled() {
    Registry().push_back(this);
}

void CameraBehaviour::OnDisabled() {
    std::erase(Registry(), this);
}

} // namespace wf
