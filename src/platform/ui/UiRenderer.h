// Draws the UI after the world: every enabled canvas in drawing order (root canvases by sort
// order, then hierarchy; their graphics in hierarchy order), each graphic's alpha multiplied by
// its canvas groups; a graphic whose drawing lies wholly outside its root canvas's rectangle on
// screen is skipped, so a panel slid off screen costs nothing to draw. Installs itself as a pass of a
// SceneRenderer and removes itself when gone.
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
    int LastDrawn() const { return int(_nodes.size()) - _culled; }
    // Graphics of the last Submit skipped because they lay wholly outside their canvas.
    int LastCulled() const { return _culled; }

private:
    SceneRenderer& _scenes;
    int _passId = 0;
    std::vector<UiNode> _nodes;
    int _culled = 0;
};

} // namespace wf
