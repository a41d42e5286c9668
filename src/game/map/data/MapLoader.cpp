#include "game/map/data/MapLoader.h"

#include "game/map/data/MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

namespace wf {

namespace {

using nlohmann::json;

std::string Item(const char* kind, int index) {
    return std::string(kind) + " " + std::to_string(index);
}

// Collects faults as "<source>: <item>: <what>" lines.
class FaultList {
public:
    explicit FaultList(std::string_view source) : _source(source) {}

    void Add(const std::string& item, const std::string& what) {
        _lines.push_back(_source + ": " + item + ": " + what);
    }
    bool Empty() const { return _lines.empty(); }
    std::vector<std::string> Take() { return std::move(_lines); }

private:
    std::string _source;
    std::vector<std::string> _lines;
};

// Reads typed members of one JSON object, reporting every missing, mistyped or unknown member.
class ObjectReader {
public:
    ObjectReader(const json& object, std::string item, FaultList& faults,
                 std::initializer_list<const char*> allowed)
        : _object(object), _item(std::move(item)), _faults(faults) {
        for (const auto& [key, value] : _object.items()) {
            if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }) ==
                allowed.end())
                _faults.Add(_item, "unknown member \"" + key + "\"");
        }
    }

    const json* Member(const char* key, bool required = true) {
        auto it = _object.find(key);
        if (it == _object.end()) {
            if (required)
                _faults.Add(_item, std::string("member \"") + key + "\" is missing");
            return nullptr;
        }
        return &*it;
    }

    bool Int(const char* key, int& out, bool required = true) {
        const json* v = Member(key, required);
        if (!v)
            return false;
        if (!v->is_number_integer() || v->get<long long>() < INT32_MIN || v->get<long long>() > INT32_MAX) {
            Bad(key, "an integer");
            return false;
        }
        out = v->get<int>();
        return true;
    }

    bool Float(const char* key, float& out, bool required = true) {
        const json* v = Member(key, required);
        if (!v)
            return false;
        if (!v->is_number() || !std::isfinite(v->get<double>())) {
            Bad(key, "a number");
            return false;
        }
        out = static_cast<float>(v->get<double>());
        return true;
    }

    bool String(const char* key, std::string& out, bool required = true) {
        const json* v = Member(key, required);
        if (!v)
            return false;
        if (!v->is_string()) {
            Bad(key, "a text");
            return false;
        }
        out = v->get<std::string>();
        return true;
    }

    bool Point(const char* key, glm::vec2& out) {
        const json* v = Member(key);
        if (!v)
            return false;
        if (!ParsePoint(*v, out)) {
            Bad(key, "a point [x, y]");
            return false;
        }
        return true;
    }

    bool Points(const char* key, std::vector<glm::vec2>& out) {
        const json* v = Member(key);
        if (!v)
            return false;
        if (!v->is_array()) {
            Bad(key, "an array of points [x, y]");
            return false;
        }
        out.clear();
        for (size_t i = 0; i < v->size(); ++i) {
            glm::vec2 p;
            if (!ParsePoint((*v)[i], p)) {
                _faults.Add(_item, std::string("\"") + key + "\" point " + std::to_string(i) +
                                       " must be [x, y] with two finite numbers");
                return false;
            }
            out.push_back(p);
        }
        return true;
    }

    bool Ints(const char* key, std::vector<int>& out) {
        const json* v = Member(key);
        if (!v)
            return false;
        if (!v->is_array() || !std::all_of(v->begin(), v->end(), [](const json& e) {
                return e.is_number_integer() && e.get<long long>() >= INT32_MIN &&
                       e.get<long long>() <= INT32_MAX;
            })) {
            Bad(key, "an array of integers");
            return false;
        }
        out.clear();
        for (const json& e : *v)
            out.push_back(e.get<int>());
        return true;
    }

    bool Color(const char* key, glm::vec4& out) {
        const json* v = Member(key);
        if (!v)
            return false;
        if (!v->is_string() || !ParseColor(v->get<std::string>(), out)) {
            Bad(key, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            return false;
        }
        return true;
    }

    const json* Array(const char* key) {
        const json* v = Member(key);
        if (v && !v->is_array()) {
            Bad(key, "an array");
            return nullptr;
        }
        return v;
    }

    const json* Object(const char* key) {
        const json* v = Member(key);
        if (v && !v->is_object()) {
            Bad(key, "an object");
            return nullptr;
        }
        return v;
    }

private:
    void Bad(const char* key, const char* expected) {
        _faults.Add(_item, std::string("member \"") + key + "\" must be " + expected);
    }

    static bool ParsePoint(const json& v, glm::vec2& out) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return false;
        const double x = v[0].get<double>(), y = v[1].get<double>();
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        out = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }

    static bool ParseColor(const std::string& text, glm::vec4& out) {
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
            return false;
        float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
            int value = 0;
            for (size_t d = i; d < i + 2; ++d) {
                const char ch = text[d];
                int digit;
                if (ch >= '0' && ch <= '9')
                    digit = ch - '0';
                else if (ch >= 'a' && ch <= 'f')
                    digit = ch - 'a' + 10;
                else if (ch >= 'A' && ch <= 'F')
                    digit = ch - 'A' + 10;
                else
                    return false;
                value = value * 16 + digit;
            }
            c[k] = static_cast<float>(value) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }

    const json& _object;
    std::string _item;
    FaultList& _faults;
};

