#include "platform/devpanel/HeadlessDevPanelDriver.h"

#include "platform/loop/Backend.h"
#include "platform/loop/Time.h"

#include <algorithm>
#include <imgui.h>

namespace wf {

glm::ivec2 HeadlessDevPanelDriver::PixelSize() const {
    return _backend.ScreenSize();
}

void HeadlessDevPanelDriver::Start() {
    // No texture is made from it, but a frame needs the font atlas laid out.
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
}

void HeadlessDevPanelDriver::NewFrame() {
    ImGuiIO& io = ImGui::GetIO();
    const glm::ivec2 size = _backend.ScreenSize();
    io.DisplaySize = ImVec2(float(size.x), float(size.y));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    // The first frame of a run has no length; the panel's clock must still move.
    io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1.0f / 600.0f);
}

void HeadlessDevPanelDriver::Render(ImDrawData& /*data*/) {}

} // namespace wf
