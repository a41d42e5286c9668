// What a painted atlas is: the RGBA8 image and its named regions.
//
// The atlas paints one; the atlas cache stores one and gives it back, so a launch with a good cache
// holds exactly the bytes the painting gave. Plain data, owned by whoever holds it.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace wf {

// One named sprite in the atlas.
struct AtlasRegion {
    std::string Name;
    glm::vec2 UvMin;  // top-left corner, 0..1 of the atlas
    glm::vec2 UvMax;  // bottom-right corner
    glm::ivec2 Pixel; // top-left pixel of the sprite in the atlas
    glm::ivec2 Size;  // pixels
    glm::vec2 Pivot;  // 0..1 of the sprite, origin bottom-left, y up
    glm::vec4 Border; // nine-slice insets in pixels: left, bottom, right, top (all 0 when not sliced)
};

struct AtlasImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels; // Width x Height x 4, premultiplied RGBA, row 0 = top
    std::vector<AtlasRegion> Regions; // in the order of the recipes
};

} // namespace wf