bool ParseDecorKind(const std::string& name, DecorKind& out) {
    for (int k = 0; k < DecorKindCount; ++k) {
        if (name == DecorKindName(static_cast<DecorKind>(k))) {
            out = static_cast<DecorKind>(k);
            return true;
        }
    }
    return false;
}

// Fills the definition from the document; structural faults only (types, members, counts).
void Parse(const json& doc, MapDefinition& map, FaultList& faults) {
    if (!doc.is_object()) {
        faults.Add("continent", "the file must hold one JSON object");
        return;
    }
    ObjectReader root(doc, "continent", faults,
                      {"FormatVersion", "UniqueID", "Name", "Bounds", "SeaColor", "Coastline",
                       "StartCountryId", "StartAreaId", "TutorialCities", "CountriesCount", "AreasCount",
                       "CitiesCount", "Countries", "Areas", "Cities"});
    int version = 0;
    if (root.Int("FormatVersion", version) && version != MapLoader::FormatVersion)
        faults.Add("continent", "FormatVersion is " + std::to_string(version) + ", this game reads " +
                                    std::to_string(MapLoader::FormatVersion));
    root.Int("UniqueID", map.UniqueID);
    root.String("Name", map.Name, false);
    if (const json* bounds = root.Object("Bounds")) {
        ObjectReader reader(*bounds, "continent bounds", faults, {"Min", "Max"});
        reader.Point("Min", map.Bounds.Min);
        reader.Point("Max", map.Bounds.Max);
    }
    root.Color("SeaColor", map.SeaColor);
    root.Points("Coastline", map.Coastline);
    root.Int("StartCountryId", map.StartCountryId);
    root.Int("StartAreaId", map.StartAreaId);
    std::vector<int> tutorial;
    if (root.Ints("TutorialCities", tutorial)) {
        if (tutorial.size() == 2)
            map.TutorialCities = {tutorial[0], tutorial[1]};
        else
            faults.Add("continent", "TutorialCities must name exactly two cities, it names " +
                                        std::to_string(tutorial.size()));
    }

    auto readCount = [&](const char* countKey, const char* arrayKey, const json*& array) {
        int count = -1;
        const bool hasCount = root.Int(countKey, count);
        array = root.Array(arrayKey);
        if (hasCount && array && count != static_cast<int>(array->size()))
            faults.Add("continent", std::string(countKey) + " is " + std::to_string(count) + " but " +
                                        arrayKey + " holds " + std::to_string(array->size()));
    };
    const json *countries = nullptr, *areas = nullptr, *cities = nullptr;
    readCount("CountriesCount", "Countries", countries);
    readCount("AreasCount", "Areas", areas);
    readCount("CitiesCount", "Cities", cities);

    // An id that is not its array index is reported once here; later checks index by position.
    auto checkId = [&](const std::string& item, int id, size_t index) {
        if (id != static_cast<int>(index))
            faults.Add(item, "UniqueID is " + std::to_string(id) + ", expected " + std::to_string(index) +
                                 " (ids are the positions in the array, from 0)");
    };

    for (size_t i = 0; countries && i < countries->size(); ++i) {
        const std::string item = Item("country", static_cast<int>(i));
        const json& entry = (*countries)[i];
        if (!entry.is_object()) {
            faults.Add(item, "must be an object");
            continue;
        }
        CountryDefinition& country = map.Countries.emplace_back();
        ObjectReader reader(entry, item, faults,
                            {"UniqueID", "UnlockCost", "UnlockedStateColor", "UnlockedStateBorderColor",
                             "BadgePosition", "ChildAreas"});
        if (reader.Int("UniqueID", country.UniqueID))
            checkId(item, country.UniqueID, i);
        reader.Int("UnlockCost", country.UnlockCost);
        reader.Color("UnlockedStateColor", country.UnlockedStateColor);
        reader.Color("UnlockedStateBorderColor", country.UnlockedStateBorderColor);
        reader.Point("BadgePosition", country.BadgePosition);
        reader.Ints("ChildAreas", country.ChildAreas);
    }

    for (size_t i = 0; areas && i < areas->size(); ++i) {
        const std::string item = Item("area", static_cast<int>(i));
        const json& entry = (*areas)[i];
        if (!entry.is_object()) {
            faults.Add(item, "must be an object");
            continue;
        }
        AreaDefinition& area = map.Areas.emplace_back();
        ObjectReader reader(entry, item, faults,
                            {"UniqueID", "ParentCountry", "BadgePosition", "NeighbourAreas", "Cities",
                             "Decorations", "Outline"});
        if (reader.Int("UniqueID", area.UniqueID))
            checkId(item, area.UniqueID, i);
        reader.Int("ParentCountry", area.ParentCountry);
        reader.Point("BadgePosition", area.BadgePosition);
        reader.Ints("NeighbourAreas", area.NeighbourAreas);
        reader.Ints("Cities", area.Cities);
        reader.Points("Outline", area.Outline);
        const json* decorations = reader.Member("Decorations", false);
        if (decorations && !decorations->is_array()) {
            faults.Add(item, "member \"Decorations\" must be an array");
            decorations = nullptr;
        }
        for (size_t d = 0; decorations && d < decorations->size(); ++d) {
            const std::string decorItem = item + " decoration " + std::to_string(d);
            const json& decorEntry = (*decorations)[d];
            if (!decorEntry.is_object()) {
                faults.Add(decorItem, "must be an object");
                continue;
            }
            DecorationDefinition& decoration = area.Decorations.emplace_back();
            ObjectReader decorReader(decorEntry, decorItem, faults, {"Kind", "Position", "Scale"});
            std::string kind;
            if (decorReader.String("Kind", kind) && !ParseDecorKind(kind, decoration.Kind))
                faults.Add(decorItem, "Kind \"" + kind + "\" is not one of Tree, Pine, Hill, Rock");
            decorReader.Point("Position", decoration.Position);
            decorReader.Float("Scale", decoration.Scale);
        }
    }

    for (size_t i = 0; cities && i < cities->size(); ++i) {
        const std::string item = Item("city", static_cast<int>(i));
        const json& entry = (*cities)[i];
        if (!entry.is_object()) {
            faults.Add(item, "must be an object");
            continue;
        }
        CityDefinition& city = map.Cities.emplace_back();
        ObjectReader reader(entry, item, faults,
                            {"UniqueID", "ParentArea", "Position", "SetColor", "SpriteSetNum"});
        if (reader.Int("UniqueID", city.UniqueID))
            checkId(item, city.UniqueID, i);
        reader.Int("ParentArea", city.ParentArea);
        reader.Point("Position", city.Position);
        int color = 0;
        if (reader.Int("SetColor", color)) {
            if (color < 0 || color >= SpriteSetColorCount)
                faults.Add(item, "SetColor is " + std::to_string(color) + ", expected 0 to " +
                                     std::to_string(SpriteSetColorCount - 1) +
                                     " (Blue, Green, Pink, Purple, Orange)");
            else
                city.SetColor = static_cast<SpriteSetColor>(color);
        }
        reader.Int("SpriteSetNum", city.SpriteSetNum);
    }
}

