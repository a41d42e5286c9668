// The two-city continent of the data tests with the real economy and the real car world, and cars
// put on the road by hand, as dispatch would, along the straight line between two cities. The
// headless clock runs one-second frames, so a leg's progress reads in whole seconds.
#pragma once

#include "game/cars/LCCarDelay.h"
#include "game/cars/LCCarMovement.h"
#include "game/cars/LCCarView.h"
#include "game/cars/MSimWorld.h"
#include "game/data/DataFixture.h"
#include "support/Near.h"

#include <glm/geometric.hpp>

namespace wf::test {

class CarWorldFixture : public DataFixture {
protected:
    static constexpr double TripIncome = 85.0;

    // The managers, then the car world beside them, knowing both cities; frames of one second.
    void StartCars(bool withMeta = true) {
        Start(withMeta);
        mSimWorld = &Make("MSimWorld").AddBehaviour<MSimWorld>();
        Frames(1);
        ASSERT_TRUE(mSimWorld->HasWorld());
        for (CCity* city : map.Cities) {
            mSimWorld->RegisterCity(*city);
        }
        backend->SetFrameSeconds(1.0);
    }

    // A car of city `from` on its way to `to` and back, each leg `travelTime` seconds, counted out
    // of its city as dispatch counts it.
    SoaEntity SendCar(int from, int to, float travelTime, float backTripDelay = 1.0f) {
        LCCarMovement movement;
        movement.StartPos = CityPos(from);
        movement.FinishPos = CityPos(to);
        movement.Position = movement.StartPos;
        movement.SetTravelTime(travelTime);
        movement.TripIncome = TripIncome;
        movement.BackTripDelay = backTripDelay;
        movement.BackTripStartPos = CityPos(to);
        movement.BackTripFinishPos = CityPos(from);
        movement.ParentCity = from;
        movement.TripCity = to;
        SoaWorld& world = mSimWorld->World();
        const SoaEntity car = world.NewEntity();
        world.Add<LCCarMovement>(car, movement);
        LCCarView& view = world.Add<LCCarView>(car);
        view.SetRotation(movement.FinishPos - movement.StartPos);
        CCity& city = City(from);
        city.CarsInTransitionCount += 1;
        city.AssignedCarsEntities.push_back(car);
        return car;
    }

    CCity& City(int id) { return *map.Cities[size_t(id)]; }
    glm::vec3 CityPos(int id) { return City(id).GetTransform().Position(); }
    LCCarMovement& Movement(SoaEntity car) { return mSimWorld->World().Get<LCCarMovement>(car); }
    bool Waiting(SoaEntity car) { return mSimWorld->World().Has<LCCarDelay>(car); }
    double Money() { return mData->CCData.Money; }
    double Exp() { return mData->CCData.CurrentLevelProgress; }

    MSimWorld* mSimWorld = nullptr;
};

} // namespace wf::test
