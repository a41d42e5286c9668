// A city's car, seen from above with its nose towards +x, in the city's colour family.
#pragma once

#include "game/art/ArtStyle.h"
#include "platform/art/SdfCanvas.h"

namespace wf::art {

void PaintCar(SdfCanvas& c, const Palette& p);

} // namespace wf::art
