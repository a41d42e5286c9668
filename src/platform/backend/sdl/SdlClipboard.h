// The SDL window's clipboard: SDL_SetClipboardText and SDL_GetClipboardText. Installed as the
// clipboard for as long as it lives (the backend owns it).
#pragma once

#include "platform/services/Clipboard.h"

namespace wf {

class SdlClipboard final : public IClipboard {
public:
    SdlClipboard() : _installed(*this) {}

    bool SetText(std::string_view text) override;
    std::optional<std::string> GetText() override;

private:
    Clipboard::Scope _installed;
};

} // namespace wf
