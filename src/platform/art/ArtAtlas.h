// A sprite atlas painted by our own code at start-up from a list of recipes.
//
// Renders every recipe with signed-distance shapes and packs them into one RGBA8 image with
// premultiplied alpha, so the art is crisp at any phone density and no asset ships. The recipes
// come from whoever owns the art (the game's catalogue); the engine's own ToolkitSprites are added
// after them. Owns the image and the named regions; the renderer uploads Pixels() as one texture.
// Given an ArtAtlasCache, a launch of the same build takes the stored image instead of painting.
//
// Image rows run top to bottom (row 0 first), and uv (0, 0) is the top-left pixel's corner, so the
// image can be uploaded row by row as it is. Pivots are in sprite space with y up.
#pragma once

#include "platform/art/AtlasImage.h"
#include "platform/art/SpriteRecipe.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wf {

class ArtAtlasCache;

class ArtAtlas {
public:
    // Paints and packs the recipes and the toolkit's sprites; the game's art takes a few tens of
    // milliseconds. Throws std::invalid_argument naming the recipe when two share a name, one has
    // no paint function or a size below 1 x 1, or they do not all fit in 2048 x 4096 pixels.
    // With a cache (observed for the call), an intact stored atlas of these recipes is taken
    // instead of painting, and a freshly painted one is stored for the next launch.
    explicit ArtAtlas(std::vector<SpriteRecipe> recipes, const ArtAtlasCache* cache = nullptr);

    int Width() const { return _image.Width; }
    int Height() const { return _image.Height; }
    // Width x Height x 4 bytes, premultiplied RGBA, row 0 = top.
    const std::vector<std::uint8_t>& Pixels() const { return _image.Pixels; }
    const std::vector<AtlasRegion>& Regions() const { return _image.Regions; }
    const AtlasImage& Image() const { return _image; }
    // The region of that name, or nullptr when the atlas has none.
    const AtlasRegion* Find(std::string_view name) const;
    // Writes the atlas as PNG (for looking at it); false with a logged error when that fails.
    bool WritePng(const std::string& path) const;

    // Transparent pixels kept around every region, so filtering never bleeds a neighbour in.
    static constexpr int Padding = 2;

private:
    // Packs and paints the checked recipes into _image.
    void PaintAndPack(const std::vector<SpriteRecipe>& recipes);

    AtlasImage _image;
    std::unordered_map<std::string, std::size_t> _byName;
};

} // namespace wf
