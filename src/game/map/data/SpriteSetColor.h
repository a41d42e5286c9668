// The colour family of a city's building sprites and of its cars: one enumeration for the map
// (each city carries one) and the visual configuration (one sprite set per family).
#pragma once

namespace wf {

// Values fixed: they are saved and configured.
enum class SpriteSetColor { Blue = 0, Green = 1, Pink = 2, Purple = 3, Orange = 4 };
constexpr int SpriteSetColorCount = 5;

} // namespace wf
