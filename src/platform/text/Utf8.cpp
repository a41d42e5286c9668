/*
 * Decodes in one forward pass: the lead byte gives the length, the first payload bits and the
 * smallest value that length may encode, then continuation bytes are folded in and the result is
 * range-checked.
 */
#include "platform/text/Utf8.h"

namespace wf {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07;
            minimum = 0x10000;
        } else {
            out.push_back(ReplacementCharacter);
            ++i;
            continue;
        }
        int taken = 1;
        while (taken < length && i + taken < text.size() &&
               (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80) {
            // Each continuation byte adds six low bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
            ++taken;
        }
        // A truncated sequence is replaced once and decoding resumes at the byte that broke it.
        if (taken < length || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(ReplacementCharacter);
        } else {
            out.push_back(cp);
        }
        // The lead byte counts as taken, so the loop advances even on bad input; E2 41 yields
        // U+FFFD here and then decodes 41 as A.
        i += taken;
    }
    return out;
}

} // namespace wf
