// A city: what draws it (white circle, building, selection highlight), its sprite family, its
// grade, its roads and cars, and the roads waiting to be built from it.
//
// Grade 0 means not connected yet; 1 to MaxGrade is the number of cars the city runs. The road,
// car and view systems keep the invariants: two paired roads per connection, at most one road per
// other city, AvailableCarsCount + CarsInTransitionCount == Grade once the grade is above 0.
// Observed transforms and renderers are children of the city's object.
#pragma once

#include "framework/ecs/EntityComponent.h"
#include "game/map/data/MapDefinition.h"
#include "platform/reactive/ObservableCollection.h"
#include "platform/reactive/ObservableValue.h"
#include "platform/reactive/SubscriptionBag.h"
#include "platform/soa/SoaEntity.h"

#include <utility>
#include <vector>

namespace wf {

class CArea;
class CRoad;
class SpriteRenderer;
class Transform;

class CCity final : public EntityComponent<CCity> {
public:
    using RoadRequest = std::pair<CCity*, CCity*>; // (start city, end city)

    static constexpr int MaxGrade = 3;

    Transform* BuildingTransform = nullptr;     // scaled by the grade animation
    SpriteRenderer* BuildingRenderer = nullptr; // its sprite follows the grade
    SpriteRenderer* SelectionSprite = nullptr;  // on while the city lies on the road being dragged
    Transform* WhiteCircleParent = nullptr;     // scaled with the grade
    Transform* WhiteCircleT = nullptr;       // the circle; its world transform feeds the instanced renderer
    SpriteRenderer* WhiteCircleSR = nullptr; // the circle's own renderer, used when not instanced
    bool DrawViaMeshInstancing = true;
    SpriteSetColor SetColor = SpriteSetColor::Blue; // colour family of its buildings and cars
    int SpriteSetNum = 0;                           // building style within the family

    int UniqueID = -1; // index into CitiesData
    ObservableValue<int> Grade{0};
    CArea* ParentArea = nullptr;                 // its UnlockedAtLevel prices the city's roads and upgrades
    ObservableCollection<CRoad*> ConnectedRoads; // the roads that start here
    int AvailableCarsCount = 0;
    int CarsInTransitionCount = 0;
    std::vector<SoaEntity> AssignedCarsEntities;    // this city's cars on the road, in the car world
    ObservableCollection<RoadRequest> RoadsToBuild; // pending roads that road building turns into roads
    SubscriptionBag UpgradeAnimationDisposable;     // the running grade animation
    int ConnectedRoadsCount = 0;                    // copy of ConnectedRoads.Count(), kept by car dispatch
    float CarDelay = 0.0f;                          // seconds before the next car leaves
    float CarDelayTimer = 0.0f;                     // seconds waited so far
    SoaEntity ViewEntity;                           // the city's view record in the car world
    // Counted once in the economy's connected cities, however often the city's entity registers
    // again (its object switched off and on): a recount would offer the reset before the end.
    bool CountedAsConnected = false;

protected:
    // Saved connections are queued again when the entity registers; stale requests must not
    // survive a switch-off.
    void OnComponentEnable() override { RoadsToBuild.Clear(); }
    // A grade animation stops where it is.
    void OnComponentDisable() override { UpgradeAnimationDisposable.Clear(); }
};

} // namespace wf
