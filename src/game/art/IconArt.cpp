#include "game/art/IconArt.h"

#include "game/art/ArtStyle.h"

#include <cmath>
#include <vector>

namespace wf::art {
namespace {

using namespace shape;
using glm::vec2;
using glm::vec4;

const vec4 Gold = Hex(0xF7C948);
const vec4 GoldDeep = Hex(0xEBA62A);
const vec4 GoldLine = Hex(0x9A5D0E);

// UI glyphs are pure white so a button can tint them.
const Paint Glyph = Paint::Solid(vec4(1.0f));

// A five-pointed star, point up, as the ten corners of its outline.
std::vector<vec2> StarPoints(vec2 centre, float outer, float inner) {
    std::vector<vec2> star;
    for (int i = 0; i < 10; ++i) {
        const float a = -Pi * 0.5f + static_cast<float>(i) * Pi / 5.0f;
        const float r = (i % 2 == 0) ? outer : inner;
        star.emplace_back(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
    }
    return star;
}

Shape Speaker() {
    return Offset(Union({RoundedBox({27.0f, 50.0f}, {8.0f, 11.0f}, 1.0f),
                         Polygon({{32.0f, 39.0f}, {52.0f, 22.0f}, {52.0f, 78.0f}, {32.0f, 61.0f}})}),
                  2.0f);
}

} // namespace

void PaintWhiteCircle(SdfCanvas& c) {
    c.Fill(Circle({50.0f, 50.0f}, 49.0f), Glyph);
}

void PaintSelectionRing(SdfCanvas& c) {
    c.Fill(Ring({50.0f, 50.0f}, 45.0f, 4.5f), Glyph);
}

void PaintLock(SdfCanvas& c) {
    const Shape shackle =
        Union({Arc({50.0f, 42.0f}, 17.0f, 5.5f, -Pi * 0.5f, Pi * 0.5f),
               Segment({33.0f, 42.0f}, {33.0f, 54.0f}, 5.5f), Segment({67.0f, 42.0f}, {67.0f, 54.0f}, 5.5f)});
    c.FillOutlined(shackle, Paint::Vertical(Hex(0xE4EAF0), Hex(0xAAB6C3), 20.0f, 55.0f), Hex(0x4A5566), Line);
    c.FillOutlined(RoundedBox({50.0f, 68.0f}, {31.0f, 24.0f}, 8.0f),
                   Paint::Vertical(Gold, GoldDeep, 44.0f, 92.0f), GoldLine, Line + 0.4f);
    c.Fill(Union({Circle({50.0f, 63.0f}, 6.0f),
                  Offset(Polygon({{48.0f, 64.0f}, {52.0f, 64.0f}, {54.0f, 77.0f}, {46.0f, 77.0f}}), 1.0f)}),
           Paint::Solid(Hex(0x6B420C)));
}

void PaintKey(SdfCanvas& c) {
    const vec2 pivot(50.0f, 50.0f);
    const Shape bow = Subtract(Circle({26.0f, 50.0f}, 19.0f), Circle({22.0f, 50.0f}, 7.0f));
    const Shape blade = Union({RoundedBox({62.0f, 50.0f}, {24.0f, 5.5f}, 2.5f),
                               RoundedBox({72.0f, 58.0f}, {4.0f, 9.0f}, 1.5f),
                               RoundedBox({82.0f, 60.0f}, {4.0f, 11.0f}, 1.5f)});
    const Shape key = Rotate(Union({bow, blade}), pivot, -Pi * 0.25f);
    c.FillOutlined(key, Paint::Vertical(Gold, GoldDeep, 15.0f, 85.0f), GoldLine, Line + 0.4f);
}

void PaintCoin(SdfCanvas& c) {
    const vec2 o(50.0f, 50.0f);
    c.FillOutlined(Circle(o, 44.0f), Paint::Vertical(Gold, GoldDeep, 6.0f, 94.0f), GoldLine, Line + 0.6f);
    c.Fill(Ring(o, 32.0f, 2.0f), Paint::Solid(Hex(0xD38B1C)));
    c.Fill(Arc(o, 37.0f, 2.6f, -Pi * 0.75f, Pi * 0.22f), Paint::Solid(Hex(0xFFF3C4, 0.9f)));
    // An embossed star: the coin reads as money at a glance, even very small.
    c.Fill(Offset(Polygon(StarPoints({50.0f, 52.0f}, 17.0f, 7.5f)), 1.5f), Paint::Solid(Hex(0xD38B1C)));
}

// A green "+$" tag: money earned, read at a glance over any colour of map.
void PaintIncomeLabel(SdfCanvas& c) {
    c.FillOutlined(RoundedBox({50.0f, 33.3f}, {46.0f, 28.0f}, 14.0f),
                   Paint::Vertical(Hex(0x6DDB72), Hex(0x2F9E44), 6.0f, 60.0f), Hex(0x1B6B2C), Line + 0.4f);
    const Paint white = Paint::Solid(Hex(0xFFFFFF));
    c.Fill(
        Union({Segment({21.0f, 33.3f}, {40.0f, 33.3f}, 4.2f), Segment({30.5f, 23.8f}, {30.5f, 42.8f}, 4.2f)}),
        white);
    // The dollar: two bowls turned half a turn from each other, and the stroke through them.
    const float bowl = 7.6f;
    const float angle = Pi * 7.0f / 6.0f; // the top bowl's middle, up and to the left
    c.Fill(Union({Arc({64.0f, 33.3f - bowl}, bowl, 3.4f, angle, Pi * 2.0f / 3.0f),
                  Arc({64.0f, 33.3f + bowl}, bowl, 3.4f, angle - Pi, Pi * 2.0f / 3.0f),
                  Segment({64.0f, 13.0f}, {64.0f, 53.6f}, 2.4f)}),
           white);
}

// The income label that carries its amount: a dark green pill with a coin at its left end; the
// amount is drawn on the pill's right part as text, white, which reads on this green at any size.
void PaintIncomePill(SdfCanvas& c) {
    const float mid = IncomePillHeight * 0.5f;
    c.FillOutlined(RoundedBox({50.0f, mid}, {48.0f, mid - 2.0f}, mid - 2.0f),
                   Paint::Vertical(Hex(0x28843B), Hex(0x17612A), 2.0f, IncomePillHeight - 2.0f),
                   Hex(0x0E3F1B), Line * 0.6f);
    const vec2 coin(mid, mid);
    c.FillOutlined(Circle(coin, mid - 6.0f), Paint::Vertical(Gold, GoldDeep, 5.0f, IncomePillHeight - 5.0f),
                   GoldLine, Line * 0.5f);
    c.Fill(Offset(Polygon(StarPoints(coin + vec2(0.0f, 0.6f), 6.5f, 2.9f)), 0.6f),
           Paint::Solid(Hex(0xD38B1C)));
}

void PaintStar(SdfCanvas& c) {
    c.FillOutlined(Offset(Polygon(StarPoints({50.0f, 54.0f}, 42.0f, 19.0f)), 3.0f),
                   Paint::Vertical(Hex(0xFFDD55), Hex(0xF7AE2A), 8.0f, 92.0f), GoldLine, Line + 0.6f);
}

void PaintStarUnlit(SdfCanvas& c) {
    const Shape star = Offset(Polygon(StarPoints({50.0f, 54.0f}, 42.0f, 19.0f)), 3.0f);
    c.FillOutlined(star, Paint::Solid(Hex(0xE4E7EC)), Hex(0x8D96A3), Line + 0.6f);
    c.Fill(Offset(Polygon(StarPoints({50.0f, 55.0f}, 26.0f, 11.5f)), 2.0f), Paint::Solid(Hex(0xF4F6F8)));
}

// A white pointing hand, index finger up; its pivot is the fingertip. Drawn big on the phone, so it
// gets the details a glance reads as a hand: knuckles of the curled fingers, a thumb across them
// and a nail on the pointing finger.
void PaintFinger(SdfCanvas& c) {
    const Paint skin = Paint::Vertical(Hex(0xFFFFFF), Hex(0xDDE3EC), 5.0f, 90.0f);
    const float w = Line + 0.6f;
    c.FillOutlined(RoundedBox({56.0f, 92.0f}, {20.0f, 6.5f}, 3.0f),
                   Paint::Vertical(Hex(0x5AA2F0), Hex(0x2F6FC0), 85.0f, 99.0f), Hex(0x24528F), w);
    c.FillOutlined(Union({Segment({40.0f, 15.0f}, {40.0f, 60.0f}, 10.5f),
                          RoundedBox({55.0f, 69.0f}, {25.0f, 19.0f}, 13.0f)}),
                   skin, Ink(), w);
    c.Fill(RoundedBox({40.0f, 12.0f}, {5.0f, 4.0f}, 3.0f), Paint::Solid(Hex(0xF3D9DF)));
    for (float y : {52.0f, 64.0f, 76.0f}) {
        c.FillOutlined(Segment({58.0f, y}, {72.0f, y}, 6.5f), skin, Ink(), w);
    }
    c.FillOutlined(Segment({29.0f, 63.0f}, {46.0f, 76.0f}, 7.5f), skin, Ink(), w);
}

void PaintGear(SdfCanvas& c) {
    const vec2 o(50.0f, 50.0f);
    std::vector<Shape> parts{Circle(o, 30.0f)};
    for (int i = 0; i < 8; ++i) {
        parts.push_back(
            Rotate(RoundedBox({50.0f, 14.0f}, {7.5f, 9.0f}, 2.5f), o, static_cast<float>(i) * Pi / 4.0f));
    }
    c.Fill(Subtract(Union(std::move(parts)), Circle(o, 12.0f)), Glyph);
}

void PaintSoundOn(SdfCanvas& c) {
    c.Fill(Speaker(), Glyph);
    c.Fill(Arc({54.0f, 50.0f}, 15.0f, 4.5f, 0.0f, 0.8f), Glyph);
    c.Fill(Arc({54.0f, 50.0f}, 29.0f, 4.5f, 0.0f, 0.85f), Glyph);
}

void PaintSoundOff(SdfCanvas& c) {
    c.Fill(Speaker(), Glyph);
    c.Fill(
        Union({Segment({66.0f, 39.0f}, {86.0f, 61.0f}, 4.5f), Segment({86.0f, 39.0f}, {66.0f, 61.0f}, 4.5f)}),
        Glyph);
}

void PaintVibration(SdfCanvas& c) {
    c.Fill(Subtract(RoundedBox({50.0f, 50.0f}, {17.0f, 30.0f}, 7.0f),
                    RoundedBox({50.0f, 47.0f}, {11.0f, 20.0f}, 2.0f)),
           Glyph);
    for (float side : {-1.0f, 1.0f}) {
        const float inner = 50.0f + side * 26.0f;
        const float outer = 50.0f + side * 33.0f;
        c.Fill(Union({Segment({inner, 30.0f}, {outer, 40.0f}, 3.0f),
                      Segment({outer, 40.0f}, {inner, 50.0f}, 3.0f),
                      Segment({inner, 50.0f}, {outer, 60.0f}, 3.0f),
                      Segment({outer, 60.0f}, {inner, 70.0f}, 3.0f)}),
               Glyph);
    }
}

const vec4 PopupPanelFill = Hex(0xFBFCFE);
const vec4 PopupPanelLine = Hex(0xB9C6D6);

void PaintPopupPanel(SdfCanvas& c) {
    // A soft shadow below lifts the bubble off the map; the corners stay inside the slice borders.
    c.Fill(RoundedBox({50.0f, 52.5f}, {45.0f, 45.0f}, 22.0f), Paint::Blurred(Hex(0x1C2A3A, 0.35f), 3.0f));
    c.FillOutlined(RoundedBox({50.0f, 49.0f}, {45.0f, 45.0f}, 22.0f), Paint::Solid(PopupPanelFill),
                   PopupPanelLine, Line);
}

void PaintPopupTail(SdfCanvas& c) {
    // Paint space has y down: the point is at the bottom, the base hidden under the bubble.
    c.FillOutlined(Polygon({{6.0f, 0.0f}, {94.0f, 0.0f}, {50.0f, 44.0f}}), Paint::Solid(PopupPanelFill),
                   PopupPanelLine, Line);
    c.Fill(RoundedBox({50.0f, 2.0f}, {46.0f, 4.0f}), Paint::Solid(PopupPanelFill));
}

void PaintStatusEnough(SdfCanvas& c) {
    const vec2 o(50.0f, 50.0f);
    c.FillOutlined(Circle(o, 44.0f), Paint::Vertical(Hex(0x7DD64A), Hex(0x4FA82A), 6.0f, 94.0f),
                   Hex(0x2F6E18), Line + 0.6f);
    c.Fill(
        Union({Segment({29.0f, 52.0f}, {44.0f, 67.0f}, 6.5f), Segment({44.0f, 67.0f}, {72.0f, 35.0f}, 6.5f)}),
        Glyph);
}

void PaintStatusShort(SdfCanvas& c) {
    c.Fill(Subtract(Circle({50.0f, 50.0f}, 45.0f), RoundedBox({50.0f, 50.0f}, {26.0f, 7.0f}, 3.0f)), Glyph);
}

void PaintUpgradeSpeed(SdfCanvas& c) {
    const Shape bolt = Offset(
        Polygon(
            {{58.0f, 6.0f}, {22.0f, 56.0f}, {46.0f, 56.0f}, {38.0f, 94.0f}, {78.0f, 40.0f}, {54.0f, 40.0f}}),
        2.0f);
    c.FillOutlined(bolt, Paint::Vertical(Hex(0xFFE066), Gold, 6.0f, 94.0f), GoldLine, Line + 0.6f);
}

void PaintUpgradeIncome(SdfCanvas& c) {
    // Bottom coin first: each one above covers the top of the one below.
    for (float y : {76.0f, 58.0f, 40.0f}) {
        c.FillOutlined(RoundedBox({50.0f, y}, {34.0f, 11.0f}, 10.0f),
                       Paint::Vertical(Gold, GoldDeep, y - 11.0f, y + 11.0f), GoldLine, Line + 0.4f);
    }
    c.FillOutlined(Circle({50.0f, 26.0f}, 18.0f), Paint::Vertical(Hex(0xFFE066), Gold, 8.0f, 44.0f), GoldLine,
                   Line + 0.4f);
    c.Fill(Offset(Polygon(StarPoints({50.0f, 27.0f}, 9.0f, 4.0f)), 0.8f), Paint::Solid(Hex(0xD38B1C)));
}

void PaintUpgradeExp(SdfCanvas& c) {
    const Shape arrow = Offset(Polygon({{50.0f, 8.0f},
                                        {86.0f, 46.0f},
                                        {64.0f, 46.0f},
                                        {64.0f, 90.0f},
                                        {36.0f, 90.0f},
                                        {36.0f, 46.0f},
                                        {14.0f, 46.0f}}),
                               3.0f);
    c.FillOutlined(arrow, Paint::Vertical(Hex(0x8FE3FF), Hex(0x3A9BE0), 8.0f, 92.0f), Hex(0x1D4F86),
                   Line + 0.6f);
}

void PaintProgressBar(SdfCanvas& c) {
    c.Fill(RoundedBox({50.0f, 7.8f}, {49.0f, 7.0f}, 7.0f), Glyph);
}

} // namespace wf::art
