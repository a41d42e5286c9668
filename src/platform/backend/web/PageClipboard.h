// The page's clipboard: navigator.clipboard.writeText for an exported save code. A page cannot read
// the clipboard without an asynchronous permission prompt, which a frame cannot wait for, so an
// import asks the player to paste the code into the browser's own prompt (window.prompt), which
// blocks until it is answered. Installed as the clipboard for as long as it lives.
#pragma once

#include "platform/services/Clipboard.h"

namespace wf {

class PageClipboard final : public IClipboard {
public:
    PageClipboard() : _installed(*this) {}

    // Where the page cannot reach the clipboard, the browser's prompt shows the text to copy by hand.
    bool SetText(std::string_view text) override;
    std::optional<std::string> GetText() override;

private:
    Clipboard::Scope _installed;
};

} // namespace wf
