/*
 * Passes the address to SDL and turns its zero-on-success result into true.
 */
#include "platform/backend/sdl/SdlUrlOpener.h"

#include <SDL.h>

namespace wf {

bool SdlUrlOpener::OpenUrl(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

} // namespace wf
