#include "game/art/CarArt.h"

namespace wf::art {

using namespace shape;
using glm::vec4;

// Drawn some 70 pixels long on a phone: a bold body, the glass and a lighter roof say "car", the
// wheels poking out of the sides and the lamps say which end is the front.
void PaintCar(SdfCanvas& c, const Palette& p) {
    const float cy = 100.0f * float(CarSpriteSize.y) / float(CarSpriteSize.x) * 0.5f;
    const vec4 tyre = Hex(0x22252B);
    const vec4 glass = Hex(0x2F4A66);
    const vec4 shine = Hex(0xA9D8F2);

    c.Fill(RoundedBox({51.5f, cy + 2.0f}, {45.0f, 21.0f}, 11.0f), Paint::Blurred(Shadow(), 3.0f));
    for (float x : {25.0f, 75.0f}) {
        for (float side : {-1.0f, 1.0f}) {
            c.Fill(RoundedBox({x, cy + side * 20.5f}, {8.0f, 4.5f}, 2.5f), Paint::Solid(tyre));
        }
    }
    c.FillOutlined(RoundedBox({50.0f, cy}, {45.0f, 19.5f}, 10.0f),
                   Paint::Vertical(Mix(p.Main, p.Light, 0.25f), p.Main, cy - 19.5f, cy + 19.5f), p.Dark,
                   Line);
    // The windscreen slopes back from the hood, wider at its foot.
    c.FillOutlined(
        Offset(Polygon({{23.0f, cy - 16.0f}, {35.0f, cy - 13.0f}, {35.0f, cy + 13.0f}, {23.0f, cy + 16.0f}}),
               1.5f),
        Paint::Vertical(shine, glass, cy - 16.0f, cy + 16.0f), p.Dark, 2.0f);
    c.FillOutlined(RoundedBox({53.0f, cy}, {16.0f, 14.0f}, 5.0f), Paint::Solid(Mix(p.Main, p.Light, 0.5f)),
                   p.Dark, 2.0f);
    c.FillOutlined(RoundedBox({77.0f, cy}, {3.5f, 12.5f}, 2.0f), Paint::Solid(glass), p.Dark, 2.0f);
    for (float side : {-1.0f, 1.0f}) {
        c.Fill(Circle({9.0f, cy + side * 12.5f}, 4.0f), Paint::Solid(Hex(0xFFE07A)));
        c.Fill(RoundedBox({93.0f, cy + side * 13.0f}, {1.8f, 4.0f}, 1.5f), Paint::Solid(Hex(0xE5484D)));
    }
}

} // namespace wf::art
