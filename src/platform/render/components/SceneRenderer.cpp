#include "platform/render/components/SceneRenderer.h"

#include "platform/render/Renderer.h"
#include "platform/render/components/RendererBehaviour.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>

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
    _collected.clear();
    scenes.ForEachRootObject([this](const SceneObject& root) {
        root.Walk(false, [this](const SceneObject& object) {
            for (const auto& behaviour : object.Behaviours()) {
                auto* r = dynamic_cast<RendererBehaviour*>(behaviour.get());
                if (r != nullptr && r->IsActiveAndEnabled())
                    _collected.push_back(r);
            }
            return true;
        });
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