bool InRange(int id, int count) {
    return id >= 0 && id < count;
}

std::string Num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string Where(glm::vec2 p) {
    return "(" + Num(p.x) + ", " + Num(p.y) + ")";
}

void CheckOutline(const std::vector<glm::vec2>& outline, const std::string& item, const char* what,
                  FaultList& faults, bool& usable) {
    usable = false;
    if (outline.size() < 3) {
        faults.Add(item, std::string(what) + " has " + std::to_string(outline.size()) +
                             " points, a polygon needs at least 3");
        return;
    }
    if (const int repeated = MapGeometry::FindRepeatedPoint(outline); repeated >= 0) {
        faults.Add(item,
                   std::string(what) + " point " + std::to_string(repeated) + " repeats the point after it");
        return;
    }
    if (auto crossing = MapGeometry::FindSelfIntersection(outline)) {
        faults.Add(item, std::string(what) + " crosses itself: edge " + std::to_string(crossing->first) +
                             " meets edge " + std::to_string(crossing->second));
        return;
    }
    if (std::abs(MapGeometry::SignedArea(outline)) < 1e-6) {
        faults.Add(item, std::string(what) + " encloses no area");
        return;
    }
    usable = true;
}

// Whether each list names valid, distinct ids; reports the first bad entry of each list.
bool CheckIdList(const std::vector<int>& ids, int count, const std::string& item, const char* listName,
                 const char* kind, FaultList& faults) {
    std::vector<char> seen(static_cast<size_t>(std::max(count, 0)), 0);
    for (int id : ids) {
        if (!InRange(id, count)) {
            faults.Add(item, std::string(listName) + " names " + kind + " " + std::to_string(id) +
                                 ", which does not exist (0 to " + std::to_string(count - 1) + ")");
            return false;
        }
        if (seen[id]) {
            faults.Add(item, std::string(listName) + " names " + kind + " " + std::to_string(id) + " twice");
            return false;
        }
        seen[id] = 1;
    }
    return true;
}

