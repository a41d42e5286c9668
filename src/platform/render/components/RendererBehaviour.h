// The base of every behaviour that draws into the world. A renderer is in the draw order
// (RendererOrder) from its construction to its destruction, so the SceneRenderer finds what to
// draw without looking at every behaviour of every object each frame; switching a renderer off and
// on (a pooled label each time it is spawned) leaves the order as it is.
//
// A renderer that knows where its items fall says so in WorldBounds; the SceneRenderer then skips
// it while that rectangle is off screen.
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

    RendererBehaviour();
    ~RendererBehaviour() override;

    // The world rectangle a local rectangle covers once placed by world.
    static ViewRect PlacedRect(const glm::mat4& world, glm::vec2 localMin, glm::vec2 localMax);

protected:
    void RunningChanged() final;

private:
    friend class RendererOrder;
    int _orderSlot = -1;   // place in the draw order, -1 while waiting for one
    int _waitingSlot = -1; // place among those waiting for a place, -1 when not waiting
};

} // namespace wf
