// The shared look of the game's art: the city colour families and the few colours and line
// weights every painter uses, so a barn and a car of one city read as one family.
//
// Owns nothing but constant colours; the painters read them while the atlas is painted.
#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <numbers>

namespace wf::art {

// A straight-alpha colour from 0xRRGGBB.
glm::vec4 Hex(std::uint32_t rgb, float alpha = 1.0f);
glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t);

// One colour family: roofs and car bodies, the light walls, and the outline.
struct Palette {
    glm::vec4 Main;
    glm::vec4 Light;
    glm::vec4 Dark;
};

// City colour families, in the order of the game's colour enumeration: Blue, Green, Pink,
// Purple, Orange.
inline constexpr int ColorFamilyCount = 5;
// The family of that colour (0 .. ColorFamilyCount - 1).
const Palette& CityPalette(int color);

inline constexpr float Pi = std::numbers::pi_v<float>;

// Every outlined part uses the same line weight (design units).
inline constexpr float Line = 2.8f;
glm::vec4 WindowGlass();
glm::vec4 Shadow();
glm::vec4 Ink();

} // namespace wf::art
