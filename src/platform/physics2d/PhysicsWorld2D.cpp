/*
 * Keeps colliders in reusable slots and answers queries by narrowing the slots to a few
 * candidates, then testing those exactly. Setters write the slot at once; a new shape or placement
 * also queues it for rebuilding, while enabled and layer changes go straight into the filter bits.
 * A query checks its arguments, then ForCandidates brings the caches up to date and hands each
 * surviving slot to a callback that runs the geometry test. Results are sorted last.
 */
#include "platform/physics2d/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <stdexcept>
#include <string>

namespace wf {
namespace {

bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

void Require(bool condition, const char* argument, const char* problem) {
    if (!condition) {
        throw std::invalid_argument(std::string(argument) + ": " + problem);
    }
}

void Validate(const Placement2D& placement) {
    Require(Finite(placement.Position), "placement", "position is not finite");
    Require(std::isfinite(placement.Rotation), "placement", "rotation is not finite");
    Require(Finite(placement.Scale), "placement", "scale is not finite");
}

void ValidateLayer(int layer) {
    Require(layer >= 0 && layer <= 31, "layer", "must be 0..31");
}

void Validate(const CircleShape2D& shape) {
    Require(Finite(shape.Offset), "shape", "circle offset is not finite");
    Require(std::isfinite(shape.Radius) && shape.Radius > 0.0f, "shape", "circle radius must be positive");
}

void Validate(const BoxShape2D& shape) {
    Require(Finite(shape.Offset) && std::isfinite(shape.Rotation), "shape",
            "box offset or rotation is not finite");
    Require(Finite(shape.Size) && shape.Size.x > 0.0f && shape.Size.y > 0.0f, "shape",
            "box size must be positive");
}

// Sums the cross products of neighbouring vertices, which gives twice the signed area: a unit
// square yields 2 or -2 depending on its winding, and both pass. Points on one line cancel to
// about zero, and so do the equal lobes of a symmetric figure eight.
void Validate(const PolygonShape2D& shape) {
    Require(!shape.Paths.empty(), "shape", "polygon has no path");
    for (const auto& path : shape.Paths) {
        Require(path.size() >= 3, "shape", "polygon path needs at least 3 vertices");
        double twiceArea = 0.0;
        for (std::size_t i = 0; i < path.size(); ++i) {
            // b is read before its own finite check, but each vertex gets its turn as path[i], so
            // a NaN or infinity throws before the area is judged.
            Require(Finite(path[i]), "shape", "polygon vertex is not finite");
            const glm::vec2 a = path[i];
            const glm::vec2 b = path[(i + 1) % path.size()];
            twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
        Require(std::abs(twiceArea) > 1e-12, "shape", "polygon path has no area");
    }
}

glm::vec2 Normalised(glm::vec2 v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : glm::vec2(0.0f);
}

} // namespace

// Both checks come before a slot is taken, so a refused setting leaves the world as it was. The
// caller stores the shape after this returns, which is in time because world shapes are built at
// the next query. A new slot extends the four parallel arrays together, so one index fits them
// all. A reused slot keeps the generation that Destroy gave it.
Collider2D PhysicsWorld2D::Create(ColliderKind2D kind, const ColliderSettings2D& settings) {
    Validate(settings.Placement);
    ValidateLayer(settings.Layer);
    std::uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
        _filterBits.push_back(0);
        _bounds.emplace_back();
        _visitStamp.push_back(0);
    }
    Slot& slot = _slots[index];
    slot.Alive = true;
    slot.Kind = kind;
    slot.Enabled = settings.Enabled;
    slot.Layer = settings.Layer;
    slot.UserData = settings.UserData;
    slot.Placement = settings.Placement;
    // A slot destroyed while queued can still carry the flag after Refresh has emptied the queue,
    // and a new slot starts with it set; either would otherwise never be rebuilt.
    slot.ShapeDirty = false; // so that MarkShapeChanged queues it
    ++_liveCount;
    RefreshFilter(index);
    MarkShapeChanged(index);
    return Collider2D{index, slot.Generation};
}

Collider2D PhysicsWorld2D::CreateCircle(const CircleShape2D& shape, const ColliderSettings2D& settings) {
    Validate(shape);
    const Collider2D collider = Create(ColliderKind2D::Circle, settings);
    _slots[collider.Index].Circle = shape;
    return collider;
}

Collider2D PhysicsWorld2D::CreateBox(const BoxShape2D& shape, const ColliderSettings2D& settings) {
    Validate(shape);
    const Collider2D collider = Create(ColliderKind2D::Box, settings);
    _slots[collider.Index].Box = shape;
    return collider;
}

Collider2D PhysicsWorld2D::CreatePolygon(const PolygonShape2D& shape, const ColliderSettings2D& settings) {
    Validate(shape);
    const Collider2D collider = Create(ColliderKind2D::Polygon, settings);
    _slots[collider.Index].Polygon = shape;
    return collider;
}

bool PhysicsWorld2D::IsAlive(Collider2D collider) const {
    return !collider.IsNull() && collider.Index < _slots.size() && _slots[collider.Index].Alive &&
           _slots[collider.Index].Generation == collider.Generation;
}

// Frees the slot without marking the grid dirty: zero filter bits are enough to hide it from
// queries, and a later Create in the same slot forces the rebuild.
bool PhysicsWorld2D::Destroy(Collider2D collider) {
    if (!IsAlive(collider)) {
        return false;
    }
    Slot& slot = _slots[collider.Index];
    slot.Alive = false;
    slot.Polygon.Paths.clear();
    slot.World = WorldShape2D{};
    slot.UserData = nullptr;
    // The counter goes from UINT32_MAX to 1, so a slot never has generation 0.
    slot.Generation = slot.Generation == UINT32_MAX ? 1 : slot.Generation + 1;
    _filterBits[collider.Index] = 0; // the grid may still list the slot until its next rebuild
    _freeSlots.push_back(collider.Index);
    --_liveCount;
    return true;
}

PhysicsWorld2D::Slot& PhysicsWorld2D::Live(Collider2D collider) {
    Require(IsAlive(collider), "collider", "handle is null, stale or from another world");
    return _slots[collider.Index];
}

const PhysicsWorld2D::Slot& PhysicsWorld2D::Live(Collider2D collider) const {
    Require(IsAlive(collider), "collider", "handle is null, stale or from another world");
    return _slots[collider.Index];
}

// The flag keeps repeated changes from queueing a live slot again, so moving a collider ten times
// between queries costs one rebuild.
void PhysicsWorld2D::MarkShapeChanged(std::uint32_t index) {
    Slot& slot = _slots[index];
    if (!slot.ShapeDirty) {
        slot.ShapeDirty = true;
        _shapeDirty.push_back(index);
    }
    _gridDirty = true;
}

// Needed after a change to Enabled or Layer, as queries read these bits and not the fields. The
// grid stays valid because it lists disabled colliders too.
void PhysicsWorld2D::RefreshFilter(std::uint32_t index) {
    const Slot& slot = _slots[index];
    _filterBits[index] = slot.Alive && slot.Enabled ? LayerMaskOf(slot.Layer) : 0;
}

void PhysicsWorld2D::SetPlacement(Collider2D collider, const Placement2D& placement) {
    Slot& slot = Live(collider);
    Validate(placement);
    if (slot.Placement == placement) {
        return;
    }
    slot.Placement = placement;
    MarkShapeChanged(collider.Index);
}

void PhysicsWorld2D::SetPosition(Collider2D collider, glm::vec2 position) {
    Placement2D placement = Live(collider).Placement;
    placement.Position = position;
    SetPlacement(collider, placement);
}

void PhysicsWorld2D::SetEnabled(Collider2D collider, bool enabled) {
    Live(collider).Enabled = enabled;
    RefreshFilter(collider.Index);
}

void PhysicsWorld2D::SetLayer(Collider2D collider, int layer) {
    Slot& slot = Live(collider);
    ValidateLayer(layer);
    slot.Layer = layer;
    RefreshFilter(collider.Index);
}

void PhysicsWorld2D::SetUserData(Collider2D collider, void* userData) {
    Live(collider).UserData = userData;
}

// field selects the slot member that matches Shape, so one body serves the three kinds. The checks
// run first, so a bad shape leaves the collider unchanged. The paths are cleared before the store
// because field may be Polygon itself, and clearing afterwards would drop the new vertices.
template <class Shape>
void PhysicsWorld2D::Reshape(Collider2D collider, ColliderKind2D kind, const Shape& shape,
                             Shape Slot::*field) {
    Slot& slot = Live(collider);
    Validate(shape);
    slot.Polygon.Paths.clear(); // only a polygon keeps vertices
    slot.Kind = kind;
    slot.*field = shape;
    MarkShapeChanged(collider.Index);
}

void PhysicsWorld2D::SetShape(Collider2D collider, const CircleShape2D& shape) {
    Reshape(collider, ColliderKind2D::Circle, shape, &Slot::Circle);
}

void PhysicsWorld2D::SetShape(Collider2D collider, const BoxShape2D& shape) {
    Reshape(collider, ColliderKind2D::Box, shape, &Slot::Box);
}

void PhysicsWorld2D::SetShape(Collider2D collider, const PolygonShape2D& shape) {
    Reshape(collider, ColliderKind2D::Polygon, shape, &Slot::Polygon);
}

const Placement2D& PhysicsWorld2D::GetPlacement(Collider2D collider) const {
    return Live(collider).Placement;
}

bool PhysicsWorld2D::IsEnabled(Collider2D collider) const {
    return Live(collider).Enabled;
}

int PhysicsWorld2D::GetLayer(Collider2D collider) const {
    return Live(collider).Layer;
}

void* PhysicsWorld2D::GetUserData(Collider2D collider) const {
    return Live(collider).UserData;
}

ColliderKind2D PhysicsWorld2D::GetKind(Collider2D collider) const {
    return Live(collider).Kind;
}

// The bare Live call is there for its throw on a bad handle. Refresh must run before the box is
// read, since setters leave the old box in place.
Aabb2D PhysicsWorld2D::GetBounds(Collider2D collider) const {
    Live(collider);
    Refresh();
    return _bounds[collider.Index];
}

// Works in two stages whose order matters: world shapes and their boxes first, then the grid,
// which is built from those boxes.
void PhysicsWorld2D::Refresh() const {
    for (const std::uint32_t index : _shapeDirty) {
        Slot& slot = _slots[index];
        // The queue may hold a slot destroyed since it was queued, or the same index twice when
        // that slot was then reused; the first visit clears the flag and the second is skipped.
        if (!slot.Alive || !slot.ShapeDirty) {
            continue;
        }
        switch (slot.Kind) {
        case ColliderKind2D::Circle:
            slot.World = Geometry2D::PlaceCircle(slot.Circle, slot.Placement);
            break;
        case ColliderKind2D::Box:
            slot.World = Geometry2D::PlaceBox(slot.Box, slot.Placement);
            break;
        case ColliderKind2D::Polygon:
            slot.World = Geometry2D::PlacePolygon(slot.Polygon, slot.Placement);
            break;
        }
        _bounds[index] = slot.World.Bounds();
        slot.ShapeDirty = false;
    }
    _shapeDirty.clear();
    // A change made while the broad phase is off leaves the flag set, so the first query after
    // switching it back on rebuilds the grid.
    if (_gridDirty && _broadPhaseEnabled) {
        _inGrid.resize(_slots.size());
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            _inGrid[i] = _slots[i].Alive ? 1 : 0;
        }
        _grid.Build(_bounds, _inGrid);
        _gridDirty = false;
    }
}

