// Draws the loaded scenes: finds the running renderers that may lie in the camera's view through
// the RendererGrid, skips those whose bounds lie off it, lets the others prepare and submit in
// hierarchy order, lets the extra passes (the UI toolkit) add theirs, and ends the frame. Owns the
// glyph textures; observes the Renderer.
//
// The hierarchy order of every renderer, on or off, is kept by RendererOrder: renderers made or
// destroyed and objects moved are put in place without walking the scenes. A renderer or its
// object switched off and on keeps its place. So a frame costs what is near the view, not the map.
#pragma once

#include "platform/render/components/GlyphTextures.h"
#include "platform/render/components/RenderContext.h"

#include <functional>
#include <vector>

namespace wf {

class Behaviour;
class Renderer;
class OrthographicCamera;
class RendererBehaviour;
class SceneManager;

class SceneRenderer {
public:
    using Pass = std::function<void(RenderContext&)>;

    explicit SceneRenderer(Renderer& renderer);

    // Adds a pass that runs after the world was submitted, every frame, in the order added (the UI
    // toolkit fills the UI pass here). Returns an id for RemovePass.
    int AddPass(Pass pass);
    void RemovePass(int id);

    // Draws one frame of everything loaded, seen through camera.
    void Render(const SceneManager& scenes, const OrthographicCamera& camera);

    GlyphTextures& Glyphs() { return _glyphs; }
    // Renderer behaviours submitted in the last frame (the ones in view).
    int LastSubmitted() const { return int(_collected.size()); }
    // Running renderer behaviours not submitted in the last frame (they lay off screen).
    int LastCulled() const { return _culled; }

private:
    struct PassEntry {
        int Id;
        Pass Run;
    };

    Renderer& _renderer;
    GlyphTextures _glyphs;
    std::vector<PassEntry> _passes;
    int _nextPassId = 1;
    std::vector<RendererBehaviour*> _collected; // in view this frame; reused every frame
    int _culled = 0;
};

} // namespace wf
