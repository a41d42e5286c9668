// The 2D query world: owns circle, box and polygon colliders and answers line casts, circle casts and
// overlap tests against them, filtered by layer mask.
//
// Casts report EVERY collider they meet, nearest first, each once at its first contact; colliders
// the cast starts in (for a circle cast: that overlap the circle at its start) come first, at
// distance 0. The geometry is exact and the casts are analytic sweeps, so nothing thin is skipped.
// Disabled colliders are never hit.
//
// The owner moves a collider by setting its placement (every frame if it likes: an unchanged
// placement costs nothing). World shapes and the broad-phase grid are brought up to date lazily, at
// the next query after a change. Queries are const but refresh those caches, so one world is used
// from one thread at a time.
//
// Handles: colliders live in slots; destroying one bumps the slot's generation, so any old handle
// reads as stale (IsAlive false; other calls throw) also after the slot is reused.
#pragma once

#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Geometry2D.h"
#include "platform/physics2d/RaycastHit2D.h"
#include "platform/physics2d/UniformGrid2D.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wf {

class PhysicsWorld2D {
public:
    PhysicsWorld2D() = default;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;
    // Moving keeps every handle valid in the new world.
    PhysicsWorld2D(PhysicsWorld2D&&) = default;
    PhysicsWorld2D& operator=(PhysicsWorld2D&&) = default;

    // Each creates a collider and returns its handle; throws std::invalid_argument naming the
    // argument for a bad shape (non-positive size or radius, fewer than 3 vertices in a path, a path
    // without area, non-finite numbers) or bad settings (layer outside 0..31, non-finite placement).
    Collider2D CreateCircle(const CircleShape2D& shape, const ColliderSettings2D& settings = {});
    Collider2D CreateBox(const BoxShape2D& shape, const ColliderSettings2D& settings = {});
    Collider2D CreatePolygon(const PolygonShape2D& shape, const ColliderSettings2D& settings = {});

    // Removes the collider; false (and nothing done) when the handle is null or already stale.
    bool Destroy(Collider2D collider);
    // True while the handle names a collider of this world.
    bool IsAlive(Collider2D collider) const;
    // Number of live colliders.
    std::size_t ColliderCount() const { return _liveCount; }

    // Setters and getters below throw std::invalid_argument("collider ...") for a stale or null
    // handle, and name the argument for a bad value, as the creators do.
    void SetPlacement(Collider2D collider, const Placement2D& placement);
    void SetPosition(Collider2D collider, glm::vec2 position);
    void SetEnabled(Collider2D collider, bool enabled);
    void SetLayer(Collider2D collider, int layer);
    void SetUserData(Collider2D collider, void* userData);
    // Replace the shape (the kind may change); placement, layer, flag and user data stay.
    void SetShape(Collider2D collider, const CircleShape2D& shape);
    void SetShape(Collider2D collider, const BoxShape2D& shape);
    void SetShape(Collider2D collider, const PolygonShape2D& shape);

    const Placement2D& GetPlacement(Collider2D collider) const;
    bool IsEnabled(Collider2D collider) const;
    int GetLayer(Collider2D collider) const;
    void* GetUserData(Collider2D collider) const;
    ColliderKind2D GetKind(Collider2D collider) const;
    // The collider's world-space box as placed now.
    Aabb2D GetBounds(Collider2D collider) const;

    // Every collider on `mask`'s layers that the segment from `from` to `to` meets, nearest first.
    // A zero-length segment reports the colliders containing the point. Throws
    // std::invalid_argument("from"/"to") for non-finite points.
    std::vector<RaycastHit2D> LineCast(glm::vec2 from, glm::vec2 to, std::uint32_t mask = AllLayers) const;
    // The same, into `hits` (cleared first; its capacity is reused).
    void LineCast(glm::vec2 from, glm::vec2 to, std::uint32_t mask, std::vector<RaycastHit2D>& hits) const;

