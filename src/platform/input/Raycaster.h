// The base of everything the event system asks what lies under a screen point: the UI's graphic
// raycasters, the map camera's physics raycaster and the input catcher. Enabled raycasters are
// kept in a registry; the event system asks them all and sorts their answers.
//
// Answers sort by Priority (smaller first: the UI, then the map, then the catcher), then by
// Order (larger first: the graphic drawn last, the collider nearest the camera), then SubOrder.
#pragma once

#include "platform/scene/Behaviour.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace wf {

class SceneObject;

struct RaycastResult {
    SceneObject* Object = nullptr;
    int Priority = 0;
    double Order = 0.0;
    double SubOrder = 0.0;
    glm::vec3 WorldPosition{0.0f}; // the hit point on the map; zero for UI hits
    bool IsUi = false;
};

// What one round of raycasting asks: where, and a number that differs from the last round's (so
// raycasters that share work can tell a new round from the one they already answered).
struct RaycastQuery {
    glm::vec2 Screen{0.0f};
    std::uint64_t Round = 0;
};

class Raycaster : public Behaviour {
public:
    static constexpr int UiPriority = 0;
    static constexpr int MapPriority = 100;
    static constexpr int CatcherPriority = 1000;

    // Appends what lies under the point, in any order.
    virtual void Raycast(const RaycastQuery& query, std::vector<RaycastResult>& out) = 0;

    // Every enabled raycaster's answers for the point, sorted as above.
    static void RaycastAll(glm::vec2 screen, std::vector<RaycastResult>& out);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

} // namespace wf
