/*
 * Converts colours to and from hex text and blends them. Reading turns each pair of digits into a
 * fraction of 255, and writing rounds that fraction back to the same byte, so channel values
 * survive the round trip. FromHex adds only the throw to TryFromHex, and Lerp only the clamp to
 * LerpUnclamped.
 */
#include "platform/math/Color.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace wf::Colors {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::optional<Color> TryFromHex(std::string_view hex) {
    // Checked before hex[0] is read, since an empty view has no first character.
    if (hex.size() != 7 && hex.size() != 9) {
        return std::nullopt;
    }
    if (hex[0] != '#') {
        return std::nullopt;
    }
    // Six digits fill only three channels, so alpha keeps White's 1.
    Color color = White;
    const std::size_t channels = (hex.size() - 1) / 2;
    for (std::size_t i = 0; i < channels; ++i) {
        // For "#FF8000", i = 1 reads '8' and '0': 128 / 255, about 0.502.
        const int high = HexDigit(hex[1 + 2 * i]);
        const int low = HexDigit(hex[2 + 2 * i]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        color[static_cast<glm::length_t>(i)] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return color;
}

Color FromHex(std::string_view hex) {
    if (const auto color = TryFromHex(hex)) {
        return *color;
    }
    throw std::invalid_argument("hex: expected \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + std::string(hex) +
                                "\"");
}

std::string ToHex(const Color& color) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (glm::length_t i = 0; i < 4; ++i) {
        // NaN has no sensible byte; it writes as 0 rather than as whatever the cast would make of it.
        const float channel = std::isnan(color[i]) ? 0.0f : std::clamp(color[i], 0.0f, 1.0f);
        // A channel of 0.5 gives 127.5, which lround takes up to 128, written as 80.
        const int byte = static_cast<int>(std::lround(channel * 255.0f));
        text += Digits[byte / 16];
        text += Digits[byte % 16];
    }
    return text;
}

Color Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return a + (b - a) * t;
}

} // namespace wf::Colors
