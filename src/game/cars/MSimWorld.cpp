#include "game/cars/MSimWorld.h"

#include "game/cars/LSCarDelay.h"
#include "game/cars/LSCarMovement.h"
#include "game/map/components/CCity.h"

#include <stdexcept>

namespace wf {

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
    if (id >= _cities.size()) {
        _cities.resize(id + 1);
    }
    _cities[id] = WeakRef<CCity>(&city);
}

CCity* MSimWorld::FindCity(int uniqueId) const {
    if (uniqueId < 0 || static_cast<std::size_t>(uniqueId) >= _cities.size()) {
        return nullptr;
    }
    return _cities[static_cast<std::size_t>(uniqueId)].Get();
}

void MSimWorld::DeleteCarEntity(SoaEntity car) {
    if (_world && _world->IsAlive(car)) {
        _world->DelEntity(car);
    }
}

AsyncTask<> MSimWorld::ManagerInitialization() {
    _world = std::make_unique<SoaWorld>(CacheSize);
    _updateSystems = std::make_unique<SoaSystemGroup>(*_world);
    _updateSystems->SetShared(*this);
    _updateSystems->Add(std::make_unique<LSCarDelay>());
    _updateSystems->Add(std::make_unique<LSCarMovement>());
    if (_sceneSystems.IncomeText) {
        _updateSystems->Add(std::move(_sceneSystems.IncomeText));
    }
    _updateSystems->Init();

    _lateUpdateSystems = std::make_unique<SoaSystemGroup>(*_world);
    _lateUpdateSystems->SetShared(*this);
    for (auto* system : {&_sceneSystems.CityView, &_sceneSystems.RoadView, &_sceneSystems.CarView}) {
        if (*system) {
            _lateUpdateSystems->Add(std::move(*system));
        }
    }
    _lateUpdateSystems->Init();
    co_return;
}

void MSimWorld::OnManagerDisable() {
    _updateSystems.reset();
    _lateUpdateSystems.reset();
    _world.reset();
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
