// Draws one atlas region as a rectangle on its object's transform, tinted by a colour.
#pragma once

#include "platform/art/ArtAtlas.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/components/RendererBehaviour.h"

namespace wf {

class SpriteRenderer : public RendererBehaviour {
public:
    TextureId Texture = 0; // 0: a white rectangle
    UvRect Uv = FullUv;    // v0 at the bottom edge of the region
    glm::vec2 Size{1.0f};  // world units at scale 1
    glm::vec2 Pivot{0.5f}; // 0..1 of the size, at the object's origin
    glm::vec4 Color{1.0f};

    // Shows an atlas region at pixelsPerUnit atlas pixels a world unit, with the region's pivot.
    // Throws std::invalid_argument unless pixelsPerUnit > 0.
    void SetRegion(TextureId atlasTexture, const AtlasRegion& region, float pixelsPerUnit);
    // The uv rect of an atlas region as sprites use it (atlas uvs run top-down, sprites bottom-up).
    static UvRect RegionUv(const AtlasRegion& region);

    void Submit(RenderContext& context) override;
    bool WorldBounds(ViewRect& bounds) const override;
};

} // namespace wf
