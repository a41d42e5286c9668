#include "NearlyComplete.h"

#include "framework/modules/JsonRecord.h"
#include "game/data/ContinentSaveData.h"
#include "game/data/MData.h"
#include "game/map/data/MapLoader.h"
#include "platform/store/SqliteKeyValueStore.h"

#include <fmt/format.h>

namespace wf::killcampaign {

namespace {

// The closed parts of each start (ids of the shipped map).
constexpr int ResetArea = 6;
constexpr int ResetKeys = 3;
constexpr int ClosedCountry = 4;
// Enough for the purchases of a round, and small beside nothing: the money check compares sums of
// trip pay against it, and a double keeps 15 digits.
constexpr double Money = 2.0e5;
// The level and the paid openings so far: both low, so prices stay near the start's.
constexpr int Level = 12;
constexpr int PaidOpenings = 3;

void Close(ContinentSaveData& record, const MapDefinition& map, int areaId) {
    AreaSaveData& area = record.AreasData[size_t(areaId)];
    area = AreaSaveData{};
    for (int city : map.Areas[size_t(areaId)].Cities) {
        record.CitiesData[size_t(city)] = CitySaveData{};
    }
    CountrySaveData& country = record.CountriesData[size_t(map.Areas[size_t(areaId)].ParentCountry)];
    country.UnlockedAreasCount = std::max(0, country.UnlockedAreasCount - 1);
}

} // namespace

bool PrepareNearlyComplete(const std::filesystem::path& folder, const std::filesystem::path& content,
                           PreparedStart start, std::string& error) {
    const MapLoadResult loaded = MapLoader::LoadFile(content / "map" / "continent_0.json");
    if (!loaded.Ok()) {
        error = loaded.Error;
        return false;
    }
    const MapDefinition& map = *loaded.Map;
    SqliteKeyValueStore store(folder);
    const std::string key = MData::ContinentKey(0);
    ContinentSaveData record;
    try {
        JsonRecord::FromText(store.GetString(key, ""), record);
    } catch (const JsonReadError& e) {
        error = fmt::format("the first start's record does not read: {}", e.what());
        return false;
    }
    if (record.CitiesData.size() != map.Cities.size() || record.AreasData.size() != map.Areas.size() ||
        record.CountriesData.size() != map.Countries.size()) {
        error = "the first start's record is not sized for the map";
        return false;
    }

    record.Money = Money;
    record.Level = Level;
    record.CurrentLevelProgress = 0.0;
    record.UnlockedAreasCount = PaidOpenings;
    record.LastUnlockedArea = map.StartAreaId;
    for (const CountryDefinition& country : map.Countries) {
        record.CountriesData[size_t(country.UniqueID)] = {true, int(country.ChildAreas.size())};
    }
    for (const AreaDefinition& area : map.Areas) {
        record.AreasData[size_t(area.UniqueID)] = {true, 1, true};
        const std::vector<int>& cities = area.Cities;
        for (size_t i = 0; i < cities.size(); ++i) {
            CitySaveData& city = record.CitiesData[size_t(cities[i])];
            city.Grade = 1;
            city.ConnectedCities.clear();
            if (i > 0) {
                city.ConnectedCities.push_back(cities[i - 1]);
            }
            if (i + 1 < cities.size()) {
                city.ConnectedCities.push_back(cities[i + 1]);
            }
        }
    }
    int keys = 0;
    if (start == PreparedStart::Reset) {
        Close(record, map, ResetArea);
        keys = ResetKeys;
    } else {
        for (int area : map.Countries[size_t(ClosedCountry)].ChildAreas) {
            Close(record, map, area);
        }
        record.CountriesData[size_t(ClosedCountry)] = CountrySaveData{};
        keys = map.Countries[size_t(ClosedCountry)].UnlockCost;
    }
    // One opening more than the script spends: a reset must clear the one left in its own commit
    // (a kill inside it that stores the reset continent with an old grant fails the round).
    record.CanUnlockNewAreasCount.SetValue(2);

    store.SetString(key, JsonRecord::ToText(record));
    store.SetInt(MData::KeysKey, keys);
    store.SetInt("RoadTutorialCompleted", 1);
    store.SetInt("UpgradeTutorialCompleted", 1);
    if (!store.Flush() || !store.WaitForWrites()) {
        error = "the prepared record could not be stored in " + folder.string();
        return false;
    }
    return true;
}

} // namespace wf::killcampaign
