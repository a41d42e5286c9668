// The scene's view of an OrthographicCamera: owns one camera that sits where its object is, and
// keeps a registry of enabled cameras so the main one can be found (drawing, map raycasts).
//
// The camera's position follows the object's world position (move the object, not the camera);
// its screen size follows the backend's drawable size. Both are refreshed whenever Camera() is
// asked for, so a camera read right after its object moved is already in place.
#pragma once

#include "platform/render/OrthographicCamera.h"
#include "platform/scene/Behaviour.h"

namespace wf {

class CameraBehaviour : public Behaviour {
public:
    // Only cameras marked main are candidates for Main(); a UI camera clears it.
    bool IsMainCamera = true;

    // The first enabled camera marked main, in the order they were enabled; null when none.
    static CameraBehaviour* Main();

    // The camera, placed at the object's world position and sized to the screen.
    OrthographicCamera& Camera();
    const OrthographicCamera& Camera() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Sync() const;

    mutable OrthographicCamera _camera;
};

} // namespace wf
