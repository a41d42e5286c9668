#include "framework/modules/JsonRecord.h"

namespace wf {

Json JsonRecord::Parse(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // A syntax error, or a number beyond a double's range (1e400), which the parser throws as
        // out of range rather than as a parse error: both make the text unreadable. The parser's
        // own text says where it stopped ("... at line 3, column 7: ...") or which number it was.
        std::string what = e.what();
        auto cut = what.find("] ");
        throw JsonReadError("", "valid JSON", cut == std::string::npos ? what : what.substr(cut + 2));
    }
}

std::string JsonRecord::Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace wf
