#include "game/map/systems/ESCarSpawn.h"

#include "framework/core/Manager.h"
#include "framework/ecs/Entity.h"
#include "game/cars/LCCarMovement.h"
#include "game/cars/LCCarView.h"
#include "game/cars/MSimWorld.h"
#include "game/data/MMeta.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CRoad.h"
#include "platform/core/Assert.h"
#include "platform/core/Random.h"
#include "platform/loop/Time.h"
#include "platform/reactive/Observable.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace wf {

void ESCarSpawn::DeclareSystem(SystemDeclarations& d) const {
    d.OnEntitiesWithComponents<CCity>();
}

AsyncTask<> ESCarSpawn::OnSystemEnable() {
    co_await Managers::ResolveAllAsync(*this, "no city sends cars", _mMeta, _mSimWorld);
}

void ESCarSpawn::OnEntityRegistered(Entity& entity) {
    CCity* city = entity.EComponent<CCity>();
    if (!city || !_mMeta || !_mSimWorld) {
        return;
    }
    _mSimWorld->RegisterCity(*city);

    city->ConnectedRoadsCount = int(city->ConnectedRoads.Count());
    auto countRoads = [city](CRoad* const&) {
        city->ConnectedRoadsCount = int(city->ConnectedRoads.Count());
    };
    AddToEntityDisposable(entity, city->ConnectedRoads.ObserveAdd(countRoads));
    AddToEntityDisposable(entity, city->ConnectedRoads.ObserveRemove(countRoads));

    // The cars on the road stay counted, so a registration renewed mid-trip (the area switched off
    // and on) makes only the cars at home available.
    AddToEntityDisposable(entity, ToObservable(city->Grade)
                                      .Where([](const int& grade) { return grade > 0; })
                                      .DistinctUntilChanged()
                                      .Subscribe([city](const int& grade) {
                                          city->AvailableCarsCount = grade - city->CarsInTransitionCount;
                                          if (grade == 1) {
                                              city->CarDelayTimer = 0.0f;
                                              city->CarDelay = FirstCarDelay;
                                          }
                                      }));
}

void ESCarSpawn::OnSystemFixedUpdate() {
    if (!_mMeta || !_mSimWorld) {
        return;
    }
    const float step = Time::FixedDeltaTime();
    for (CCity* city : CCity::GetAllComponents()) {
        if (city->ConnectedRoadsCount <= 0 || city->AvailableCarsCount <= 0) {
            continue; // the timer stands still while the city has no road or no car at home
        }
        if (city->CarDelay <= city->CarDelayTimer) {
            // A car whose road has no place yet (spawned this frame) goes on the step it has one.
            if (SendCar(*city)) {
                city->CarDelayTimer = 0.0f;
                city->CarDelay = _mMeta->GetCarSendDelay();
            }
        } else {
            city->CarDelayTimer += step;
        }
    }
}

bool ESCarSpawn::SendCar(CCity& city) {
    const int roads = int(city.ConnectedRoads.Count());
    if (roads <= 0 || !_mMeta || !_mSimWorld || !_mSimWorld->HasWorld()) {
        return false;
    }
    const CRoad& road = *city.ConnectedRoads[size_t(Random::Range(0, roads))];
    if (!road.LaidOut) {
        return false;
    }
    const float backDelayFraction = Random::Range(0.0f, 1.0f);
    const glm::vec3 lift(0.0f, 0.0f, CarLift);

    LCCarMovement movement;
    movement.StartPos = road.StartPos() - lift;
    movement.FinishPos = road.FinishPos() - lift;
    movement.Position = movement.StartPos;
    // The speed in force now holds for the whole round trip.
    movement.SetTravelTime(glm::distance(glm::vec2(movement.StartPos), glm::vec2(movement.FinishPos)) /
                           _mMeta->GetCarVelocity());
    movement.CurrentTravelTime = 0.0f;
    movement.BackTrip = false;
    movement.BackTripDelay = backDelayFraction * 3.0f + 1.0f;
    movement.TripIncome = road.TripIncome;
    movement.ParentCity = city.UniqueID;
    const CCity* tripCity = road.ConnectedCities.Value().second;
    movement.TripCity = tripCity ? tripCity->UniqueID : -1;
    // A road whose twin is not there yet: the car comes home along the same road, the other way.
    if (const CRoad* back = road.PairedRoad) {
        movement.BackTripStartPos = back->StartPos() - lift;
        movement.BackTripFinishPos = back->FinishPos() - lift;
    } else {
        movement.BackTripStartPos = movement.FinishPos;
        movement.BackTripFinishPos = movement.StartPos;
    }

    LCCarView view;
    view.ColorIndex = int(city.SetColor);
    view.SetRotation(movement.FinishPos - movement.StartPos);

    SoaWorld& world = _mSimWorld->World();
    const SoaEntity car = world.NewEntity();
    world.Add<LCCarMovement>(car, movement);
    world.Add<LCCarView>(car, view);

    city.AvailableCarsCount -= 1;
    city.CarsInTransitionCount += 1;
    city.AssignedCarsEntities.push_back(car);
    WF_ASSERT(city.CarsInTransitionCount == int(city.AssignedCarsEntities.size()),
              "a city counts the cars it lists on the road");
    return true;
}

} // namespace wf
