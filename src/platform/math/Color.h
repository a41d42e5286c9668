// Colours as the renderer and the designers' records use them: straight (not premultiplied) RGBA with
// every channel in 0..1, stored in a glm::vec4 so colour maths is vector maths.
//
// Owns nothing. The hex helpers are the text form colours take in content files ("#RRGGBB" or
// "#RRGGBBAA"), so a colour read and written back comes out as it went in.
#pragma once

#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace wf {

using Color = glm::vec4;

namespace Colors {

inline const Color White{1.0f, 1.0f, 1.0f, 1.0f};
inline const Color Black{0.0f, 0.0f, 0.0f, 1.0f};
inline const Color Clear{0.0f, 0.0f, 0.0f, 0.0f};

// Parses "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case. Throws std::invalid_argument
// naming `hex` and quoting the text when it is anything else.
Color FromHex(std::string_view hex);

// As FromHex, but an unreadable text gives no value instead of throwing.
std::optional<Color> TryFromHex(std::string_view hex);

// "#RRGGBBAA" in upper case, each channel clamped to 0..1 and rounded to the nearest of 256 steps.
std::string ToHex(const Color& color);

// Channel-wise blend a + (b - a) * t with t clamped to 0..1.
Color Lerp(const Color& a, const Color& b, float t);

// The same blend with t used as it is, so it can overshoot.
Color LerpUnclamped(const Color& a, const Color& b, float t);

} // namespace Colors
} // namespace wf
