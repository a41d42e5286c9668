#include "framework/modules/JsonRecord.h"

#include "platform/core/JsonNesting.h"

namespace wf {

Json JsonRecord::Parse(std::string_view text) {
    if (const std::optional<std::string> deep = JsonNestingFault(text)) {
        throw JsonReadError("", "valid JSON", *deep);
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // The parser's own text says where it stopped ("... at line 3, column 7: ...") or which
        // number is beyond a double's range ("number overflow parsing '1e400'"): both are faults of
        // the text, never a reason to stop the game.
        std::string what = e.what();
        auto cut = what.find("] ");
        throw JsonReadError("", "valid JSON", cut == std::string::npos ? what : what.substr(cut + 2));
    }
}

} // namespace wf
