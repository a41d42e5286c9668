// Draws many still sprites of one texture (an area's rocks and trees) as one mesh kept on the
// device, so a frame in which none of them changed sends a transform and nothing else.
//
// A sprite joins with Add: it is switched off as a renderer of its own and the layer draws it, in
// the order the sprites joined, for as long as its object is active. The layer watches each
// member's transform version and activity and bakes its quads again (in the layer's local space)
// only when one of them changed: a sprite growing in or switched on or off costs an upload on the
// frames it changes, a steady frame none. A member's look (region, size, pivot, colour) is read
// when baked; whoever changes it calls MarkChanged. The layer owns its mesh and its baked
// vertices; the sprites stay owned by their objects and are observed through weak references.
#pragma once

#include "platform/render/FrameGeometry.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/RetainedMesh.h"
#include "platform/render/components/RendererBehaviour.h"
#include "platform/scene/LifeFlag.h"

#include <vector>

namespace wf {

class SpriteRenderer;

class SpriteLayerRenderer : public RendererBehaviour {
public:
    // Takes sprite into the layer and switches it off as a renderer. Throws std::invalid_argument
    // when its texture differs from the members' before it (one mesh samples one texture).
    void Add(SpriteRenderer& sprite);
    // The members' looks changed: bake again before the next draw.
    void MarkChanged() { _stale = true; }
    std::size_t MemberCount() const { return _members.size(); }

    ~SpriteLayerRenderer() override;

    void Submit(RenderContext& context) override;
    bool WorldBounds(ViewRect& bounds) const override;
    // Every member's rectangle, shown or not, and the layer's origin: a member switched on or off
    // changes what is drawn, never where it may be.
    bool ReachBounds(ViewRect& bounds) const override;

private:
    struct Member {
        WeakRef<SpriteRenderer> Sprite;
        unsigned Version = 0; // its transform's version when last baked
        bool Shown = false;   // its object was active when last baked
    };

    // Bakes when a member moved, grew, was switched on or off or went; the bounds follow the bake.
    void RefreshIfChanged() const;
    bool Changed() const;
    void Bake() const;

    TextureId _texture = 0;
    RetainedMesh _mesh;
    // The members with what they looked like when baked, and the bake: a cache the const culling
    // query refreshes too, since it is asked before any draw.
    mutable std::vector<Member> _members;
    mutable FrameGeometry _quads; // in the layer's local space
    mutable ViewRect _bounds;
    mutable bool _hasBounds = false;
    mutable bool _stale = true;     // bake before the next query or draw
    mutable bool _uploaded = false; // the mesh holds the last bake
};

} // namespace wf
