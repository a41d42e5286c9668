// The developer panel without a window: its frame is the backend's screen at one pixel a point,
// its time step the frame's real time, and nothing is drawn. Layout and input run as in a window,
// so a scripted headless run or a test meets the same panel.
#pragma once

#include "platform/devpanel/IDevPanelDriver.h"

namespace wf {

class Backend;

class HeadlessDevPanelDriver final : public IDevPanelDriver {
public:
    // The backend belongs to the engine, which ends its overlay (and this driver) first.
    explicit HeadlessDevPanelDriver(const Backend& backend) : _backend(backend) {}

    glm::ivec2 PixelSize() const override;
    void Start() override;
    void NewFrame() override;
    void Render(ImDrawData& data) override;

private:
    const Backend& _backend;
};

} // namespace wf
