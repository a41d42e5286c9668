/*
 * Builds the drawing chain once at start, each part on top of the one before, and then subscribes
 * to the engine's draw step. From then on each draw step picks a camera, fits it to the current
 * screen and renders the engine's scenes through it.
 */
#include "game/app/RenderHost.h"

#include "game/art/SpriteCatalog.h"
#include "platform/art/ArtAtlasCache.h"
#include "platform/loop/Engine.h"
#include "platform/render/RecordingRenderDevice.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/render/gl/GlRenderDevice.h"

#include <optional>

namespace wf {

bool RenderHost::Start(Engine& engine, const std::filesystem::path& artCacheFile, std::string& error) {
    if (engine.GetBackend().IsHeadless()) {
        auto recorder = std::make_unique<RecordingRenderDevice>();
        // Nobody reads a running game's frames back, unless a test asked for them.
        const bool keep = engine.GetBackend().KeepsFrames();
        recorder->SetKeepGeometry(keep);
        recorder->SetKeepPixels(keep);
        // Taken before the move, which leaves the local pointer null; the device owns the recorder
        // from then on.
        _recorder = recorder.get();
        _device = std::move(recorder);
    } else {
        std::unique_ptr<GlRenderDevice> gl = GlRenderDevice::Create(error);
        if (!gl) {
            return false;
        }
        _device = std::move(gl);
    }
    _renderer = std::make_unique<Renderer>(*_device);
    std::optional<ArtAtlasCache> cache;
    if (!artCacheFile.empty()) {
        cache.emplace(artCacheFile, SpriteArtVersion);
    }
    // The cache is a local of this method, so the pointer is good only until Start returns.
    _art = std::make_unique<ArtLibrary>(*_device, SpriteCatalog(), cache ? &*cache : nullptr);
    _sceneRenderer = std::make_unique<SceneRenderer>(*_renderer);
    _uiRenderer = std::make_unique<UiRenderer>(*_sceneRenderer);
    // Subscribed last, so a start that failed above never draws with missing parts. The callback
    // holds this host and the engine by address, so neither may move or go while subscribed.
    _drawing = engine.Drawing().Subscribe([this, &engine] { Draw(engine); });
    return true;
}

void RenderHost::Draw(Engine& engine) {
    glm::ivec2 screen = engine.GetBackend().ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) {
        return; // minimised
    }
    const OrthographicCamera* camera = nullptr;
    if (CameraBehaviour* main = CameraBehaviour::Main()) {
        // Set on every draw, so a resized window is picked up by the next frame.
        main->Camera().SetScreenSize(screen);
        camera = &main->Camera();
    } else {
        _fallbackCamera.SetScreenSize(screen);
        camera = &_fallbackCamera;
    }
    _sceneRenderer->Render(engine.Scenes(), *camera);
}

} // namespace wf
