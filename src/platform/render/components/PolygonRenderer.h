// Draws a polygon on its object's transform: a filled area (concave allowed) and an outline of a
// width (in the object's local units). The fill is triangulated and the outline stroked the first
// time they are drawn after the points or the width change, never per frame, and both are kept on
// the device as retained meshes: a frame sends only the transform and the colours, which tint that
// white geometry, so a colour change or a move uploads nothing. A polygon never drawn (an area off
// the screen, an outline-only renderer's fill) is never triangulated.
#pragma once

#include "platform/render/RenderTypes.h"
#include "platform/render/RetainedMesh.h"
#include "platform/render/components/RendererBehaviour.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

namespace wf {

class PolygonRenderer : public RendererBehaviour {
public:
    bool ShowFill = true;
    glm::vec4 FillColor{1.0f};
    glm::vec4 OutlineColor{1.0f};
    // The outline draws this much above the fill (order), so it is never hidden by its own area.
    int OutlineOrderOffset = 1;

    bool ShowOutline() const { return _showOutline; }
    void SetShowOutline(bool show);
    // World units.
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float width);

    // Replaces the outline (local space, either winding, at least 3 points). A polygon that cannot
    // be triangulated cleanly is logged as a warning (when it is first triangulated) and drawn as
    // well as it goes.
    void SetPoints(std::span<const glm::vec2> points);
    const std::vector<glm::vec2>& Points() const { return _points; }
    // Fill triangles, indices into Points(); triangulated on the first call after SetPoints.
    const std::vector<std::uint32_t>& Triangles() const;

    void Submit(RenderContext& context) override;
    bool WorldBounds(ViewRect& bounds) const override;

private:
    bool _showOutline = false;
    float _outlineWidth = 0.1f;
    std::vector<glm::vec2> _points;
    glm::vec2 _localMin{0.0f};
    glm::vec2 _localMax{0.0f};
    std::vector<Vertex> _fill;
    mutable std::vector<std::uint32_t> _triangles;
    mutable bool _triangulated = false; // _triangles hold the current points' fill
    std::vector<Vertex> _strokeVertices;
    std::vector<std::uint32_t> _strokeIndices;
    float _strokeWidth = -1.0f; // width the stroke was made for; negative = stale
    RetainedMesh _fillMesh;
    RetainedMesh _strokeMesh;
    bool _fillStale = true;   // the points changed since the fill was uploaded
    bool _strokeStale = true; // the stroke changed since it was uploaded
};

} // namespace wf
