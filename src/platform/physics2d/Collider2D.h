// Collider handles and the plain data that describes a collider: its shape in local space, where the
// owner has placed it in the world, and its query filter (layer, enabled flag).
//
// A `Collider2D` is only a handle (slot index + generation) into a `PhysicsWorld2D`, which owns the
// collider itself. A destroyed collider's handle is detected as stale by the world, also after its
// slot has been reused. The shapes here own nothing but their own vertex lists.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

namespace wf {

// Handle to a collider owned by a PhysicsWorld2D; the default value is the null handle.
struct Collider2D {
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0; // 0 only for the null handle

    // True for the default-constructed handle, which no world ever hands out.
    bool IsNull() const { return Generation == 0; }
    friend bool operator==(const Collider2D&, const Collider2D&) = default;
};

enum class ColliderKind2D { Circle, Box, Polygon };

// A circle in the collider's local space. Under a per-axis scale the radius grows with the larger
// absolute scale factor, so the circle stays a circle.
struct CircleShape2D {
    glm::vec2 Offset{0.0f};
    float Radius = 0.5f;
};

// A rectangle of `Size` centred on `Offset`, turned by `Rotation` (radians, counter-clockwise) about
// its own centre, in the collider's local space.
struct BoxShape2D {
    glm::vec2 Size{1.0f};
    glm::vec2 Offset{0.0f};
    float Rotation = 0.0f;
};

// One or more closed paths in the collider's local space (the last vertex joins the first). A path
// may be concave. A point is inside when it lies inside an odd number of paths, so a path drawn
// inside another cuts a hole. Paths should not cross themselves; that is not checked.
struct PolygonShape2D {
    std::vector<std::vector<glm::vec2>> Paths;
};

// Where the owner has put the collider: local point p lands at Position + rotate(Rotation, Scale * p).
struct Placement2D {
    glm::vec2 Position{0.0f};
    float Rotation = 0.0f; // radians, counter-clockwise
    glm::vec2 Scale{1.0f};

    friend bool operator==(const Placement2D&, const Placement2D&) = default;
};

// Everything but the shape, given when a collider is created.
struct ColliderSettings2D {
    Placement2D Placement;
    int Layer = 0; // 0..31
    bool Enabled = true;
    void* UserData = nullptr; // observed, never dereferenced: lets the game map a hit to its object
};

// Mask bit of one layer (0..31), for combining into query masks.
constexpr std::uint32_t LayerMaskOf(int layer) {
    return std::uint32_t{1} << static_cast<unsigned>(layer);
}

inline constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;

} // namespace wf