// Picks slots by filter bits and box alone and leaves the exact geometry to test. Refresh comes
// first because the boxes and the grid are read right after it. For a at (0, 0), b at (3, 1) and
// radius 0.5, reach spans (-0.5, -0.5) to (3.5, 1.5), widened by TouchEpsilon so that a collider
// merely touched is not lost to rounding.
template <class F>
void PhysicsWorld2D::ForCandidates(glm::vec2 a, glm::vec2 b, float radius, std::uint32_t mask,
                                   F&& test) const {
    Refresh();
    const Aabb2D reach = Aabb2D{glm::min(a, b), glm::max(a, b)}.Expanded(radius + Geometry2D::TouchEpsilon);
    const auto consider = [&](std::uint32_t index) {
        if ((_filterBits[index] & mask) != 0 && _bounds[index].Overlaps(reach)) {
            test(index);
        }
    };
    if (!_broadPhaseEnabled) {
        for (std::uint32_t i = 0; i < _slots.size(); ++i) {
            consider(i);
        }
        return;
    }
    // A new stamp voids the marks of earlier queries without clearing the array. Stamp 0 is
    // skipped because new slots start with it and would look already visited.
    if (++_queryStamp == 0) { // wrapped: forget every old stamp
        std::fill(_visitStamp.begin(), _visitStamp.end(), 0);
        _queryStamp = 1;
    }
    // A box that spans several cells is listed in each, so the grid can offer a slot repeatedly;
    // without the stamp a cast could report it more than once.
    const auto once = [&](std::uint32_t index) {
        if (_visitStamp[index] != _queryStamp) {
            _visitStamp[index] = _queryStamp;
            consider(index);
        }
    };
    if (a == b) {
        _grid.VisitBox(reach, once);
    } else {
        _grid.VisitSweep(a, b, radius + Geometry2D::TouchEpsilon, once);
    }
}

