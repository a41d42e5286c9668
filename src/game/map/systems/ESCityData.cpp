#include "game/map/systems/ESCityData.h"

#include "framework/core/Manager.h"
#include "framework/ecs/Entity.h"
#include "game/data/MData.h"
#include "game/data/MMeta.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CRoad.h"

#include <algorithm>
#include <cstdint>
#include <fmt/format.h>
#include <vector>

namespace wf {

void ESCityData::DeclareSystem(SystemDeclarations& d) const {
    d.OnEntitiesWithComponents<CCity>();
}

AsyncTask<> ESCityData::OnSystemEnable() {
    co_await Managers::ResolveAllAsync(*this, "city grades and roads are not saved", _mData, _mMeta);
}

CitySaveData* ESCityData::Record(const CCity& city) {
    if (!_mData) {
        return nullptr;
    }
    std::vector<CitySaveData>& cities = _mData->CCData.CitiesData;
    if (city.UniqueID < 0 || size_t(city.UniqueID) >= cities.size()) {
        LogError(
            fmt::format("City {} ({}) has no record in the continent data: its grade and roads are not saved",
                        city.UniqueID, city.Object().Name()));
        return nullptr;
    }
    return &cities[size_t(city.UniqueID)];
}

void ESCityData::OnEntityRegistered(Entity& entity) {
    CCity* city = entity.EComponent<CCity>();
    if (!city || !_mMeta || !Record(*city)) {
        return;
    }
    city->Grade.SetValue(Record(*city)->Grade);
    LoadCityConnections(*city);
    // The record is looked up on every write: a continent reset replaces the whole record.
    AddToEntityDisposable(entity, city->Grade.Subscribe([this, city](const int& grade) {
        if (CitySaveData* record = Record(*city)) {
            record->Grade = grade;
        }
    }));
    AddToEntityDisposable(
        entity, city->ConnectedRoads.ObserveAdd([this, city](CRoad* const&) { SaveCityConnections(*city); }));
    AddToEntityDisposable(entity, city->Grade.Subscribe([this, city](const int& grade) {
        if (grade > 0 && !city->CountedAsConnected) {
            city->CountedAsConnected = true;
            _mMeta->ConnectedCitiesCount.SetValue(_mMeta->ConnectedCitiesCount.Value() + 1);
        }
    }));
}

void ESCityData::LoadCityConnections(CCity& city) {
    const CitySaveData* record = Record(city);
    if (!record) {
        return;
    }
    // The cities by id, looked up once: a saved list may be long (a hostile or damaged record holds
    // millions of entries), so each entry costs one look-up, not a walk over every city.
    std::vector<CCity*> byId;
    for (CCity* other : CCity::GetAllComponents()) {
        if (other && other->UniqueID >= 0) {
            byId.resize(std::max(byId.size(), size_t(other->UniqueID) + 1), nullptr);
            byId[size_t(other->UniqueID)] = other;
        }
    }
    // A copy: every road built from the queue rewrites the saved list. A repeated id or the city's
    // own id asks for no road beyond the one its first mention queued.
    const std::vector<int> saved = record->ConnectedCities;
    std::vector<uint8_t> queued(byId.size(), 0);
    for (int id : saved) {
        if (id < 0 || size_t(id) >= byId.size() || !byId[size_t(id)] || queued[size_t(id)] ||
            byId[size_t(id)] == &city) {
            continue;
        }
        queued[size_t(id)] = 1;
        city.RoadsToBuild.Add({&city, byId[size_t(id)]});
    }
}

void ESCityData::SaveCityConnections(CCity& city) {
    CitySaveData* record = Record(city);
    if (!record) {
        return;
    }
    record->ConnectedCities.clear();
    for (const CRoad* road : city.ConnectedRoads) {
        const auto [from, to] = road ? road->ConnectedCities.Value() : CRoad::CityPair{nullptr, nullptr};
        if (!from || !to) {
            continue;
        }
        if (from->UniqueID == city.UniqueID) {
            if (to->UniqueID != city.UniqueID) {
                record->ConnectedCities.push_back(to->UniqueID);
            }
        } else {
            record->ConnectedCities.push_back(from->UniqueID);
        }
    }
}

} // namespace wf
