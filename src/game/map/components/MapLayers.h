// The physics layers of the map. Road building casts against them by number, so they are fixed
// here rather than left to scene content.
#pragma once

#include <cstdint>

namespace wf {

struct MapLayers {
    static constexpr int Cities = 3;        // city colliders; the object also carries the CCity
    static constexpr int CityTaps = 4;      // a city's wider tap area, a child of the city
    static constexpr int BlockingAreas = 6; // closed areas' blocking colliders; pointer events ignore it
    static constexpr int MapButtons = 0;    // badge buttons on the map, hit by pointer events

    static constexpr std::uint32_t CitiesMask = 1u << Cities;               // 8
    static constexpr std::uint32_t BlockingAreasMask = 1u << BlockingAreas; // 64
};

} // namespace wf
