// A city's car, seen from above in the city's colour family, with its nose towards -x (the left of
// the sprite).
//
// The car quad is turned so that its +x axis points against the direction of travel (and its +y
// axis to the car's right), so a nose on the left is a nose in front. The sprite is as long and
// wide as the quad at scale 1 (1 by 0.55), so nothing is stretched.
#pragma once

#include "game/art/ArtStyle.h"
#include "platform/art/SdfCanvas.h"

#include <glm/vec2.hpp>

namespace wf::art {

// Pixel size of a car sprite: 1 wide to 0.55 high, like the quad it is drawn on.
inline constexpr glm::ivec2 CarSpriteSize{128, 70};

void PaintCar(SdfCanvas& c, const Palette& p);

} // namespace wf::art
