/*
 * Walks the text once, byte by byte, tracking open brackets outside strings, and stops at the
 * first one past the limit.
 */
#include "platform/core/JsonNesting.h"

namespace wf {

std::optional<std::string> JsonNestingFault(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The flag lasts one byte, so an escaped quote keeps the string open, while a quote
            // after an escaped backslash closes it.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[[" fails at byte 2.
            if (++depth > maxDepth) {
                return "arrays and objects nested deeper than " + std::to_string(maxDepth) +
                       " levels, at byte " + std::to_string(i);
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stray closers stop at zero, so they cannot buy room for later openers.
            --depth;
        }
    }
    return std::nullopt;
}

} // namespace wf
