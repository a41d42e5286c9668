/*
 * Reports a renderer's lifetime to the draw order and the grid, passes its changes on to the grid,
 * and works out the world rectangle of a placed local one.
 */
#include "platform/render/components/RendererBehaviour.h"

#include "platform/render/components/RendererGrid.h"
#include "platform/render/components/RendererOrder.h"

#include <glm/common.hpp>

namespace wf {

RendererBehaviour::RendererBehaviour() {
    RendererOrder::Joined(*this);
}

RendererBehaviour::~RendererBehaviour() {
    RendererOrder::Left(*this);
    RendererGrid::Left(*this);
}

void RendererBehaviour::RunningChanged() {
    RendererGrid::Shown(*this);
}

void RendererBehaviour::BoundsChanged() {
    RendererGrid::Stale(*this);
}

void RendererBehaviour::SetDrawnBy(RendererBehaviour* drawer) {
    RendererGrid::SetDrawnBy(*this, drawer);
}

ViewRect RendererBehaviour::PlacedRect(const glm::mat4& world, glm::vec2 localMin, glm::vec2 localMax) {
    const glm::vec2 centre = (localMin + localMax) * 0.5f, half = (localMax - localMin) * 0.5f;
    const glm::vec2 ox(world[0]), oy(world[1]);
    const glm::vec2 placed = glm::vec2(world[3]) + ox * centre.x + oy * centre.y;
    // Absolute axes make the reach cover all four corners however the object is turned. A quarter
    // turn moved by (10, 0) takes (0, 0)..(4, 2) to centre (9, 2) with reach (1, 2), so (8,
    // 0)..(10, 4).
    const glm::vec2 reach = glm::abs(ox) * half.x + glm::abs(oy) * half.y;
    return {placed - reach, placed + reach};
}

} // namespace wf
