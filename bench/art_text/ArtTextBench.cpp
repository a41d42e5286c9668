// Start-up cost of painting the game's art atlas and of taking it from the atlas cache, and
// per-frame cost of laying text out, each beside a baseline run in the same program: a plain loop
// that paints one anti-aliased circle into every pixel of an image as large as the atlas (the floor
// of painting those pixels at all; the canvas's own fill of one shape over them stands between),
// one plain read of the cache file's bytes (the floor a load can reach), and decoding the same UTF-8
// bytes without laying them out.
#include "game/art/SpriteCatalog.h"
#include "platform/art/ArtAtlas.h"
#include "platform/art/ArtAtlasCache.h"
#include "platform/art/SdfCanvas.h"
#include "platform/core/ReadWholeFile.h"
#include "platform/text/FontSet.h"
#include "platform/text/TextLayout.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <glm/vec4.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void BM_ArtAtlasBuild(benchmark::State& state) {
    for (auto _ : state) {
        wf::ArtAtlas atlas(wf::SpriteCatalog());
        benchmark::DoNotOptimize(atlas.Pixels().data());
    }
}
BENCHMARK(BM_ArtAtlasBuild)->Unit(benchmark::kMillisecond);

const wf::ArtAtlas& SizedAtlas() {
    static const wf::ArtAtlas sized(wf::SpriteCatalog());
    return sized;
}

void SetAtlasPixels(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(SizedAtlas().Width()) *
                            SizedAtlas().Height());
}

// The canvas's fill path with one shape over a canvas as large as the atlas, every pixel evaluated.
void BM_SdfCanvasFill_OneShapePerAtlasPixel(benchmark::State& state) {
    const wf::ArtAtlas& sized = SizedAtlas();
    // Its edge runs through every pixel, so no tile is skipped or filled without asking it.
    const wf::Shape everywhereEdge{[](glm::vec2) { return 0.0f; }};
    for (auto _ : state) {
        wf::SdfCanvas canvas(sized.Width(), sized.Height(), 1.0f);
        canvas.Fill(everywhereEdge, wf::Paint::Solid({1, 1, 1, 1}));
        benchmark::DoNotOptimize(canvas.PixelAt(0, 0));
    }
    SetAtlasPixels(state);
}
BENCHMARK(BM_SdfCanvasFill_OneShapePerAtlasPixel)->Unit(benchmark::kMillisecond);

// Baseline: a plain loop over the same pixels of a premultiplied float image, each one a circle's
// distance, its one-pixel anti-aliased coverage and a "source over" of a solid colour.
void BM_Baseline_PlainLoopOverAtlasPixels(benchmark::State& state) {
    const int width = SizedAtlas().Width(), height = SizedAtlas().Height();
    const float cx = 0.5f * static_cast<float>(width), cy = 0.5f * static_cast<float>(height);
    const float radius = 0.45f * static_cast<float>(std::min(width, height));
    const glm::vec4 colour{0.9f, 0.5f, 0.2f, 1.0f};
    // Made once: the floor is the painting, not the page faults of a fresh 30 MB image.
    std::vector<glm::vec4> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (auto _ : state) {
        for (int y = 0; y < height; ++y) {
            const float dy = static_cast<float>(y) + 0.5f - cy;
            glm::vec4* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            for (int x = 0; x < width; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - cx;
                const float distance = std::sqrt(dx * dx + dy * dy) - radius;
                const float a = std::clamp(0.5f - distance, 0.0f, 1.0f) * colour.a;
                row[x] = glm::vec4(colour.r * a, colour.g * a, colour.b * a, a) + row[x] * (1.0f - a);
            }
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    SetAtlasPixels(state);
}
BENCHMARK(BM_Baseline_PlainLoopOverAtlasPixels)->Unit(benchmark::kMillisecond);

// One cache file for the whole run, written by painting once.
const wf::ArtAtlasCache& Cache() {
    static const wf::ArtAtlasCache cache = [] {
        wf::ArtAtlasCache c(std::filesystem::temp_directory_path() /
                                ("wayfare_bench_art_atlas_" + std::to_string(::getpid()) + ".cache"),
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
