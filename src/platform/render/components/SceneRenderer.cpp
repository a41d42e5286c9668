#include "platform/render/components/SceneRenderer.h"

#include "platform/render/Renderer.h"
#include "platform/render/components/RendererBehaviour.h"
#include "platform/render/components/RendererGrid.h"
#include "platform/render/components/RendererOrder.h"
#include "platform/scene/SceneManager.h"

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

void SceneRenderer::Render(const SceneManager& scenes, const OrthographicCamera& camera) {
    RendererOrder::Current(scenes);
    const ViewRect view = camera.VisibleRect();
    _collected.clear();
    // The grid names the running renderers that may be in view; each is tested as exactly as a
    // look at every renderer would test it, then they are drawn in hierarchy order.
    RendererGrid::ForEachNear(view, [&](RendererBehaviour& r) {
        ViewRect bounds;
        if (RendererOrder::Placed(r) && (!r.WorldBounds(bounds) || bounds.Overlaps(view))) {
            _collected.push_back(&r);
        }
    });
    RendererOrder::Sort(_collected);
    _culled = int(RendererGrid::Running()) - int(_collected.size());

    _renderer.BeginFrame(camera);
    RenderContext context{_renderer, camera, _glyphs};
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
