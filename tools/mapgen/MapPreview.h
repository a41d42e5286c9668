// Draws a continent map into a PNG so a person can judge it at a glance: land, areas in their country's
// colour, borders, coast, cities as dots in their colour family, badges and decorations as marks.
#pragma once

#include "game/map/data/MapDefinition.h"

#include <filesystem>
#include <string>

namespace wf {

class MapPreview {
public:
    // Renders at pixelsPerUnit and writes the PNG; returns false (with the reason in error) on failure.
    static bool Write(const MapDefinition& map, const std::filesystem::path& file, float pixelsPerUnit,
                      std::string& error);
};

} // namespace wf
