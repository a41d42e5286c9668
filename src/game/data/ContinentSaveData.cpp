/*
 * Builds, copies and repairs the progress record of one continent. MakeNew fills a default record
 * from the continent's counts and opens its start, and AssignFrom copies a record field by field
 * into an existing one. FitTo takes a stored record and a fresh one and brings the stored one
 * within the bounds the rest of the game indexes by. It works in a fixed order: array lengths
 * first, then numbers, then road connections, since each later step relies on the sizes settled
 * before it. Problems never stop the work; they are gathered as text lines for the caller.
 */
#include "game/data/ContinentSaveData.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fmt/format.h>
#include <limits>
#include <string_view>

namespace wf {

namespace {

// Matches the length of a stored array to the fresh one and leaves the entries both have
// untouched. An index is an id, so entries are only cut or added at the end, and no surviving
// record changes its id.
template <class R>
void FitArray(std::vector<R>& array, const std::vector<R>& fresh, const char* name,
              std::vector<std::string>& repairs) {
    if (array.size() == fresh.size()) {
        return;
    }
    // Reported before the resize, because the text needs the old length.
    repairs.push_back(
        fmt::format("{} holds {} records but the continent has {}: {}", name, array.size(), fresh.size(),
                    array.size() < fresh.size() ? "new records added" : "the extra ones dropped"));
    if (array.size() > fresh.size()) {
        array.resize(fresh.size());
    } else {
        // Copies only the tail the stored array lacks: with 3 stored and 5 fresh, fresh entries 3
        // and 4 are appended.
        array.insert(array.end(), fresh.begin() + std::ptrdiff_t(array.size()), fresh.end());
    }
}

// NaN and both infinities fail the finite test, so they end at 0 just as negative amounts do.
void FitAmount(double& amount, const char* name, std::vector<std::string>& repairs) {
    if (std::isfinite(amount) && amount >= 0.0) {
        return;
    }
    repairs.push_back(fmt::format("{} is {}, not an amount of the game: set to 0", name, amount));
    amount = 0.0;
}

// Clamps into 0..high and reports only a real change. high must not be negative, as std::clamp
// needs ordered bounds; callers pass an array size or a constant.
void FitCount(int& value, int high, std::string_view name, std::vector<std::string>& repairs) {
    const int fitted = std::clamp(value, 0, high);
    if (fitted == value) {
        return;
    }
    repairs.push_back(fmt::format("{} is {}, which play never reaches: set to {}", name, value, fitted));
    value = fitted;
}

// For counts with no upper bound of their own: only negative values change.
void FitCount(int& value, std::string_view name, std::vector<std::string>& repairs) {
    FitCount(value, std::numeric_limits<int>::max(), name, repairs);
}

} // namespace

void ContinentSaveData::AssignFrom(const ContinentSaveData& other) {
    ContinentId = other.ContinentId;
    Level = other.Level;
    Money = other.Money;
    CurrentLevelProgress = other.CurrentLevelProgress;
    SpeedUpgradeLevel = other.SpeedUpgradeLevel;
    IncomeUpgradeLevel = other.IncomeUpgradeLevel;
    ExpUpgradeLevel = other.ExpUpgradeLevel;
    UnlockedAreasCount = other.UnlockedAreasCount;
    LastUnlockedArea = other.LastUnlockedArea;
    CitiesData = other.CitiesData;
    AreasData = other.AreasData;
    CountriesData = other.CountriesData;
    // Last, so observers that read the record see the rest of it already in place.
    CanUnlockNewAreasCount.SetValue(other.CanUnlockNewAreasCount.Value());
}

// Expects a default-constructed record: fields not set here, such as Level and the upgrade levels,
// keep the value they had.
void ContinentSaveData::MakeNew(const Shape& shape, std::vector<std::string>& faults) {
    ContinentId = shape.ContinentId;
    Money = shape.StartMoney;
    UnlockedAreasCount = 1;
    LastUnlockedArea = shape.StartAreaId;
    // A negative count becomes 0 before the cast; as an unsigned size it would turn into a huge
    // length.
    CitiesData.resize(std::size_t(std::max(shape.Cities, 0)));
    AreasData.resize(std::size_t(std::max(shape.Areas, 0)));
    CountriesData.resize(std::size_t(std::max(shape.Countries, 0)));
    if (shape.StartAreaId >= 0 && std::size_t(shape.StartAreaId) < AreasData.size()) {
        AreasData[std::size_t(shape.StartAreaId)].Unlocked = true;
        AreasData[std::size_t(shape.StartAreaId)].UnlockedAtLevel = 1;
    } else {
        faults.push_back(fmt::format("StartAreaId {} is not an area of the continent", shape.StartAreaId));
    }
    if (shape.StartCountryId >= 0 && std::size_t(shape.StartCountryId) < CountriesData.size()) {
        CountriesData[std::size_t(shape.StartCountryId)].Unlocked = true;
        CountriesData[std::size_t(shape.StartCountryId)].UnlockedAreasCount = 1;
    } else {
        faults.push_back(
            fmt::format("StartCountryId {} is not a country of the continent", shape.StartCountryId));
    }
}

std::vector<std::string> ContinentSaveData::FitTo(const ContinentSaveData& fresh,
                                                  std::span<const int> cityAreas) {
    std::vector<std::string> repairs;
    FitArray(CitiesData, fresh.CitiesData, "CitiesData", repairs);
    FitArray(AreasData, fresh.AreasData, "AreasData", repairs);
    FitArray(CountriesData, fresh.CountriesData, "CountriesData", repairs);
    FitAmount(Money, "Money", repairs);
    FitAmount(CurrentLevelProgress, "CurrentLevelProgress", repairs);
    // Every level has a next one, Level + 1, whose experience the economy works out.
    FitCount(Level, std::numeric_limits<int>::max() - 1, "Level", repairs);
    FitCount(SpeedUpgradeLevel, "SpeedUpgradeLevel", repairs);
    FitCount(IncomeUpgradeLevel, "IncomeUpgradeLevel", repairs);
    FitCount(ExpUpgradeLevel, "ExpUpgradeLevel", repairs);
    // Openings are counted in areas: no count of them is above the areas there are.
    const int areas = int(AreasData.size());
    FitCount(UnlockedAreasCount, areas, "UnlockedAreasCount", repairs);
    // FitCount needs a plain int to change, so the observed value is fitted in a local and then
    // set back.
    int canUnlock = CanUnlockNewAreasCount.Value();
    FitCount(canUnlock, "CanUnlockNewAreasCount", repairs);
    CanUnlockNewAreasCount.SetValue(canUnlock);
    // The camera goes to it at launch.
    if (LastUnlockedArea < 0 || size_t(LastUnlockedArea) >= AreasData.size()) {
        repairs.push_back(fmt::format("LastUnlockedArea is {}, not an area of the continent: set to {}",
                                      LastUnlockedArea, fresh.LastUnlockedArea));
        LastUnlockedArea = fresh.LastUnlockedArea;
    }
    for (size_t i = 0; i < AreasData.size(); ++i) {
        // The bound is the fitted area count: with 12 areas, a tier of 15 becomes 12 and one of -1
        // becomes 0.
        FitCount(AreasData[i].UnlockedAtLevel, areas, fmt::format("AreasData[{}].UnlockedAtLevel", i),
                 repairs);
    }
    for (size_t i = 0; i < CountriesData.size(); ++i) {
        FitCount(CountriesData[i].UnlockedAreasCount, areas,
                 fmt::format("CountriesData[{}].UnlockedAreasCount", i), repairs);
    }

    // A connection is an index into the cities too: one to a city that no longer exists would
    // send the road builder out of range.
    const int cities = int(CitiesData.size());
    for (int i = 0; i < cities; ++i) {
        FitCount(CitiesData[size_t(i)].Grade, CitySaveData::MaxGrade, fmt::format("CitiesData[{}].Grade", i),
                 repairs);
        auto& connected = CitiesData[size_t(i)].ConnectedCities;
        const size_t before = connected.size();
        // After this, each id left is a valid index and differs from its own city. FitConnections
        // indexes by these ids without checking again, so it must run later.
        std::erase_if(connected, [&](int id) { return id < 0 || id >= cities || id == i; });
        if (connected.size() != before) {
            repairs.push_back(fmt::format(
                "CitiesData[{}] held {} connections to itself or to cities that do not exist: dropped", i,
                before - connected.size()));
        }
    }
    // Also needs AreasData already fitted, because it reads the open flags by area id.
    FitConnections(cityAreas, repairs);
    return repairs;
}

// Drops roads into closed areas first, then completes one-sided ones. In the other order, a road
// about to be dropped would first gain a back link and be reported as repaired.
void ContinentSaveData::FitConnections(std::span<const int> cityAreas, std::vector<std::string>& repairs) {
    // A road opens only between cities of open areas; one with an end in a closed area was never
    // bought, and drawing it would cross closed land.
    auto closed = [&](int city) {
        // With the default empty span each city gets -1, so no road is dropped here and only the
        // two-way step has an effect.
        const int area = size_t(city) < cityAreas.size() ? cityAreas[size_t(city)] : -1;
        // An area that is not known (-1, or none of the record's) gives nothing to judge by.
        return area >= 0 && size_t(area) < AreasData.size() && !AreasData[size_t(area)].Unlocked;
    };
    const int cities = int(CitiesData.size());
    for (int i = 0; i < cities; ++i) {
        auto& connected = CitiesData[size_t(i)].ConnectedCities;
        const size_t before = connected.size();
        // The test covers both ends, so a road goes from both lists whichever end is closed; a
        // city in a closed area loses its whole list.
        std::erase_if(connected, [&](int id) { return closed(i) || closed(id); });
        if (connected.size() != before) {
            repairs.push_back(fmt::format("CitiesData[{}] held {} connections into a closed area: dropped", i,
                                          before - connected.size()));
        }
    }
    // A road is listed at both its ends; one listed at one end only is still the player's road.
    for (int i = 0; i < cities; ++i) {
        for (const int id : std::vector<int>(CitiesData[size_t(i)].ConnectedCities)) {
            auto& back = CitiesData[size_t(id)].ConnectedCities;
            if (std::find(back.begin(), back.end(), i) == back.end()) {
                // If city 2 lists 5 but 5 does not list 2, then 2 is appended to 5's list. When
                // the loop reaches 5 it finds the pair complete, so the road is reported once.
                back.push_back(i);
                repairs.push_back(fmt::format(
                    "CitiesData[{}] connects to city {}, which did not connect back: made two-way", i, id));
            }
        }
    }
}

} // namespace wf
