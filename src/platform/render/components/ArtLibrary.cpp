/*
 * Builds the atlas, uploads it as one texture and publishes the newest library through a global
 * pointer that SetSprite reads. The device is held by reference and must outlive the library,
 * whose destructor destroys the texture through it.
 */
#include "platform/render/components/ArtLibrary.h"

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/components/SpriteRenderer.h"

#include <string>

namespace wf {

namespace {
ArtLibrary* gCurrent = nullptr;
}

ArtLibrary::ArtLibrary(RenderDevice& device, std::vector<SpriteRecipe> recipes, const ArtAtlasCache* cache)
    : _device(device), _atlas(std::move(recipes), cache), _fonts(std::make_unique<FontSet>()) {
    _texture =
        _device.CreateTexture(_atlas.Width(), _atlas.Height(), TextureFormat::Rgba8, _atlas.Pixels(), true);
    // Set last, so a constructor that throws earlier publishes nothing.
    gCurrent = this;
}

ArtLibrary::~ArtLibrary() {
    // A library made later may have taken over the pointer, which must then stay.
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
    _device.DestroyTexture(_texture);
}

ArtLibrary* ArtLibrary::Current() {
    return gCurrent;
}

void ArtLibrary::SetSprite(SpriteRenderer& sprite, std::string_view region, float pixelsPerUnit) {
    if (!gCurrent) {
        return;
    }
    const AtlasRegion* r = gCurrent->_atlas.Find(region);
    if (!r) {
        Log::Warning("[ArtLibrary]: no sprite called \"" + std::string(region) + "\"");
        return;
    }
    sprite.SetRegion(gCurrent->_texture, *r, pixelsPerUnit);
}

} // namespace wf
