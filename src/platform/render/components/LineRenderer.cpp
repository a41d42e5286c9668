/*
 * Keeps a polyline with its x and y extents and submits it, placing local points by the object's
 * transform on the way. Each setter ends in BoundsChanged, so the line is filed again before the
 * next look. Those that touch the points or their space also zero _worldVersion, which makes the
 * next local-space Submit rebuild _world.
 */
#include "platform/render/components/LineRenderer.h"

#include "platform/render/PolylineStroke.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"

#include <fmt/format.h>
#include <glm/common.hpp>
#include <stdexcept>

namespace wf {

void LineRenderer::SetWidth(float width) {
    _width = width;
    BoundsChanged();
}

void LineRenderer::SetUseWorldSpace(bool world) {
    _worldSpace = world;
    _worldVersion = 0;
    BoundsChanged();
}

void LineRenderer::PointsChanged() {
    _worldVersion = 0;
    // Starting from the first point keeps the origin out: points at x 5 and 9 give 5 to 9, not 0
    // to 9.
    _pointsMin = _points.empty() ? glm::vec2(0.0f) : glm::vec2(_points.front());
    _pointsMax = _pointsMin;
    // A full rescan even when one point moved: it may have been the outermost, and then the
    // extents must shrink.
    for (const glm::vec3& p : _points) {
        _pointsMin = glm::min(_pointsMin, glm::vec2(p));
        _pointsMax = glm::max(_pointsMax, glm::vec2(p));
    }
    BoundsChanged();
}

void LineRenderer::SetPositions(std::span<const glm::vec3> points) {
    _points.assign(points.begin(), points.end());
    PointsChanged();
}

void LineRenderer::SetPosition(std::size_t index, const glm::vec3& point) {
    if (index >= _points.size())
        throw std::out_of_range(fmt::format("index: {} is past the {} points", index, _points.size()));
    _points[index] = point;
    PointsChanged();
}

bool LineRenderer::WorldBounds(ViewRect& bounds) const {
    const float reach = PolylineStroke::Reach(_width);
    const glm::vec2 min = _pointsMin - reach, max = _pointsMax + reach;
    bounds = _worldSpace ? ViewRect{min, max} : PlacedRect(GetTransform().LocalToWorld(), min, max);
    return true;
}

void LineRenderer::Submit(RenderContext& context) {
    if (_points.size() < 2)
        return;
    if (_worldSpace) {
        context.Render.DrawLine(_points, _width, Colors, Loop, Order);
        return;
    }
    const Transform& transform = GetTransform();
    if (_worldVersion != transform.Version()) {
        _world.clear();
        for (const glm::vec3& p : _points)
            _world.push_back(transform.TransformPoint(p));
        _worldVersion = transform.Version();
    }
    context.Render.DrawLine(_world, _width, Colors, Loop, Order);
}

} // namespace wf
