/*
 * Maps each glyph atlas, by address, to a device texture that is created on first request and
 * refilled or replaced once the atlas is dirty. An id from Texture() can go stale in
 * UploadDirty(), so fetch it again afterwards.
 */
#include "platform/render/components/GlyphTextures.h"

#include "platform/render/RenderDevice.h"
#include "platform/text/GlyphAtlas.h"

namespace wf {

GlyphTextures::~GlyphTextures() {
    for (const Entry& e : _entries)
        _device.DestroyTexture(e.Id);
}

void GlyphTextures::Upload(Entry& e) {
    GlyphAtlas& atlas = *e.Atlas;
    // An unchanged size keeps the id; a new entry has id 0 and takes the other branch.
    if (e.Id != 0 && e.Width == atlas.Width() && e.Height == atlas.Height()) {
        _device.UpdateTexture(e.Id, atlas.Pixels());
    } else {
        // The atlas grew: a texture of the new size (the id changes; text asks again each frame).
        if (e.Id != 0)
            _device.DestroyTexture(e.Id);
        e.Id = _device.CreateTexture(atlas.Width(), atlas.Height(), TextureFormat::Rgba8, atlas.Pixels());
        e.Width = atlas.Width();
        e.Height = atlas.Height();
    }
    // Otherwise UploadDirty would send the same pixels again next time.
    atlas.ClearDirty();
}

TextureId GlyphTextures::Texture(GlyphAtlas& atlas) {
    for (Entry& e : _entries)
        if (e.Atlas == &atlas)
            return e.Id;
    Entry& e = _entries.emplace_back();
    e.Atlas = &atlas;
    Upload(e);
    return e.Id;
}

void GlyphTextures::UploadDirty() {
    for (Entry& e : _entries)
        if (e.Atlas->Dirty())
            Upload(e);
}

} // namespace wf
