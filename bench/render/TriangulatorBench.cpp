// Triangulating an area fill of many points: a star of 97 spikes round a centre with N corners,
// half of them reflex. Each ear is tried only against the reflex corners near it, so the time grows
// far slower than N squared, but not linearly: measured, about N^1.5 (1.7 ms at 10 000 corners,
// 56 ms at 100 000), because the ears cut late in a spike are long triangles that cover many grid
// cells, and clipped corners stay listed in their cells. The Complexity() line reports the fit.
#include "platform/render/Triangulator.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

std::vector<glm::vec2> SpikyOutline(int points) {
    std::vector<glm::vec2> outline;
    for (int i = 0; i < points; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / points;
        const double radius = 10.0 + 4.0 * std::sin(97.0 * angle) + 0.5 * std::sin(13.0 * angle);
        outline.push_back({float(radius * std::cos(angle)), float(radius * std::sin(angle))});
    }
    return outline;
}

void BM_EarClipSpikyOutline(benchmark::State& state) {
    const std::vector<glm::vec2> outline = SpikyOutline(static_cast<int>(state.range(0)));
    std::vector<std::uint32_t> triangles;
    for (auto _ : state) {
        triangles.clear();
        if (!wf::Triangulator::EarClip(outline, triangles)) {
            state.SkipWithError("the outline did not triangulate cleanly");
            break;
        }
        benchmark::DoNotOptimize(triangles.data());
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_EarClipSpikyOutline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
