// Draws the UI after the world: every enabled canvas in drawing order (root canvases by sort
// order, then hierarchy; their graphics in hierarchy order), each graphic's alpha multiplied by
// its canvas groups. Installs itself as a pass of a SceneRenderer and removes itself when gone.
#pragma once

#include "platform/render/components/RenderContext.h"
#include "platform/ui/UiTree.h"

#include <vector>

namespace wf {

class SceneRenderer;

class UiRenderer {
public:
    explicit UiRenderer(SceneRenderer& scenes);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Adds this frame's UI to context.Render's UI pass (what the installed pass does).
    void Submit(RenderContext& context);
    // Graphics drawn in the last Submit.
    int LastDrawn() const { return int(_nodes.size()); }

private:
    SceneRenderer& _scenes;
    int _passId = 0;
    std::vector<UiNode> _nodes;
};

} // namespace wf
