/*
 * Builds two white sprites in code, a nine-slice panel and a solid block, as recipes whose lambdas
 * paint when called.
 */
#include "platform/art/ToolkitSprites.h"

namespace wf {

std::vector<SpriteRecipe> ToolkitSprites() {
    const Paint white = Paint::Solid(glm::vec4(1.0f));
    std::vector<SpriteRecipe> list;
    // Nine-slice source: 64 px with 24 px borders, so slicing never cuts the corner curve.
    constexpr float PanelPixels = 64.0f;
    list.push_back(
        {std::string(RoundedRectSprite), {64, 64}, {0.5f, 0.5f}, glm::vec4(24.0f), [white](SdfCanvas& c) {
             // The radius becomes design units: 20 / 0.64 = 31.25.
             c.Fill(shape::RoundedBox({50.0f, 50.0f}, {50.0f, 50.0f},
                                      RoundedRectCornerRadius / (PanelPixels / 100.0f)),
                    white);
         }});
    list.push_back({std::string(WhiteSprite),
                    {4, 4},
                    {0.5f, 0.5f},
                    glm::vec4(0.0f),
                    [white](SdfCanvas& c) {
                        // The box overshoots the canvas by 10 units, keeping its soft edge
                        // outside.
                        c.Fill(shape::RoundedBox({50.0f, 50.0f}, {60.0f, 60.0f}), white);
                    },
                    1.5f});
    return list;
}

} // namespace wf
