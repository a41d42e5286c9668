// Start-up cost of the game's art atlas painted against taken from the atlas cache, beside a
// baseline run in the same program: one plain read of the cache file's bytes, the floor a load
// from the cache can reach.
#include "game/art/SpriteCatalog.h"
#include "platform/art/ArtAtlas.h"
#include "platform/art/ArtAtlasCache.h"
#include "platform/core/ReadWholeFile.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

// One cache file for the whole run, written by painting once.
const wf::ArtAtlasCache& Cache() {
    static const wf::ArtAtlasCache cache = [] {
        wf::ArtAtlasCache c(std::filesystem::temp_directory_path() / "wayfare_bench_art_atlas.cache",
                            wf::SpriteArtVersion);
        std::filesystem::remove(c.File());
        const wf::ArtAtlas painted(wf::SpriteCatalog(), &c);
        return c;
    }();
    return cache;
}

void BM_ArtAtlasPainted(benchmark::State& state) {
    for (auto _ : state) {
        wf::ArtAtlas atlas(wf::SpriteCatalog());
        benchmark::DoNotOptimize(atlas.Pixels().data());
    }
}
BENCHMARK(BM_ArtAtlasPainted)->Unit(benchmark::kMillisecond);

void BM_ArtAtlasFromCache(benchmark::State& state) {
    const wf::ArtAtlasCache& cache = Cache();
    for (auto _ : state) {
        wf::ArtAtlas atlas(wf::SpriteCatalog(), &cache);
        benchmark::DoNotOptimize(atlas.Pixels().data());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(cache.File())));
}
BENCHMARK(BM_ArtAtlasFromCache)->Unit(benchmark::kMillisecond);

// Baseline: the same bytes read from the same file in one sized read, nothing checked or parsed.
void BM_Baseline_ReadCacheFileBytes(benchmark::State& state) {
    const wf::ArtAtlasCache& cache = Cache();
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const auto read = wf::ReadWholeFile(cache.File());
        bytes += static_cast<std::int64_t>(read->size());
        benchmark::DoNotOptimize(read->data());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_Baseline_ReadCacheFileBytes)->Unit(benchmark::kMillisecond);

} // namespace
