// Makes a continent map from a seed: land, areas, countries, cities, decorations, badges, prices.
//
// The land is a noise-shaped blob on a jittered hexagonal cell grid; areas are relaxed, noise-weighted
// regions of cells that tile the land; countries are connected groups of neighbouring areas; cities
// are spread inside each area clear of its border. Borders come out of the cell edges, smoothed so that
// two neighbours share exactly the same points. Every map returned has passed MapLoader's checks.
#pragma once

#include "game/map/data/MapDefinition.h"

#include <cstdint>
#include <optional>
#include <string>

namespace wf {

struct MapGeneratorOptions {
    std::uint64_t Seed = 1;
    int Countries = 5;
    int Areas = 30;
    int Cities = 125;
    int ContinentId = 0;
    int Styles = 3;   // building styles per colour family: SpriteSetNum runs 0 to Styles - 1
    std::string Name; // empty: a name made from the seed
};

struct MapGeneratorResult {
    std::optional<MapDefinition> Map; // set on success
    std::string Error;                // otherwise why no valid map came out
};

class MapGenerator {
public:
    // Keys left over at each purchase along the cheapest order (prices are cut to leave them, down to
    // free countries when the start country's keys are fewer).
    static constexpr int SpareKeys = 2;

    // The same options always give the same map. Throws std::invalid_argument naming the option when
    // the counts cannot make a map (fewer areas than countries, fewer than four cities for the start
    // area...).
    static MapGeneratorResult Generate(const MapGeneratorOptions& options);
};

} // namespace wf
