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
    glm::vec4 Color{1.0f};

    // World units at scale 1.
    glm::vec2 Size() const { return _size; }
    void SetSize(glm::vec2 size);
    // 0..1 of the size, at the object's origin.
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 pivot);

    // Shows an atlas region at pixelsPerUnit atlas pixels a world unit, with the region's pivot.
    // Throws std::invalid_argument unless pixelsPerUnit > 0.
    void SetRegion(TextureId atlasTexture, const AtlasRegion& region, float pixelsPerUnit);
    // The uv rect of an atlas region as sprites use it (atlas uvs run top-down, sprites bottom-up).
    static UvRect RegionUv(const AtlasRegion& region);

    void Submit(RenderContext& context) override;
    bool WorldBounds(ViewRect& bounds) const override;

private:
    glm::vec2 _size{1.0f};
    glm::vec2 _pivot{0.5f};
};

} // namespace wf
