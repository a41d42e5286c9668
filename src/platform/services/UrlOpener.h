// Opening a web address in the system's browser: the store page of the game, the privacy page.
//
// The machine's way of doing it is an IUrlOpener the backend installs for as long as it lives (the
// SDL window hands the address to SDL_OpenURL; a browser build would open a tab). Where none is
// installed (headless runs, tests) the address is only logged, so a run without a browser still
// shows what it would have opened. Owns nothing: the opener is
// installed as an InstalledService.
#pragma once

#include "platform/core/InstalledService.h"

#include <string>

namespace wf {

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // Hands the address to the system; false when the system refused it.
    virtual bool OpenUrl(const std::string& url) = 0;
};

class UrlOpener {
public:
    // Installs an opener until the scope ends, then puts back the one before it.
    using Scope = InstalledService<IUrlOpener>::Scope;

    // Opens the address with the installed opener, or logs it when there is none. An empty address
    // is refused with an error line. True when the address was handed on (or logged for lack of a
    // browser).
    static bool Open(const std::string& url);
};

} // namespace wf
