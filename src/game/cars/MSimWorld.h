// MSimWorld: the manager of the car world, the struct-of-arrays world where cars, income labels
// and the instanced draw data of cities and roads live, and of the two system groups that run
// over it.
//
// Owns the world and both groups, and the systems in them: the movement systems it makes itself
// (the car delay, then the car movement) and the ones the scene hands it in MSimWorldSystems (the
// income labels after the movement in the per-frame group; the city, road and car views in that
// order in the late group). Owning them keeps one lifetime for the world and everything that
// reads it: the groups go before the world, and nothing outside holds a system. The systems
// outlive the groups, which only observe them, so a manager switched off and on again runs the
// same systems over a new world. Switching it off ends every car on the road: each city gets its
// cars back as available, so the next world sends them again.
//
// Provides ICarWorld (the continent reset deletes cars through it). Cities are registered by
// UniqueID so the car records can name them by number (FindCity).
#pragma once

#include "framework/core/Manager.h"
#include "game/data/ICarWorld.h"
#include "platform/scene/LifeFlag.h"
#include "platform/soa/SoaSystemGroup.h"
#include "platform/soa/SoaWorld.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace wf {

class CCity;

// The systems the scene puts into the car world's groups; any may be left empty.
struct MSimWorldSystems {
    std::unique_ptr<ISoaSystem> IncomeText;
    std::unique_ptr<ISoaSystem> CityView;
    std::unique_ptr<ISoaSystem> RoadView;
    std::unique_ptr<ISoaSystem> CarView;
};

class MSimWorld final : public Manager<MSimWorld, ICarWorld> {
public:
    // Initial capacity of the world's entities and pools; all grow as needed.
    std::size_t CacheSize = 1024;

    MSimWorld();
    explicit MSimWorld(MSimWorldSystems systems);
    ~MSimWorld() override;

    // The world; throws std::logic_error before initialisation and after the manager is disabled.
    SoaWorld& World();
    bool HasWorld() const { return _world != nullptr; }

    // Makes `city` findable by its UniqueID; a later city with the same id replaces it.
    void RegisterCity(CCity& city);
    // The registered city of that id, or null when there is none or it is gone.
    CCity* FindCity(int uniqueId) const;

    // ICarWorld: deletes the car entity with all its records; nothing for a stale handle.
    void DeleteCarEntity(SoaEntity car) override;

protected:
    AsyncTask<> ManagerInitialization() override;
    void OnManagerDisable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    // Every city's cars on the road come home at once (the world that held them is going).
    void ReturnCarsToCities();

    std::unique_ptr<ISoaSystem> _carDelay;
    std::unique_ptr<ISoaSystem> _carMovement;
    MSimWorldSystems _sceneSystems;
    std::unique_ptr<SoaWorld> _world;
    std::unique_ptr<SoaSystemGroup> _updateSystems;
    std::unique_ptr<SoaSystemGroup> _lateUpdateSystems;
    std::vector<WeakRef<CCity>> _cities; // by UniqueID
};

} // namespace wf
