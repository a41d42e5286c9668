/*
 * Runs a frame in fixed phases: renew the hierarchy order if it is stale, cull, prepare, upload
 * glyphs, submit, run the extra passes and end the frame. The order is a cached list of raw
 * pointers, kept valid by the version counters Render compares first.
 */
#include "platform/render/components/SceneRenderer.h"

#include "platform/render/Renderer.h"
#include "platform/render/components/RendererBehaviour.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

#include <algorithm>

namespace wf {

SceneRenderer::SceneRenderer(Renderer& renderer) : _renderer(renderer), _glyphs(renderer.Device()) {}

int SceneRenderer::AddPass(Pass pass) {
    _passes.push_back({_nextPassId, std::move(pass)});
    return _nextPassId++;
}

void SceneRenderer::RemovePass(int id) {
    // Ids come from a counter that only rises, so a removed pass's id does not come to mean a
    // later one.
    std::erase_if(_passes, [id](const PassEntry& p) { return p.Id == id; });
}

void SceneRenderer::OrderRenderers(const SceneManager& scenes) {
    const std::vector<RendererBehaviour*>& all = RendererBehaviour::AllRenderers();
    // The list of all renderers has no order; a sorted copy lets the walk test each behaviour by
    // binary search.
    _byAddress.assign(all.begin(), all.end());
    std::sort(_byAddress.begin(), _byAddress.end());
    _ordered.clear();
    scenes.ForEachRootObject([this](const SceneObject& root) {
        root.Walk(true, [this](const SceneObject& object) {
            for (const auto& behaviour : object.Behaviours()) {
                // Found among the renderers, so it is one: no type test needed.
                if (std::binary_search(_byAddress.begin(), _byAddress.end(), behaviour.get()))
                    _ordered.push_back(static_cast<RendererBehaviour*>(behaviour.get()));
            }
            return true;
        });
    });
    _orderedScenes = &scenes;
    _orderedAllVersion = RendererBehaviour::AllVersion();
    _orderedHierarchyVersion = Transform::HierarchyVersion();
}

void SceneRenderer::Render(const SceneManager& scenes, const OrthographicCamera& camera) {
    // A destroyed renderer changes AllVersion, so the list is rebuilt before the loop below could
    // follow a dead pointer.
    if (_orderedScenes != &scenes || _orderedAllVersion != RendererBehaviour::AllVersion() ||
        _orderedHierarchyVersion != Transform::HierarchyVersion())
        OrderRenderers(scenes);

    const ViewRect view = camera.VisibleRect();
    _collected.clear();
    _culled = 0;
    for (RendererBehaviour* r : _ordered) {
        if (!r->IsActiveAndEnabled()) {
            continue;
        }
        ViewRect bounds;
        // When WorldBounds returns false the rectangle is not read and the renderer is kept.
        if (r->WorldBounds(bounds) && !bounds.Overlaps(view)) {
            ++_culled;
            continue;
        }
        _collected.push_back(r);
    }

    _renderer.BeginFrame(camera);
    RenderContext context{_renderer, camera, _glyphs};
    // Prepare and Submit need separate loops: one renderer's Prepare may add glyphs to an atlas
    // another shares, and the upload between them must see them all.
    for (RendererBehaviour* r : _collected)
        r->Prepare(context);
    _glyphs.UploadDirty();
    for (RendererBehaviour* r : _collected)
        r->Submit(context);
    for (PassEntry& pass : _passes)
        pass.Run(context);
    _renderer.EndFrame();
}

} // namespace wf