bool InsideBounds(const MapBounds& bounds, glm::vec2 p) {
    return p.x >= bounds.Min.x && p.y >= bounds.Min.y && p.x <= bounds.Max.x && p.y <= bounds.Max.y;
}

void ValidateMap(const MapDefinition& map, FaultList& faults) {
    const int countryCount = map.CountriesCount(), areaCount = map.AreasCount(),
              cityCount = map.CitiesCount();
    const std::string continent = "continent";

    if (map.UniqueID < 0)
        faults.Add(continent, "UniqueID is " + std::to_string(map.UniqueID) + ", must be 0 or more");
    if (!(map.Bounds.Min.x < map.Bounds.Max.x && map.Bounds.Min.y < map.Bounds.Max.y))
        faults.Add(continent, "Bounds Min must lie below and left of Max");
    if (countryCount == 0)
        faults.Add(continent, "has no country");
    if (areaCount == 0)
        faults.Add(continent, "has no area");
    if (cityCount == 0)
        faults.Add(continent, "has no city");
    bool coastUsable = false;
    CheckOutline(map.Coastline, continent, "Coastline", faults, coastUsable);
    for (size_t i = 0; i < map.Coastline.size(); ++i) {
        if (!InsideBounds(map.Bounds, map.Coastline[i])) {
            faults.Add(continent, "Coastline point " + std::to_string(i) + " " + Where(map.Coastline[i]) +
                                      " lies outside Bounds");
            break;
        }
    }

    for (int c = 0; c < countryCount; ++c) {
        const CountryDefinition& country = map.Countries[c];
        const std::string item = Item("country", c);
        if (country.UnlockCost < 0)
            faults.Add(item, "UnlockCost is " + std::to_string(country.UnlockCost) + ", must be 0 or more");
        if (country.ChildAreas.empty())
            faults.Add(item, "has no area in ChildAreas");
        if (CheckIdList(country.ChildAreas, areaCount, item, "ChildAreas", "area", faults)) {
            for (int a : country.ChildAreas)
                if (map.Areas[a].ParentCountry != c)
                    faults.Add(item, "ChildAreas names area " + std::to_string(a) +
                                         ", whose ParentCountry is " +
                                         std::to_string(map.Areas[a].ParentCountry));
        }
        if (coastUsable && !MapGeometry::Contains(map.Coastline, country.BadgePosition))
            faults.Add(item,
                       "BadgePosition " + Where(country.BadgePosition) + " lies off the land (Coastline)");
    }

    std::vector<char> outlineUsable(static_cast<size_t>(areaCount), 0);
    for (int a = 0; a < areaCount; ++a) {
        const AreaDefinition& area = map.Areas[a];
        const std::string item = Item("area", a);
        if (!InRange(area.ParentCountry, countryCount)) {
            faults.Add(item, "ParentCountry " + std::to_string(area.ParentCountry) + " does not exist");
        } else {
            const auto& children = map.Countries[area.ParentCountry].ChildAreas;
            if (std::find(children.begin(), children.end(), a) == children.end())
                faults.Add(item, "ParentCountry is " + std::to_string(area.ParentCountry) +
                                     ", but that country's ChildAreas does not list this area");
        }
        bool usable = false;
        CheckOutline(area.Outline, item, "Outline", faults, usable);
        outlineUsable[a] = usable;
        for (size_t i = 0; i < area.Outline.size(); ++i) {
            if (!InsideBounds(map.Bounds, area.Outline[i])) {
                faults.Add(item, "Outline point " + std::to_string(i) + " " + Where(area.Outline[i]) +
                                     " lies outside the continent's Bounds");
                break;
            }
        }

        if (CheckIdList(area.NeighbourAreas, areaCount, item, "NeighbourAreas", "area", faults)) {
            for (int n : area.NeighbourAreas) {
                if (n == a) {
                    faults.Add(item, "NeighbourAreas names the area itself");
                    continue;
                }
                const auto& back = map.Areas[n].NeighbourAreas;
                if (std::find(back.begin(), back.end(), a) == back.end())
                    faults.Add(item, "NeighbourAreas names area " + std::to_string(n) + ", but area " +
                                         std::to_string(n) + " does not name this area back");
            }
        }

        if (area.Cities.empty())
            faults.Add(item, "has no city in Cities");
        if (CheckIdList(area.Cities, cityCount, item, "Cities", "city", faults)) {
            for (int c : area.Cities)
                if (map.Cities[c].ParentArea != a)
                    faults.Add(item, "Cities names city " + std::to_string(c) + ", whose ParentArea is " +
                                         std::to_string(map.Cities[c].ParentArea));
        }

        if (usable && !MapGeometry::Contains(area.Outline, area.BadgePosition))
            faults.Add(item,
                       "BadgePosition " + Where(area.BadgePosition) + " lies outside the area's Outline");
        for (size_t d = 0; d < area.Decorations.size(); ++d) {
            const DecorationDefinition& decoration = area.Decorations[d];
            const std::string decorItem = item + " decoration " + std::to_string(d);
            if (!(decoration.Scale > 0.0f))
                faults.Add(decorItem, "Scale must be above 0");
            if (usable && !MapGeometry::Contains(area.Outline, decoration.Position))
                faults.Add(decorItem,
                           "Position " + Where(decoration.Position) + " lies outside the area's Outline");
        }
    }

    // Areas must not overlap: a shared border is fine, a crossing border is not. Box test first.
    std::vector<std::pair<glm::vec2, glm::vec2>> boxes(static_cast<size_t>(areaCount));
    for (int a = 0; a < areaCount; ++a)
        if (outlineUsable[a])
            boxes[a] = MapGeometry::BoundingBox(map.Areas[a].Outline);
    for (int a = 0; a < areaCount; ++a) {
        if (!outlineUsable[a])
            continue;
        for (int b = a + 1; b < areaCount; ++b) {
            if (!outlineUsable[b] || boxes[a].first.x > boxes[b].second.x ||
                boxes[b].first.x > boxes[a].second.x || boxes[a].first.y > boxes[b].second.y ||
                boxes[b].first.y > boxes[a].second.y)
                continue;
            const auto& pa = map.Areas[a].Outline;
            const auto& pb = map.Areas[b].Outline;
            bool crossed = false;
            for (size_t i = 0; i < pa.size() && !crossed; ++i) {
                const glm::vec2 a0 = pa[i], a1 = pa[(i + 1) % pa.size()];
                const glm::vec2 lo = glm::min(a0, a1), hi = glm::max(a0, a1);
                if (lo.x > boxes[b].second.x || hi.x < boxes[b].first.x || lo.y > boxes[b].second.y ||
                    hi.y < boxes[b].first.y)
                    continue;
                for (size_t j = 0; j < pb.size() && !crossed; ++j)
                    crossed = MapGeometry::SegmentsCrossProperly(a0, a1, pb[j], pb[(j + 1) % pb.size()]);
            }
            if (crossed)
                faults.Add(Item("area", a), "Outline overlaps the outline of area " + std::to_string(b));
        }
    }

    for (int c = 0; c < cityCount; ++c) {
        const CityDefinition& city = map.Cities[c];
        const std::string item = Item("city", c);
        if (city.SpriteSetNum < 0)
            faults.Add(item, "SpriteSetNum is " + std::to_string(city.SpriteSetNum) + ", must be 0 or more");
        if (!InRange(city.ParentArea, areaCount)) {
            faults.Add(item, "ParentArea " + std::to_string(city.ParentArea) + " does not exist");
            continue;
        }
        const AreaDefinition& area = map.Areas[city.ParentArea];
        if (std::find(area.Cities.begin(), area.Cities.end(), c) == area.Cities.end())
            faults.Add(item, "ParentArea is " + std::to_string(city.ParentArea) +
                                 ", but that area's Cities does not list this city");
        if (!outlineUsable[city.ParentArea])
            continue;
        if (!MapGeometry::Contains(area.Outline, city.Position)) {
            faults.Add(item, "Position " + Where(city.Position) + " lies outside the Outline of its area " +
                                 std::to_string(city.ParentArea));
        } else if (MapGeometry::DistanceToOutline(area.Outline, city.Position) < MapRules::CityRadius) {
            faults.Add(item, "Position " + Where(city.Position) + " is closer than " +
                                 Num(MapRules::CityRadius) +
                                 " to the border of its area: the circle would spill over it");
        }
    }

    // Cities too close together, found through a grid of MinCityDistance cells.
    {
        std::unordered_map<long long, std::vector<int>> grid;
        const float cell = MapRules::MinCityDistance;
        auto key = [](long long x, long long y) { return (x << 32) ^ (y & 0xffffffffLL); };
        for (int c = 0; c < cityCount; ++c) {
            const glm::vec2 p = map.Cities[c].Position;
            const long long gx = static_cast<long long>(std::floor(p.x / cell));
            const long long gy = static_cast<long long>(std::floor(p.y / cell));
            for (long long dx = -1; dx <= 1; ++dx)
                for (long long dy = -1; dy <= 1; ++dy) {
                    auto it = grid.find(key(gx + dx, gy + dy));
                    if (it == grid.end())
                        continue;
                    for (int other : it->second)
                        if (glm::length(map.Cities[other].Position - p) < MapRules::MinCityDistance)
                            faults.Add(Item("city", c), "lies closer than " + Num(MapRules::MinCityDistance) +
                                                            " to city " + std::to_string(other));
                }
            grid[key(gx, gy)].push_back(c);
        }
    }

    // The start and the tutorial's first road.
    if (!InRange(map.StartCountryId, countryCount))
        faults.Add(continent, "StartCountryId " + std::to_string(map.StartCountryId) + " does not exist");
    if (!InRange(map.StartAreaId, areaCount)) {
        faults.Add(continent, "StartAreaId " + std::to_string(map.StartAreaId) + " does not exist");
        return;
    }
    const AreaDefinition& start = map.Areas[map.StartAreaId];
    if (start.ParentCountry != map.StartCountryId)
        faults.Add(continent, "StartAreaId " + std::to_string(map.StartAreaId) + " belongs to country " +
                                  std::to_string(start.ParentCountry) + ", not to StartCountryId " +
                                  std::to_string(map.StartCountryId));
    const int cityA = map.TutorialCities[0], cityB = map.TutorialCities[1];
    if (!InRange(cityA, cityCount) || !InRange(cityB, cityCount)) {
        faults.Add(continent, "TutorialCities names a city that does not exist");
        return;
    }
    if (cityA == cityB) {
        faults.Add(continent, "TutorialCities names city " + std::to_string(cityA) + " twice");
        return;
    }
    for (int c : {cityA, cityB})
        if (map.Cities[c].ParentArea != map.StartAreaId)
            faults.Add(continent, "TutorialCities names city " + std::to_string(c) +
                                      ", which is not in the start area " + std::to_string(map.StartAreaId));
    const glm::vec2 a = map.Cities[cityA].Position, b = map.Cities[cityB].Position;
    if (outlineUsable[map.StartAreaId] && !MapGeometry::SegmentInside(start.Outline, a, b))
        faults.Add(continent, "the road between TutorialCities " + std::to_string(cityA) + " and " +
                                  std::to_string(cityB) + " leaves the start area");
    for (int c = 0; c < cityCount; ++c) {
        if (c == cityA || c == cityB)
            continue;
        if (MapGeometry::DistanceToSegment(map.Cities[c].Position, a, b) <
            MapRules::CityRadius + MapRules::RoadCastRadius)
            faults.Add(continent, "city " + std::to_string(c) + " lies on the road between TutorialCities " +
                                      std::to_string(cityA) + " and " + std::to_string(cityB));
    }
}

