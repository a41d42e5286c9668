// Everything that draws a frame of the running game: the device (OpenGL in a window, the draw
// recorder headless), the renderer, the art library and the scene renderer, hooked into the
// engine's draw step. The game's start-up owns one between the engine and the scenes: the art
// library must exist before the content is checked against its sprites.
#pragma once

#include "platform/reactive/Subscription.h"
#include "platform/render/OrthographicCamera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/components/ArtLibrary.h"
#include "platform/render/components/SceneRenderer.h"
#include "platform/ui/UiRenderer.h"

#include <filesystem>
#include <memory>
#include <string>

namespace wf {

class Engine;
class RecordingRenderDevice;

class RenderHost {
public:
    // Creates the device for the engine's backend; false (with the reason) when OpenGL is unusable.
    // The art atlas is kept in artCacheFile between launches (painted every time when empty).
    bool Start(Engine& engine, const std::filesystem::path& artCacheFile, std::string& error);

    Renderer& GetRenderer() { return *_renderer; }
    // The draw recorder of a headless run (null in a window): what the last frame drew.
    const RecordingRenderDevice* Recorder() const { return _recorder; }
    SceneRenderer& Scenes() { return *_sceneRenderer; }

private:
    void Draw(Engine& engine);

    std::unique_ptr<RenderDevice> _device;
    const RecordingRenderDevice* _recorder = nullptr; // _device, when it records
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<ArtLibrary> _art;
    std::unique_ptr<SceneRenderer> _sceneRenderer;
    std::unique_ptr<UiRenderer> _uiRenderer; // draws the canvases after the world
    OrthographicCamera _fallbackCamera;
    Subscription _drawing; // last: the engine stops calling before anything it draws with goes
};

} // namespace wf
