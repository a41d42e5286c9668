/*
 * Builds map documents as JSON, hands them to MapLoader as text or as files, and compares the map
 * or the error text that comes back. Most documents start as a fresh parse of one committed
 * fixture, which helpers split into two areas or two countries and a test then changes in a chosen
 * place. Maps that load are in some tests written out by MapWriter and read again, so that the two
 * texts can be compared. Refusals are checked either as a complete error text or line by line,
 * after SplitFaults has cut each line into file, place and fault. The overlap test instead changes
 * a loaded map in memory and calls Validate on it directly.
 */
#include "game/map/data/MapLoader.h"

#include "game/map/data/MapGeometry.h"
#include "game/map/data/MapWriter.h"
#include "platform/core/JsonNesting.h"
#include "support/SourceDir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace wf {
namespace {

using test::SourceDir;

using nlohmann::json;

std::filesystem::path FixturePath() {
    return SourceDir() / "tests/fixtures/map/two_cities.json";
}

// Binary mode keeps the bytes as they are on disk, which the layout test needs because it compares
// the text for equality. A file that cannot be opened gives an empty string here, not an error.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parses the file anew on each call, so a caller may change its document without touching another
// test's. An absent or malformed fixture makes json::parse throw.
json Fixture() {
    return json::parse(ReadText(FixturePath()));
}

// The fixture split into two areas side by side: cities 0 and 1 in the west area, city 2 in the east.
json TwoAreas() {
    json doc = Fixture();
    doc["AreasCount"] = 2;
    doc["CitiesCount"] = 3;
    doc["Countries"][0]["ChildAreas"] = {0, 1};
    // Indexing gives a reference but this assignment copies, so the changes to west reach the
    // document when the Areas array is replaced below.
    json west = doc["Areas"][0];
    // The two outlines share the side from (0, -4) to (0, 4). Touching along a whole side must not
    // count as an overlap, since this map is expected to load.
    west["Outline"] = json::parse("[[-5, -4], [0, -4], [0, 4], [-5, 4]]");
    west["BadgePosition"] = {-2.5, 2.5};
    west["Decorations"][0]["Position"] = {-2.5, -2.5};
    west["NeighbourAreas"] = {1};
    // Copied after west was changed, so east keeps each member that is not set again here, its
    // ParentCountry among them.
    json east = west;
    east["UniqueID"] = 1;
    east["Outline"] = json::parse("[[0, -4], [5, -4], [5, 4], [0, 4]]");
    east["BadgePosition"] = {2.5, 2.5};
    // The copied decoration stands at (-2.5, -2.5), in the west half, so the east area starts
    // without one. Empty braces would not make a JSON array, hence json::array().
    east["Decorations"] = json::array();
    east["NeighbourAreas"] = {0};
    east["Cities"] = {2};
    doc["Areas"] = {west, east};
    // Each city is now 1.5 from the nearest side of the west area and the two are 2 apart, clear
    // of the limits of 0.25 and 1 that the broken cases below run into.
    doc["Cities"][0]["Position"] = {-3.5, 0};
    doc["Cities"][1]["Position"] = {-1.5, 0};
    json third = doc["Cities"][1];
    third["UniqueID"] = 2;
    third["ParentArea"] = 1;
    third["Position"] = {2.5, 0};
    doc["Cities"].push_back(third);
    return doc;
}

// The two areas as two countries of one area each, the west one the start, at the given key prices.
json TwoCountries(int westPrice, int eastPrice) {
    json doc = TwoAreas();
    doc["CountriesCount"] = 2;
    // A copy of the first country, so members not set here stay equal in both. Its ChildAreas
    // still names both areas at this point; each country is given its own single area below.
    json east = doc["Countries"][0];
    east["UniqueID"] = 1;
    east["ChildAreas"] = {1};
    east["BadgePosition"] = {2.5, 2.5};
    east["UnlockCost"] = eastPrice;
    doc["Countries"][0]["ChildAreas"] = {0};
    doc["Countries"][0]["UnlockCost"] = westPrice;
    doc["Countries"].push_back(east);
    // The link is held on both sides: the country lists the area and the area names the country.
    // Without this line area 1 would still name country 0, which no longer lists it, and the map
    // would be refused.
    doc["Areas"][1]["ParentCountry"] = 1;
    return doc;
}

// The counts of areas and cities are checked as ranges, so the continent can be edited within them
// without a change here, while the number of countries is fixed.
TEST(MapLoaderTest, AcceptsTheCommittedContinentAndTheFixture) {
    const MapLoadResult continent = MapLoader::LoadFile(SourceDir() / "content/map/continent_0.json");
    ASSERT_TRUE(continent.Ok()) << continent.Error;
    EXPECT_EQ(continent.Map->UniqueID, 0);
    EXPECT_EQ(continent.Map->CountriesCount(), 5);
    EXPECT_GE(continent.Map->AreasCount(), 25);
    EXPECT_LE(continent.Map->AreasCount(), 35);
    EXPECT_GE(continent.Map->CitiesCount(), 100);
    EXPECT_LE(continent.Map->CitiesCount(), 150);

    const MapLoadResult fixture = MapLoader::LoadFile(FixturePath());
    ASSERT_TRUE(fixture.Ok()) << fixture.Error;
    const MapDefinition& map = *fixture.Map;
    EXPECT_EQ(map.CountriesCount(), 1);
    EXPECT_EQ(map.AreasCount(), 1);
    ASSERT_EQ(map.CitiesCount(), 2);
    EXPECT_EQ(map.Cities[1].SetColor, SpriteSetColor::Pink);
    EXPECT_EQ(map.Cities[1].SpriteSetNum, 1);
    EXPECT_EQ(map.Cities[1].Position, glm::vec2(2, 0));
    ASSERT_EQ(map.Areas[0].Decorations.size(), 1u);
    EXPECT_EQ(map.Areas[0].Decorations[0].Kind, DecorKind::Tree);
    // A colour byte becomes a fraction of 255: 0x9C is 156, so red comes out near 0.612.
    EXPECT_FLOAT_EQ(map.Countries[0].UnlockedStateColor.r, 0x9C / 255.0f);
    // Shows that the two-area document loads before it is broken on purpose, so a refusal in a
    // later case comes from that case's own change.
    EXPECT_TRUE(MapLoader::LoadText(TwoAreas().dump(), "two_areas.json").Ok())
        << MapLoader::LoadText(TwoAreas().dump(), "two_areas.json").Error;
}

// The start country's one area awards one key: a neighbour at one key opens, at two it never does. A
// continent reset lets a player open either country first, so the start country's price counts too.
TEST(MapLoaderTest, RefusesAContinentWithADeadEndNamingTheStuckCountriesAndTheirKeys) {
    struct Case {
        int WestPrice, EastPrice;
        const char* Error; // empty: the map loads
    };
    // At 0 and 2, opening country 0 gives 1 key against a price of 2, while starting from country
    // 1 works because country 0 costs nothing. At 3 and 1 the start country can pay for its
    // neighbour, but a player who opens country 1 first has 1 key against 3. At 1 and 1 either
    // order pays exactly.
    const std::vector<Case> cases = {
        {0, 1, ""},
        {1, 1, ""},
        {0, 2,
         "dead_end.json: the continent cannot be finished: starting from country 0 (the start country), a "
         "player who opens country 0 holds 1 key, and the cheapest closed country, 1, costs 2"},
        {3, 1,
         "dead_end.json: the continent cannot be finished: starting from country 1 (opened first for free "
         "after a reset), a player who opens country 1 holds 1 key, and the cheapest closed country, 0, "
         "costs 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.WestPrice) + " and " + std::to_string(c.EastPrice) + " keys");
        const MapLoadResult result =
            MapLoader::LoadText(TwoCountries(c.WestPrice, c.EastPrice).dump(2), "dead_end.json");
        EXPECT_EQ(result.Ok(), std::string(c.Error).empty());
        // Comparing the whole text also shows that a map that loads leaves Error empty and that a
        // dead end is reported without further fault lines.
        EXPECT_EQ(result.Error, c.Error);
    }
}

// Two things are checked: the committed bytes are what the writer produces, and writing, reading
// and writing again changes nothing. A hand edit that is valid but laid out differently fails at
// the first comparison.
TEST(MapLoaderTest, CommittedFilesAreInTheWritersLayoutAndReadBackUnchanged) {
    for (const std::filesystem::path& file : {SourceDir() / "content/map/continent_0.json", FixturePath()}) {
        const MapLoadResult loaded = MapLoader::LoadFile(file);
        ASSERT_TRUE(loaded.Ok()) << loaded.Error;
        const std::string written = MapWriter::ToText(*loaded.Map);
        EXPECT_EQ(written, ReadText(file)) << file;
        const MapLoadResult again = MapLoader::LoadText(written, "rewritten");
        ASSERT_TRUE(again.Ok()) << again.Error;
        EXPECT_EQ(MapWriter::ToText(*again.Map), written);
    }
}

// The reader takes "-0" for the integer 0: a negative zero must be written so that a map written
// back reads as the text it was written as.
TEST(MapLoaderTest, NegativeZeroWritesBackAsTheSameText) {
    json doc = Fixture();
    doc["Cities"][0]["Position"] = json::array({-2.0, -0.0});
    const MapLoadResult loaded = MapLoader::LoadText(doc.dump(), "negative_zero.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error;
    const std::string written = MapWriter::ToText(*loaded.Map);
    const MapLoadResult again = MapLoader::LoadText(written, "rewritten");
    ASSERT_TRUE(again.Ok()) << again.Error;
    // The texts are compared and not the positions, because -0.0 equals 0.0 as a number and a lost
    // sign would go unnoticed.
    EXPECT_EQ(MapWriter::ToText(*again.Map), written);
}

TEST(MapLoaderTest, OutlinesComeOutCounterClockwise) {
    json doc = Fixture();
    // These corners run clockwise, giving a signed area of -80 for the 10 by 8 rectangle. Loading
    // has to turn the order round, for the coastline as well as for the area, so that both come
    // out positive.
    doc["Areas"][0]["Outline"] = json::parse("[[-5, 4], [5, 4], [5, -4], [-5, -4]]");
    doc["Coastline"] = doc["Areas"][0]["Outline"];
    const MapLoadResult result = MapLoader::LoadText(doc.dump(), "clockwise.json");
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_GT(MapGeometry::SignedArea(result.Map->Areas[0].Outline), 0.0);
    EXPECT_GT(MapGeometry::SignedArea(result.Map->Coastline), 0.0);
}

// A failure to open comes back in the result and not as an exception. The two searches leave the
// rest of the wording free.
TEST(MapLoaderTest, MissingFileIsReportedWithItsPath) {
    const MapLoadResult result = MapLoader::LoadFile("/nonexistent/continent_9.json");
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.Error.find("/nonexistent/continent_9.json"), std::string::npos) << result.Error;
    EXPECT_NE(result.Error.find("cannot be opened"), std::string::npos) << result.Error;
}

struct BrokenCase {
    const char* Name;
    // Called when the loop reaches the case, so each case builds a document of its own and none
    // sees another's change.
    std::function<json()> Make;
    const char* Place; // the path in the file the message must name ("" for the continent as a whole)
    const char* Fault; // and what it must say there
};

// One fault line split as "<file>: <place>: <what>", or "<file>: <what>" for the continent as a
// whole; a place is a path and holds no space.
struct FaultLine {
    std::string File, Place, What;
};

// For example "a.json: Cities[1]: SetColor is 7" gives the place Cities[1], while "a.json:
// CitiesCount is 3 but Cities holds 2" has no second separator and leaves Place empty. A line with
// no separator at all becomes File, with What empty.
std::vector<FaultLine> SplitFaults(const std::string& error) {
    std::vector<FaultLine> faults;
    std::istringstream lines(error);
    for (std::string line; std::getline(lines, line);) {
        FaultLine fault;
        const size_t fileEnd = line.find(": ");
        fault.File = line.substr(0, fileEnd);
        fault.What = fileEnd == std::string::npos ? "" : line.substr(fileEnd + 2);
        const size_t placeEnd = fault.What.find(": ");
        // The test for a space keeps a colon inside a message from being read as the end of a
        // place: in "a.json: not valid JSON: number overflow" the words before the second colon
        // stay part of What.
        if (placeEnd != std::string::npos && fault.What.substr(0, placeEnd).find(' ') == std::string::npos) {
            fault.Place = fault.What.substr(0, placeEnd);
            fault.What = fault.What.substr(placeEnd + 2);
        }
        faults.push_back(fault);
    }
    return faults;
}

// The document is taken by value, changed and returned, which lets a case be written as one
// expression and leaves the caller's document alone.
json With(json doc, const std::function<void(json&)>& change) {
    change(doc);
    return doc;
}

TEST(MapLoaderTest, RejectsBrokenFilesNamingFileItemAndFault) {
    const std::vector<BrokenCase> cases = {
        {"count differs", [] { return With(Fixture(), [](json& d) { d["CitiesCount"] = 3; }); }, "",
         "CitiesCount is 3 but Cities holds 2"},
        {"id is not its index",
         [] { return With(Fixture(), [](json& d) { d["Cities"][1]["UniqueID"] = 5; }); }, "Cities[1]",
         "UniqueID is 5, expected 1"},
        {"city in a missing area",
         [] { return With(Fixture(), [](json& d) { d["Cities"][1]["ParentArea"] = 4; }); }, "Cities[1]",
         "ParentArea 4 does not exist"},
        {"area does not list its city",
         [] { return With(Fixture(), [](json& d) { d["Areas"][0]["Cities"] = {0}; }); }, "Cities[1]",
         "that area's Cities does not list this city"},
        {"area lists a city twice",
         [] { return With(Fixture(), [](json& d) {
                  // Both ids exist and belong here, so the repeat of city 1 is the thing at fault.
                  d["Areas"][0]["Cities"] = {0, 1, 1};
              }); }, "Areas[0]",
         "names city 1 twice"},
        {"area in a missing country",
         [] { return With(Fixture(), [](json& d) { d["Areas"][0]["ParentCountry"] = 2; }); }, "Areas[0]",
         "ParentCountry 2 does not exist"},
        {"country does not list its area",
         [] { return With(Fixture(), [](json& d) { d["Countries"][0]["ChildAreas"] = json::array(); }); },
         "Areas[0]", "that country's ChildAreas does not list this area"},
        {"area is its own neighbour",
         [] { return With(Fixture(), [](json& d) { d["Areas"][0]["NeighbourAreas"] = {0}; }); }, "Areas[0]",
         "NeighbourAreas names the area itself"},
        {"neighbour to a missing area",
         [] { return With(Fixture(), [](json& d) { d["Areas"][0]["NeighbourAreas"] = {3}; }); }, "Areas[0]",
         "names area 3, which does not exist"},
        {"one-sided neighbours",
         [] { return With(TwoAreas(), [](json& d) { d["Areas"][1]["NeighbourAreas"] = json::array(); }); },
         "Areas[0]", "area 1 does not name this area back"},
        {"areas overlap",
         [] {
             return With(TwoAreas(), [](json& d) {
                 // The left side moves from x = 0 to about x = -1, so a strip inside the west area
                 // is covered twice. The pair is reported once, under the lower area number.
                 d["Areas"][1]["Outline"] = json::parse("[[-1, -4], [5, -4], [5, 4], [-1, 3]]");
             });
         },
         "Areas[0]", "overlaps the outline of area 1"},
        {"outline crosses itself",
         [] {
             return With(Fixture(), [](json& d) {
                 // The first and third edges are the two diagonals of the rectangle and cross at
                 // (0, 0).
                 d["Areas"][0]["Outline"] = json::parse("[[-5, -4], [5, 4], [5, -4], [-5, 4]]");
             });
         },
         "Areas[0]", "Outline crosses itself"},
        {"outline of two points",
         [] {
             return With(Fixture(),
                         [](json& d) { d["Areas"][0]["Outline"] = json::parse("[[-5, -4], [5, 4]]"); });
         },
         "Areas[0]", "a polygon needs at least 3"},
        {"outline without area",
         [] {
             return With(Fixture(), [](json& d) {
                 // The triangle has a base of 10 and a height of 0.0000001, so its area is
                 // 0.0000005: not quite zero, yet it must count as none.
                 d["Areas"][0]["Outline"] = json::parse("[[-5, 0], [5, 0], [0, 0.0000001]]");
             });
         },
         "Areas[0]", "encloses no area"},
        {"outline repeats a point",
         [] {
             return With(Fixture(), [](json& d) {
                 // Points 1 and 2 are equal. Points are counted from 0 and the message names the
                 // earlier of the pair.
                 d["Areas"][0]["Outline"] = json::parse("[[-5, -4], [5, -4], [5, -4], [5, 4], [-5, 4]]");
             });
         },
         "Areas[0]", "point 1 repeats the point after it"},
        {"coastline crosses itself",
         [] {
             return With(Fixture(), [](json& d) {
                 d["Coastline"] = json::parse("[[-5, -4], [5, 4], [5, -4], [-5, 4]]");
             });
         },
         "", "Coastline crosses itself"},
        {"city outside its area",
         [] { return With(Fixture(), [](json& d) {
                  d["Cities"][1]["Position"] = {7, 0};
              }); }, "Cities[1]",
         "lies outside the Outline of its area 0"},
        {"city on the border",
         [] { return With(Fixture(), [](json& d) {
                  // Inside the outline, unlike the case before, but too near its right side: the
                  // distance to the border is a rule of its own.
                  d["Cities"][1]["Position"] = {4.9, 0};
              }); }, "Cities[1]",
         "closer than 0.25 to the border"},
        {"cities on top of each other",
         [] { return With(Fixture(), [](json& d) {
                  d["Cities"][1]["Position"] = {-1.5, 0};
              }); }, "Cities[1]",
         "closer than 1 to city 0"},
        {"colour family out of range",
         [] { return With(Fixture(), [](json& d) { d["Cities"][1]["SetColor"] = 7; }); }, "Cities[1]",
         "SetColor is 7"},
        {"negative style",
         [] { return With(Fixture(), [](json& d) { d["Cities"][0]["SpriteSetNum"] = -1; }); }, "Cities[0]",
         "SpriteSetNum is -1"},
        {"missing member", [] { return With(Fixture(), [](json& d) { d["Cities"][0].erase("Position"); }); },
         "Cities[0].Position", "missing"},
        {"wrong type", [] { return With(Fixture(), [](json& d) { d["Areas"][0]["UniqueID"] = "zero"; }); },
         "Areas[0].UniqueID",
         "expected an integer from -2147483648 to 2147483647, found the string \"zero\""},
        {"misspelt member", [] { return With(Fixture(), [](json& d) { d["Areas"][0]["Neighbors"] = {1}; }); },
         "Areas[0].Neighbors", "unknown member"},
        {"bad colour",
         [] { return With(Fixture(), [](json& d) { d["Countries"][0]["UnlockedStateColor"] = "green"; }); },
         "Countries[0].UnlockedStateColor",
         "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found the string \"green\""},
        {"negative key price",
         [] { return With(Fixture(), [](json& d) { d["Countries"][0]["UnlockCost"] = -1; }); },
         "Countries[0]", "UnlockCost is -1"},
        {"badge outside its area",
         [] { return With(Fixture(), [](json& d) {
                  d["Areas"][0]["BadgePosition"] = {9, 0};
              }); }, "Areas[0]",
         "BadgePosition (9, 0) lies outside the area's Outline"},
        {"unknown decoration",
         [] { return With(Fixture(), [](json& d) { d["Areas"][0]["Decorations"][0]["Kind"] = "Cactus"; }); },
         "Areas[0].Decorations[0].Kind",
         "expected one of \"Tree\", \"Pine\", \"Hill\", \"Rock\", found the string \"Cactus\""},
        {"newer format", [] { return With(Fixture(), [](json& d) { d["FormatVersion"] = 2; }); }, "",
         "FormatVersion is 2"},
        {"missing start area", [] { return With(Fixture(), [](json& d) { d["StartAreaId"] = 3; }); }, "",
         "StartAreaId 3 does not exist"},
        {"start area in another country",
         [] { return With(TwoCountries(0, 1), [](json& d) { d["StartCountryId"] = 1; }); }, "",
         "belongs to country 0, not to StartCountryId 1"},
        {"a country's areas not joined",
         [] {
             return With(TwoAreas(), [](json& d) {
                 // Both lists are emptied so that they still agree. Emptying just one would bring
                 // up the fault of one-sided neighbours instead.
                 d["Areas"][0]["NeighbourAreas"] = json::array();
                 d["Areas"][1]["NeighbourAreas"] = json::array();
             });
         },
         "Countries[0]", "area 1 is not joined to area 0 through neighbouring areas of the country"},
        {"one tutorial city", [] { return With(Fixture(), [](json& d) { d["TutorialCities"] = {0}; }); },
         "TutorialCities", "expected an array of 2, found an array of 1"},
        {"tutorial city twice", [] { return With(Fixture(), [](json& d) {
                                         d["TutorialCities"] = {1, 1};
                                     }); },
         "", "names city 1 twice"},
        {"tutorial city outside the start area",
         [] { return With(TwoAreas(), [](json& d) {
                  // City 2 exists but stands in the east area, while the start area is area 0.
                  d["TutorialCities"] = {0, 2};
              }); }, "",
         "city 2, which is not in the start area 0"},
        {"a city on the first road",
         [] {
             return With(Fixture(), [](json& d) {
                 // The count, the Cities array and the area's own list are all brought up to
                 // three, so that the document breaks the rule about the road and not the ones
                 // about counts and links.
                 d["CitiesCount"] = 3;
                 json middle = d["Cities"][1];
                 middle["UniqueID"] = 2;
                 middle["Position"] = {0, 0.3};
                 d["Cities"].push_back(middle);
                 d["Areas"][0]["Cities"] = {0, 1, 2};
             });
         },
         "", "city 2 lies on the road between TutorialCities 0 and 1"},
        {"first road leaves the start area",
         [] {
             return With(Fixture(), [](json& d) {
                 // A U-shaped area: the straight road between the arms crosses the notch.
                 d["Areas"][0]["Outline"] =
                     json::parse("[[-5, -4], [5, -4], [5, 4], [1, 4], [1, -1], [-1, -1], [-1, 4], [-5, 4]]");
                 d["Coastline"] = d["Areas"][0]["Outline"];
                 // The notch reaches down to y = -1, so badges and decoration are moved to y =
                 // -2.5, in the base of the U, where they stay inside the new outline.
                 d["Areas"][0]["BadgePosition"] = {0, -2.5};
                 d["Countries"][0]["BadgePosition"] = {0, -2.5};
                 d["Areas"][0]["Decorations"][0]["Position"] = {-3, -2.5};
                 // One city stands in each arm at y = 2. The straight road between them is inside
                 // the area up to x = -1, outside it across the notch, and inside again from x =
                 // 1.
                 d["Cities"][0]["Position"] = {-3, 2};
                 d["Cities"][1]["Position"] = {3, 2};
             });
         },
         "", "the road between TutorialCities 0 and 1 leaves the start area"},
        {"not an object", [] { return json::array({1}); }, "", "expected an object, found an array of 1"},
        {"entry not an object", [] { return With(Fixture(), [](json& d) { d["Countries"][0] = 3; }); },
         "Countries[0]", "expected an object, found the number 3"},
        {"point of one number",
         [] { return With(Fixture(), [](json& d) { d["Cities"][1]["Position"] = {2}; }); },
         "Cities[1].Position", "expected an array of 2 numbers, found an array of 1"},
        {"number in a point of an outline",
         [] { return With(Fixture(), [](json& d) {
                  // The first number is valid, so the place has to lead down to the second number
                  // of the third point, [2][1], and not stop at the outline.
                  d["Areas"][0]["Outline"][2] = {5, "four"};
              }); },
         "Areas[0].Outline[2][1]", "expected a number, found the string \"four\""},
        {"id list of text",
         [] { return With(Fixture(), [](json& d) {
                  d["Countries"][0]["ChildAreas"] = {0, "one"};
              }); },
         "Countries[0].ChildAreas[1]", "expected an integer"},
        {"not a finite point",
         [] { return With(Fixture(), [](json& d) {
                  // JSON has no way to write infinity as a number, but the reader takes the string
                  // "Infinity" as one, unlike "four" above. The point is then refused for not
                  // being finite.
                  d["Cities"][1]["Position"] = {"Infinity", 0};
              }); },
         "Cities[1].Position", "(inf, 0) is not a point of finite numbers"},
        {"a city beyond any map",
         [] { return With(Fixture(), [](json& d) {
                  // 3e38 still fits a float, whose largest value is about 3.4e38, so it passes the
                  // range check for numbers and is caught by the limit on distance.
                  d["Cities"][1]["Position"] = {3e38, 0};
              }); },
         "Cities[1].Position", "lies farther than 100000 from the origin"},
        {"bounds beyond the range of a float",
         [] { return With(Fixture(), [](json& d) {
                  // 1e39 fits a double but not a float. It is refused as a single number, which is
                  // why the place ends in [0], whereas the distance limit names the whole point.
                  d["Bounds"]["Max"] = {1e39, 38};
              }); }, "Bounds.Max[0]",
         "expected a number within float range, found the number 1e+39"},
        {"a city at 1e300",
         [] { return With(Fixture(), [](json& d) {
                  d["Cities"][0]["Position"] = {0, 1e300};
              }); },
         "Cities[0].Position[1]", "expected a number within float range"},
        {"a decoration of a giant's scale",
         [] { return With(Fixture(), [](json& d) { d["Areas"][0]["Decorations"][0]["Scale"] = 1e30; }); },
         "Areas[0].Decorations[0].Scale", "is not a finite number within 100000"},
        {"not a finite scale",
         [] { return With(Fixture(), [](json& d) { d["Areas"][0]["Decorations"][0]["Scale"] = "NaN"; }); },
         "Areas[0].Decorations[0].Scale", "is not a finite number"},
        {"unknown member at the top",
         [] { return With(Fixture(), [](json& d) { d["Seacolor"] = "#000000"; }); }, "Seacolor",
         "unknown member"},
    };
    for (const BrokenCase& c : cases) {
        const MapLoadResult result = MapLoader::LoadText(c.Make().dump(2), "tests/two_cities.json");
        EXPECT_FALSE(result.Ok()) << c.Name;
        const std::vector<FaultLine> faults = SplitFaults(result.Error);
        // One matching line is enough, because a single change may bring up other faults too. File
        // and Place must match exactly, while Fault may be a part of the message.
        const bool found = std::any_of(faults.begin(), faults.end(), [&](const FaultLine& f) {
            return f.File == "tests/two_cities.json" && f.Place == c.Place &&
                   f.What.find(c.Fault) != std::string::npos;
        });
        // An expectation rather than an assertion, so the remaining cases still run, and the full
        // error is printed to show what was said instead.
        EXPECT_TRUE(found) << c.Name << ": no line names \"" << c.Place << "\" with \"" << c.Fault
                           << "\" in:\n"
                           << result.Error;
    }
}

// A designer fixes a file in one go: every fault of form is listed, each at its own place, not only
// the first.
TEST(MapLoaderTest, ReportsEveryFaultOfFormTogether) {
    json doc = Fixture();
    doc["CitiesCount"] = 5;
    doc["Countries"][0]["Typo"] = 1;
    doc["Areas"][0]["Decorations"][0]["Scale"] = "big";
    doc["Areas"][0]["Outline"][1] = {5, -4, 0};
    doc["Cities"][0]["Position"] = "here";
    doc["Cities"][1].erase("ParentArea");
    const MapLoadResult result = MapLoader::LoadText(doc.dump(), "many.json");
    ASSERT_FALSE(result.Ok());
    // The order of the lines counts. Places follow the names of the members, Areas before Cities
    // before Countries, which is the sorted order nlohmann::json keeps them in, and the fault in
    // the count comes last.
    EXPECT_EQ(result.Error,
              "many.json: Areas[0].Decorations[0].Scale: expected a number, found the string \"big\"\n"
              "many.json: Areas[0].Outline[1]: expected an array of 2 numbers, found an array of 3\n"
              "many.json: Cities[0].Position: expected an array of 2 numbers, found the string \"here\"\n"
              "many.json: Cities[1].ParentArea: missing\n"
              "many.json: Countries[0].Typo: unknown member\n"
              "many.json: CitiesCount is 5 but Cities holds 2");
}

TEST(MapLoaderTest, OverlapsAreFoundBetweenEveryPairOfAreasAndOnlyThere) {
    const MapLoadResult loaded = MapLoader::LoadText(TwoAreas().dump(), "two_areas.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error;
    MapDefinition map = *loaded.Map;
    // A square across the border of areas 0 and 1, and a triangle far from everything.
    AreaDefinition across = map.Areas[1];
    // An area's id must equal its index, so the two areas added at the end become 2 and 3.
    across.UniqueID = 2;
    // The square reaches one unit into each of the two areas, which themselves share no more than
    // the side at x = 0.
    across.Outline = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    AreaDefinition apart = map.Areas[1];
    apart.UniqueID = 3;
    apart.Outline = {{20, 20}, {21, 20}, {21, 21}};
    map.Areas.push_back(across);
    map.Areas.push_back(apart);
    std::vector<std::string> overlaps;
    // The new areas are copies that no country lists, so Validate finds other faults as well.
    // Those lines are left out to compare the overlaps alone.
    for (const std::string& line : MapLoader::Validate(map, "four"))
        if (line.find("overlaps") != std::string::npos)
            overlaps.push_back(line);
    // Four areas make six pairs, and exactly two of them overlap. Comparing the whole list also
    // catches a pair reported twice or in both directions.
    EXPECT_EQ(overlaps, (std::vector<std::string>{"four: Areas[0]: Outline overlaps the outline of area 2",
                                                  "four: Areas[1]: Outline overlaps the outline of area 2"}));
}

TEST(MapLoaderTest, RejectsTextThatIsNotJson) {
    const MapLoadResult result = MapLoader::LoadText("{\"FormatVersion\": 1,", "broken.json");
    EXPECT_FALSE(result.Ok());
    // rfind with position 0 matches at the start of the text or not at all. What follows the
    // prefix is left open.
    EXPECT_EQ(result.Error.rfind("broken.json: not valid JSON: ", 0), 0u) << result.Error;
}

// A number JSON can write but a double cannot hold is a fault of the file, not a reason to stop.
TEST(MapLoaderTest, NumbersBeyondADoubleAreFaultsOfTheFile) {
    for (const std::string& number : {std::string("1e400"), std::string("-1e400"), std::string(400, '7')}) {
        json doc = Fixture();
        // A json value cannot hold 1e400, so an unusual number marks the spot and is replaced in
        // the finished text. Its six characters must appear in the dump as written, or replace
        // would throw.
        doc["Cities"][1]["Position"] = {4242.5, 0};
        std::string text = doc.dump();
        text.replace(text.find("4242.5"), 6, number);
        const MapLoadResult result = MapLoader::LoadText(text, "huge.json");
        EXPECT_FALSE(result.Ok()) << number;
        EXPECT_EQ(result.Error, "huge.json: not valid JSON: number overflow parsing '" + number + "'");
    }
}

// Nesting deeper than any map has is refused before the parser (and every recursive walk of the
// document after it) sees it.
TEST(MapLoaderTest, NestingDeeperThanAnyReaderTakesIsAFaultOfTheFile) {
    json doc = Fixture();
    doc["Cities"][1]["Position"] = {4242.5, 0};
    std::string text = doc.dump();
    // As many brackets are closed as opened, so the text is well formed and its depth is the one
    // thing wrong with it.
    text.replace(text.find("4242.5"), 6, std::string(100000, '[') + std::string(100000, ']'));
    const MapLoadResult result = MapLoader::LoadText(text, "deep.json");
    EXPECT_FALSE(result.Ok());
    const std::string nesting = "deep.json: not valid JSON: arrays and objects nested deeper than " +
                                std::to_string(MaxJsonNesting) + " levels, at byte ";
    // The byte offset that ends the message is left out of the comparison. A shorter error fails
    // as unequal, since substr then returns what there is.
    EXPECT_EQ(result.Error.substr(0, nesting.size()), nesting);
}

// The size is asked before anything is read: a file far larger than any map is refused whole.
TEST(MapLoaderTest, RefusesAFileLargerThanAnyMapBeforeReadingIt) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("wf_map_oversized_" + std::to_string(::getpid()) + ".json");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the file is resized. The process id in the name keeps test runs at the same time apart.
    std::ofstream(file) << Fixture().dump();
    // One byte over the limit, the smallest size that must be refused.
    std::filesystem::resize_file(file, MapLoader::MaxFileBytes + 1); // sparse: costs no disk
    const MapLoadResult result = MapLoader::LoadFile(file);
    // Removed before the expectations, so the file is gone even when one of them fails.
    std::filesystem::remove(file);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.Error, file.string() + ": the map file holds " +
                                std::to_string(MapLoader::MaxFileBytes + 1) + " bytes, more than the " +
                                std::to_string(MapLoader::MaxFileBytes) + " a map may have");
}

// Opening a stream on a folder can succeed on Linux and fail only when it is read, so this checks
// that a folder is reported in the same words as a file that cannot be opened.
TEST(MapLoaderTest, AFolderIsNoMapFile) {
    const MapLoadResult result = MapLoader::LoadFile(SourceDir() / "content/map");
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.Error.find("cannot be opened"), std::string::npos) << result.Error;
}

TEST(MapLoaderTest, ListsManyFaultsButNotEndlessly) {
    json doc = Fixture();
    // Set to the final number of cities, 2 from the fixture and 58 added below, and each new city
    // is also listed by the area, so that the crowding is what fills the list.
    doc["CitiesCount"] = 60;
    for (int i = 2; i < 60; ++i) {
        json city = doc["Cities"][1];
        city["UniqueID"] = i;
        city["Position"] = {2, 0}; // every extra city on top of city 1
        doc["Cities"].push_back(city);
        doc["Areas"][0]["Cities"].push_back(i);
    }
    const MapLoadResult result = MapLoader::LoadText(doc.dump(), "crowded.json");
    ASSERT_FALSE(result.Ok());
    // The lines are separated by newlines with none after the last, hence the 1 added. The limit
    // is allowed one line more, which says that there are more faults.
    const auto lineCount = std::count(result.Error.begin(), result.Error.end(), '\n') + 1;
    EXPECT_EQ(lineCount, MapLoader::MaxListedFaults + 1);
    EXPECT_NE(result.Error.find("more faults"), std::string::npos);
}

} // namespace
} // namespace wf
