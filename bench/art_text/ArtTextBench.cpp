// Start-up cost of painting the game's art atlas and of taking it from the atlas cache, and
// per-frame cost of laying text out, each beside a baseline run in the same program: one shape over
// the same number of pixels, one plain read of the cache file's bytes (the floor a load can reach),
// and decoding the same UTF-8 bytes without laying them out.
#include "game/art/SpriteCatalog.h"
#include "platform/art/ArtAtlas.h"
#include "platform/art/ArtAtlasCache.h"
#include "platform/art/SdfCanvas.h"
#include "platform/core/ReadWholeFile.h"
#include "platform/text/FontSet.h"
#include "platform/text/TextLayout.h"
#include "platform/text/Utf8.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace {

void BM_ArtAtlasBuild(benchmark::State& state) {
    for (auto _ : state) {
        wf::ArtAtlas atlas(wf::SpriteCatalog());
        benchmark::DoNotOptimize(atlas.Pixels().data());
    }
}
BENCHMARK(BM_ArtAtlasBuild)->Unit(benchmark::kMillisecond);

// Baseline: one circle over a canvas as large as the atlas, every pixel evaluated once.
void BM_Baseline_OneShapePerAtlasPixel(benchmark::State& state) {
    static const wf::ArtAtlas sized(wf::SpriteCatalog());
    // Its edge runs through every pixel, so no tile is skipped or filled without asking it.
    const wf::Shape everywhereEdge{[](glm::vec2) { return 0.0f; }};
    for (auto _ : state) {
        wf::SdfCanvas canvas(sized.Width(), sized.Height(), 1.0f);
        canvas.Fill(everywhereEdge, wf::Paint::Solid({1, 1, 1, 1}));
        benchmark::DoNotOptimize(canvas.PixelAt(0, 0));
    }
}
BENCHMARK(BM_Baseline_OneShapePerAtlasPixel)->Unit(benchmark::kMillisecond);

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

const std::string Paragraph =
    "Drag from city to city to build roads. Every car that arrives pays money and experience; "
    "a level gained opens one more area. \xE5\x8A\xA0\xE8\xBD\xBD ... Keys open further countries.";

wf::FontSet& Fonts() {
    static wf::FontSet fonts;
    return fonts;
}

void BM_TextLayoutParagraph(benchmark::State& state) {
    wf::TextStyle style;
    style.PixelSize = 32;
    style.BoxWidth = 600.0f;
    style.Align = wf::TextAlign::Center;
    wf::TextLayout::Lay(Fonts().Regular(), Paragraph, style); // glyphs packed once, as after the first frame
    for (auto _ : state) {
        wf::TextLayout layout = wf::TextLayout::Lay(Fonts().Regular(), Paragraph, style);
        benchmark::DoNotOptimize(layout.Quads().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(Paragraph.size()));
}
BENCHMARK(BM_TextLayoutParagraph);

// Baseline: decoding the same bytes, the least a layout must do.
void BM_Baseline_DecodeParagraph(benchmark::State& state) {
    for (auto _ : state) {
        std::u32string text = wf::DecodeUtf8(Paragraph);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(Paragraph.size()));
}
BENCHMARK(BM_Baseline_DecodeParagraph);

} // namespace
