// An orthographic camera looking along +z: what part of the world the screen shows, and the
// conversions between screen pixels, viewport fractions and world points.
//
// Screen points are drawable pixels with the origin bottom-left; viewport points are 0..1 over
// the screen. The z of a screen or viewport point is the distance in front of the camera, so
// ScreenToWorldPoint({x, y, 10}) with the camera at z -10 lands on the map plane z 0.
#pragma once

#include <glm/ext/vector_int2.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace wf {

// An axis-aligned world rectangle, edges included.
struct ViewRect {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};

    glm::vec2 Size() const { return Max - Min; }
    glm::vec2 Center() const { return (Min + Max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y; }
    // Whether the two share any point (touching edges count).
    bool Overlaps(const ViewRect& o) const {
        return Min.x <= o.Max.x && o.Min.x <= Max.x && Min.y <= o.Max.y && o.Min.y <= Max.y;
    }
};

class OrthographicCamera {
public:
    glm::vec3 Position{0.0f, 0.0f, -10.0f};
    glm::vec4 BackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    float NearClip = 0.3f;
    float FarClip = 1000.0f;

    // Half the view height in world units. Throws std::invalid_argument unless size > 0.
    void SetOrthographicSize(float size);
    float OrthographicSize() const { return _size; }
    // The drawable size the camera renders to; the aspect follows it. Throws std::invalid_argument
    // for a non-positive size.
    void SetScreenSize(glm::ivec2 pixels);
    glm::ivec2 ScreenSize() const { return _screen; }
    // Width over height of the screen.
    float Aspect() const { return float(_screen.x) / float(_screen.y); }
    // Half the view width in world units.
    float HalfWidth() const { return _size * Aspect(); }

    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    // The world rectangle the screen shows (x and y only).
    ViewRect VisibleRect() const;
    // World to clip space, for the world pass.
    glm::mat4 ViewProjection() const;

private:
    float _size = 5.0f;
    glm::ivec2 _screen{540, 960};
};

} // namespace wf
