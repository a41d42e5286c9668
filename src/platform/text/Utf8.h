// UTF-8 decoding for text layout.
//
// Turns bytes into code points; every malformed sequence (stray continuation byte, truncated or
// overlong sequence, surrogate, value past U+10FFFF) becomes one U+FFFD, so broken text still
// lays out instead of failing.
#pragma once

#include <string>
#include <string_view>

namespace wf {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// The code points of the text, malformed bytes replaced by ReplacementCharacter.
std::u32string DecodeUtf8(std::string_view text);

} // namespace wf
