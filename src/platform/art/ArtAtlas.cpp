/*
 * Turns a list of sprite recipes into one RGBA8 image with named regions, either read back from a
 * cache or painted afresh. The constructor appends the toolkit's recipes, checks the whole list
 * and maps each name to its index, then fills _image by one of the two routes. Regions stand in
 * recipe order on both routes, and Find depends on that, because the map holds indices into them.
 */
#include "platform/art/ArtAtlas.h"

#include "platform/art/ArtAtlasCache.h"
#include "platform/art/PngWriter.h"
#include "platform/art/SdfCanvas.h"
#include "platform/art/ShelfPacker.h"
#include "platform/art/ToolkitSprites.h"
#include "platform/core/Log.h"
#include "platform/core/ParallelFor.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fmt/format.h>
#include <glm/common.hpp>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <vector>

namespace wf {
namespace {

// Fifteen building-sized sprites a shelf: the game's whole catalogue fits in 2048 x 1024, within
// the 2048 texture size every GLES 3.0 device supports.
constexpr int AtlasWidth = 2048;
constexpr int MaxAtlasHeight = 4096;

// Gives the smallest power of two that is at least v: 700 becomes 1024, 1024 stays, and 0 or less
// gives 1.
int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) {
        p *= 2;
    }
    return p;
}

} // namespace

ArtAtlas::ArtAtlas(std::vector<SpriteRecipe> recipes, const ArtAtlasCache* cache) {
    for (SpriteRecipe& r : ToolkitSprites()) {
        recipes.push_back(std::move(r));
    }
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const SpriteRecipe& r = recipes[i];
        // Checked here, before any packing, so that the error can name the sprite.
        if (!r.Paint || r.Size.x < 1 || r.Size.y < 1) {
            throw std::invalid_argument(
                fmt::format("recipes: sprite \"{}\" has no paint function or a size of {} x {}", r.Name,
                            r.Size.x, r.Size.y));
        }
        // emplace refuses a name already present, so a recipe called "white" clashes with the
        // toolkit's own.
        if (!_byName.emplace(r.Name, i).second) {
            throw std::invalid_argument(fmt::format("recipes: two sprites are called \"{}\"", r.Name));
        }
    }
    if (!cache) {
        PaintAndPack(recipes);
        return;
    }
    // A launch with a cache says which way it went and what it cost: the browser build's start-up
    // is read from these lines.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point began = Clock::now();
    const auto elapsedMs = [&] {
        return std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    };
    // Taken after the toolkit's recipes were appended, so the key covers them too.
    const std::uint64_t key = cache->KeyFor(recipes);
    if (std::optional<AtlasImage> stored = cache->Load(key, recipes)) {
        _image = std::move(*stored);
        Log::Info(fmt::format("[ArtAtlas]: read {} sprites from the cache '{}' in {:.1f} ms", recipes.size(),
                              cache->File().string(), elapsedMs()));
        return;
    }
    PaintAndPack(recipes);
    Log::Info(fmt::format("[ArtAtlas]: painted {} sprites in {:.1f} ms", recipes.size(), elapsedMs()));
    // The result is ignored: the atlas in memory is complete even when storing it fails.
    cache->Save(key, _image);
}

void ArtAtlas::PaintAndPack(const std::vector<SpriteRecipe>& recipes) {
    // Tallest first keeps the shelves full.
    std::vector<std::size_t> order(recipes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stable, so sprites of equal height keep their recipe order and the same list gives the same
    // layout.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return recipes[a].Size.y > recipes[b].Size.y; });

    ShelfPacker packer(AtlasWidth, MaxAtlasHeight, Padding);
    std::vector<glm::ivec2> places(recipes.size());
    for (std::size_t i : order) {
        const auto at = packer.Insert(recipes[i].Size);
        if (!at) {
            throw std::invalid_argument(
                fmt::format("recipes: sprite \"{}\" does not fit in the {} x {} atlas", recipes[i].Name,
                            AtlasWidth, MaxAtlasHeight));
        }
        places[i] = *at;
    }
    const int width = AtlasWidth;
    // MaxAtlasHeight is itself a power of two, so rounding up a height within it cannot exceed it.
    const int height = NextPowerOfTwo(packer.UsedHeight());
    _image.Width = width;
    _image.Height = height;
    // Sized before the painting starts, as the threads write straight into this buffer; the zeros
    // leave the padding transparent.
    _image.Pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);

    // Each sprite paints into a canvas of its own and lands in a rectangle of its own, so a few
    // threads paint side by side (a first start paints the whole catalogue, most of its cost).
    ParallelFor(recipes.size(), [&](std::size_t i) {
        const SpriteRecipe& r = recipes[i];
        // The scale makes the width 100 design units: a 200 x 300 sprite gets 2 pixels per unit
        // and is 150 units tall.
        SdfCanvas canvas(r.Size.x, r.Size.y, static_cast<float>(r.Size.x) / 100.0f);
        r.Paint(canvas);
        const std::vector<std::uint8_t> rgba = canvas.ToRgba8();
        for (int y = 0; y < r.Size.y; ++y) {
            // Copies one row, since the atlas is wider than the sprite. A sprite at (2, 2) starts
            // at byte (2 * 2048 + 2) * 4 = 16392.
            std::memcpy(&_image.Pixels[(static_cast<std::size_t>(places[i].y + y) * width + places[i].x) * 4],
                        &rgba[static_cast<std::size_t>(y) * r.Size.x * 4],
                        static_cast<std::size_t>(r.Size.x) * 4);
        }
    });
    _image.Regions.reserve(recipes.size());
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const SpriteRecipe& r = recipes[i];
        const glm::vec2 atlasSize(static_cast<float>(width), static_cast<float>(height));
        // With an inset of 4, a 16-pixel sprite at x = 2 spans 6 to 14, so its region's Size is 8
        // wide while Pixel stays at 2.
        const glm::vec2 min = glm::vec2(places[i]) + glm::vec2(r.UvInset);
        const glm::vec2 max = glm::vec2(places[i] + r.Size) - glm::vec2(r.UvInset);
        AtlasRegion region{r.Name,
                           min / atlasSize,
                           max / atlasSize,
                           places[i],
                           glm::max(glm::ivec2(max - min + glm::vec2(0.5f)), glm::ivec2(1)),
                           r.Pivot,
                           r.Border};
        _image.Regions.push_back(std::move(region));
    }
}

// The pointer refers to the atlas's own regions, so it must not outlive the atlas.
const AtlasRegion* ArtAtlas::Find(std::string_view name) const {
    const auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : &_image.Regions[it->second];
}

bool ArtAtlas::WritePng(const std::string& path) const {
    // The wf:: is needed: a plain WritePng would find this member and not the free function.
    return wf::WritePng(path, _image.Width, _image.Height, _image.Pixels.data());
}

} // namespace wf
