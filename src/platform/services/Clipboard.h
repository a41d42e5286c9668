// The system's clipboard, for the save code a player carries to another device.
//
// The machine's clipboard is an IClipboard the backend installs for as long as it lives (SDL's in a
// window, the page's in the browser). Where none is installed (headless runs, tests) there is no
// clipboard: the caller shows the text instead. Owns nothing.
#pragma once

#include "platform/core/InstalledService.h"

#include <optional>
#include <string>
#include <string_view>

namespace wf {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    // Puts the text on the clipboard; false when the system refused it.
    virtual bool SetText(std::string_view text) = 0;
    // The clipboard's text; nothing when it holds none or cannot be read.
    virtual std::optional<std::string> GetText() = 0;
};

class Clipboard {
public:
    using Scope = InstalledService<IClipboard>::Scope;

    // False when there is no clipboard or it refused the text.
    static bool SetText(std::string_view text);
    // Nothing when there is no clipboard or it holds no text.
    static std::optional<std::string> GetText();
    static bool Available() { return InstalledService<IClipboard>::Get() != nullptr; }
};

} // namespace wf