std::string JoinFaults(std::vector<std::string> lines) {
    std::string text;
    const size_t listed = std::min(lines.size(), static_cast<size_t>(MapLoader::MaxListedFaults));
    for (size_t i = 0; i < listed; ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    if (lines.size() > listed)
        text += "\n... and " + std::to_string(lines.size() - listed) + " more faults";
    return text;
}

} // namespace

MapLoadResult MapLoader::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {std::nullopt, file.string() + ": continent: the map file cannot be opened"};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return {std::nullopt, file.string() + ": continent: the map file cannot be read"};
    return LoadText(text.str(), file.string());
}

MapLoadResult MapLoader::LoadText(std::string_view text, std::string_view sourceName) {
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        return {std::nullopt, std::string(sourceName) + ": continent: not valid JSON: " + e.what()};
    }
    FaultList faults(sourceName);
    MapDefinition map;
    Parse(doc, map, faults);
    if (!faults.Empty())
        return {std::nullopt, JoinFaults(faults.Take())};
    // Builders triangulate and offset outlines; one winding everywhere saves each of them a test.
    for (AreaDefinition& area : map.Areas)
        if (MapGeometry::SignedArea(area.Outline) < 0.0)
            std::reverse(area.Outline.begin(), area.Outline.end());
    if (MapGeometry::SignedArea(map.Coastline) < 0.0)
        std::reverse(map.Coastline.begin(), map.Coastline.end());
    std::vector<std::string> problems = Validate(map, sourceName);
    if (!problems.empty())
        return {std::nullopt, JoinFaults(std::move(problems))};
    return {std::move(map), {}};
}

std::vector<std::string> MapLoader::Validate(const MapDefinition& map, std::string_view sourceName) {
    FaultList faults(sourceName);
    ValidateMap(map, faults);
    return faults.Take();
}

} // namespace wf
