// The GPU copies of the glyph atlases text is drawn from: one texture per atlas, made on first
// use and refreshed when the atlas gained glyphs. The fonts (which own the atlases) must outlive it.
#pragma once

#include "platform/render/RenderTypes.h"

#include <vector>

namespace wf {

class GlyphAtlas;
class RenderDevice;

class GlyphTextures {
public:
    explicit GlyphTextures(RenderDevice& device) : _device(device) {}
    ~GlyphTextures();
    GlyphTextures(const GlyphTextures&) = delete;
    GlyphTextures& operator=(const GlyphTextures&) = delete;

    // The texture that shows atlas, made from its pixels the first time.
    TextureId Texture(GlyphAtlas& atlas);
    // Uploads every atlas that changed since its last upload; call after all text of a frame was
    // laid out and before any is submitted (a grown atlas gets a new texture id).
    void UploadDirty();

private:
    struct Entry {
        GlyphAtlas* Atlas = nullptr;
        TextureId Id = 0;
        int Width = 0;
        int Height = 0;
    };
    void Upload(Entry& entry);

    RenderDevice& _device;
    std::vector<Entry> _entries;
};

} // namespace wf
