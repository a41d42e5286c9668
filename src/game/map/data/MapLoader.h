// Reads a continent map file and checks everything the game relies on before it builds the map.
//
// A map that loads here is safe to build: ids are array indexes, counts match the arrays, every
// reference resolves both ways, neighbours are symmetric, outlines are simple polygons that do not
// overlap, every city sits inside its own area clear of the border and clear of other cities, the
// tutorial's first road can be built, each country's areas are joined through their neighbours, and no
// order of buying countries with keys leaves a player stuck (Finishability). Faults are returned, never
// thrown: the caller logs them and stops start-up. The file is read through JsonCodec in a collecting
// context, so every fault of form (missing, unknown or wrongly typed members) is listed at once; the checks
// run on a file without any.
#pragma once

#include "game/map/data/MapDefinition.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

// The outcome of loading a map: the definition, or the text of every fault found.
struct MapLoadResult {
    std::optional<MapDefinition> Map; // set exactly when the file loaded and passed every check
    std::string Error; // otherwise one line per fault: "<file>: <place>: <what is wrong>", the place a
                       // path in the file ("Cities[3].Position"), left out for the continent as a whole

    bool Ok() const { return Map.has_value(); }
};

class MapLoader {
public:
    // The format version this loader reads (the file's "FormatVersion").
    static constexpr int FormatVersion = 1;

    // At most this many faults are listed; the rest are counted on a last line.
    static constexpr int MaxListedFaults = 40;

    // The largest map file read, in bytes. The parsed file takes about five times its text in
    // memory, and the shipped continent is some 140 KB: 16 MiB leaves a designer a hundred times
    // that, while a hostile or mistaken file of hundreds of megabytes is refused before a byte of
    // it is read, not after it has taken a phone's memory.
    static constexpr std::uintmax_t MaxFileBytes = 16u << 20;

    // Reads, parses and checks the file; a missing, unreadable or oversized file is a fault like
    // any other.
    static MapLoadResult LoadFile(const std::filesystem::path& file);

    // Parses and checks map text; sourceName stands for the file in every message.
    static MapLoadResult LoadText(std::string_view text, std::string_view sourceName);

    // Checks a definition made in memory (the generator's output); returns one line per fault, empty when
    // valid.
    static std::vector<std::string> Validate(const MapDefinition& map, std::string_view sourceName);
};

} // namespace wf
