// The button faces the game's screens share. Each is as light as it may be while white text on it
// still reads at 4.5 : 1 or better on a phone (tests/e2e/looks measures every screen), so a
// screen picks a face by what the button does, never by a colour of its own.
#pragma once

#include <glm/vec4.hpp>

namespace wf::UIPalette {

// Buy, accept, go on (#3F8220).
inline constexpr glm::vec4 Go{0.247f, 0.510f, 0.125f, 1.0f};
// Close, later, switched off, money short (#687385).
inline constexpr glm::vec4 Quiet{0.408f, 0.451f, 0.522f, 1.0f};
// A page outside the game (#2D76BE).
inline constexpr glm::vec4 Link{0.176f, 0.463f, 0.745f, 1.0f};
// Rating and the reset offer (#AB6008).
inline constexpr glm::vec4 Warm{0.671f, 0.376f, 0.031f, 1.0f};
// The reset itself and warnings (#D7372A); also legible as text on white.
inline constexpr glm::vec4 Danger{0.843f, 0.216f, 0.165f, 1.0f};

} // namespace wf::UIPalette
