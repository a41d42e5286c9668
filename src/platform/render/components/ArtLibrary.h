// The art for drawing: the atlas painted from the game's recipes uploaded as one texture, and
// the fonts.
//
// Made once when the renderer starts (the headless recorder too, so game code is the same with
// and without a window); scene code asks it for sprites by region name. Until it is installed,
// sprite look-ups give white rectangles, so headless tests without a renderer still run.
#pragma once

#include "platform/art/ArtAtlas.h"
#include "platform/render/RenderTypes.h"
#include "platform/text/FontSet.h"

#include <memory>
#include <string_view>
#include <vector>

namespace wf {

class RenderDevice;
class SpriteRenderer;

class ArtLibrary {
public:
    // Paints the atlas from the recipes (the toolkit's own sprites come with it), or takes it from
    // the cache when one is given and holds it, uploads it to the device and loads the fonts.
    ArtLibrary(RenderDevice& device, std::vector<SpriteRecipe> recipes, const ArtAtlasCache* cache = nullptr);
    ~ArtLibrary();
    ArtLibrary(const ArtLibrary&) = delete;
    ArtLibrary& operator=(const ArtLibrary&) = delete;

    // The installed library, or null.
    static ArtLibrary* Current();

    const ArtAtlas& Atlas() const { return _atlas; }
    TextureId AtlasTexture() const { return _texture; }
    FontSet& Fonts() { return *_fonts; }

    // Points the sprite at the named region; an unknown name logs a warning and leaves it white.
    static void SetSprite(SpriteRenderer& sprite, std::string_view region, float pixelsPerUnit);

private:
    RenderDevice& _device;
    ArtAtlas _atlas;
    TextureId _texture = 0;
    std::unique_ptr<FontSet> _fonts;
};

} // namespace wf
