// Road building's city search on a continent-sized map: 1 000 city circles (radius 0.3) spread over
// 60 x 100 units, plus closed areas' blocking polygons on their own layer. Each query is measured
// with the grid and, as the baseline, testing every collider.
#include "platform/physics2d/PhysicsWorld2D.h"

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>
#include <random>
#include <vector>

namespace {

constexpr std::uint32_t CityMask = 8;
constexpr int CityCount = 1000;
constexpr int QueryCount = 256;

struct Continent {
    wf::PhysicsWorld2D World;
    std::vector<glm::vec2> Cities;
    std::vector<wf::Collider2D> CityColliders;
    std::vector<std::pair<glm::vec2, glm::vec2>> LongDrags;  // city to any city of the continent
    std::vector<std::pair<glm::vec2, glm::vec2>> ShortDrags; // city to a city at most 10 units away
};

Continent& TheContinent() {
    static Continent continent = [] {
        Continent c;
        std::mt19937 random(2024);
        std::uniform_real_distribution<float> x(0.0f, 60.0f);
        std::uniform_real_distribution<float> y(0.0f, 100.0f);
        for (int i = 0; i < CityCount; ++i) {
            const glm::vec2 at{x(random), y(random)};
            c.Cities.push_back(at);
            wf::ColliderSettings2D settings;
            settings.Placement.Position = at;
            settings.Layer = 3;
            c.CityColliders.push_back(c.World.CreateCircle({{0, 0}, 0.3f}, settings));
        }
        // 60 closed areas, 10 x 10 squares on the blocking layer, half of them switched off.
        for (int i = 0; i < 60; ++i) {
            wf::ColliderSettings2D settings;
            settings.Placement.Position = {10.0f * (i % 6), 10.0f * (i / 6)};
            settings.Layer = 6;
            settings.Enabled = i % 2 == 0;
            c.World.CreatePolygon(wf::PolygonShape2D{{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}}, settings);
        }
        std::uniform_int_distribution<int> pick(0, CityCount - 1);
        while (c.LongDrags.size() < QueryCount) {
            c.LongDrags.emplace_back(c.Cities[pick(random)], c.Cities[pick(random)]);
        }
        while (c.ShortDrags.size() < QueryCount) {
            const glm::vec2 a = c.Cities[pick(random)];
            const glm::vec2 b = c.Cities[pick(random)];
            if (glm::distance(a, b) <= 10.0f) {
                c.ShortDrags.emplace_back(a, b);
            }
        }
        return c;
    }();
    return continent;
}

// Arguments: 0 = every collider (baseline) / 1 = grid; 0 = short drags / 1 = across the continent.
void Configure(benchmark::State& state, Continent& c) {
    c.World.SetBroadPhaseEnabled(state.range(0) == 1);
    state.SetLabel(std::string(state.range(0) == 1 ? "grid" : "every collider (baseline)") +
                   (state.range(1) == 1 ? ", across the continent" : ", drags up to 10 units"));
}

// Runs `cast(from, to, hits)` over the drag set that the second argument picks, counting hits.
template <class Cast> void RunCasts(benchmark::State& state, Cast&& cast) {
    Continent& c = TheContinent();
    Configure(state, c);
    const auto& drags = state.range(1) == 1 ? c.LongDrags : c.ShortDrags;
    std::vector<wf::RaycastHit2D> hits;
    std::size_t i = 0, hitCount = 0;
    for (auto _ : state) {
        const auto& [from, to] = drags[i++ % drags.size()];
        cast(c.World, from, to, hits);
        hitCount += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits/query"] = benchmark::Counter(static_cast<double>(hitCount) / state.iterations());
}

void BM_LineCast(benchmark::State& state) {
    RunCasts(state, [](const wf::PhysicsWorld2D& world, glm::vec2 from, glm::vec2 to, auto& hits) {
        world.LineCast(from, to, CityMask, hits);
    });
}

void BM_CircleCast(benchmark::State& state) {
    RunCasts(state, [](const wf::PhysicsWorld2D& world, glm::vec2 from, glm::vec2 to, auto& hits) {
        world.CircleCast(from, 0.25f, to - from, glm::distance(from, to), CityMask, hits);
    });
}

// One blocked-road test: a line cast against the blocking layer only.
void BM_BlockingLineCast(benchmark::State& state) {
    RunCasts(state, [](const wf::PhysicsWorld2D& world, glm::vec2 from, glm::vec2 to, auto& hits) {
        world.LineCast(from, to, 64, hits);
    });
}

// Moving every city once, then one query: the cost of the lazy grid rebuild.
void BM_MoveAllThenLineCast(benchmark::State& state) {
    Continent& c = TheContinent();
    Configure(state, c);
    std::vector<wf::RaycastHit2D> hits;
    float shift = 0.0f;
    for (auto _ : state) {
        shift = shift == 0.0f ? 0.01f : 0.0f;
        for (std::size_t k = 0; k < c.Cities.size(); ++k) {
            c.World.SetPosition(c.CityColliders[k], c.Cities[k] + glm::vec2(shift, 0.0f));
        }
        c.World.LineCast(c.LongDrags[0].first, c.LongDrags[0].second, CityMask, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}

const auto Arguments = [](benchmark::internal::Benchmark* b) { b->ArgsProduct({{0, 1}, {0, 1}}); };

BENCHMARK(BM_LineCast)->Apply(Arguments);
BENCHMARK(BM_CircleCast)->Apply(Arguments);
BENCHMARK(BM_BlockingLineCast)->Apply(Arguments);
BENCHMARK(BM_MoveAllThenLineCast)->Args({0, 1})->Args({1, 1});

} // namespace
