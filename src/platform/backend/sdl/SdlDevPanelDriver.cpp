/*
 * Forwards the panel's life cycle to Dear ImGui's SDL2 and OpenGL 3 backends. Start sets both up
 * and then lets chosen raw SDL events through to ImGui; NewFrame and Render rely on that setup,
 * and the destructor takes it down.
 */
#include "platform/backend/sdl/SdlDevPanelDriver.h"

#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

namespace wf {

SdlDevPanelDriver::~SdlDevPanelDriver() {
    // Without Start there is no ImGui backend to shut down. The subscription goes first, so no
    // event reaches a backend that is gone.
    if (_started) {
        _keyboard.Dispose();
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
}

glm::ivec2 SdlDevPanelDriver::PixelSize() const {
    return _backend.ScreenSize();
}

void SdlDevPanelDriver::Start() {
    ImGui_ImplSDL2_InitForOpenGL(_backend.Window(), _backend.GlContext());
    int profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    // The shader version must suit the context: an ES context does not take desktop GLSL 3.30
    // core.
    ImGui_ImplOpenGL3_Init(profile == SDL_GL_CONTEXT_PROFILE_ES ? "#version 300 es" : "#version 330 core");
    _started = true;
    _keyboard = _backend.RawEvents().Subscribe([](const SDL_Event* const& e) {
        const bool keys = e->type == SDL_KEYDOWN || e->type == SDL_KEYUP;
        // Typed text counts only while a field of the panel takes it, so none piles up unread.
        const bool text = e->type == SDL_TEXTINPUT && ImGui::GetIO().WantTextInput;
        if (keys || text) {
            ImGui_ImplSDL2_ProcessEvent(e);
        }
    });
}

void SdlDevPanelDriver::NewFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
}

void SdlDevPanelDriver::Render(ImDrawData& data) {
    ImGui_ImplOpenGL3_RenderDrawData(&data);
}

} // namespace wf
