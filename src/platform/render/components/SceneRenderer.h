// Draws the loaded scenes: takes the enabled renderers in hierarchy order, skips those whose
// bounds lie off the camera's view, lets the others prepare and submit, lets the extra passes
// (the UI toolkit) add theirs, and ends the frame. Owns the glyph textures; observes the Renderer.
//
// The hierarchy order of every renderer, on or off, is found by one walk of the scenes, and only
// again when a renderer is made or destroyed or an object moves in the hierarchy. A renderer or
// its object switched off and on keeps its place and walks nothing: the frame skips the renderers
// that are off. Pooled labels do that every frame, and a full walk for each was a sixth of a frame
// of the large map.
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
    // Renderer behaviours skipped in the last frame because they lay off screen.
    int LastCulled() const { return _culled; }

private:
    struct PassEntry {
        int Id;
        Pass Run;
    };

    // Puts every renderer into _ordered in the order a walk of the scenes meets them.
    void OrderRenderers(const SceneManager& scenes);

    Renderer& _renderer;
    GlyphTextures _glyphs;
    std::vector<PassEntry> _passes;
    int _nextPassId = 1;
    std::vector<RendererBehaviour*> _collected; // in view this frame; reused every frame
    std::vector<RendererBehaviour*> _ordered;   // every renderer in the scenes, in hierarchy order
    std::vector<const Behaviour*> _byAddress;   // every renderer, sorted for look-up
    const SceneManager* _orderedScenes = nullptr;
    unsigned _orderedAllVersion = 0;
    unsigned _orderedHierarchyVersion = 0;
    int _culled = 0;
};

} // namespace wf
