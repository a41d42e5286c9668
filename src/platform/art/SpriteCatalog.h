// The list of every sprite the game's art atlas holds, and how each one is painted.
//
// A recipe names a sprite, gives its pixel size, pivot and nine-slice border, and paints it onto
// an SdfCanvas in a 100-unit-wide design space (y down). The art atlas renders the recipes; the
// catalogue owns nothing but the recipe list.
#pragma once

#include "platform/art/SdfCanvas.h"

#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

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

// City colour families, in the order of the game's colour enumeration (Blue, Green, Pink,
// Purple, Orange), building styles per family (0 cottages, 1 town blocks, 2 farmsteads), and
// city grades that have a sprite.
inline constexpr int SpriteColorCount = 5;
inline constexpr int SpriteStyleCount = 3;
inline constexpr int SpriteGradeCount = 3;

// "building_c{color}_s{style}_g{grade}", grade from 1.
std::string BuildingSpriteName(int color, int style, int grade);
// "car_c{color}".
std::string CarSpriteName(int color);

// The map's decorations, in the order of the map's decoration kinds (Tree, Pine, Hill, Rock).
inline constexpr std::array<std::string_view, 4> DecorationSpriteNames{"decor_tree", "decor_pine",
                                                                       "decor_hill", "decor_rock"};

// Every sprite of the atlas, in a fixed order.
std::vector<SpriteRecipe> SpriteCatalog();

} // namespace wf
