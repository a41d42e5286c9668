/*
 * Builds the car world when the manager initialises, runs its two system groups from the frame
 * callbacks and takes it all down on disable. Each group is made over the world, given this
 * manager as its shared object, filled with systems and only then initialised. Cities sit in a
 * vector indexed by their id, which serves both the lookup by number and the return of cars when
 * the world ends.
 */
#include "game/cars/MSimWorld.h"

#include "game/cars/LSCarDelay.h"
#include "game/cars/LSCarMovement.h"
#include "game/map/components/CCity.h"
#include "platform/core/Assert.h"

#include <stdexcept>

namespace wf {

MSimWorld::MSimWorld() : MSimWorld(MSimWorldSystems{}) {}

MSimWorld::MSimWorld(MSimWorldSystems systems)
    : _carDelay(std::make_unique<LSCarDelay>()), _carMovement(std::make_unique<LSCarMovement>()),
      _sceneSystems(std::move(systems)) {}

// The groups observe the systems: they go first.
MSimWorld::~MSimWorld() {
    _updateSystems.reset();
    _lateUpdateSystems.reset();
}

SoaWorld& MSimWorld::World() {
    if (!_world) {
        throw std::logic_error("MSimWorld: the car world does not exist (not initialised or disabled)");
    }
    return *_world;
}

void MSimWorld::RegisterCity(CCity& city) {
    if (city.UniqueID < 0) {
        LogWarning("a city without an id cannot send cars");
        return;
    }
    const auto id = static_cast<std::size_t>(city.UniqueID);
    // Ids are used directly as indices, so gaps are allowed: registering id 5 first makes six
    // slots, and FindCity gives null for the five still empty.
    if (id >= _cities.size()) {
        _cities.resize(id + 1);
    }
    _cities[id] = WeakRef<CCity>(&city);
}

CCity* MSimWorld::FindCity(int uniqueId) const {
    if (uniqueId < 0 || static_cast<std::size_t>(uniqueId) >= _cities.size()) {
        return nullptr;
    }
    CCity* city = _cities[static_cast<std::size_t>(uniqueId)].Get();
    // A car names its cities by id: a city renumbered after it registered would take another's pay.
    WF_ASSERT(!city || city->UniqueID == uniqueId, "a city is found under the id it registered with");
    return city;
}

void MSimWorld::DeleteCarEntity(SoaEntity car) {
    // Tests the pointer instead of calling World(), which would throw when a car is deleted after
    // the manager was disabled.
    if (_world && _world->IsAlive(car)) {
        _world->DelEntity(car);
    }
}

AsyncTask<> MSimWorld::ManagerInitialization() {
    _world = std::make_unique<SoaWorld>(CacheSize);
    _updateSystems = std::make_unique<SoaSystemGroup>(*_world);
    _updateSystems->SetShared(*this);
    // Systems are added in list order, and an empty scene slot is skipped.
    for (ISoaSystem* system : {_carDelay.get(), _carMovement.get(), _sceneSystems.IncomeText.get()}) {
        if (system) {
            _updateSystems->Add(*system);
        }
    }
    _updateSystems->Init();

    _lateUpdateSystems = std::make_unique<SoaSystemGroup>(*_world);
    _lateUpdateSystems->SetShared(*this);
    for (ISoaSystem* system :
         {_sceneSystems.CityView.get(), _sceneSystems.RoadView.get(), _sceneSystems.CarView.get()}) {
        if (system) {
            _lateUpdateSystems->Add(*system);
        }
    }
    _lateUpdateSystems->Init();
    co_return;
}

void MSimWorld::OnManagerDisable() {
    // Both groups were built on the world, so they go before it. The cities' own counts are enough
    // to bring the cars home afterwards.
    _updateSystems.reset();
    _lateUpdateSystems.reset();
    _world.reset();
    ReturnCarsToCities();
}

void MSimWorld::ReturnCarsToCities() {
    for (const WeakRef<CCity>& ref : _cities) {
        if (CCity* city = ref.Get()) {
            WF_ASSERT(city->CarsInTransitionCount == int(city->AssignedCarsEntities.size()),
                      "a city counts the cars it lists on the road");
            // With 2 cars available and 3 on the road, a city ends at 5 and 0. Clearing the list
            // as well keeps it equal to the count.
            city->AvailableCarsCount += city->CarsInTransitionCount;
            city->CarsInTransitionCount = 0;
            city->AssignedCarsEntities.clear();
        }
    }
}

void MSimWorld::OnUpdate() {
    if (_updateSystems) {
        _updateSystems->Run();
    }
}

void MSimWorld::OnLateUpdate() {
    if (_lateUpdateSystems) {
        _lateUpdateSystems->Run();
    }
}

} // namespace wf
