#include "game/map/data/MapLoader.h"

#include "framework/modules/JsonMathCodecs.h"
#include "framework/modules/JsonRecord.h"
#include "game/map/data/Finishability.h"
#include "game/map/data/MapGeometry.h"
#include "platform/core/ParallelFor.h"
#include "platform/core/ReadWholeFile.h"
#include "platform/physics2d/UniformGrid2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <sstream>
#include <system_error>
#include <utility>

namespace wf {

namespace {

// Collects faults as "<source>: <place>: <what>" lines. The place is a path into the file
// ("Cities[3]", "Areas[0].Decorations[1].Kind"), left out for the continent as a whole.
class FaultList {
public:
    explicit FaultList(std::string_view source) : _source(source) {}

    void Add(const std::string& place, const std::string& what) {
        _lines.push_back(_source + ": " + (place.empty() ? std::string() : place + ": ") + what);
    }
    void Add(const JsonReadError& fault) { _lines.push_back(_source + ": " + fault.what()); }
    // Another list's faults, after this one's (both of the same source).
    void Append(FaultList other) {
        for (std::string& line : other._lines) {
            _lines.push_back(std::move(line));
        }
    }
    // An empty list of the same source, for faults found apart and appended in their place.
    FaultList Sibling() const { return FaultList(_source); }
    bool Empty() const { return _lines.empty(); }
    std::vector<std::string> Take() { return std::move(_lines); }

private:
    std::string _source;
    std::vector<std::string> _lines;
};

// "Cities[3]": the path of an entry of one of the file's lists.
std::string Item(const char* list, int index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

std::string Num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string Where(glm::vec2 p) {
    return "(" + Num(p.x) + ", " + Num(p.y) + ")";
}

bool InRange(int id, int count) {
    return id >= 0 && id < count;
}

// ---- Reading the file ----

// The top level of the file: the continent's own members, and the format version and list counts
// that only the file carries.
struct MapFile {
    MapDefinition& Map;
    int FormatVersion = 0;
    int CountriesCount = 0;
    int AreasCount = 0;
    int CitiesCount = 0;

    template <class F> void Fields(F& f) {
        f("FormatVersion", FormatVersion, JsonRequired);
        f("UniqueID", Map.UniqueID, JsonRequired);
        f("Name", Map.Name);
        f("Bounds", Map.Bounds, JsonRequired);
        f("SeaColor", Map.SeaColor, JsonRequired);
        f("StartCountryId", Map.StartCountryId, JsonRequired);
        f("StartAreaId", Map.StartAreaId, JsonRequired);
        f("TutorialCities", Map.TutorialCities, JsonRequired);
        f("CountriesCount", CountriesCount, JsonRequired);
        f("AreasCount", AreasCount, JsonRequired);
        f("CitiesCount", CitiesCount, JsonRequired);
        f("Coastline", Map.Coastline, JsonRequired);
        f("Countries", Map.Countries, JsonRequired);
        f("Areas", Map.Areas, JsonRequired);
        f("Cities", Map.Cities, JsonRequired);
    }
};

// A file of another format version may differ anywhere; its version is the one fault worth telling.
bool CheckFormatVersion(const Json& doc, FaultList& faults) {
    const auto version = doc.is_object() ? doc.find("FormatVersion") : doc.end();
    if (version == doc.end() || !version->is_number_integer() ||
        version->get<long long>() == MapLoader::FormatVersion) {
        return true;
    }
    faults.Add("", "FormatVersion is " + version->dump() + ", this game reads " +
                       std::to_string(MapLoader::FormatVersion));
    return false;
}

// "CitiesCount" says how many entries "Cities" holds; a count or list of the wrong kind is a fault of
// its own already.
void CheckCount(const Json& doc, const char* countKey, const char* listKey, FaultList& faults) {
    const auto count = doc.find(countKey);
    const auto list = doc.find(listKey);
    if (count == doc.end() || list == doc.end() || !count->is_number_integer() || !list->is_array()) {
        return;
    }
    if (count->get<long long>() != static_cast<long long>(list->size())) {
        faults.Add("", std::string(countKey) + " is " + count->dump() + " but " + listKey + " holds " +
                           std::to_string(list->size()));
    }
}

// Fills the definition from the text; reports every fault of form (not JSON, missing, wrongly typed or
// unknown members, counts that differ from their lists) at once.
void ReadMapFile(std::string_view text, MapDefinition& map, FaultList& faults) {
    Json doc;
    try {
        doc = JsonRecord::Parse(text);
    } catch (const JsonReadError& e) {
        faults.Add("", "not valid JSON: " + e.Found());
        return;
    }
    if (!CheckFormatVersion(doc, faults)) {
        return;
    }
    MapFile file{map};
    JsonReadContext ctx(JsonReadContext::Mode::CollectAll);
    JsonRecord::FromJson(doc, file, ctx);
    for (const JsonReadError& fault : ctx.Faults()) {
        faults.Add(fault);
    }
    for (const std::string& member : ctx.UnknownMembers) {
        faults.Add(member, "unknown member");
    }
    if (doc.is_object()) {
        CheckCount(doc, "CountriesCount", "Countries", faults);
        CheckCount(doc, "AreasCount", "Areas", faults);
        CheckCount(doc, "CitiesCount", "Cities", faults);
    }
}

// Builders triangulate and offset outlines; one winding everywhere saves each of them a test.
void MakeOutlinesCounterClockwise(MapDefinition& map) {
    for (AreaDefinition& area : map.Areas) {
        if (MapGeometry::SignedArea(area.Outline) < 0.0) {
            std::reverse(area.Outline.begin(), area.Outline.end());
        }
    }
    if (MapGeometry::SignedArea(map.Coastline) < 0.0) {
        std::reverse(map.Coastline.begin(), map.Coastline.end());
    }
}

// ---- Checking the map ----

// What the checks learn on the way and later ones build on: which outlines are simple polygons
// that the geometric tests may be run on.
struct UsableOutlines {
    bool Coastline = false;
    std::vector<uint8_t> Areas; // by area id
};

// Every number the geometry works with is finite (the reader accepts "NaN" and "Infinity" as
// numbers, which no map may hold), and every point lies within MapRules::MaxCoordinate of the
// origin, so sizes, areas and grid cells worked out from them stay finite too. The other checks
// run only when this one passes.
bool CheckNumbersAreFinite(const MapDefinition& map, FaultList& faults) {
    bool finite = true;
    // A place is spelt out only for a fault: a large map holds hundreds of thousands of points.
    auto point = [&](auto&& place, glm::vec2 p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            faults.Add(place(), Where(p) + " is not a point of finite numbers");
            finite = false;
        } else if (std::abs(p.x) > MapRules::MaxCoordinate || std::abs(p.y) > MapRules::MaxCoordinate) {
            faults.Add(place(), Where(p) + " lies farther than " + Num(MapRules::MaxCoordinate) +
                                    " from the origin on an axis, beyond any map");
            finite = false;
        }
    };
    auto points = [&](auto&& place, const std::vector<glm::vec2>& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            point([&] { return place() + "[" + std::to_string(i) + "]"; }, list[i]);
        }
    };
    auto named = [](const char* name) { return [name] { return std::string(name); }; };
    point(named("Bounds.Min"), map.Bounds.Min);
    point(named("Bounds.Max"), map.Bounds.Max);
    points(named("Coastline"), map.Coastline);
    for (int c = 0; c < map.CountriesCount(); ++c) {
        point([&] { return Item("Countries", c) + ".BadgePosition"; }, map.Countries[c].BadgePosition);
    }
    for (int a = 0; a < map.AreasCount(); ++a) {
        const AreaDefinition& area = map.Areas[a];
        point([&] { return Item("Areas", a) + ".BadgePosition"; }, area.BadgePosition);
        points([&] { return Item("Areas", a) + ".Outline"; }, area.Outline);
        for (size_t d = 0; d < area.Decorations.size(); ++d) {
            auto place = [&] { return Item("Areas", a) + Item(".Decorations", static_cast<int>(d)); };
            point([&] { return place() + ".Position"; }, area.Decorations[d].Position);
            if (!std::isfinite(area.Decorations[d].Scale) ||
                std::abs(area.Decorations[d].Scale) > MapRules::MaxCoordinate) {
                faults.Add(place() + ".Scale", Num(area.Decorations[d].Scale) +
                                                   " is not a finite number within " +
                                                   Num(MapRules::MaxCoordinate));
                finite = false;
            }
        }
    }
    for (int c = 0; c < map.CitiesCount(); ++c) {
        point([&] { return Item("Cities", c) + ".Position"; }, map.Cities[c].Position);
    }
    return finite;
}

// The continent's own values and that it has something in each list.
void CheckContinent(const MapDefinition& map, FaultList& faults) {
    if (map.UniqueID < 0) {
        faults.Add("", "UniqueID is " + std::to_string(map.UniqueID) + ", must be 0 or more");
    }
    if (!(map.Bounds.Min.x < map.Bounds.Max.x && map.Bounds.Min.y < map.Bounds.Max.y)) {
        faults.Add("", "Bounds Min must lie below and left of Max");
    }
    if (map.CountriesCount() == 0) {
        faults.Add("", "the continent has no country");
    }
    if (map.AreasCount() == 0) {
        faults.Add("", "the continent has no area");
    }
    if (map.CitiesCount() == 0) {
        faults.Add("", "the continent has no city");
    }
}

// Ids are the positions in the arrays, because the same ids index the save record's arrays.
void CheckIdsAreIndexes(const MapDefinition& map, FaultList& faults) {
    auto check = [&](const char* list, int id, int index) {
        if (id != index) {
            faults.Add(Item(list, index), "UniqueID is " + std::to_string(id) + ", expected " +
                                              std::to_string(index) +
                                              " (ids are the positions in the array, from 0)");
        }
    };
    for (int c = 0; c < map.CountriesCount(); ++c) {
        check("Countries", map.Countries[c].UniqueID, c);
    }
    for (int a = 0; a < map.AreasCount(); ++a) {
        check("Areas", map.Areas[a].UniqueID, a);
    }
    for (int c = 0; c < map.CitiesCount(); ++c) {
        check("Cities", map.Cities[c].UniqueID, c);
    }
}

// Whether the outline is a simple polygon with an inside; reports the first reason it is not.
bool CheckOutlineIsSimple(const std::vector<glm::vec2>& outline, const std::string& place, const char* what,
                          FaultList& faults) {
    if (outline.size() < 3) {
        faults.Add(place, std::string(what) + " has " + std::to_string(outline.size()) +
                              " points, a polygon needs at least 3");
        return false;
    }
    if (const int repeated = MapGeometry::FindRepeatedPoint(outline); repeated >= 0) {
        faults.Add(place,
                   std::string(what) + " point " + std::to_string(repeated) + " repeats the point after it");
        return false;
    }
    if (auto crossing = MapGeometry::FindSelfIntersection(outline)) {
        faults.Add(place, std::string(what) + " crosses itself: edge " + std::to_string(crossing->first) +
                              " meets edge " + std::to_string(crossing->second));
        return false;
    }
    if (std::abs(MapGeometry::SignedArea(outline)) < 1e-6) {
        faults.Add(place, std::string(what) + " encloses no area");
        return false;
    }
    return true;
}

bool InsideBounds(const MapBounds& bounds, glm::vec2 p) {
    return p.x >= bounds.Min.x && p.y >= bounds.Min.y && p.x <= bounds.Max.x && p.y <= bounds.Max.y;
}

// Reports the first point of the outline outside the continent's bounds.
void CheckOutlineInsideBounds(const std::vector<glm::vec2>& outline, const MapBounds& bounds,
                              const std::string& place, const char* what, FaultList& faults) {
    for (size_t i = 0; i < outline.size(); ++i) {
        if (!InsideBounds(bounds, outline[i])) {
            faults.Add(place, std::string(what) + " point " + std::to_string(i) + " " + Where(outline[i]) +
                                  " lies outside the continent's Bounds");
            return;
        }
    }
}

// Whether the list names valid, distinct ids; reports the first bad entry.
bool CheckIdList(const std::vector<int>& ids, int count, const std::string& place, const char* listName,
                 const char* kind, FaultList& faults) {
    std::vector<uint8_t> seen(static_cast<size_t>(std::max(count, 0)), 0);
    for (int id : ids) {
        if (!InRange(id, count)) {
            faults.Add(place, std::string(listName) + " names " + kind + " " + std::to_string(id) +
                                  ", which does not exist (0 to " + std::to_string(count - 1) + ")");
            return false;
        }
        if (seen[id]) {
            faults.Add(place, std::string(listName) + " names " + kind + " " + std::to_string(id) + " twice");
            return false;
        }
        seen[id] = 1;
    }
    return true;
}

// Each country's price, its areas (which must name it back) and its badge on the land.
void CheckCountries(const MapDefinition& map, const UsableOutlines& usable, FaultList& faults) {
    for (int c = 0; c < map.CountriesCount(); ++c) {
        const CountryDefinition& country = map.Countries[c];
        const std::string place = Item("Countries", c);
        if (country.UnlockCost < 0) {
            faults.Add(place, "UnlockCost is " + std::to_string(country.UnlockCost) + ", must be 0 or more");
        }
        if (country.ChildAreas.empty()) {
            faults.Add(place, "has no area in ChildAreas");
        }
        if (CheckIdList(country.ChildAreas, map.AreasCount(), place, "ChildAreas", "area", faults)) {
            for (int a : country.ChildAreas) {
                if (map.Areas[a].ParentCountry != c) {
                    faults.Add(place, "ChildAreas names area " + std::to_string(a) +
                                          ", whose ParentCountry is " +
                                          std::to_string(map.Areas[a].ParentCountry));
                }
            }
        }
        if (usable.Coastline && !MapGeometry::Contains(map.Coastline, country.BadgePosition)) {
            faults.Add(place,
                       "BadgePosition " + Where(country.BadgePosition) + " lies off the land (Coastline)");
        }
    }
}

// The area's country exists and lists the area.
void CheckAreaCountry(const MapDefinition& map, int a, const std::string& place, FaultList& faults) {
    const AreaDefinition& area = map.Areas[a];
    if (!InRange(area.ParentCountry, map.CountriesCount())) {
        faults.Add(place, "ParentCountry " + std::to_string(area.ParentCountry) + " does not exist");
        return;
    }
    const auto& children = map.Countries[area.ParentCountry].ChildAreas;
    if (std::find(children.begin(), children.end(), a) == children.end()) {
        faults.Add(place, "ParentCountry is " + std::to_string(area.ParentCountry) +
                              ", but that country's ChildAreas does not list this area");
    }
}

// Neighbours exist, are not the area itself, and name the area back.
void CheckAreaNeighbours(const MapDefinition& map, int a, const std::string& place, FaultList& faults) {
    const AreaDefinition& area = map.Areas[a];
    if (!CheckIdList(area.NeighbourAreas, map.AreasCount(), place, "NeighbourAreas", "area", faults)) {
        return;
    }
    for (int n : area.NeighbourAreas) {
        if (n == a) {
            faults.Add(place, "NeighbourAreas names the area itself");
            continue;
        }
        const auto& back = map.Areas[n].NeighbourAreas;
        if (std::find(back.begin(), back.end(), a) == back.end()) {
            faults.Add(place, "NeighbourAreas names area " + std::to_string(n) + ", but area " +
                                  std::to_string(n) + " does not name this area back");
        }
    }
}

// The area has cities, and each names the area as its parent.
void CheckAreaCities(const MapDefinition& map, int a, const std::string& place, FaultList& faults) {
    const AreaDefinition& area = map.Areas[a];
    if (area.Cities.empty()) {
        faults.Add(place, "has no city in Cities");
    }
    if (!CheckIdList(area.Cities, map.CitiesCount(), place, "Cities", "city", faults)) {
        return;
    }
    for (int c : area.Cities) {
        if (map.Cities[c].ParentArea != a) {
            faults.Add(place, "Cities names city " + std::to_string(c) + ", whose ParentArea is " +
                                  std::to_string(map.Cities[c].ParentArea));
        }
    }
}

// The badge and the decorations sit inside the area's (usable) outline; decorations have a size.
void CheckAreaFurniture(const AreaDefinition& area, bool outlineUsable, const std::string& place,
                        FaultList& faults) {
    if (outlineUsable && !MapGeometry::Contains(area.Outline, area.BadgePosition)) {
        faults.Add(place, "BadgePosition " + Where(area.BadgePosition) + " lies outside the area's Outline");
    }
    for (size_t d = 0; d < area.Decorations.size(); ++d) {
        const DecorationDefinition& decoration = area.Decorations[d];
        auto decorPlace = [&] { return place + Item(".Decorations", static_cast<int>(d)); };
        if (!(decoration.Scale > 0.0f)) {
            faults.Add(decorPlace(), "Scale must be above 0");
        }
        if (outlineUsable && !MapGeometry::Contains(area.Outline, decoration.Position)) {
            faults.Add(decorPlace(),
                       "Position " + Where(decoration.Position) + " lies outside the area's Outline");
        }
    }
}

// Every area on its own; returns which area outlines are usable polygons. Whether an outline is a
// simple polygon is the costliest question of a large map's check and each outline's own: they are
// asked side by side, each into a list of its own, and the answers joined in the areas' order.
std::vector<uint8_t> CheckAreas(const MapDefinition& map, FaultList& faults) {
    std::vector<uint8_t> usable(static_cast<size_t>(map.AreasCount()), 0);
    std::vector<FaultList> outlineFaults(usable.size(), faults.Sibling());
    ParallelFor(usable.size(), [&](size_t a) {
        usable[a] =
            CheckOutlineIsSimple(map.Areas[a].Outline, Item("Areas", int(a)), "Outline", outlineFaults[a]);
    });
    for (int a = 0; a < map.AreasCount(); ++a) {
        const AreaDefinition& area = map.Areas[a];
        const std::string place = Item("Areas", a);
        CheckAreaCountry(map, a, place, faults);
        faults.Append(std::move(outlineFaults[size_t(a)]));
        CheckOutlineInsideBounds(area.Outline, map.Bounds, place, "Outline", faults);
        CheckAreaNeighbours(map, a, place, faults);
        CheckAreaCities(map, a, place, faults);
        CheckAreaFurniture(area, usable[a], place, faults);
    }
    return usable;
}

// No two usable area outlines overlap: no edge of one properly crosses an edge of another (a shared
// border is fine). One grid holds the boxes of every edge of every usable outline, so each edge is
// tried only against the edges near it; the work grows with the number of points, not with the
// square of the areas or of their points.
void CheckAreasDoNotOverlap(const MapDefinition& map, const UsableOutlines& usable, FaultList& faults) {
    struct Edge {
        int Area;
        glm::vec2 A, B;
    };
    std::vector<Edge> edges;
    std::vector<Aabb2D> boxes;
    for (int a = 0; a < map.AreasCount(); ++a) {
        if (!usable.Areas[a]) {
            continue;
        }
        const std::vector<glm::vec2>& outline = map.Areas[a].Outline;
        for (size_t i = 0; i < outline.size(); ++i) {
            const glm::vec2 p0 = outline[i], p1 = outline[(i + 1) % outline.size()];
            edges.push_back({a, p0, p1});
            boxes.push_back({glm::min(p0, p1), glm::max(p0, p1)});
        }
    }
    const std::vector<std::uint8_t> present(boxes.size(), 1);
    UniformGrid2D grid;
    grid.Build(boxes, present);
    std::vector<std::pair<int, int>> overlapping; // (lower area, higher area)
    for (size_t e = 0; e < edges.size(); ++e) {
        grid.VisitBox(boxes[e], [&](std::uint32_t f) {
            const Edge& mine = edges[e];
            const Edge& other = edges[f];
            if (other.Area > mine.Area && boxes[e].Overlaps(boxes[f]) &&
                MapGeometry::SegmentsCrossProperly(mine.A, mine.B, other.A, other.B)) {
                overlapping.emplace_back(mine.Area, other.Area);
            }
        });
    }
    std::sort(overlapping.begin(), overlapping.end());
    overlapping.erase(std::unique(overlapping.begin(), overlapping.end()), overlapping.end());
    for (const auto& [a, b] : overlapping) {
        faults.Add(Item("Areas", a), "Outline overlaps the outline of area " + std::to_string(b));
    }
}

// Each city's values, its area (which must list it back) and its place inside that area.
void CheckCities(const MapDefinition& map, const UsableOutlines& usable, FaultList& faults) {
    for (int c = 0; c < map.CitiesCount(); ++c) {
        const CityDefinition& city = map.Cities[c];
        const std::string place = Item("Cities", c);
        if (const int color = static_cast<int>(city.SetColor); !InRange(color, SpriteSetColorCount)) {
            faults.Add(place, "SetColor is " + std::to_string(color) + ", expected 0 to " +
                                  std::to_string(SpriteSetColorCount - 1) +
                                  " (Blue, Green, Pink, Purple, Orange)");
        }
        if (city.SpriteSetNum < 0) {
            faults.Add(place, "SpriteSetNum is " + std::to_string(city.SpriteSetNum) + ", must be 0 or more");
        }
        if (!InRange(city.ParentArea, map.AreasCount())) {
            faults.Add(place, "ParentArea " + std::to_string(city.ParentArea) + " does not exist");
            continue;
        }
        const AreaDefinition& area = map.Areas[city.ParentArea];
        if (std::find(area.Cities.begin(), area.Cities.end(), c) == area.Cities.end()) {
            faults.Add(place, "ParentArea is " + std::to_string(city.ParentArea) +
                                  ", but that area's Cities does not list this city");
        }
        if (!usable.Areas[city.ParentArea]) {
            continue;
        }
        if (!MapGeometry::Contains(area.Outline, city.Position)) {
            faults.Add(place, "Position " + Where(city.Position) + " lies outside the Outline of its area " +
                                  std::to_string(city.ParentArea));
        } else if (MapGeometry::DistanceToOutline(area.Outline, city.Position) < MapRules::CityRadius) {
            faults.Add(place, "Position " + Where(city.Position) + " is closer than " +
                                  Num(MapRules::CityRadius) +
                                  " to the border of its area: the circle would spill over it");
        }
    }
}

// No two cities closer than MinCityDistance. Each city's box reaches half that distance around it, so
// two cities too close have touching boxes, and the grid names only those pairs worth measuring.
void CheckCitySpacing(const MapDefinition& map, FaultList& faults) {
    const float half = 0.5f * MapRules::MinCityDistance;
    std::vector<Aabb2D> boxes(static_cast<size_t>(map.CitiesCount()));
    for (int c = 0; c < map.CitiesCount(); ++c) {
        boxes[c] = Aabb2D{map.Cities[c].Position, map.Cities[c].Position}.Expanded(half);
    }
    const std::vector<std::uint8_t> present(boxes.size(), 1);
    UniformGrid2D grid;
    grid.Build(boxes, present);
    std::vector<int> close;
    for (int c = 0; c < map.CitiesCount(); ++c) {
        const glm::vec2 p = map.Cities[c].Position;
        close.clear();
        grid.VisitBox(boxes[c], [&](std::uint32_t other) {
            if (static_cast<int>(other) < c &&
                glm::length(map.Cities[other].Position - p) < MapRules::MinCityDistance) {
                close.push_back(static_cast<int>(other));
            }
        });
        std::sort(close.begin(), close.end());
        close.erase(std::unique(close.begin(), close.end()), close.end());
        for (int other : close) {
            faults.Add(Item("Cities", c), "lies closer than " + Num(MapRules::MinCityDistance) + " to city " +
                                              std::to_string(other));
        }
    }
}

// The start country and area exist and belong together; false when the area does not exist.
bool CheckStart(const MapDefinition& map, FaultList& faults) {
    if (!InRange(map.StartCountryId, map.CountriesCount())) {
        faults.Add("", "StartCountryId " + std::to_string(map.StartCountryId) + " does not exist");
    }
    if (!InRange(map.StartAreaId, map.AreasCount())) {
        faults.Add("", "StartAreaId " + std::to_string(map.StartAreaId) + " does not exist");
        return false;
    }
    const int country = map.Areas[map.StartAreaId].ParentCountry;
    if (country != map.StartCountryId) {
        faults.Add("", "StartAreaId " + std::to_string(map.StartAreaId) + " belongs to country " +
                           std::to_string(country) + ", not to StartCountryId " +
                           std::to_string(map.StartCountryId));
    }
    return true;
}

// The tutorial's first road joins two distinct cities of the start area, stays inside the area and
// passes no other city.
void CheckTutorialRoad(const MapDefinition& map, const UsableOutlines& usable, FaultList& faults) {
    const int cityA = map.TutorialCities[0], cityB = map.TutorialCities[1];
    if (!InRange(cityA, map.CitiesCount()) || !InRange(cityB, map.CitiesCount())) {
        faults.Add("", "TutorialCities names a city that does not exist");
        return;
    }
    if (cityA == cityB) {
        faults.Add("", "TutorialCities names city " + std::to_string(cityA) + " twice");
        return;
    }
    for (int c : {cityA, cityB}) {
        if (map.Cities[c].ParentArea != map.StartAreaId) {
            faults.Add("", "TutorialCities names city " + std::to_string(c) +
                               ", which is not in the start area " + std::to_string(map.StartAreaId));
        }
    }
    const glm::vec2 a = map.Cities[cityA].Position, b = map.Cities[cityB].Position;
    if (usable.Areas[map.StartAreaId] &&
        !MapGeometry::SegmentInside(map.Areas[map.StartAreaId].Outline, a, b)) {
        faults.Add("", "the road between TutorialCities " + std::to_string(cityA) + " and " +
                           std::to_string(cityB) + " leaves the start area");
    }
    for (int c = 0; c < map.CitiesCount(); ++c) {
        if (c != cityA && c != cityB &&
            MapGeometry::DistanceToSegment(map.Cities[c].Position, a, b) <
                MapRules::CityRadius + MapRules::RoadCastRadius) {
            faults.Add("", "city " + std::to_string(c) + " lies on the road between TutorialCities " +
                               std::to_string(cityA) + " and " + std::to_string(cityB));
        }
    }
}

// Every area of a country can be reached from any other through neighbours of the same country, so
// a player who opens any area of it first can open all the others, whatever else is open. The key
// count of a country is then all of its areas.
void CheckCountriesAreJoined(const MapDefinition& map, FaultList& faults) {
    std::vector<uint8_t> reached(static_cast<size_t>(map.AreasCount()), 0);
    for (int c = 0; c < map.CountriesCount(); ++c) {
        const std::vector<int>& areas = map.Countries[c].ChildAreas;
        std::vector<int> walk{areas.front()};
        reached[areas.front()] = 1;
        for (size_t next = 0; next < walk.size(); ++next) {
            for (int n : map.Areas[walk[next]].NeighbourAreas) {
                if (map.Areas[n].ParentCountry == c && !reached[n]) {
                    reached[n] = 1;
                    walk.push_back(n);
                }
            }
        }
        for (int a : areas) {
            if (!reached[a]) {
                faults.Add(Item("Countries", c),
                           "area " + std::to_string(a) + " is not joined to area " +
                               std::to_string(areas.front()) +
                               " through neighbouring areas of the country: it cannot be opened from there");
                break;
            }
        }
    }
}

std::string CountryList(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) {
        text += (text.empty() ? "" : ", ") + std::to_string(id);
    }
    return text;
}

