// Raycasts the map's colliders through the camera on its own object (a CameraBehaviour): the
// screen point becomes a world point and every enabled collider on the listened layers that
// contains it is a hit. The closed areas' blocking layer 6 is not listened to by default.
//
// Hits nearest the camera come first (smaller world z); at equal z the smaller collider wins, so
// a city is hit before the area it stands in.
#pragma once

#include "platform/input/Raycaster.h"

namespace wf {

class PhysicsRaycaster : public Raycaster {
public:
    static constexpr int BlockingLayer = 6;
    // Layers whose colliders are hit.
    std::uint32_t EventMask = 0xFFFFFFFFu & ~(std::uint32_t{1} << BlockingLayer);

    void Raycast(const RaycastQuery& query, std::vector<RaycastResult>& out) override;
};

} // namespace wf
