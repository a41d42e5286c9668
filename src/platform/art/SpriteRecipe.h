// How one sprite of the art atlas is made: its name, pixel size, pivot, nine-slice border, and the
// function that paints it onto an SdfCanvas in a 100-unit-wide design space (y down).
//
// Whoever owns the art (the game, or the engine's own toolkit) hands the atlas a list of recipes;
// the atlas paints and packs them and keeps nothing of the recipe but the region it produced.
#pragma once

#include "platform/art/SdfCanvas.h"

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace wf {

struct SpriteRecipe {
    std::string Name;
    glm::ivec2 Size;  // pixels
    glm::vec2 Pivot;  // 0..1 of the sprite, origin bottom-left, y up
    glm::vec4 Border; // nine-slice insets in pixels: left, bottom, right, top (0 = not sliced)
    std::function<void(SdfCanvas&)> Paint;
    // Pixels the region's uv rect is shrunk by on each side. A plain-colour block uses it so
    // bilinear sampling never reaches its edge, whatever the scale.
    float UvInset = 0.0f;
};

} // namespace wf
