// A new player's continent record on the shipped map: what the record and save-code targets fit a
// stored or pasted record to.
#pragma once

#include "game/data/ContinentSaveData.h"
#include "game/map/data/MapLoader.h"
#include "support/SourceDir.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace wf::fuzz {

inline const ContinentSaveData& ShippedFreshRecord() {
    // The record is not copyable (an observed member): made once, in place.
    static const std::unique_ptr<ContinentSaveData> fresh = [] {
        const MapLoadResult map = MapLoader::LoadFile(test::SourceDir() / "content/map/continent_0.json");
        if (!map.Ok()) {
            std::fprintf(stderr, "fuzz: the shipped map does not load:\n%s\n", map.Error.c_str());
            std::abort();
        }
        ContinentSaveData::Shape shape;
        shape.ContinentId = map.Map->UniqueID;
        shape.Cities = map.Map->CitiesCount();
        shape.Areas = map.Map->AreasCount();
        shape.Countries = map.Map->CountriesCount();
        shape.StartAreaId = map.Map->StartAreaId;
        shape.StartCountryId = map.Map->StartCountryId;
        shape.StartMoney = 500.0;
        auto record = std::make_unique<ContinentSaveData>();
        std::vector<std::string> faults;
        record->MakeNew(shape, faults);
        if (!faults.empty()) {
            std::fprintf(stderr, "fuzz: the shipped map's fresh record: %s\n", faults.front().c_str());
            std::abort();
        }
        return record;
    }();
    return *fresh;
}

} // namespace wf::fuzz