// direction must be a unit vector, or zero for a cast that stays in place, since distance is
// measured along it. length serves Fraction alone: a contact at 2 with length 8 gives 0.25.
void PhysicsWorld2D::Cast(glm::vec2 origin, glm::vec2 direction, float distance, float radius, float length,
                          std::uint32_t mask, std::vector<RaycastHit2D>& hits) const {
    hits.clear();
    const glm::vec2 end = origin + direction * distance;
    ForCandidates(origin, end, radius, mask, [&](std::uint32_t index) {
        const Slot& slot = _slots[index];
        const auto contact = Geometry2D::Sweep(slot.World, origin, direction, distance, radius);
        if (!contact) {
            return;
        }
        RaycastHit2D hit;
        hit.Collider = Collider2D{index, slot.Generation};
        hit.UserData = slot.UserData;
        hit.Point = contact->Point;
        hit.Normal = contact->Normal;
        hit.Centroid = origin + direction * contact->Distance;
        hit.Distance = contact->Distance;
        hit.Fraction = length > 0.0f ? contact->Distance / length : 0.0f;
        hits.push_back(hit);
    });
    // Equal distances, such as several colliders holding the start at 0, are ordered by slot
    // index, so the result does not depend on the order in which candidates arrive.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.Distance != b.Distance ? a.Distance < b.Distance : a.Collider.Index < b.Collider.Index;
    });
}

