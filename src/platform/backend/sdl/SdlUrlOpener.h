// The SDL window's way of opening a web address: SDL_OpenURL, which hands it to the system's
// browser. Installed as the URL opener for as long as it lives (the backend owns it).
#pragma once

#include "platform/services/UrlOpener.h"

namespace wf {

class SdlUrlOpener final : public IUrlOpener {
public:
    SdlUrlOpener() : _installed(*this) {}

    bool OpenUrl(const std::string& url) override;

private:
    UrlOpener::Scope _installed;
};

} // namespace wf
