// Writes a continent map in the file format that MapLoader reads.
//
// The text is laid out for people and for diffs: one member per line, one city, country or
// decoration per line, outlines wrapped a few points a line. Numbers are written in the shortest
// form that reads back to the same float, so a map written and loaded again is the same map.
#pragma once

#include "game/map/data/MapDefinition.h"

#include <filesystem>
#include <string>

namespace wf {

class MapWriter {
public:
    // The map as file text (ends with a newline).
    static std::string ToText(const MapDefinition& map);

    // Writes the text to the file; returns false when the file cannot be written.
    static bool WriteFile(const MapDefinition& map, const std::filesystem::path& file);
};

} // namespace wf