// No order of buying countries leads to a dead end, from the start country of a new continent or from
// whichever country a player opens first after a reset.
void CheckFinishable(const MapDefinition& map, FaultList& faults) {
    std::vector<KeyedCountry> countries;
    for (const CountryDefinition& country : map.Countries) {
        countries.push_back({country.UnlockCost, static_cast<int>(country.ChildAreas.size())});
    }
    std::vector<int> firsts{map.StartCountryId};
    for (int c = 0; c < map.CountriesCount(); ++c) {
        if (c != map.StartCountryId) {
            firsts.push_back(c);
        }
    }
    const FinishVerdict verdict = Finishability::Check(countries, firsts);
    const std::string first =
        "country " + std::to_string(verdict.FirstCountry) +
        (verdict.FirstCountry == map.StartCountryId ? " (the start country)"
                                                    : " (opened first for free after a reset)");
    if (verdict.Result == FinishVerdict::Outcome::DeadEnd) {
        faults.Add("", "the continent cannot be finished: starting from " + first + ", a player who opens " +
                           (verdict.Open.size() == 1 ? "country " : "countries ") +
                           CountryList(verdict.Open) + " holds " + std::to_string(verdict.Keys) +
                           (verdict.Keys == 1 ? " key" : " keys") + ", and the cheapest closed country, " +
                           std::to_string(verdict.CheapestClosed) + ", costs " +
                           std::to_string(verdict.CheapestPrice));
    } else if (verdict.Result == FinishVerdict::Outcome::TooManyCountries) {
        faults.Add(Item("Countries", verdict.CheapestClosed),
                   "UnlockCost is " + std::to_string(verdict.CheapestPrice) + ", more than the " +
                       std::to_string(countries[verdict.CheapestClosed].Keys) +
                       " keys its areas award: with more than " +
                       std::to_string(Finishability::MaxSearchedCountries) +
                       " countries every price must stay within its own areas' keys, so that the continent "
                       "is known to be finishable");
    }
}

