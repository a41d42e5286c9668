// Any stored text is either read as a continent record or refused as a read fault, and a record
// that was read is fitted to the shipped map: never a crash or undefined behaviour. A fitted record
// must be safe to index with the map's ids (arrays of the map's counts, connections to cities that
// exist, finite amounts), must fit already when fitted again, and must read back from the text it
// is saved as to the same text.
#include "framework/modules/JsonRecord.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/ShippedRecord.h"
#include "game/data/ContinentSaveData.h"
#include "platform/core/JsonNesting.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace wf;
using wf::fuzz::FuzzCheck;

namespace {

void CheckFitted(ContinentSaveData& record) {
    const ContinentSaveData& fresh = wf::fuzz::ShippedFreshRecord();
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
