#include "game/art/CarArt.h"

namespace wf::art {
namespace {

using namespace shape;
using glm::vec4;

} // namespace

// Seen from above, nose towards +x, so the renderer turns it to the road's direction.
void PaintCar(SdfCanvas& c, const Palette& p) {
    const float cy = 31.25f;
    c.Fill(RoundedBox({51.0f, cy + 2.5f}, {44.0f, 22.0f}, 12.0f), Paint::Blurred(Shadow(), 3.0f));
    c.FillOutlined(RoundedBox({50.0f, cy}, {43.0f, 21.0f}, 11.0f),
                   Paint::Vertical(Mix(p.Main, p.Light, 0.2f), p.Main, cy - 21.0f, cy + 21.0f), p.Dark, Line);
    const vec4 glass = Hex(0xA9D8F2);
    c.FillOutlined(
        Offset(Polygon({{62.0f, cy - 13.0f}, {72.0f, cy - 16.0f}, {72.0f, cy + 16.0f}, {62.0f, cy + 13.0f}}),
               1.5f),
        Paint::Solid(glass), p.Dark, 2.0f);
    c.FillOutlined(RoundedBox({26.0f, cy}, {3.5f, 13.0f}, 2.0f), Paint::Solid(glass), p.Dark, 2.0f);
    c.FillOutlined(RoundedBox({44.0f, cy}, {14.0f, 14.0f}, 5.0f), Paint::Solid(Mix(p.Main, p.Light, 0.45f)),
                   p.Dark, 2.0f);
    for (float side : {-1.0f, 1.0f}) {
        c.Fill(Circle({88.0f, cy + side * 14.0f}, 3.4f), Paint::Solid(Hex(0xFFE07A)));
        c.Fill(RoundedBox({9.5f, cy + side * 14.0f}, {1.8f, 3.8f}, 1.5f), Paint::Solid(Hex(0xE5484D)));
    }
}

} // namespace wf::art
