/*
 * Carries text between the program and the system clipboard through SDL.
 */
#include "platform/backend/sdl/SdlClipboard.h"

#include <SDL.h>
#include <string>

namespace wf {

bool SdlClipboard::SetText(std::string_view text) {
    // SDL wants a null-terminated C string, which a string_view need not be.
    return SDL_SetClipboardText(std::string(text).c_str()) == 0;
}

std::optional<std::string> SdlClipboard::GetText() {
    if (!SDL_HasClipboardText()) {
        return std::nullopt;
    }
    char* text = SDL_GetClipboardText();
    if (!text) {
        return std::nullopt;
    }
    std::string copy(text);
    SDL_free(text);
    return copy;
}

} // namespace wf
