// Loading a map whose coastline has many points: the two-city fixture with its coastline replaced
// by N points, read and checked by MapLoader::LoadText. Two shapes: a round, wobbly coast (the
// kind a generator makes) and a comb of long horizontal teeth, where every edge spans the whole
// map from west to east, so a search that narrows by x alone meets every other edge. The work of
// both must grow with N log N, not with N squared: compare the times at 10 000 and 100 000 points.
#include "game/map/data/MapLoader.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <string>

namespace {

using nlohmann::json;

json Fixture() {
    std::ifstream in(WAYFARE_FIXTURE_MAP);
    std::ostringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// An oval coast round the fixture's land, 5.6 by 4.6 with a wobble of seven bays.
json RoundCoast(int points) {
    json coast = json::array();
    for (int i = 0; i < points; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / points;
        const double wobble = 1.0 + 0.05 * std::sin(7.0 * angle);
        coast.push_back({5.6 * wobble * std::cos(angle), 4.6 * wobble * std::sin(angle)});
    }
    return coast;
}

// Teeth from x = -5 to x = 5 climbing from y = -4 to y = 4, closed by a spine at x = -5.5.
json CombCoast(int points) {
    json coast = json::array();
    const int teeth = points - 2;
    for (int i = 0; i < teeth; ++i) {
        coast.push_back({i % 2 == 0 ? -5.0 : 5.0, -4.0 + 8.0 * i / teeth});
    }
    coast.push_back({-5.5, 4.5});
    coast.push_back({-5.5, -4.5});
    return coast;
}

template <json (*Coast)(int)> void BM_LoadCoastline(benchmark::State& state) {
    json doc = Fixture();
    doc["Coastline"] = Coast(static_cast<int>(state.range(0)));
    doc["Countries"][0]["BadgePosition"] = {-5.25, 0.0}; // on the land of both shapes
    const std::string text = doc.dump();
    for (auto _ : state) {
        const wf::MapLoadResult result = wf::MapLoader::LoadText(text, "coast.json");
        if (!result.Ok()) {
            state.SkipWithError(result.Error.c_str());
            break;
        }
        benchmark::DoNotOptimize(result.Map->Coastline.data());
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK_TEMPLATE(BM_LoadCoastline, RoundCoast)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_TEMPLATE(BM_LoadCoastline, CombCoast)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
