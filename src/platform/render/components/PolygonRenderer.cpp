#include "platform/render/components/PolygonRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/PolylineStroke.h"
#include "platform/render/Renderer.h"
#include "platform/render/Triangulator.h"
#include "platform/scene/SceneObject.h"

#include <fmt/format.h>

namespace wf {

void PolygonRenderer::SetPoints(std::span<const glm::vec2> points) {
    _points.assign(points.begin(), points.end());
    _triangles.clear();
    _fill.clear();
    _strokeWidth = -1.0f;
    if (!Triangulator::EarClip(_points, _triangles)) {
        Log::Warning(fmt::format("[PolygonRenderer]: polygon of {} points is degenerate or crosses itself",
                                 _points.size()),
                     Object().Name());
    }
    for (glm::vec2 p : _points)
        _fill.push_back({{p, 0.0f}, {0.0f, 0.0f}, 0xffffffffu});
}

void PolygonRenderer::Submit(RenderContext& context) {
    const Transform& transform = GetTransform();
    if (ShowFill && !_triangles.empty())
        context.Render.DrawMesh(DrawKind::Polygon, 0, _fill, _triangles, transform.LocalToWorld(), FillColor,
                                Order);
    if (ShowOutline && _points.size() >= 2) {
        if (_strokeWidth != OutlineWidth) {
            // Stroked once in local space, in white: the colour is a tint, so a colour blend or a
            // move never strokes again.
            _strokeWidth = OutlineWidth;
            _strokeVertices.clear();
            _strokeIndices.clear();
            std::vector<glm::vec3> local;
            local.reserve(_points.size());
            for (glm::vec2 p : _points)
                local.emplace_back(p, 0.0f);
            static const Gradient white = Gradient::Solid(glm::vec4(1.0f));
            PolylineStroke::Append(local, OutlineWidth, true, white, _strokeVertices, _strokeIndices);
        }
        if (!_strokeIndices.empty())
            context.Render.DrawMesh(DrawKind::Outline, 0, _strokeVertices, _strokeIndices,
                                    transform.LocalToWorld(), OutlineColor, Order + OutlineOrderOffset);
    }
}

} // namespace wf
