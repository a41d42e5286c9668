// Any stored text is either read as a continent record or refused as a read fault, and a record
// that was read is fitted to the shipped map: never a crash or undefined behaviour. A fitted record
// must be safe to index with the map's ids (arrays of the map's counts, connections to cities that
// exist, finite amounts), must fit already when fitted again, and must read back from the text it
// is saved as to the same text.
#include "framework/modules/JsonRecord.h"
#include "fuzz/FuzzCheck.h"
#include "game/data/ContinentSaveData.h"
#include "game/map/data/MapLoader.h"
#include "platform/core/JsonNesting.h"
#include "support/SourceDir.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

using namespace wf;
using wf::fuzz::FuzzCheck;

namespace {

// A new player's record on the shipped map: what a stored one is fitted to.
const ContinentSaveData& FreshRecord() {
    // The record is not copyable (an observed member): made once, in place.
    static const std::unique_ptr<ContinentSaveData> fresh = [] {
        const MapLoadResult map = MapLoader::LoadFile(test::SourceDir() / "content/map/continent_0.json");
        if (!map.Ok()) {
            std::fprintf(stderr, "fuzz: the shipped map does not load:\n%s\n", map.Error.c_str());
            std::abort();
        }
        ContinentSaveData::Shape shape;
        shape.Cities = int(map.Map->Cities.size());
        shape.Areas = int(map.Map->Areas.size());
        shape.Countries = int(map.Map->Countries.size());
        shape.StartAreaId = map.Map->StartAreaId;
        shape.StartCountryId = map.Map->StartCountryId;
        shape.StartMoney = 500.0;
        auto record = std::make_unique<ContinentSaveData>();
        std::vector<std::string> faults;
        record->MakeNew(shape, faults);
        if (!faults.empty()) {
            std::fprintf(stderr, "fuzz: %s\n", faults.front().c_str());
            std::abort();
        }
        return record;
    }();
    return *fresh;
}

void CheckFitted(ContinentSaveData& record) {
    const ContinentSaveData& fresh = FreshRecord();
    const int cities = int(fresh.CitiesData.size());
    record.FitTo(fresh);
    FuzzCheck(record.CitiesData.size() == fresh.CitiesData.size(), "a fitted record has a city per city");
    FuzzCheck(record.AreasData.size() == fresh.AreasData.size(), "a fitted record has an area per area");
    FuzzCheck(record.CountriesData.size() == fresh.CountriesData.size(),
              "a fitted record has a country per country");
    for (std::size_t i = 0; i < record.CitiesData.size(); ++i) {
        for (int id : record.CitiesData[i].ConnectedCities) {
            FuzzCheck(id >= 0 && id < cities && std::size_t(id) != i,
                      "a fitted record connects only cities that exist, each to others");
        }
    }
    FuzzCheck(std::isfinite(record.Money) && std::isfinite(record.CurrentLevelProgress),
              "a fitted record holds finite amounts");
    FuzzCheck(record.FitTo(fresh).empty(), "a fitted record fits when fitted again");

    const std::string saved = JsonRecord::ToText(record);
    ContinentSaveData reread;
    try {
        JsonRecord::FromText(saved, reread);
    } catch (const JsonReadError& e) {
        std::fprintf(stderr, "fuzz: %s\n", e.what());
        FuzzCheck(false, "a saved record reads back");
    }
    FuzzCheck(JsonRecord::ToText(reread) == saved, "a saved record reads back as the same record");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // As the record manager reads a record today: the first fault refuses the whole text.
    ContinentSaveData whole;
    bool read = true;
    try {
        JsonRecord::FromText(text, whole);
    } catch (const JsonReadError&) {
        read = false; // copied aside, and the game starts from a new record: nothing to fit
    }
    const bool tooDeep = JsonNestingFault(text).has_value();
    FuzzCheck(!read || !tooDeep, "a record nested deeper than any reader takes is refused");
    if (read) {
        CheckFitted(whole);
    }
    // Member by member: every member that reads is kept, the others keep their new-record values.
    ContinentSaveData kept;
    JsonReadContext collect(JsonReadContext::Mode::CollectAll);
    JsonRecord::FromText(text, kept, collect);
    FuzzCheck(!tooDeep || !collect.Faults().empty(),
              "a record nested too deep is a fault when read member by member");
    CheckFitted(kept);
    return 0;
}
