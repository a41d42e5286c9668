// The few sprites the engine draws with itself, whatever art the game brings: the nine-slice
// rounded rectangle of the UI toolkit's RoundedRect images and a plain white block.
//
// Every ArtAtlas holds them after the recipes it was given, so the toolkit never depends on the
// game to paint them.
#pragma once

#include "platform/art/SpriteRecipe.h"

#include <string_view>
#include <vector>

namespace wf {

// The nine-slice panel: corners of this radius (pixels) lie inside its borders.
inline constexpr std::string_view RoundedRectSprite = "rounded_rect";
inline constexpr float RoundedRectCornerRadius = 20.0f;
// Opaque white, its uv rect inset so that sampling it gives white at any scale.
inline constexpr std::string_view WhiteSprite = "white";

std::vector<SpriteRecipe> ToolkitSprites();

} // namespace wf