// When both points coincide, direction and length are zero and the cast becomes a test of that one
// point. The checks run before Cast clears hits, so a refused argument leaves the caller's vector
// untouched.
void PhysicsWorld2D::LineCast(glm::vec2 from, glm::vec2 to, std::uint32_t mask,
                              std::vector<RaycastHit2D>& hits) const {
    Require(Finite(from), "from", "is not finite");
    Require(Finite(to), "to", "is not finite");
    const float length = glm::distance(from, to);
    Cast(from, Normalised(to - from), length, 0.0f, length, mask, hits);
}

std::vector<RaycastHit2D> PhysicsWorld2D::LineCast(glm::vec2 from, glm::vec2 to, std::uint32_t mask) const {
    std::vector<RaycastHit2D> hits;
    LineCast(from, to, mask, hits);
    return hits;
}

// The length of direction has no effect: (0, 2) with distance 5 ends 5 units up, not 10. A zero
// direction passes when distance is 0, and the query then finds what the circle overlaps where it
// stands.
void PhysicsWorld2D::CircleCast(glm::vec2 origin, float radius, glm::vec2 direction, float distance,
                                std::uint32_t mask, std::vector<RaycastHit2D>& hits) const {
    Require(Finite(origin), "origin", "is not finite");
    Require(std::isfinite(radius) && radius >= 0.0f, "radius", "must be finite and not negative");
    Require(std::isfinite(distance) && distance >= 0.0f, "distance", "must be finite and not negative");
    Require(Finite(direction), "direction", "is not finite");
    const glm::vec2 unit = Normalised(direction);
    Require(distance == 0.0f || unit != glm::vec2(0.0f), "direction", "is zero but the distance is not");
    Cast(origin, unit, distance, radius, distance, mask, hits);
}

std::vector<RaycastHit2D> PhysicsWorld2D::CircleCast(glm::vec2 origin, float radius, glm::vec2 direction,
                                                     float distance, std::uint32_t mask) const {
    std::vector<RaycastHit2D> hits;
    CircleCast(origin, radius, direction, distance, mask, hits);
    return hits;
}

// Passing centre as both end points makes ForCandidates look up a box instead of a sweep.
// Colliders near the corners of that box may miss the circle, hence the exact test.
void PhysicsWorld2D::OverlapCircle(glm::vec2 centre, float radius, std::uint32_t mask,
                                   std::vector<ColliderOverlap2D>& overlaps) const {
    Require(Finite(centre), "centre", "is not finite");
    Require(std::isfinite(radius) && radius >= 0.0f, "radius", "must be finite and not negative");
    overlaps.clear();
    ForCandidates(centre, centre, radius, mask, [&](std::uint32_t index) {
        const Slot& slot = _slots[index];
        if (Geometry2D::Overlaps(slot.World, centre, radius)) {
            overlaps.push_back(ColliderOverlap2D{Collider2D{index, slot.Generation}, slot.UserData});
        }
    });
    std::sort(overlaps.begin(), overlaps.end(), [](const ColliderOverlap2D& a, const ColliderOverlap2D& b) {
        return a.Collider.Index < b.Collider.Index;
    });
}

std::vector<ColliderOverlap2D> PhysicsWorld2D::OverlapCircle(glm::vec2 centre, float radius,
                                                             std::uint32_t mask) const {
    std::vector<ColliderOverlap2D> overlaps;
    OverlapCircle(centre, radius, mask, overlaps);
    return overlaps;
}

// Checks the point here so that the exception names point; OverlapCircle would call it centre.
std::vector<ColliderOverlap2D> PhysicsWorld2D::OverlapPoint(glm::vec2 point, std::uint32_t mask) const {
    Require(Finite(point), "point", "is not finite");
    return OverlapCircle(point, 0.0f, mask);
}

} // namespace wf
