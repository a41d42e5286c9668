// Lets the event system hit the graphics of its canvas: the topmost graphic under the point that
// is a raycast target and sits under groups that all block raycasts. A graphic answers to the
// raycaster of its nearest canvas; a canvas without an enabled raycaster cannot be hit.
//
// All graphic raycasters answer together: the first one asked in a round walks the whole UI once
// (so graphics of different canvases are ordered as they are drawn) and the rest add nothing.
#pragma once

#include "platform/input/Raycaster.h"
#include "platform/ui/UiTree.h"

namespace wf {

class GraphicRaycaster : public Raycaster {
public:
    void Raycast(const RaycastQuery& query, std::vector<RaycastResult>& out) override;

private:
    std::vector<UiNode> _nodes;
};

} // namespace wf
