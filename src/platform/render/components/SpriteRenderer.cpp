/*
 * Keeps a sprite's size, pivot and texture region, and derives both its culling rectangle and its
 * draw call from them. Changes to size or pivot go through setters that report BoundsChanged.
 */
#include "platform/render/components/SpriteRenderer.h"

#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"

#include <fmt/format.h>
#include <stdexcept>

namespace wf {

UvRect SpriteRenderer::RegionUv(const AtlasRegion& region) {
    // Swaps the v values: a region with v from 0.25 (top) to 0.5 (bottom) gives v0 = 0.5 and v1 =
    // 0.25.
    return {region.UvMin.x, region.UvMax.y, region.UvMax.x, region.UvMin.y};
}

void SpriteRenderer::SetRegion(TextureId atlasTexture, const AtlasRegion& region, float pixelsPerUnit) {
    // Written as a negated comparison so that NaN is refused too, before any field changes.
    if (!(pixelsPerUnit > 0.0f))
        throw std::invalid_argument(fmt::format("pixelsPerUnit: must be positive, got {}", pixelsPerUnit));
    Texture = atlasTexture;
    Uv = RegionUv(region);
    _size = glm::vec2(region.Size) / pixelsPerUnit;
    _pivot = region.Pivot;
    BoundsChanged();
}

void SpriteRenderer::SetSize(glm::vec2 size) {
    _size = size;
    BoundsChanged();
}

void SpriteRenderer::SetPivot(glm::vec2 pivot) {
    _pivot = pivot;
    BoundsChanged();
}

bool SpriteRenderer::WorldBounds(ViewRect& bounds) const {
    // Size (2, 1) with pivot (0.5, 0) spans (-1, 0) to (1, 1) before the transform.
    const glm::vec2 min = -_pivot * _size;
    bounds = PlacedRect(GetTransform().LocalToWorld(), min, min + _size);
    return true;
}

void SpriteRenderer::Submit(RenderContext& context) {
    SpriteDraw draw;
    draw.Texture = Texture;
    draw.Uv = Uv;
    draw.Size = _size;
    draw.Pivot = _pivot;
    draw.Color = Color;
    draw.World = GetTransform().LocalToWorld();
    draw.Order = Order;
    context.Render.DrawSprite(draw);
}

} // namespace wf
