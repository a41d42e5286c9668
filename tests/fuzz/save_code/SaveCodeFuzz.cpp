// Any text pasted as a save code is either refused with a reason and nothing to write, or decoded to
// contents and a record that fits the shipped map. Decoded contents are what the code carried: their
// code decodes to the same contents again, and written to a store they are exported as the same code.
// The first byte chooses what the rest is: 0, a whole code as pasted; otherwise a continent record's
// text inside a code with a right checksum, so the fuzzer reaches the record's reading and the map's
// checks behind the checksum.
#include "framework/modules/JsonRecord.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/ShippedRecord.h"
#include "game/data/SaveCode.h"
#include "platform/store/MemoryKeyValueStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace wf;
using wf::fuzz::FuzzCheck;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string code = rest;
    if (data[0] != 0) {
        SaveContents wrapped;
        wrapped.ContinentId = wf::fuzz::ShippedFreshRecord().ContinentId;
        wrapped.Record = rest;
        wrapped.Counters = {{"Keys", int32_t(data[0]) - 128}};
        code = SaveCode::Encode(wrapped);
    }
    const ContinentSaveData& fresh = wf::fuzz::ShippedFreshRecord();
    const DecodedSave save = SaveCode::Decode(code, fresh);
    if (!save.Contents) {
        FuzzCheck(!save.Error.empty(), "a refused code says why");
        FuzzCheck(save.Error.find("nothing was changed") != std::string::npos,
                  "a refused code says that nothing was changed");
        return 0;
    }
    FuzzCheck(save.Error.empty(), "a decoded code has no error");
    FuzzCheck(save.Record != nullptr, "a decoded code has its record");
    FuzzCheck(save.Record->CitiesData.size() == fresh.CitiesData.size() &&
                  save.Record->AreasData.size() == fresh.AreasData.size() &&
                  save.Record->CountriesData.size() == fresh.CountriesData.size(),
              "a decoded record has the shipped map's counts");
    FuzzCheck(save.Record->FitTo(fresh).empty(), "a decoded record fits the shipped map");

    const DecodedSave again = SaveCode::Decode(SaveCode::Encode(*save.Contents), fresh);
    FuzzCheck(again.Contents && again.Contents->Record == save.Contents->Record &&
                  again.Contents->Counters == save.Contents->Counters,
              "decoded contents encode to a code of the same contents");

    MemoryKeyValueStore store;
    SaveCode::WriteTo(save, store);
    std::string error;
    const std::optional<SaveContents> exported =
        SaveCode::FromStore(store, save.Contents->ContinentId, error);
    FuzzCheck(exported.has_value(), "an imported save can be exported");
    if (save.Repairs.empty()) {
        FuzzCheck(SaveCode::Encode(*exported) == SaveCode::Encode(*save.Contents),
                  "an imported save that needed no repairs exports as the code it came from");
    }
    return 0;
}
