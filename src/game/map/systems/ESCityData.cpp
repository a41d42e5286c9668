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
#include <unordered_set>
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
    // A copy: every road built from the queue rewrites the saved list. A repeated id or the city's
    // own id asks for no road beyond the one its first mention queued.
    const std::vector<int> saved = record->ConnectedCities;
    if (saved.empty()) {
        return;
    }
    // The cities by id are kept between registrations: every city of a map registers within a few
    // frames, and a table of every city built for each one made a large map's start quadratic. An
    // entry is believed only while its city lives and still has that id; a miss rebuilds the table
    // once per city, so a saved list of millions of bad ids costs one look-up each.
    bool rebuilt = false;
    auto cityById = [&](int id) -> CCity* {
        while (true) {
            if (size_t(id) < _citiesById.size()) {
                if (CCity* other = _citiesById[size_t(id)].Get(); other && other->UniqueID == id) {
                    return other;
                }
            }
            if (rebuilt) {
                return nullptr;
            }
            rebuilt = true;
            _citiesById.clear();
            for (CCity* other : CCity::GetAllComponents()) {
                if (other && other->UniqueID >= 0) {
                    _citiesById.resize(std::max(_citiesById.size(), size_t(other->UniqueID) + 1));
                    _citiesById[size_t(other->UniqueID)] = WeakRef<CCity>(other);
                }
            }
        }
    };
    std::unordered_set<int> queued;
    for (int id : saved) {
        CCity* other = id >= 0 ? cityById(id) : nullptr;
        if (!other || other == &city || !queued.insert(id).second) {
            continue;
        }
        city.RoadsToBuild.Add({&city, other});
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
