// A one-way road seen from above: dark asphalt between lighter edge lines, with a pale centre line.
//
// The sprite is the same in every column, because the road quad stretches it along the road's
// whole length; only its height (the road's width) carries a design.
#pragma once

#include "platform/art/SdfCanvas.h"

#include <glm/vec2.hpp>

namespace wf::art {

// Pixel size of the road sprite: a few columns (all alike) by enough rows for crisp lines.
inline constexpr glm::ivec2 RoadSpriteSize{16, 32};

void PaintRoad(SdfCanvas& c);

} // namespace wf::art
