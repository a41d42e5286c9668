#include "game/cars/LSCarMovement.h"

#include "framework/core/Manager.h"
#include "game/cars/LCCarView.h"
#include "game/cars/MIncomeText.h"
#include "game/cars/MSimWorld.h"
#include "game/data/MMeta.h"
#include "game/map/components/CCity.h"
#include "platform/core/Assert.h"
#include "platform/loop/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/soa/SoaSystemGroup.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace wf {

void LSCarMovement::Init(SoaSystemGroup& systems) {
    _initialized = false;
    _moving.emplace(systems.World().Filter<SoaInclude<LCCarMovement>, SoaExclude<LCCarDelay>>());
}

void LSCarMovement::Run(SoaSystemGroup& systems) {
    if (!_initialized) {
        _mMeta = Managers::Resolve<MMeta>();
        _initialized = _mMeta != nullptr;
        if (!_initialized) {
            return; // the cars wait where they are until the economy is there to pay them
        }
    }
    SoaWorld& world = systems.World();
    const MSimWorld& simWorld = systems.Shared<MSimWorld>();
    const float step = Time::DeltaTime();
    // Arrive may add a delay to the current car or delete it: both are allowed during the walk.
    _moving->Each([&](SoaEntity car, LCCarMovement& movement) {
        // A car that reaches the end of its leg is turned round or deleted in the same step, so a
        // car on the road starts a step short of its leg's end (a leg of no length ends at once).
        WF_ASSERT(!(movement.Progress() >= 1.0f) || !(movement.TravelTime() > 0.0f),
                  "a car on the road has not passed the end of its leg");
        movement.CurrentTravelTime += step;
        const float t = movement.Progress();
        movement.Position =
            movement.StartPos + (movement.FinishPos - movement.StartPos) * std::clamp(t, 0.0f, 1.0f);
        if (t >= 1.0f) {
            Arrive(world, simWorld, car, movement);
        }
    });
}

void LSCarMovement::Arrive(SoaWorld& world, const MSimWorld& simWorld, SoaEntity car,
                           LCCarMovement& movement) {
    if (movement.BackTrip) {
        EnrollIncome(PayPoint(simWorld, movement.ParentCity, movement.Position), movement.TripIncome);
        // A city that is gone has nothing to count back; the trip was paid all the same.
        if (CCity* home = simWorld.FindCity(movement.ParentCity)) {
            home->CarsInTransitionCount -= 1;
            home->AvailableCarsCount += 1;
            std::vector<SoaEntity>& cars = home->AssignedCarsEntities;
            [[maybe_unused]] const std::size_t listed = std::erase(cars, car);
            WF_ASSERT(listed == 1, "a car on the road is listed once by its home city");
            WF_ASSERT(home->CarsInTransitionCount == int(cars.size()),
                      "a city counts the cars it lists on the road");
        }
        world.DelEntity(car);
        return;
    }
    EnrollIncome(PayPoint(simWorld, movement.TripCity, movement.Position), movement.TripIncome);
    movement.StartPos = movement.BackTripStartPos;
    movement.FinishPos = movement.BackTripFinishPos;
    movement.BackTrip = true;
    movement.CurrentTravelTime = 0.0f;
    if (LCCarView* view = world.TryGet<LCCarView>(car)) {
        view->SetRotation(movement.FinishPos - movement.StartPos);
    }
    // Last: adding the delay may move records of its pool, never those of the movement.
    world.Add<LCCarDelay>(car, LCCarDelay{movement.BackTripDelay, 0.0f});
}

glm::vec3 LSCarMovement::PayPoint(const MSimWorld& simWorld, int cityId, const glm::vec3& carPosition) {
    const CCity* city = simWorld.FindCity(cityId);
    return city ? city->Object().GetTransform().Position() : carPosition;
}

void LSCarMovement::EnrollIncome(const glm::vec3& position, double income) {
    if (!_mMeta) {
        throw std::logic_error("LSCarMovement::EnrollIncome: the economy (MMeta) has not been found yet");
    }
    const double paid = _mMeta->AddIncome(income);
    _mMeta->AddExp(income);
    if (!_mIncomeText) {
        _mIncomeText = Managers::Resolve<MIncomeText>();
    }
    if (_mIncomeText && _mIncomeText->CurrentSpawnedTextCount < _mIncomeText->MaxSpawnedTextCount()) {
        _mIncomeText->SpawnIncomeText(position, paid);
    }
}

} // namespace wf
