#include "platform/backend/web/PageClipboard.h"

#include <cstdlib>
#include <emscripten.h>
#include <string>

namespace wf {

namespace {

// clang-format off
// The write finishes later; a refusal then (no focus, no permission) is logged by the page.
EM_JS(int, NavigatorWriteText, (const char* text), {
    if (!navigator.clipboard || typeof navigator.clipboard.writeText !== 'function') {
        return 0;
    }
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) {
        console.warn('Wayfare: the clipboard refused the save code: ' + e);
    });
    return 1;
});

// The pasted text, allocated with malloc; null when the player cancels.
EM_JS(char*, PromptForText, (const char* question), {
    var answer = window.prompt(UTF8ToString(question), "");
    if (answer === null) {
        return 0;
    }
    return stringToNewUTF8(answer);
});
// clang-format on

} // namespace

bool PageClipboard::SetText(std::string_view text) {
    return NavigatorWriteText(std::string(text).c_str()) != 0;
}

std::optional<std::string> PageClipboard::GetText() {
    char* answer = PromptForText("Paste the Wayfare save code here");
    if (!answer) {
        return std::nullopt;
    }
    std::string text(answer);
    std::free(answer);
    return text;
}

} // namespace wf
