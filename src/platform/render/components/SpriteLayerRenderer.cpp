/*
 * Merges the member sprites into one cached batch of quads that is rebuilt on demand. Joining or
 * marking a change only sets the stale flag; culling and drawing both go through RefreshIfChanged,
 * which bakes when that flag is set or a member differs from its last bake. A bake writes quads
 * and world bounds together, so both come from the same snapshot, and Submit uploads it once and
 * then reuses the mesh.
 */
#include "platform/render/components/SpriteLayerRenderer.h"

#include "platform/render/Renderer.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"

#include <fmt/format.h>
#include <glm/common.hpp>
#include <stdexcept>

namespace wf {

void SpriteLayerRenderer::Add(SpriteRenderer& sprite) {
    // Tested before anything is written, so a refused sprite leaves both itself and the layer as
    // they were.
    if (!_members.empty() && sprite.Texture != _texture)
        throw std::invalid_argument(
            fmt::format("sprite: texture {} differs from the layer's {}", sprite.Texture, _texture));
    _texture = sprite.Texture;
    sprite.SetEnabled(false);
    sprite.SetDrawnBy(this);
    _members.push_back({WeakRef<SpriteRenderer>(&sprite), 0, false});
    _stale = true;
    BoundsChanged();
}

SpriteLayerRenderer::~SpriteLayerRenderer() {
    // Sprites that outlive the layer must not keep a pointer to it; those already destroyed give
    // null here.
    for (const Member& m : _members) {
        if (SpriteRenderer* sprite = m.Sprite.Get()) {
            sprite->SetDrawnBy(nullptr);
        }
    }
}

bool SpriteLayerRenderer::ReachBounds(ViewRect& bounds) const {
    const glm::vec2 origin(GetTransform().LocalToWorld()[3]);
    bounds = {origin, origin};
    for (const Member& m : _members) {
        if (const SpriteRenderer* sprite = m.Sprite.Get()) {
            ViewRect placed;
            sprite->WorldBounds(placed);
            bounds = {glm::min(bounds.Min, placed.Min), glm::max(bounds.Max, placed.Max)};
        }
    }
    return true;
}

bool SpriteLayerRenderer::Changed() const {
    for (const Member& m : _members) {
        const SpriteRenderer* sprite = m.Sprite.Get();
        const bool shown = sprite && sprite->Object().ActiveInHierarchy();
        // The version matters only while shown: a hidden member may move without a bake, because
        // showing it again differs from m.Shown and bakes it where it then stands. A destroyed
        // sprite counts as not shown, so its quad goes too.
        if (shown != m.Shown || (shown && sprite->GetTransform().Version() != m.Version))
            return true;
    }
    return false;
}

void SpriteLayerRenderer::Bake() const {
    _quads.Clear();
    _hasBounds = false;
    const glm::mat4 toLayer = GetTransform().WorldToLocal();
    for (Member& m : _members) {
        const SpriteRenderer* sprite = m.Sprite.Get();
        m.Shown = sprite && sprite->Object().ActiveInHierarchy();
        if (!m.Shown)
            continue;
        const Transform& t = sprite->GetTransform();
        m.Version = t.Version();
        // The same corners the sprite would send itself, written relative to the layer.
        _quads.AppendSprite(toLayer * t.LocalToWorld(), sprite->Size(), sprite->Pivot(), sprite->Uv,
                            PackColor(sprite->Color));
        ViewRect placed;
        sprite->WorldBounds(placed);
        // The first shown member replaces the bounds instead of growing them, or the previous
        // bake's rectangle would leak in.
        _bounds = _hasBounds ? ViewRect{glm::min(_bounds.Min, placed.Min), glm::max(_bounds.Max, placed.Max)}
                             : placed;
        _hasBounds = true;
    }
    _stale = false;
    _uploaded = false;
}

void SpriteLayerRenderer::RefreshIfChanged() const {
    if (_stale || Changed())
        Bake();
}

bool SpriteLayerRenderer::WorldBounds(ViewRect& bounds) const {
    RefreshIfChanged();
    // Nothing shown: the layer's origin, where Submit finds nothing to draw.
    const glm::vec2 origin(GetTransform().LocalToWorld()[3]);
    bounds = _hasBounds ? _bounds : ViewRect{origin, origin};
    return true;
}

void SpriteLayerRenderer::Submit(RenderContext& context) {
    RefreshIfChanged();
    if (_quads.Indices.empty())
        return;
    RenderDevice& device = context.Render.Device();
    // An unchanged bake is still sent again when the mesh is not on this device.
    if (!_uploaded || !_mesh.IsOn(device)) {
        _mesh.Upload(device, _quads.Vertices, _quads.Indices);
        _uploaded = true;
    }
    context.Render.DrawRetained(DrawKind::Sprite, _mesh.Id(), GetTransform().LocalToWorld(), glm::vec4(1.0f),
                                Order, _texture);
}

} // namespace wf
