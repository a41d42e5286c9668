// Draws a polyline of a width with a colour gradient along it: road previews, selection lines.
// Points are in world space by default, or in the object's local space.
#pragma once

#include "platform/math/Gradient.h"
#include "platform/render/components/RendererBehaviour.h"

#include <glm/vec3.hpp>
#include <span>
#include <vector>

namespace wf {

class LineRenderer : public RendererBehaviour {
public:
    Gradient Colors = Gradient::Solid(glm::vec4(1.0f));
    bool Loop = false;

    // World units.
    float Width() const { return _width; }
    void SetWidth(float width);
    // Whether the points are world positions (true) or local to the object's transform.
    void SetUseWorldSpace(bool world);
    bool UseWorldSpace() const { return _worldSpace; }
    // Replaces the points; keeps the buffers' capacity, so a line redrawn each frame does not allocate.
    void SetPositions(std::span<const glm::vec3> points);
    // Changes one point. Throws std::out_of_range for an index past the points.
    void SetPosition(std::size_t index, const glm::vec3& point);
    const std::vector<glm::vec3>& Positions() const { return _points; }

    void Submit(RenderContext& context) override;
    bool WorldBounds(ViewRect& bounds) const override;

private:
    void PointsChanged();

    float _width = 0.1f;
    std::vector<glm::vec3> _points;
    std::vector<glm::vec3> _world; // local points placed by the transform
    bool _worldSpace = true;
    unsigned _worldVersion = 0; // transform version _world was made for; 0 = stale
    glm::vec2 _pointsMin{0.0f}; // of _points, in their own space
    glm::vec2 _pointsMax{0.0f};
};

} // namespace wf
