#include "platform/render/components/SceneRenderer.h"

#include "platform/render/Renderer.h"
#include "platform/render/components/RendererBehaviour.h"
#include "platform/render/components/RendererOrder.h"
#include "platform/scene/SceneManager.h"

namespace wf {

SceneRenderer::SceneRenderer(Renderer& renderer) : _renderer(renderer), _glyphs(renderer.Device()) {}

int SceneRenderer::AddPass(Pass pass) {
    _passes.push_back({_nextPassId, std::move(pass)});
    return _nextPassId++;
}

void SceneRenderer::RemovePass(int id) {
    std::erase_if(_passes, [id](const PassEntry& p) { return p.Id == id; });
}

void SceneRenderer::Render(const SceneManager& scenes, const OrthographicCamera& camera) {
    RendererOrder::Current(scenes);
    const ViewRect view = camera.VisibleRect();
    _collected.clear();
    _culled = 0;
    RendererOrder::ForEachRunning([&](RendererBehaviour& r) {
        ViewRect bounds;
        if (r.WorldBounds(bounds) && !bounds.Overlaps(view)) {
            ++_culled;
            return;
        }
        _collected.push_back(&r);
    });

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
