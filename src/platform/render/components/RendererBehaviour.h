// The base of every behaviour that draws into the world: the SceneRenderer finds the active and
// enabled ones each frame and asks each to submit its items.
#pragma once

#include "platform/render/components/RenderContext.h"
#include "platform/scene/Behaviour.h"

namespace wf {

class RendererBehaviour : public Behaviour {
public:
    // Ties between items at the same z are drawn in increasing order.
    int Order = 0;

    // Gets ready to submit (text lays itself out here, so every glyph it needs is in the atlas
    // before any atlas is uploaded). Called before Submit in the same frame.
    virtual void Prepare(RenderContext& /*context*/) {}
    // Adds this frame's items to context.Render. Called once per drawn frame while active and enabled.
    virtual void Submit(RenderContext& context) = 0;
};

} // namespace wf
