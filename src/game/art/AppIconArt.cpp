#include "game/art/AppIconArt.h"

#include "game/art/ArtStyle.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace wf::art {

using namespace shape;

void PaintAppIcon(SdfCanvas& c) {
    // The sea, and the land of the start area, in the map's own colours.
    c.Fill(RoundedBox({50.0f, 50.0f}, {47.0f, 47.0f}, 21.0f),
           Paint::Vertical(Hex(0x3F93C4), Hex(0x2E6F95), 3.0f, 97.0f));
    const Shape land = Offset(
        Polygon(
            {{18.0f, 62.0f}, {30.0f, 24.0f}, {62.0f, 18.0f}, {84.0f, 36.0f}, {80.0f, 74.0f}, {46.0f, 84.0f}}),
        6.0f);
    c.FillOutlined(land, Paint::Solid(Hex(0x9CD67A)), Hex(0x5E9E4A), 3.0f);
    // The road a player drags, with its centre line, between two cities.
    const glm::vec2 from{31.0f, 66.0f};
    const glm::vec2 to{69.0f, 36.0f};
    c.Fill(Segment(from, to, 7.5f), Paint::Solid(Hex(0x4B515B)));
    c.Fill(Segment(from, to, 1.6f), Paint::Solid(Hex(0xE9E1C4)));
    for (const auto& [centre, family] : {std::pair{from, 0}, std::pair{to, 4}}) {
        c.FillOutlined(Circle(centre, 12.0f), Paint::Solid(Hex(0xFFFFFF)), CityPalette(family).Main, 4.5f);
    }
}

std::vector<std::uint8_t> AppIconRgba(int size) {
    if (size <= 0) {
        throw std::invalid_argument("size must be positive");
    }
    SdfCanvas canvas(size, size, float(size) / 100.0f);
    PaintAppIcon(canvas);
    // The canvas is premultiplied; files and window icons are not.
    std::vector<std::uint8_t> rgba(std::size_t(size) * std::size_t(size) * 4, 0);
    const auto toByte = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec4 p = canvas.PixelAt(x, y);
            std::uint8_t* out = &rgba[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
            out[3] = toByte(p.a);
            if (out[3] != 0) {
                for (int k = 0; k < 3; ++k) {
                    out[k] = toByte(p[k] / p.a);
                }
            }
        }
    }
    return rgba;
}

} // namespace wf::art
