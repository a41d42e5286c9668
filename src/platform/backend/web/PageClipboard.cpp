#include "platform/backend/web/PageClipboard.h"

#include <cstdlib>
#include <emscripten.h>
#include <string>

namespace wf {

namespace {

// clang-format off
// The write finishes later; a refusal then (no focus, no permission) is logged by the page.
// Where the page cannot reach the clipboard (an insecure page, a refused permission), the browser's
// prompt shows the code selected, for the player to copy by hand.
EM_JS(void, NavigatorWriteText, (const char* text), {
    var code = UTF8ToString(text);
    var byHand = function() {
        window.prompt("Copy your Wayfare save code (the page cannot reach the clipboard)", code);
    };
    if (!navigator.clipboard || typeof navigator.clipboard.writeText !== "function") {
        byHand();
        return;
    }
    navigator.clipboard.writeText(code).catch(byHand);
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
    NavigatorWriteText(std::string(text).c_str());
    return true;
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
