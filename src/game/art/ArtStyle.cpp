/*
 * Turns packed RGB numbers into float colours and serves the shared palettes and tints built from
 * them.
 */
#include "game/art/ArtStyle.h"

#include <array>
#include <glm/common.hpp>

namespace wf::art {

glm::vec4 Hex(std::uint32_t rgb, float alpha) {
    // For 0x4A90E2 the bytes are 74, 144 and 226, giving about 0.29, 0.56 and 0.89.
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f,
            alpha};
}

glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t) {
    return glm::mix(a, b, t);
}

const Palette& CityPalette(int color) {
    static const std::array<Palette, ColorFamilyCount> palettes{{
        {Hex(0x4A90E2), Hex(0xE3EFFC), Hex(0x24528F)},
        {Hex(0x4CB860), Hex(0xE2F5E4), Hex(0x23703A)},
        {Hex(0xF06C9B), Hex(0xFDE6EE), Hex(0x9E3560)},
        {Hex(0x9B6ADE), Hex(0xEEE5FB), Hex(0x573591)},
        {Hex(0xF59A32), Hex(0xFDEEDA), Hex(0xA35A14)},
    }};
    // An index outside the table throws; a negative one becomes huge in the cast and throws too.
    return palettes.at(static_cast<std::size_t>(color));
}

glm::vec4 WindowGlass() {
    return Hex(0xFFF1BD);
}
glm::vec4 Shadow() {
    return Hex(0x1E2433, 0.18f);
}
glm::vec4 Ink() {
    return Hex(0x2E3440);
}

} // namespace wf::art
