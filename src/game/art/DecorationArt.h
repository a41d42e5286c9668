// The map's decorations: trees, pines, hills and rocks that sit on the area fills between cities.
#pragma once

#include "platform/art/SdfCanvas.h"

namespace wf::art {

void PaintTree(SdfCanvas& c);
void PaintPine(SdfCanvas& c);
void PaintHill(SdfCanvas& c);
void PaintRock(SdfCanvas& c);

} // namespace wf::art
