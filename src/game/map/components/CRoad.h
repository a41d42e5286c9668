// One direction of a connection between two cities, on a pooled road object: its geometry, its
// look (a line while it appears, an instanced quad afterwards), its income and its twin.
//
// A reused road keeps its component: the road systems set ConnectedCities, EndPositions and
// TripIncome again on every spawn, and disabling the road forgets its twin and its layout. A road
// joins its city's list when it is spawned but is laid out only when the road system hears it, late
// in the frame: until then (LaidOut false) no car may take it.
#pragma once

#include "framework/ecs/EntityComponent.h"
#include "platform/reactive/ObservableValue.h"
#include "platform/reactive/Signal.h"
#include "platform/soa/SoaEntity.h"

#include <glm/vec3.hpp>
#include <utility>

namespace wf {

class CCity;
class LineRenderer;
class Transform;

class CRoad final : public EntityComponent<CRoad> {
public:
    using CityPair = std::pair<CCity*, CCity*>; // (start city, end city)

    // Sideways shift from the line between the city centres, so the two directions lie side by side.
    float RoadsOffset = 0.145f;
    float OnSpawnRoadWidth = 0.3f;    // line width when the appearance animation starts
    float StaticRoadWidth = 0.125f;   // final width; also the height of the instanced quad
    LineRenderer* RoadLine = nullptr; // draws the road while it appears (and after, when not instanced)
    Transform* SquareT = nullptr;     // the quad that stands for the road in instanced drawing
    bool DrawViaMeshInstancing = true;
    ObservableValue<CityPair> ConnectedCities{CityPair{nullptr, nullptr}};
    std::pair<glm::vec3, glm::vec3> EndPositions{glm::vec3(0.0f), glm::vec3(0.0f)};
    CRoad* PairedRoad = nullptr; // the road of the opposite direction
    double TripIncome = 0.0;     // what one arrival pays before upgrades
    bool LaidOut = false;        // its ends and income are set for its current cities
    SoaEntity ViewEntity;        // the road's view record in the car world
    // Executing it returns the road to its pool.
    Signal<> Delete;

    const glm::vec3& StartPos() const { return EndPositions.first; }
    const glm::vec3& FinishPos() const { return EndPositions.second; }

protected:
    // A pooled road may come back for another connection.
    void OnComponentDisable() override {
        PairedRoad = nullptr;
        LaidOut = false;
    }
};

} // namespace wf