    // Every collider on `mask`'s layers that a circle of `radius` meets while moving from `origin`
    // along `direction` (any length, normalised here) for `distance`, nearest first. Throws
    // std::invalid_argument naming "origin", "radius" (negative or not finite), "direction" (zero
    // with a positive distance, or not finite) or "distance" (negative or not finite).
    std::vector<RaycastHit2D> CircleCast(glm::vec2 origin, float radius, glm::vec2 direction, float distance,
                                         std::uint32_t mask = AllLayers) const;
    // The same, into `hits` (cleared first; its capacity is reused).
    void CircleCast(glm::vec2 origin, float radius, glm::vec2 direction, float distance, std::uint32_t mask,
                    std::vector<RaycastHit2D>& hits) const;

    // Every collider on `mask`'s layers containing the point (boundary included), in slot
    // order. Throws std::invalid_argument("point") for a non-finite point.
    std::vector<ColliderOverlap2D> OverlapPoint(glm::vec2 point, std::uint32_t mask = AllLayers) const;
    // Every collider on `mask`'s layers sharing a point with the circle, in slot order.
    std::vector<ColliderOverlap2D> OverlapCircle(glm::vec2 centre, float radius,
                                                 std::uint32_t mask = AllLayers) const;
    // The same, into `overlaps` (cleared first).
    void OverlapCircle(glm::vec2 centre, float radius, std::uint32_t mask,
                       std::vector<ColliderOverlap2D>& overlaps) const;

    // On by default. Off, every query tests every collider: the reference that the grid is checked
    // against, and the baseline it is measured against.
    void SetBroadPhaseEnabled(bool enabled) { _broadPhaseEnabled = enabled; }
    bool BroadPhaseEnabled() const { return _broadPhaseEnabled; }

private:
    struct Slot {
        std::uint32_t Generation = 1;
        bool Alive = false;
        bool Enabled = true;
        bool ShapeDirty = true; // World and the box in _bounds need rebuilding
        int Layer = 0;
        ColliderKind2D Kind = ColliderKind2D::Circle;
        void* UserData = nullptr;
        Placement2D Placement;
        CircleShape2D Circle;
        BoxShape2D Box;
        PolygonShape2D Polygon;
        WorldShape2D World;
    };

    Collider2D Create(ColliderKind2D kind, const ColliderSettings2D& settings);
    Slot& Live(Collider2D collider);
    const Slot& Live(Collider2D collider) const;
    template <class Shape>
    void Reshape(Collider2D collider, ColliderKind2D kind, const Shape& shape, Shape Slot::*field);
    void MarkShapeChanged(std::uint32_t index);
    void RefreshFilter(std::uint32_t index);
    void Refresh() const;
    void Cast(glm::vec2 origin, glm::vec2 direction, float distance, float radius, float length,
              std::uint32_t mask, std::vector<RaycastHit2D>& hits) const;
    // Calls test(index) once for every live, enabled collider on the mask whose box comes within
    // `radius` of the box around a and b.
    template <class F>
    void ForCandidates(glm::vec2 a, glm::vec2 b, float radius, std::uint32_t mask, F&& test) const;

    // _slots[i] is slot i; _filterBits[i] is its layer bit while alive and enabled, else 0, so one
    // AND rejects dead, disabled and masked-out colliders alike. _bounds[i] is its world box.
    mutable std::vector<Slot> _slots;
    std::vector<std::uint32_t> _filterBits;
    mutable std::vector<Aabb2D> _bounds;
    mutable std::vector<std::uint8_t> _inGrid;
    std::vector<std::uint32_t> _freeSlots;
    mutable std::vector<std::uint32_t> _shapeDirty; // slots whose world shape is out of date
    mutable bool _gridDirty = false;
    mutable UniformGrid2D _grid;
    mutable std::vector<std::uint32_t> _visitStamp; // per slot: the query that last tested it
    mutable std::uint32_t _queryStamp = 0;
    std::size_t _liveCount = 0;
    bool _broadPhaseEnabled = true;
};

} // namespace wf
