#include "game/data/ContinentSaveData.h"

#include <cmath>
#include <fmt/format.h>

namespace wf {

namespace {

template <class R>
void FitArray(std::vector<R>& array, int count, const char* name, std::vector<std::string>& repairs) {
    const size_t wanted = size_t(std::max(count, 0));
    if (array.size() == wanted) {
        return;
    }
    repairs.push_back(fmt::format("{} holds {} records but the continent has {}: {}", name, array.size(),
                                  wanted,
                                  array.size() < wanted ? "new records added" : "the extra ones dropped"));
    array.resize(wanted);
}

void FitAmount(double& amount, const char* name, std::vector<std::string>& repairs) {
    if (std::isfinite(amount)) {
        return;
    }
    repairs.push_back(fmt::format("{} is {}, not a number of the game: set to 0", name, amount));
    amount = 0.0;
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

std::vector<std::string> ContinentSaveData::FitTo(int citiesCount, int areasCount, int countriesCount) {
    std::vector<std::string> repairs;
    FitArray(CitiesData, citiesCount, "CitiesData", repairs);
    FitArray(AreasData, areasCount, "AreasData", repairs);
    FitArray(CountriesData, countriesCount, "CountriesData", repairs);
    FitAmount(Money, "Money", repairs);
    FitAmount(CurrentLevelProgress, "CurrentLevelProgress", repairs);

    // A connection is an index into the cities too: one to a city that no longer exists would
    // send the road builder out of range.
    const int cities = int(CitiesData.size());
    for (int i = 0; i < cities; ++i) {
        auto& connected = CitiesData[size_t(i)].ConnectedCities;
        const size_t before = connected.size();
        std::erase_if(connected, [&](int id) { return id < 0 || id >= cities || id == i; });
        if (connected.size() != before) {
            repairs.push_back(fmt::format(
                "CitiesData[{}] held {} connections to itself or to cities that do not exist: dropped", i,
                before - connected.size()));
        }
    }
    return repairs;
}

} // namespace wf
