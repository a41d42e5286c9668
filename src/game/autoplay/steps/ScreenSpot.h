// Where on the screen a step acts, looked up when it runs (the map may have moved since it was
// planned): a fixed point, a city, a badge on the map, the middle of a UI element, or a point along
// the leg between two spots. A city or object is held by WeakRef: once it is destroyed the spot
// has no place.
#pragma once

#include "platform/scene/LifeFlag.h"

#include <glm/vec2.hpp>
#include <optional>
#include <vector>

namespace wf {

class CCity;
class SceneObject;

class ScreenSpot {
public:
    static ScreenSpot Point(glm::vec2 at);
    static ScreenSpot City(CCity& city);
    // A map object (a badge): where its position is on the screen.
    static ScreenSpot OnMap(SceneObject& object);
    // A UI element: its middle, where a finger taps it.
    static ScreenSpot UiMiddle(SceneObject& element);
    // The finger's place after `step` of DragPath's moves from one spot to the other.
    static ScreenSpot Along(const ScreenSpot& from, const ScreenSpot& to, int step);

    // The spot's place on the screen now; nullopt once what it stands on is destroyed.
    std::optional<glm::vec2> Place() const;

private:
    enum class Kind { Point, City, OnMap, UiMiddle, Along };

    Kind _kind = Kind::Point;
    glm::vec2 _at{0.0f};
    WeakRef<CCity> _city;
    WeakRef<SceneObject> _object;
    std::vector<ScreenSpot> _leg; // from, to (Along)
    int _step = 0;
};

} // namespace wf
