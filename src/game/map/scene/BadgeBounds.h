// Where the map's badges stand: a box round every area and country badge still to be opened, as
// wide as a badge's widest look at its full size, for views that must not cut one at an edge.
#pragma once

#include "platform/render/OrthographicCamera.h"

#include <vector>

namespace wf {

struct BadgeBounds {
    // One box per badge of an area or country not open yet, in world units.
    static std::vector<ViewRect> Shown();
};

} // namespace wf
