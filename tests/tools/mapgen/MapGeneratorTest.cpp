/*
 * Generates continents from option sets and holds them to what the game needs of a map: it passes
 * the loader's validation, each country is one connected piece, and its key prices can be played
 * through. The two helpers above the tests carry the shared rules; one returns a bool, while the
 * other raises its own test failures, so callers name the map for it. Maps are checked straight
 * from the generator, except the largest, which goes through a file first. Option counts that
 * cannot make a map must end in an exception instead of a result.
 */
#include "mapgen/MapGenerator.h"

#include "game/map/data/Finishability.h"
#include "game/map/data/MapGeometry.h"
#include "game/map/data/MapLoader.h"
#include "game/map/data/MapWriter.h"

#include <filesystem>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <queue>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace wf {
namespace {

// Whether the areas of each country reach one another through neighbours inside the country.
bool CountriesAreConnected(const MapDefinition& map) {
    // Floods each country from its first child area, so a country must have at least one. Area ids
    // serve as indices into map.Areas and into seen.
    for (const CountryDefinition& country : map.Countries) {
        std::vector<char> seen(map.Areas.size(), 0);
        std::queue<int> queue;
        queue.push(country.ChildAreas.front());
        seen[country.ChildAreas.front()] = 1;
        size_t reached = 0;
        while (!queue.empty()) {
            const int at = queue.front();
            queue.pop();
            ++reached;
            // Neighbours over the border are not entered: two halves of a country that touch only
            // through another country count as separate.
            for (int n : map.Areas[at].NeighbourAreas)
                if (!seen[n] && map.Areas[n].ParentCountry == country.UniqueID) {
                    // Marked when queued, not when popped, so an area with several neighbours in
                    // the queue enters it once and reached counts distinct areas.
                    seen[n] = 1;
                    queue.push(n);
                }
        }
        if (reached != country.ChildAreas.size())
            return false;
    }
    return true;
}

// The key economy of a generated map: finishable from every first country by the loader's own rule,
// prices that never fall from one country to the next nor ask more than the country's own keys, and
// the cheapest order from the start leaving MapGenerator::SpareKeys at each purchase (or buying free
// while fewer are held).
void ExpectKeyPricesPlayWell(const MapDefinition& map, const std::string& which) {
    // The checks below run for many maps; the trace adds this map's name to each failure raised in
    // this scope.
    SCOPED_TRACE(which);
    std::vector<KeyedCountry> countries;
    std::vector<int> firsts;
    for (const CountryDefinition& country : map.Countries) {
        // A country is worth as many keys as it has areas, so one with 5 areas may cost at most 5
        // in the check below.
        countries.push_back({country.UnlockCost, static_cast<int>(country.ChildAreas.size())});
        firsts.push_back(country.UniqueID);
    }
    const FinishVerdict verdict = Finishability::Check(countries, firsts);
    EXPECT_TRUE(verdict.Ok()) << "dead end from country " << verdict.FirstCountry << " with " << verdict.Keys
                              << " keys against " << verdict.CheapestPrice;
    // Starts at 1 because each price is compared with the one before: 0, 2, 2, 3 passes, while 0,
    // 3, 2 fails at country 2.
    for (size_t c = 1; c < countries.size(); ++c) {
        EXPECT_LE(countries[c].UnlockCost, countries[c].Keys) << "country " << c;
        EXPECT_GE(countries[c].UnlockCost, countries[c - 1].UnlockCost) << "country " << c;
    }
    const std::vector<Finishability::Purchase> order =
        Finishability::CheapestOrder(countries, map.StartCountryId);
    // The start country is already owned, so a full order buys one fewer than there are. A
    // single-country map gives an empty order and skips the loop.
    EXPECT_EQ(order.size(), countries.size() - 1);
    for (const Finishability::Purchase& p : order) {
        // Were SpareKeys 2, a player holding 5 keys could be asked for 3 at most, and one holding
        // 1 must get the country free.
        if (p.KeysBefore >= MapGenerator::SpareKeys) {
            EXPECT_GE(p.KeysBefore - p.Price, MapGenerator::SpareKeys)
                << "country " << p.Country << " costs " << p.Price << " of " << p.KeysBefore << " keys";
        } else {
            EXPECT_EQ(p.Price, 0) << "country " << p.Country << " with " << p.KeysBefore << " keys";
        }
    }
}

TEST(MapGeneratorTest, DefaultSizedContinentsOverSeveralSeedsAreValidGameMaps) {
    for (std::uint64_t seed : {1u, 2u, 3u, 17u, 99u, 12345u}) {
        MapGeneratorOptions options;
        options.Seed = seed;
        const MapGeneratorResult result = MapGenerator::Generate(options);
        // Fatal, because the map is dereferenced next; it ends the whole test, so later seeds are
        // not tried.
        ASSERT_TRUE(result.Map) << "seed " << seed << ": " << result.Error;
        const MapDefinition& map = *result.Map;
        EXPECT_TRUE(MapLoader::Validate(map, "generated").empty()) << "seed " << seed;
        EXPECT_EQ(map.CountriesCount(), options.Countries);
        EXPECT_EQ(map.AreasCount(), options.Areas);
        EXPECT_EQ(map.CitiesCount(), options.Cities);
        EXPECT_TRUE(CountriesAreConnected(map)) << "seed " << seed;

        // The start: area 0 of country 0, roomy, its first two cities a short clear road apart.
        EXPECT_EQ(map.StartAreaId, 0);
        EXPECT_EQ(map.StartCountryId, 0);
        EXPECT_GE(map.Areas[0].Cities.size(), 4u) << "seed " << seed;
        // TutorialCities holds indices into map.Cities.
        const glm::vec2 a = map.Cities[map.TutorialCities[0]].Position;
        const glm::vec2 b = map.Cities[map.TutorialCities[1]].Position;
        EXPECT_LT(glm::length(a - b), 7.0f) << "seed " << seed << ": the first road should fit on one screen";

        // Sized for a phone: a portrait continent some 40 to 60 units wide.
        const auto [lo, hi] = MapGeometry::BoundingBox(map.Coastline);
        // The bounds are five units wider on each side than the intended range, leaving room for
        // variation between seeds.
        EXPECT_GE(hi.x - lo.x, 35.0f) << "seed " << seed;
        EXPECT_LE(hi.x - lo.x, 65.0f) << "seed " << seed;
        EXPECT_GT(hi.y - lo.y, hi.x - lo.x) << "seed " << seed;

        // The areas tile the land: together they cover what the coastline encloses.
        double areaSum = 0.0;
        for (const AreaDefinition& area : map.Areas)
            areaSum += MapGeometry::SignedArea(area.Outline);
        // The tolerance is a thousandth of the summed area: 2 for a sum of 2000. A gap between
        // areas makes the sum too small, an overlap too large. Areas are signed, so outlines and
        // coastline must also wind the same way.
        EXPECT_NEAR(areaSum, MapGeometry::SignedArea(map.Coastline), 1e-3 * areaSum) << "seed " << seed;

        for (const CityDefinition& city : map.Cities) {
            EXPECT_GE(static_cast<int>(city.SetColor), 0);
            EXPECT_LT(city.SpriteSetNum, options.Styles);
        }
    }
}

TEST(MapGeneratorTest, SameOptionsMakeTheSameMapAndOtherSeedsAnother) {
    MapGeneratorOptions options;
    options.Seed = 42;
    // Comparing the written text covers whatever the writer saves, without a field-by-field
    // comparison of maps.
    const std::string first = MapWriter::ToText(*MapGenerator::Generate(options).Map);
    EXPECT_EQ(MapWriter::ToText(*MapGenerator::Generate(options).Map), first);
    options.Seed = 43;
    EXPECT_NE(MapWriter::ToText(*MapGenerator::Generate(options).Map), first);
}

TEST(MapGeneratorTest, BenchmarkSizedContinentIsWrittenAndLoads) {
    MapGeneratorOptions options;
    options.Seed = 5;
    options.Countries = 8;
    options.Areas = 240;
    options.Cities = 1200;
    const MapGeneratorResult result = MapGenerator::Generate(options);
    ASSERT_TRUE(result.Map) << result.Error;
    // The process id keeps test processes running at the same time from sharing a file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("wayfare_mapgen_large_" + std::to_string(::getpid()) + ".json");
    ASSERT_TRUE(MapWriter::WriteFile(*result.Map, file));
    const MapLoadResult loaded = MapLoader::LoadFile(file);
    // Removed before the load is asserted, so a failed load does not leave the file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(loaded.Ok()) << loaded.Error;
    // Counted on the loaded map, so areas or cities lost in writing or reading show up here.
    EXPECT_EQ(loaded.Map->CitiesCount(), 1200);
    EXPECT_EQ(loaded.Map->AreasCount(), 240);
    EXPECT_TRUE(CountriesAreConnected(*loaded.Map));
    ExpectKeyPricesPlayWell(*loaded.Map, "1 200 cities");
}

TEST(MapGeneratorTest, KeyPricesLeaveNoDeadEndAndKeysToSpareForEverySeedAndSize) {
    struct Size {
        int Countries, Areas, Cities;
    };
    // Small maps where the size does not matter to the prices, up to the 16 countries searched set by
    // set, then a few of the shipped size and above.
    const std::vector<Size> small = {{1, 2, 5},    {2, 3, 8},    {2, 6, 12},   {3, 5, 10},   {3, 9, 16},
                                     {4, 8, 14},   {5, 10, 18},  {5, 30, 40},  {6, 13, 20},  {8, 16, 26},
                                     {10, 22, 34}, {12, 25, 40}, {14, 30, 45}, {16, 32, 48}, {16, 50, 70}};
    // 15 sizes by 12 seeds make 180 maps, so the name passed on gives the size and seed needed to
    // repeat a failure.
    for (const Size& size : small) {
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            MapGeneratorOptions options;
            options.Seed = seed;
            options.Countries = size.Countries;
            options.Areas = size.Areas;
            options.Cities = size.Cities;
            const std::string which = std::to_string(size.Countries) + " countries, " +
                                      std::to_string(size.Areas) + " areas, seed " + std::to_string(seed);
            const MapGeneratorResult result = MapGenerator::Generate(options);
            ASSERT_TRUE(result.Map) << which << ": " << result.Error;
            ExpectKeyPricesPlayWell(*result.Map, which);
        }
    }
    // The counts stay at the option defaults here; only the seed changes.
    for (std::uint64_t seed : {3u, 4u, 5u}) {
        MapGeneratorOptions options;
        options.Seed = seed;
        const MapGeneratorResult result = MapGenerator::Generate(options);
        ASSERT_TRUE(result.Map) << result.Error;
        ExpectKeyPricesPlayWell(*result.Map, "default size, seed " + std::to_string(seed));
    }
}

TEST(MapGeneratorTest, CountsThatCannotMakeAMapAreRefusedByName) {
    struct Case {
        int Countries, Areas, Cities;
        const char* Option;
    };
    // The refusals sit close to sizes accepted above: one country with 1 area is refused but with
    // 2 is made, and 30 areas with 32 cities are refused but with 40 are made.
    const std::vector<Case> cases = {
        {0, 30, 125, "countries"},
        {6, 5, 125, "areas"},
        {1, 1, 10, "areas"},
        {5, 30, 32, "cities"},
    };
    for (const Case& c : cases) {
        MapGeneratorOptions options;
        options.Countries = c.Countries;
        options.Areas = c.Areas;
        options.Cities = c.Cities;
        try {
            MapGenerator::Generate(options);
            // Reached only when Generate returns normally, which is the failure here.
            ADD_FAILURE() << "no error for " << c.Option;
        } catch (const std::invalid_argument& e) {
            // Searching backwards from position 0 can match only at the very start, so the message
            // must begin with the option's name; naming it later on gives npos and fails.
            EXPECT_EQ(std::string(e.what()).rfind(c.Option, 0), 0u) << e.what();
        }
    }
}

} // namespace
} // namespace wf
