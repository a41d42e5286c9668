/*
 * Looks up the installed clipboard on every call and forwards to it, so no pointer is kept between
 * calls.
 */
#include "platform/services/Clipboard.h"

namespace wf {

bool Clipboard::SetText(std::string_view text) {
    IClipboard* clipboard = InstalledService<IClipboard>::Get();
    return clipboard && clipboard->SetText(text);
}

std::optional<std::string> Clipboard::GetText() {
    IClipboard* clipboard = InstalledService<IClipboard>::Get();
    return clipboard ? clipboard->GetText() : std::nullopt;
}

} // namespace wf
