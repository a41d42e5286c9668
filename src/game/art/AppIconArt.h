// The game's own icon: a road between two cities on a bit of land in the sea, on a rounded square.
//
// One painter for every place the icon shows: the window's icon (painted at start-up), the desktop
// entry's and the web app's PNGs (painted at build time by tools/appicon). Painted at any size on
// a 100-unit square canvas; the one-pixel edge band keeps it clean down to 16 pixels.
#pragma once

#include "platform/art/SdfCanvas.h"

#include <cstdint>
#include <vector>

namespace wf::art {

void PaintAppIcon(SdfCanvas& c);

// The icon painted at size x size pixels as straight-alpha RGBA8, row 0 first: what PNG files and
// window icons take. Throws std::invalid_argument unless size is positive.
std::vector<std::uint8_t> AppIconRgba(int size);

} // namespace wf::art
