#include "platform/render/components/PolygonRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Triangulator.h"
#include "platform/scene/SceneObject.h"

#include <fmt/format.h>

namespace wf {

void PolygonRenderer::SetPoints(std::span<const glm::vec2> points) {
    _points.assign(points.begin(), points.end());
    _triangles.clear();
    _fill.clear();
    _outlineVersion = 0;
    if (!Triangulator::EarClip(_points, _triangles)) {
        Log::Warning(fmt::format("[PolygonRenderer]: polygon of {} points is degenerate or crosses itself",
                                 _points.size()),
                     &Object());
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
        if (_outlineVersion != transform.Version()) {
            _worldOutline.clear();
            for (glm::vec2 p : _points)
                _worldOutline.push_back(transform.TransformPoint({p, 0.0f}));
            _outlineVersion = transform.Version();
        }
        if (_outlineColor != OutlineColor) {
            _outlineColor = OutlineColor;
            _outlineColors = Gradient::Solid(OutlineColor);
        }
        context.Render.DrawLine(_worldOutline, OutlineWidth, _outlineColors, true, Order + OutlineOrderOffset,
                                DrawKind::Outline);
    }
}

} // namespace wf
