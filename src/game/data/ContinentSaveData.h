// The continent save record: the player's whole progress on one continent (level, money,
// experience, stat upgrades, area openings) and one record per city, area and country, indexed by
// their ids.
//
// MData owns the current record and writes it to the store as one JSON text; the economy and the
// map systems change it in place. A new record has every number 0, every flag false and no arrays;
// MData sizes the arrays from the continent. CanUnlockNewAreasCount is observed by the area
// systems, so the record is never replaced, only assigned into (AssignFrom).
#pragma once

#include "game/data/AreaSaveData.h"
#include "game/data/CitySaveData.h"
#include "game/data/CountrySaveData.h"
#include "platform/reactive/ObservableValue.h"

#include <span>
#include <string>
#include <vector>

namespace wf {

struct ContinentSaveData {
    int ContinentId = 0;
    int Level = 0;
    double Money = 0.0;
    double CurrentLevelProgress = 0.0; // experience gathered toward the next level
    int SpeedUpgradeLevel = 0;
    int IncomeUpgradeLevel = 0;
    int ExpUpgradeLevel = 0;
    ObservableValue<int> CanUnlockNewAreasCount{0}; // openings granted by levels and not yet spent
    int UnlockedAreasCount = 0;                     // paid openings plus the start area
    int LastUnlockedArea = 0;                       // the camera goes there at launch
    std::vector<CitySaveData> CitiesData;           // index = CCity::UniqueID
    std::vector<AreaSaveData> AreasData;            // index = CArea::UniqueID
    std::vector<CountrySaveData> CountriesData;     // index = CCountry::UniqueID

    template <class F> void Fields(F& f) {
        f("ContinentId", ContinentId);
        f("Level", Level);
        f("Money", Money);
        f("CurrentLevelProgress", CurrentLevelProgress);
        f("SpeedUpgradeLevel", SpeedUpgradeLevel);
        f("IncomeUpgradeLevel", IncomeUpgradeLevel);
        f("ExpUpgradeLevel", ExpUpgradeLevel);
        f("CanUnlockNewAreasCount", CanUnlockNewAreasCount);
        f("UnlockedAreasCount", UnlockedAreasCount);
        f("LastUnlockedArea", LastUnlockedArea);
        f("CitiesData", CitiesData);
        f("AreasData", AreasData);
        f("CountriesData", CountriesData);
    }

    // Copies every field of other; CanUnlockNewAreasCount is set, so its observers hear a change.
    void AssignFrom(const ContinentSaveData& other);

    // What a new player's record is made from: the continent's counts, its start and the money
    // a player starts with.
    struct Shape {
        int ContinentId = 0;
        int Cities = 0;
        int Areas = 0;
        int Countries = 0;
        int StartAreaId = 0;
        int StartCountryId = 0;
        double StartMoney = 0.0;
    };
    // Sizes a new record to the shape and opens its start area and start country; a start that is
    // not on the continent is named in faults and left closed.
    void MakeNew(const Shape& shape, std::vector<std::string>& faults);

    // Makes a stored record safe to use on the continent that fresh, a new record, was made for:
    // arrays of other lengths than fresh's are cut, or padded with fresh's own entries (so an area
    // or country a new record opens, the start ones, is open), connections to cities that do not
    // exist are dropped, money or experience that is not a finite number or is below 0 becomes 0,
    // and values play never reaches are set to the nearest it does: grades into 0 to
    // CitySaveData::MaxGrade, negative levels, stat levels and counts to 0, counts of openings to
    // at most the areas there are, a level without a next one down by one, and a last opened area
    // that does not exist to fresh's. A connection listed at one end only is made two-way, and with
    // cityAreas (the area id of each city, by city id; -1 where not known) one with an end in a
    // closed area is dropped. Returns one line per repair (empty when the record already fitted), for the
    // caller to log.
    std::vector<std::string> FitTo(const ContinentSaveData& fresh, std::span<const int> cityAreas = {});

private:
    void FitConnections(std::span<const int> cityAreas, std::vector<std::string>& repairs);
};

} // namespace wf
