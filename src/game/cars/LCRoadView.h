// LCRoadView: the view record of one road in the car world; LSRoadView draws the road's quad from
// it once the road has grown in. Made, written and deleted by LSRoadView on the road lifecycle
// system's behalf.
#pragma once

#include "platform/render/components/RendererBehaviour.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace wf {

struct LCRoadView {
    bool ShouldDraw = false;       // false until the road is laid out and its line is gone
    glm::vec3 WorldPosition{0.0f}; // world position of the road's quad
    glm::mat4 TSRMatrix{1.0f};     // the quad's position, rotation and world scale
    ViewRect Bounds;               // the world rectangle the quad covers, for culling

    // The quad's matrix, and the rectangle it covers with it.
    void Place(const glm::mat4& tsr) {
        TSRMatrix = tsr;
        Bounds = RendererBehaviour::PlacedRect(tsr, glm::vec2(-0.5f), glm::vec2(0.5f));
    }
};

} // namespace wf
