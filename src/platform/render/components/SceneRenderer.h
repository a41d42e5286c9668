// Draws the loaded scenes: finds every active and enabled renderer behaviour, lets them prepare
// and submit through the camera, lets the extra passes (the UI toolkit) add theirs, and ends the
// frame. Owns the glyph textures; observes the Renderer.
#pragma once

#include "platform/render/components/GlyphTextures.h"
#include "platform/render/components/RenderContext.h"

#include <functional>
#include <vector>

namespace wf {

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
    // Renderer behaviours submitted in the last frame.
    int LastSubmitted() const { return int(_collected.size()); }

private:
    struct PassEntry {
        int Id;
        Pass Run;
    };

    Renderer& _renderer;
    GlyphTextures _glyphs;
    std::vector<PassEntry> _passes;
    int _nextPassId = 1;
    std::vector<RendererBehaviour*> _collected; // reused every frame
};

} // namespace wf
