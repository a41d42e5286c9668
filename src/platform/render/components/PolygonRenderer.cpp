/*
 * Turns one ring of points into two retained meshes, a fill and an outline, and draws both under
 * the object's transform. SetPoints rebuilds the fill vertices and the extents but only marks the
 * rest stale; Submit triangulates, strokes and uploads what it finds missing. Each mesh has two
 * levels of staleness: geometry to work out again (_triangulated, _strokeWidth) and geometry to
 * send again (_fillStale, _strokeStale).
 */
#include "platform/render/components/PolygonRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/PolylineStroke.h"
#include "platform/render/Renderer.h"
#include "platform/render/Triangulator.h"
#include "platform/scene/SceneObject.h"

#include <fmt/format.h>
#include <glm/common.hpp>

namespace wf {

void PolygonRenderer::SetPoints(std::span<const glm::vec2> points) {
    _points.assign(points.begin(), points.end());
    _triangles.clear();
    _fill.clear();
    // Differs from every width of zero or more, so the next Submit with an outline strokes the new
    // points even though the width stayed the same.
    _strokeWidth = -1.0f;
    _fillStale = true;
    _triangulated = false;
    _localMin = _points.empty() ? glm::vec2(0.0f) : _points.front();
    _localMax = _localMin;
    for (glm::vec2 p : _points) {
        _fill.push_back({{p, 0.0f}, {0.0f, 0.0f}, 0xffffffffu});
        _localMin = glm::min(_localMin, p);
        _localMax = glm::max(_localMax, p);
    }
    BoundsChanged();
}

void PolygonRenderer::SetShowOutline(bool show) {
    _showOutline = show;
    BoundsChanged();
}

void PolygonRenderer::SetOutlineWidth(float width) {
    _outlineWidth = width;
    BoundsChanged();
}

const std::vector<std::uint32_t>& PolygonRenderer::Triangles() const {
    if (!_triangulated) {
        // Set before the attempt, so a polygon that fails is tried and logged once per SetPoints,
        // not on each call.
        _triangulated = true;
        if (!Triangulator::EarClip(_points, _triangles)) {
            Log::Warning(
                fmt::format("[PolygonRenderer]: polygon of {} points is degenerate or crosses itself",
                            _points.size()),
                Object().Name());
        }
    }
    return _triangles;
}

bool PolygonRenderer::WorldBounds(ViewRect& bounds) const {
    // The stroke is made in local space, so its reach is added before placing and scales with the
    // object.
    const float reach = _showOutline ? PolylineStroke::Reach(_outlineWidth) : 0.0f;
    bounds = PlacedRect(GetTransform().LocalToWorld(), _localMin - reach, _localMax + reach);
    return true;
}

void PolygonRenderer::Submit(RenderContext& context) {
    const glm::mat4& world = GetTransform().LocalToWorld();
    RenderDevice& device = context.Render.Device();
    // Triangles() also fills _triangles, which the upload below reads, so it has to be called
    // first.
    if (ShowFill && !Triangles().empty()) {
        // Unchanged points are still uploaded when the mesh is not on this device.
        if (_fillStale || !_fillMesh.IsOn(device)) {
            _fillMesh.Upload(device, _fill, _triangles);
            _fillStale = false;
        }
        context.Render.DrawRetained(DrawKind::Polygon, _fillMesh.Id(), world, FillColor, Order);
    }
    if (_showOutline && _points.size() >= 2) {
        if (_strokeWidth != _outlineWidth) {
            // Stroked once in local space, in white: the colour is a tint, so a colour blend or a
            // move never strokes again.
            _strokeWidth = _outlineWidth;
            _strokeVertices.clear();
            _strokeIndices.clear();
            std::vector<glm::vec3> local;
            local.reserve(_points.size());
            for (glm::vec2 p : _points)
                local.emplace_back(p, 0.0f);
            static const Gradient white = Gradient::Solid(glm::vec4(1.0f));
            PolylineStroke::Append(local, _outlineWidth, true, white, _strokeVertices, _strokeIndices);
            _strokeStale = true;
        }
        // Nothing to upload or draw. _strokeWidth already matches, so later frames stop here
        // without stroking again.
        if (_strokeIndices.empty())
            return;
        if (_strokeStale || !_strokeMesh.IsOn(device)) {
            _strokeMesh.Upload(device, _strokeVertices, _strokeIndices);
            _strokeStale = false;
        }
        context.Render.DrawRetained(DrawKind::Outline, _strokeMesh.Id(), world, OutlineColor,
                                    Order + OutlineOrderOffset);
    }
}

} // namespace wf
