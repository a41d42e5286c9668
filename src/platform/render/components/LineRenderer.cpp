#include "platform/render/components/LineRenderer.h"

#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"

#include <fmt/format.h>
#include <stdexcept>

namespace wf {

void LineRenderer::SetUseWorldSpace(bool world) {
    _worldSpace = world;
    _worldVersion = 0;
}

void LineRenderer::SetPositions(std::span<const glm::vec3> points) {
    _points.assign(points.begin(), points.end());
    _worldVersion = 0;
}

void LineRenderer::SetPosition(std::size_t index, const glm::vec3& point) {
    if (index >= _points.size())
        throw std::out_of_range(fmt::format("index: {} is past the {} points", index, _points.size()));
    _points[index] = point;
    _worldVersion = 0;
}

void LineRenderer::Submit(RenderContext& context) {
    if (_points.size() < 2)
        return;
    if (_worldSpace) {
        context.Render.DrawLine(_points, Width, Colors, Loop, Order);
        return;
    }
    const Transform& transform = GetTransform();
    if (_worldVersion != transform.Version()) {
        _world.clear();
        for (const glm::vec3& p : _points)
            _world.push_back(transform.TransformPoint(p));
        _worldVersion = transform.Version();
    }
    context.Render.DrawLine(_world, Width, Colors, Loop, Order);
}

} // namespace wf
