// The developer panel in the SDL window: Dear ImGui's SDL2 and OpenGL 3 backends (compiled from
// the sources Debian's libimgui-dev ships) give it the window's size, time and keyboard, and draw
// it over the game's frame with the window's GL context.
//
// The pointer is not taken from SDL: the panel gets it from the platform events, as the game does,
// so scripted input reaches it too. Observes the backend, which outlives the engine's overlay.
#pragma once

#include "platform/devpanel/IDevPanelDriver.h"
#include "platform/reactive/Subscription.h"

namespace wf {

class SdlBackend;

class SdlDevPanelDriver final : public IDevPanelDriver {
public:
    explicit SdlDevPanelDriver(SdlBackend& backend) : _backend(backend) {}
    ~SdlDevPanelDriver() override;
    SdlDevPanelDriver(const SdlDevPanelDriver&) = delete;
    SdlDevPanelDriver& operator=(const SdlDevPanelDriver&) = delete;

    glm::ivec2 PixelSize() const override;
    void Start() override;
    void NewFrame() override;
    void Render(ImDrawData& data) override;

private:
    SdlBackend& _backend;
    Subscription _keyboard;
    bool _started = false;
};

} // namespace wf
