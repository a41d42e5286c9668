// Any map text either loads into a map that passes every check or is refused with the list of its
// faults: never a crash, a hang or undefined behaviour. A map that loads is written back and must
// load again to the same text, so the writer and the loader agree on every map the loader accepts.
#include "fuzz/FuzzCheck.h"
#include "game/map/data/MapLoader.h"
#include "game/map/data/MapWriter.h"
#include "platform/core/JsonNesting.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace wf;
using wf::fuzz::FuzzCheck;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const MapLoadResult result = MapLoader::LoadText(text, "fuzz.json");
    FuzzCheck(!result.Ok() || !JsonNestingFault(text),
              "a map nested deeper than any reader takes is refused");
    if (!result.Ok()) {
        FuzzCheck(!result.Error.empty(), "a map that does not load names its faults");
        return 0;
    }
    FuzzCheck(MapLoader::Validate(*result.Map, "fuzz.json").empty(), "a map that loads passes the checks");
    const std::string written = MapWriter::ToText(*result.Map);
    const MapLoadResult again = MapLoader::LoadText(written, "rewritten.json");
    FuzzCheck(again.Ok(), "a map that loads, written back, loads again");
    FuzzCheck(MapWriter::ToText(*again.Map) == written, "a map written back reads as the same map");
    return 0;
}
