/*
 * Holds a recipe for a screen position and works it out on each call to Place, so a spot kept in a
 * queued step follows the map as it moves. The factories set the kind and only the fields that
 * kind needs, and Place reads just those. A leg point resolves its two ends first, so it has no
 * place once either end has lost its own.
 */
#include "game/autoplay/steps/ScreenSpot.h"

#include "game/autoplay/PlayerView.h"
#include "game/map/components/CCity.h"
#include "game/playtest/ScreenLookup.h"
#include "platform/loop/DragPath.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace wf {

ScreenSpot ScreenSpot::Point(glm::vec2 at) {
    ScreenSpot spot;
    spot._at = at;
    return spot;
}

ScreenSpot ScreenSpot::City(CCity& city) {
    ScreenSpot spot;
    spot._kind = Kind::City;
    spot._city = WeakRef<CCity>(&city);
    return spot;
}

ScreenSpot ScreenSpot::OnMap(SceneObject& object) {
    ScreenSpot spot;
    spot._kind = Kind::OnMap;
    spot._object = WeakRef<SceneObject>(&object);
    return spot;
}

ScreenSpot ScreenSpot::UiMiddle(SceneObject& element) {
    // Both object kinds share the same reference; only the kind decides whether Place takes the
    // map position or the element's centre.
    ScreenSpot spot = OnMap(element);
    spot._kind = Kind::UiMiddle;
    return spot;
}

ScreenSpot ScreenSpot::Along(const ScreenSpot& from, const ScreenSpot& to, int step) {
    ScreenSpot spot;
    spot._kind = Kind::Along;
    // Copies of both ends, from first and to second: Place relies on that order and on there being
    // two.
    spot._leg = {from, to};
    spot._step = step;
    return spot;
}

std::optional<glm::vec2> ScreenSpot::Place() const {
    switch (_kind) {
    case Kind::Point:
        return _at;
    case Kind::City:
        if (CCity* city = _city.Get()) {
            return PlayerView::ScreenOf(city->GetTransform().Position());
        }
        return std::nullopt;
    case Kind::OnMap:
        if (SceneObject* object = _object.Get()) {
            return PlayerView::ScreenOf(*object);
        }
        return std::nullopt;
    case Kind::UiMiddle:
        if (SceneObject* element = _object.Get()) {
            return ScreenLookup::CenterOf(*element);
        }
        return std::nullopt;
    case Kind::Along: {
        const std::optional<glm::vec2> from = _leg[0].Place();
        const std::optional<glm::vec2> to = _leg[1].Place();
        if (from && to) {
            return DragPath::Along(*from, *to, _step);
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

} // namespace wf
