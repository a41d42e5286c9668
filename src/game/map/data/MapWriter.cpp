/*
 * Turns a map definition into JSON text laid out by hand and saves it. ToText appends the members
 * to one string in a fixed order, so the same definition gives the same text, while the small
 * helpers above it each format one kind of value. WriteFile sends that string to disk. The map is
 * not checked here, and member names and the version number have to stay in step with what
 * MapLoader reads.
 */
#include "game/map/data/MapWriter.h"

#include "game/map/data/MapLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

namespace wf {

namespace {

// Counted in characters with the indent and trailing comma, but without the newline.
constexpr size_t LineWidth = 110;

// to_chars without a precision gives the shortest text that reads back as the same float, and it
// ignores the locale, so the decimal mark is a point: 0.1f becomes "0.1", not "0.100000001".
std::string Exact(float v) {
    // The reader takes "-0" for the integer 0: a negative zero is written as the zero it reads back as.
    if (v == 0.0f) {
        // The comparison above is true for both zeros, so this assignment drops the sign.
        v = 0.0f;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    // to_chars adds no terminating null, so the end pointer sets the length.
    return std::string(buffer, result.ptr);
}

std::string Point(glm::vec2 p) {
    return "[" + Exact(p.x) + ", " + Exact(p.y) + "]";
}

std::string Ints(const std::vector<int>& ids) {
    std::string text = "[";
    for (size_t i = 0; i < ids.size(); ++i)
        text += (i ? ", " : "") + std::to_string(ids[i]);
    return text + "]";
}

// Gives a quoted "#RRGGBB", or "#RRGGBBAA" when alpha is below 1. Channels are clamped first, so
// each fits two hex digits: 0.5 becomes 127.5, rounds to 128 and is written as 80.
std::string ColorText(glm::vec4 c) {
    static const char* digits = "0123456789ABCDEF";
    std::string text = "#";
    const int channels = c.a >= 1.0f ? 3 : 4;
    for (int i = 0; i < channels; ++i) {
        const int v = static_cast<int>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
        text += digits[v >> 4];
        text += digits[v & 15];
    }
    return "\"" + text + "\"";
}

// A point list wrapped to the line width, each line indented.
std::string PointBlock(const std::vector<glm::vec2>& points, const std::string& indent) {
    std::string text = "[\n";
    std::string line = indent;
    for (size_t i = 0; i < points.size(); ++i) {
        std::string item = Point(points[i]) + (i + 1 < points.size() ? "," : "");
        // A line breaks only once it holds a point, so an item wider than the limit gets its own
        // line instead of leaving an empty one. The extra 1 is the joining space.
        if (line.size() > indent.size() && line.size() + 1 + item.size() > LineWidth) {
            text += line + "\n";
            line = indent;
        }
        line += (line.size() > indent.size() ? " " : "") + item;
    }
    if (line.size() > indent.size())
        text += line + "\n";
    // The closing bracket sits two spaces left of the points, level with the member's name, so
    // indent needs at least two characters.
    return text + indent.substr(0, indent.size() - 2) + "]";
}

} // namespace

std::string MapWriter::ToText(const MapDefinition& map) {
    std::string t = "{\n";
    t += "  \"FormatVersion\": " + std::to_string(MapLoader::FormatVersion) + ",\n";
    t += "  \"UniqueID\": " + std::to_string(map.UniqueID) + ",\n";
    // The JSON library adds the quotes and escapes quotes, backslashes and control characters in
    // the name.
    t += "  \"Name\": " + nlohmann::json(map.Name).dump() + ",\n";
    t += "  \"Bounds\": {\"Min\": " + Point(map.Bounds.Min) + ", \"Max\": " + Point(map.Bounds.Max) + "},\n";
    t += "  \"SeaColor\": " + ColorText(map.SeaColor) + ",\n";
    t += "  \"StartCountryId\": " + std::to_string(map.StartCountryId) + ",\n";
    t += "  \"StartAreaId\": " + std::to_string(map.StartAreaId) + ",\n";
    t += "  \"TutorialCities\": " + Ints({map.TutorialCities[0], map.TutorialCities[1]}) + ",\n";
    t += "  \"CountriesCount\": " + std::to_string(map.CountriesCount()) + ",\n";
    t += "  \"AreasCount\": " + std::to_string(map.AreasCount()) + ",\n";
    t += "  \"CitiesCount\": " + std::to_string(map.CitiesCount()) + ",\n";
    t += "  \"Coastline\": " + PointBlock(map.Coastline, "    ") + ",\n";

    t += "  \"Countries\": [\n";
    for (size_t i = 0; i < map.Countries.size(); ++i) {
        const CountryDefinition& c = map.Countries[i];
        t += "    {\"UniqueID\": " + std::to_string(c.UniqueID) +
             ", \"UnlockCost\": " + std::to_string(c.UnlockCost) +
             ", \"UnlockedStateColor\": " + ColorText(c.UnlockedStateColor) +
             ", \"UnlockedStateBorderColor\": " + ColorText(c.UnlockedStateBorderColor) +
             ", \"BadgePosition\": " + Point(c.BadgePosition) + ", \"ChildAreas\": " + Ints(c.ChildAreas) +
             "}" + (i + 1 < map.Countries.size() ? "," : "") + "\n";
    }
    t += "  ],\n";

    t += "  \"Areas\": [\n";
    for (size_t i = 0; i < map.Areas.size(); ++i) {
        const AreaDefinition& a = map.Areas[i];
        t += "    {\n";
        t += "      \"UniqueID\": " + std::to_string(a.UniqueID) + ",\n";
        t += "      \"ParentCountry\": " + std::to_string(a.ParentCountry) + ",\n";
        t += "      \"BadgePosition\": " + Point(a.BadgePosition) + ",\n";
        t += "      \"NeighbourAreas\": " + Ints(a.NeighbourAreas) + ",\n";
        t += "      \"Cities\": " + Ints(a.Cities) + ",\n";
        t += "      \"Decorations\": [";
        for (size_t d = 0; d < a.Decorations.size(); ++d) {
            const DecorationDefinition& decoration = a.Decorations[d];
            // The comma leads each decoration but the first. An empty list therefore closes on the
            // same line as "[]".
            t += std::string(d ? "," : "") + "\n        {\"Kind\": \"" + DecorKindName(decoration.Kind) +
                 "\", \"Position\": " + Point(decoration.Position) +
                 ", \"Scale\": " + Exact(decoration.Scale) + "}";
        }
        t += a.Decorations.empty() ? "],\n" : "\n      ],\n";
        t += "      \"Outline\": " + PointBlock(a.Outline, "        ") + "\n";
        t += std::string("    }") + (i + 1 < map.Areas.size() ? "," : "") + "\n";
    }
    t += "  ],\n";

    t += "  \"Cities\": [\n";
    for (size_t i = 0; i < map.Cities.size(); ++i) {
        const CityDefinition& c = map.Cities[i];
        // The colour set is written as its enum number, so reordering the enum would change the
        // meaning of saved maps.
        t += "    {\"UniqueID\": " + std::to_string(c.UniqueID) +
             ", \"ParentArea\": " + std::to_string(c.ParentArea) + ", \"Position\": " + Point(c.Position) +
             ", \"SetColor\": " + std::to_string(static_cast<int>(c.SetColor)) +
             ", \"SpriteSetNum\": " + std::to_string(c.SpriteSetNum) + "}" +
             (i + 1 < map.Cities.size() ? "," : "") + "\n";
    }
    t += "  ]\n}\n";
    return t;
}

// Returns false if the file cannot be opened or written; missing folders are not created. Binary
// mode keeps "\n" as it is on every platform.
bool MapWriter::WriteFile(const MapDefinition& map, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << ToText(map);
    // Buffered text may reach the disk only here, so closing comes before the final state is
    // tested; otherwise a late write failure would be missed.
    out.close();
    return static_cast<bool>(out);
}

} // namespace wf
