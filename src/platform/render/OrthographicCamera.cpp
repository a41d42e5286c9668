/*
 * Converts points between screen pixels, viewport fractions and world units, and builds the matrix
 * for drawing the same view. Viewport space is the middle step: the direct screen-to-world
 * conversions chain the two halves through it. The setters refuse sizes that are not positive,
 * which keeps the divisions by the screen size and the half extents away from zero.
 */
#include "platform/render/OrthographicCamera.h"

#include <fmt/format.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <stdexcept>

namespace wf {

void OrthographicCamera::SetOrthographicSize(float size) {
    // Negated rather than size <= 0, so that NaN is refused too.
    if (!(size > 0.0f))
        throw std::invalid_argument(fmt::format("size: orthographic size must be positive, got {}", size));
    _size = size;
}

void OrthographicCamera::SetScreenSize(glm::ivec2 pixels) {
    if (pixels.x <= 0 || pixels.y <= 0)
        throw std::invalid_argument(
            fmt::format("pixels: screen size {} x {} is not positive", pixels.x, pixels.y));
    _screen = pixels;
}

glm::vec3 OrthographicCamera::ScreenToViewportPoint(const glm::vec3& screen) const {
    return {screen.x / float(_screen.x), screen.y / float(_screen.y), screen.z};
}

glm::vec3 OrthographicCamera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    return {viewport.x * float(_screen.x), viewport.y * float(_screen.y), viewport.z};
}

glm::vec3 OrthographicCamera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    // Remaps 0..1 to -1..1 and scales by the half extents. With size 5 on a 540 x 960 screen the
    // half width is 2.8125, so viewport x 1 lies 2.8125 right of the camera.
    return {Position.x + (viewport.x * 2.0f - 1.0f) * HalfWidth(),
            Position.y + (viewport.y * 2.0f - 1.0f) * _size, Position.z + viewport.z};
}

glm::vec3 OrthographicCamera::WorldToViewportPoint(const glm::vec3& world) const {
    return {(world.x - Position.x) / HalfWidth() * 0.5f + 0.5f, (world.y - Position.y) / _size * 0.5f + 0.5f,
            world.z - Position.z};
}

glm::vec3 OrthographicCamera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 OrthographicCamera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

ViewRect OrthographicCamera::VisibleRect() const {
    glm::vec2 half{HalfWidth(), _size};
    glm::vec2 c{Position.x, Position.y};
    return {c - half, c + half};
}

glm::mat4 OrthographicCamera::ViewProjection() const {
    // glm's ortho looks down -z; ours looks down +z, so the view flips z after moving the camera
    // to the origin. Depth is unused (the world is sorted), but near and far still clip.
    glm::mat4 view =
        glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * glm::translate(glm::mat4(1.0f), -Position);
    float hw = HalfWidth();
    // A point d in front of the camera has view z -d and is kept while d is between NearClip and
    // FarClip. With the default clips and the camera at z -10, anything below world z -9.7 is cut.
    return glm::ortho(-hw, hw, -_size, _size, NearClip, FarClip) * view;
}

} // namespace wf
