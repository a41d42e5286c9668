// Every sprite of the game's art: the recipes the engine's art atlas is painted from, and the
// names the game looks its sprites up by.
//
// Buildings and cars come in one sprite per city colour family (in the order of the game's colour
// enumeration), decorations in the order of the map's decoration kinds. The catalogue owns nothing
// but the recipe list it hands out; the atlas keeps the pixels.
#pragma once

#include "game/art/ArtStyle.h"
#include "game/art/BuildingArt.h"
#include "platform/art/SpriteRecipe.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

// Bump whenever what a paint function draws changes. A rebuilt program never reuses an atlas cached
// by another build anyway (the cache keys on the program file); this guards what that cannot see.
inline constexpr std::uint32_t SpriteArtVersion = 7;

inline constexpr int SpriteColorCount = art::ColorFamilyCount;
inline constexpr int SpriteStyleCount = art::BuildingStyleCount;
inline constexpr int SpriteGradeCount = art::BuildingGradeCount;

// "building_c{color}_s{style}_g{grade}", grade from 1.
std::string BuildingSpriteName(int color, int style, int grade);
// "car_c{color}".
std::string CarSpriteName(int color);
// The sprite the instanced road quads are drawn with.
inline constexpr std::string_view RoadSpriteName = "road";

// The map's decorations, in the order of the map's decoration kinds (Tree, Pine, Hill, Rock).
inline constexpr std::array<std::string_view, 4> DecorationSpriteNames{"decor_tree", "decor_pine",
                                                                       "decor_hill", "decor_rock"};

// Every sprite of the game, in a fixed order (the order decides the atlas layout).
std::vector<SpriteRecipe> SpriteCatalog();

} // namespace wf
