// The continent map as designers author it: plain data, no behaviour.
//
// Each record lists its members for the map file's reader (Fields, as every content record does);
// a member marked JsonRequired must be in the file.
// One continent, its countries, their areas and the cities inside the areas. Ids are array indexes:
// Countries[i].UniqueID == i, and likewise for areas and cities, because the same ids index the
// arrays of the continent save record. The scene hierarchy (components, sprites, colliders, badges)
// is built from this later; nothing here knows about scene objects. Positions are world units on the
// map plane (x to the east, y to the north); a city circle is about 0.5 units across.
#pragma once

#include "framework/modules/JsonCodec.h"
#include "game/map/data/SpriteSetColor.h"

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

// Kinds of decoration sprite an area may carry; the art for each is drawn by our own code.
enum class DecorKind { Tree = 0, Pine = 1, Hill = 2, Rock = 3 };
constexpr int DecorKindCount = 4;

template <> struct EnumNames<DecorKind> {
    static constexpr std::array<std::string_view, DecorKindCount> Names{"Tree", "Pine", "Hill", "Rock"};
};

// Text names of the decoration kinds as they appear in map files.
inline std::string DecorKindName(DecorKind kind) {
    return EnumName(kind);
}

// Axis-aligned rectangle on the map plane.
struct MapBounds {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};

    template <class F> void Fields(F& f) {
        f("Min", Min, JsonRequired);
        f("Max", Max, JsonRequired);
    }
};

// A decoration sprite of an area, shown while the area is open.
struct DecorationDefinition {
    DecorKind Kind = DecorKind::Tree;
    glm::vec2 Position{0.0f};
    float Scale = 1.0f;

    template <class F> void Fields(F& f) {
        f("Kind", Kind, JsonRequired);
        f("Position", Position, JsonRequired);
        f("Scale", Scale, JsonRequired);
    }
};

// A city: the unit that roads join.
struct CityDefinition {
    int UniqueID = -1;
    int ParentArea = -1;
    glm::vec2 Position{0.0f};
    SpriteSetColor SetColor = SpriteSetColor::Blue;
    int SpriteSetNum = 0; // building style within the colour family

    template <class F> void Fields(F& f) {
        f("UniqueID", UniqueID, JsonRequired);
        f("ParentArea", ParentArea, JsonRequired);
        f("Position", Position, JsonRequired);
        f("SetColor", SetColor, JsonRequired); // by number; the map's checks keep it in range
        f("SpriteSetNum", SpriteSetNum, JsonRequired);
    }
};

// An area: the unit that the player opens with money.
struct AreaDefinition {
    int UniqueID = -1;
    int ParentCountry = -1;
    std::vector<glm::vec2> Outline;  // simple polygon, counter-clockwise after loading
    std::vector<int> NeighbourAreas; // adjacent areas, in the order the unlock rule walks them
    glm::vec2 BadgePosition{0.0f};   // the unlock badge; the camera goes here at launch
    std::vector<DecorationDefinition> Decorations;
    std::vector<int> Cities; // ids of the area's cities, in designer order

    template <class F> void Fields(F& f) {
        f("UniqueID", UniqueID, JsonRequired);
        f("ParentCountry", ParentCountry, JsonRequired);
        f("BadgePosition", BadgePosition, JsonRequired);
        f("NeighbourAreas", NeighbourAreas, JsonRequired);
        f("Cities", Cities, JsonRequired);
        f("Decorations", Decorations); // an area may go without
        f("Outline", Outline, JsonRequired);
    }
};

// A country: a connected group of areas, opened with keys.
struct CountryDefinition {
    int UniqueID = -1;
    int UnlockCost = 0;                       // price in keys
    glm::vec4 UnlockedStateColor{1.0f};       // fill of the country's open areas
    glm::vec4 UnlockedStateBorderColor{1.0f}; // outline of the country's open areas
    glm::vec2 BadgePosition{0.0f};            // the country's unlock badge
    std::vector<int> ChildAreas;              // ids of the country's areas, in designer order

    template <class F> void Fields(F& f) {
        f("UniqueID", UniqueID, JsonRequired);
        f("UnlockCost", UnlockCost, JsonRequired);
        f("UnlockedStateColor", UnlockedStateColor, JsonRequired);
        f("UnlockedStateBorderColor", UnlockedStateBorderColor, JsonRequired);
        f("BadgePosition", BadgePosition, JsonRequired);
        f("ChildAreas", ChildAreas, JsonRequired);
    }
};

// The whole continent.
struct MapDefinition {
    int UniqueID = -1; // names the continent's save record
    std::string Name;
    MapBounds Bounds; // every outline, city and badge lies inside
    glm::vec4 SeaColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<glm::vec2> Coastline; // outline of the land (the union of the areas), counter-clockwise
    int StartCountryId = 0;           // open in a new record
    int StartAreaId = 0;              // open in a new record; must belong to the start country
    std::array<int, 2> TutorialCities{0,
                                      1}; // city A and city B of the road hint: enabled first, in this order
    std::vector<CountryDefinition> Countries;
    std::vector<AreaDefinition> Areas;
    std::vector<CityDefinition> Cities;

    int CountriesCount() const { return static_cast<int>(Countries.size()); }
    int AreasCount() const { return static_cast<int>(Areas.size()); }
    int CitiesCount() const { return static_cast<int>(Cities.size()); }
};

// Distances the map rules are built on.
struct MapRules {
    static constexpr float CityRadius = 0.25f; // a city circle is 0.5 units across
    // A finger needs more than the circle: a city takes taps this far round (half the closest two
    // cities may be, so tap areas never overlap), and a badge's tap box is at least this across.
    static constexpr float CityTapRadius = 0.5f;
    static constexpr float MinBadgeTapSize = 1.0f;
    static constexpr float MinCityDistance =
        1.0f; // closer, two grade-3 circles and their roads merge on screen
    static constexpr float RoadCastRadius = 0.25f; // road building catches cities this close to the drag line
    // No point of a map lies farther from the origin on either axis. A continent is tens of units
    // across; out here a float still tells points 0.01 apart, and any size or grid cell count worked
    // out from two points stays well inside the range of a float and of an int.
    static constexpr float MaxCoordinate = 100000.0f;
};

} // namespace wf
