// The base of every behaviour that draws into the world. A renderer is in the draw order
// (RendererOrder) from its construction to its destruction, so the SceneRenderer finds what to
// draw without looking at every behaviour of every object each frame; switching a renderer off and
// on (a pooled label each time it is spawned) leaves the order as it is.
//
// A renderer that knows where its items fall says so in WorldBounds; the SceneRenderer then skips
// it while that rectangle is off screen, and finds it through the RendererGrid only when its reach
// (ReachBounds) touches the view. Whatever changes that rectangle other than its transform (a
// size, a width, points, a layout) is announced with BoundsChanged, so setters, not public fields,
// change it.
#pragma once

#include "platform/render/OrthographicCamera.h"
#include "platform/render/components/RenderContext.h"
#include "platform/scene/Behaviour.h"

#include <cstddef>
#include <glm/mat4x4.hpp>
#include <vector>

namespace wf {

class RendererBehaviour : public Behaviour {
public:
    // Ties between items at the same z are drawn in increasing order.
    int Order = 0;

    // Gets ready to submit (text lays itself out here, so every glyph it needs is in the atlas
    // before any atlas is uploaded). Called before Submit in the same frame.
    virtual void Prepare(RenderContext& /*context*/) {}
    // Adds this frame's items to context.Render. Called once per drawn frame while active and
    // enabled and not culled.
    virtual void Submit(RenderContext& context) = 0;
    // The world rectangle (x and y) this renderer's items lie in, when it knows it; false means
    // "anywhere", and the renderer is never culled.
    virtual bool WorldBounds(ViewRect& /*bounds*/) const { return false; }
    // Where it may draw for as long as nothing announced changes: WorldBounds unless a renderer
    // draws others (a sprite layer reaches over all its members, shown or not). The grid files it
    // by this; false as WorldBounds.
    virtual bool ReachBounds(ViewRect& bounds) const { return WorldBounds(bounds); }

    RendererBehaviour();
    ~RendererBehaviour() override;

    // This renderer is drawn by drawer (a sprite layer): its moves and changes move the drawer's
    // reach. Null ends it (a drawer going first calls it on those it draws).
    void SetDrawnBy(RendererBehaviour* drawer);

    // The world rectangle a local rectangle covers once placed by world.
    static ViewRect PlacedRect(const glm::mat4& world, glm::vec2 localMin, glm::vec2 localMax);

protected:
    void RunningChanged() final;
    // What it draws changed other than by its transform: the grid files it again before the next
    // frame looks.
    void BoundsChanged();

private:
    friend class RendererOrder;
    friend class RendererGrid;
    int _orderSlot = -1;   // place in the draw order, -1 while waiting for one
    int _waitingSlot = -1; // place among those waiting for a place, -1 when not waiting
};

} // namespace wf
