// World z of each kind of map item. The camera looks along +z from z -10 and the renderer draws
// larger z first, so these read from the back (sea) to the front (badges, then the drag line).
// Cities and roads sit at z 0 because road geometry is computed from city positions with z 0;
// the parts of a city are offsets in front of its object.
#pragma once

namespace wf {

struct MapDepth {
    static constexpr float Sea = 10.0f;
    static constexpr float AreaFill = 5.0f;
    static constexpr float ClosedOutline = 4.0f; // where the area view keeps outlines of closed areas
    static constexpr float OpenOutline = 3.5f;   // open areas' outlines lie over their closed neighbours'
    static constexpr float Decoration = 2.0f;
    static constexpr float Road = 0.0f;
    static constexpr float Car = -0.1f;            // cars drive on the roads, under the cities
    static constexpr float CityCircle = -0.2f;     // offset from the city object
    static constexpr float CitySelection = -0.25f; // offset from the city object
    static constexpr float Building = -0.3f;       // offset from the city object
    static constexpr float Badge = -1.0f;
    static constexpr float SelectionLine = -5.0f;
};

} // namespace wf
