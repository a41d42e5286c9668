/*
 * Builds the state document from two sources: the saved continent record in MData, and the live
 * map components, which supply the cars on the road and the current area and country states. Each
 * list walks the record, where an entry's index is its id, and looks up the component with that
 * id. The record therefore fixes the length and order of the lists, and a component only fills in
 * values. Keys appear in the text in the order Capture assigns them, because ordered_json keeps
 * insertion order.
 */
#include "game/playtest/StateDump.h"

#include "framework/core/Manager.h"
#include "game/data/MData.h"
#include "game/map/components/CArea.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CCountry.h"
#include "game/playtest/DumpFile.h"
#include "platform/loop/Time.h"

#include <algorithm>
#include <map>

namespace wf {

namespace {

// Indexes the components by UniqueID so a lookup need not scan them all. If two share an id, the
// later one replaces the earlier. The pointers are borrowed from the map, so the index is built
// afresh for each capture.
template <class T> std::map<int, const T*> ById() {
    std::map<int, const T*> out;
    for (const T* item : T::GetAllComponents()) {
        out[item->UniqueID] = item;
    }
    return out;
}

// Null when no component has the id, which callers must handle. The cast turns a record index into
// the map's int key.
template <class T> const T* Find(const std::map<int, const T*>& items, size_t id) {
    auto it = items.find(int(id));
    return it == items.end() ? nullptr : it->second;
}

} // namespace

bool StateDump::Capture(nlohmann::ordered_json& out, std::string& why) {
    const MData* data = Managers::Resolve<MData>();
    // Tested before out is touched: on this failure the caller's document stays as it was and only
    // why is set.
    if (!data || !data->ContinentLoaded()) {
        why = "no continent is loaded";
        return false;
    }
    const ContinentSaveData& record = data->CCData;
    out = nlohmann::ordered_json::object();
    out["PlayTimeSeconds"] = Time::UnscaledTimeSinceStart();
    out["Frames"] = Time::FrameCount();
    out["ContinentId"] = record.ContinentId;
    out["Money"] = record.Money;
    out["Experience"] = record.CurrentLevelProgress;
    out["Level"] = record.Level;
    out["Keys"] = data->KeysOwned();
    out["KeysShown"] = data->Keys.Value();
    out["StatLevels"] = {{"Speed", record.SpeedUpgradeLevel},
                         {"Income", record.IncomeUpgradeLevel},
                         {"Experience", record.ExpUpgradeLevel}};
    out["AreasBought"] = record.UnlockedAreasCount;
    out["AreaOpeningsGranted"] = record.CanUnlockNewAreasCount.Value();
    out["Tutorial"] = {{"RoadsBuilt", data->TutorialRoadsBuilt.Value()},
                       {"RoadDone", data->RoadTutorialCompleted.Value()},
                       {"UpgradeDone", data->UpgradeTutorialCompleted.Value()}};

    const auto cities = ById<CCity>();
    int carsOnRoad = 0;
    // Made an array explicitly, so a record without cities gives [] and not null.
    nlohmann::ordered_json cityList = nlohmann::ordered_json::array();
    for (size_t id = 0; id < record.CitiesData.size(); ++id) {
        // A sorted copy: the text then does not depend on the order in which roads were connected,
        // and the saved record keeps its own order.
        std::vector<int> connections = record.CitiesData[id].ConnectedCities;
        std::sort(connections.begin(), connections.end());
        const CCity* city = Find(cities, id);
        // A city without a component counts as 0, so cities with 2, none and 3 cars give a
        // CarsOnRoad total of 5.
        const int cars = city ? city->CarsInTransitionCount : 0;
        carsOnRoad += cars;
        cityList.push_back({{"Id", id},
                            {"Grade", record.CitiesData[id].Grade},
                            {"Connections", connections},
                            {"CarsOnRoad", cars}});
    }
    out["CarsOnRoad"] = carsOnRoad;
    out["Cities"] = std::move(cityList);

    const auto areas = ById<CArea>();
    nlohmann::ordered_json areaList = nlohmann::ordered_json::array();
    for (size_t id = 0; id < record.AreasData.size(); ++id) {
        const AreaSaveData& saved = record.AreasData[id];
        const CArea* area = Find(areas, id);
        // Only State comes from the live component; the other values are read from the record, so
        // they are present even for an area that is NotOnMap.
        areaList.push_back({{"Id", id},
                            {"State", area ? AreaStateName(area->State.Value()) : "NotOnMap"},
                            {"Unlocked", saved.Unlocked},
                            {"PriceTier", saved.UnlockedAtLevel},
                            {"AllCitiesConnected", saved.AllCitiesConnected}});
    }
    out["Areas"] = std::move(areaList);

    const auto countries = ById<CCountry>();
    nlohmann::ordered_json countryList = nlohmann::ordered_json::array();
    for (size_t id = 0; id < record.CountriesData.size(); ++id) {
        const CountrySaveData& saved = record.CountriesData[id];
        const CCountry* country = Find(countries, id);
        countryList.push_back({{"Id", id},
                               {"State", country ? CountryStateName(country->State.Value()) : "NotOnMap"},
                               {"Unlocked", saved.Unlocked},
                               {"AreasOpen", saved.UnlockedAreasCount}});
    }
    out["Countries"] = std::move(countryList);
    return true;
}

bool StateDump::Write(const std::filesystem::path& path, std::string& why) {
    nlohmann::ordered_json state;
    // The && stops at a failed capture, so DumpFile is not called and why keeps Capture's reason.
    return Capture(state, why) && DumpFile::Write(path, state, why);
}

} // namespace wf