void ValidateMap(const MapDefinition& map, FaultList& faults) {
    if (!CheckNumbersAreFinite(map, faults)) {
        return;
    }
    CheckContinent(map, faults);
    CheckIdsAreIndexes(map, faults);
    UsableOutlines usable;
    usable.Coastline = CheckOutlineIsSimple(map.Coastline, "", "Coastline", faults);
    CheckOutlineInsideBounds(map.Coastline, map.Bounds, "", "Coastline", faults);
    CheckCountries(map, usable, faults);
    usable.Areas = CheckAreas(map, faults);
    CheckAreasDoNotOverlap(map, usable, faults);
    CheckCities(map, usable, faults);
    CheckCitySpacing(map, faults);
    if (CheckStart(map, faults)) {
        CheckTutorialRoad(map, usable, faults);
    }
    // The key economy counts on references that resolve and on every area of an open country opening.
    if (faults.Empty()) {
        CheckCountriesAreJoined(map, faults);
    }
    if (faults.Empty()) {
        CheckFinishable(map, faults);
    }
}

std::string JoinFaults(std::vector<std::string> lines) {
    std::string text;
    const size_t listed = std::min(lines.size(), static_cast<size_t>(MapLoader::MaxListedFaults));
    for (size_t i = 0; i < listed; ++i) {
        if (i > 0) {
            text += '\n';
        }
        text += lines[i];
    }
    if (lines.size() > listed) {
        text += "\n... and " + std::to_string(lines.size() - listed) + " more faults";
    }
    return text;
}

} // namespace

MapLoadResult MapLoader::LoadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (const std::uintmax_t size = std::filesystem::file_size(file, ec); !ec && size > MaxFileBytes) {
        return {std::nullopt, file.string() + ": the map file holds " + std::to_string(size) +
                                  " bytes, more than the " + std::to_string(MaxFileBytes) +
                                  " a map may have"};
    }
    const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(file);
    if (!bytes) {
        return {std::nullopt, file.string() + ": the map file cannot be opened"};
    }
    return LoadText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                    file.string());
}

MapLoadResult MapLoader::LoadText(std::string_view text, std::string_view sourceName) {
    FaultList faults(sourceName);
    MapDefinition map;
    ReadMapFile(text, map, faults);
    if (faults.Empty()) {
        MakeOutlinesCounterClockwise(map);
        ValidateMap(map, faults);
    }
    if (!faults.Empty()) {
        return {std::nullopt, JoinFaults(faults.Take())};
    }
    return {std::move(map), {}};
}

std::vector<std::string> MapLoader::Validate(const MapDefinition& map, std::string_view sourceName) {
    FaultList faults(sourceName);
    ValidateMap(map, faults);
    return faults.Take();
}

} // namespace wf
