// The city buildings: cottages, town blocks and farmsteads, each in three grades, painted in one
// colour family on a 100-unit-wide canvas that stands on a shared ground line.
#pragma once

#include "game/art/ArtStyle.h"
#include "platform/art/SdfCanvas.h"

namespace wf::art {

// Building styles (0 cottages, 1 town blocks, 2 farmsteads) and the city grades that have a sprite.
inline constexpr int BuildingStyleCount = 3;
inline constexpr int BuildingGradeCount = 3;

// Paints one building of the style at the grade (from 1); a bigger grade adds buildings.
void PaintBuilding(SdfCanvas& c, const Palette& p, int style, int grade);

} // namespace wf::art
