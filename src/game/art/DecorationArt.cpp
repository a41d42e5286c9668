#include "game/art/DecorationArt.h"

#include "game/art/ArtStyle.h"

#include <vector>

namespace wf::art {
namespace {

using namespace shape;
using glm::vec2;
using glm::vec4;

// Decorations sit on the area fills between the cities, so they stay small and muted: soft
// outlines in a darker shade of their own colour instead of the buildings' ink.
struct DecorColours {
    vec4 Top;
    vec4 Bottom;
    vec4 Edge;
};
constexpr float DecorLine = 2.2f;
constexpr float DecorGround = 84.0f;
const DecorColours Leaves{Hex(0x8CC47A), Hex(0x6FAE62), Hex(0x5A8F52)};
const DecorColours Needles{Hex(0x6FB07E), Hex(0x55966A), Hex(0x477D59)};
const DecorColours Grass{Hex(0xA9D68F), Hex(0x8FC47A), Hex(0x76A867)};
const DecorColours Stone{Hex(0xC3C8CF), Hex(0xA3AAB4), Hex(0x838B97)};
const vec4 Bark = Hex(0xA07E5E);
const vec4 BarkEdge = Hex(0x7E6049);

void DecorShadow(SdfCanvas& c, float cx, float halfWidth) {
    c.Fill(RoundedBox({cx, DecorGround}, {halfWidth, 4.0f}, 4.0f), Paint::Blurred(Shadow(), 3.0f));
}

void DecorFill(SdfCanvas& c, const Shape& shape, const DecorColours& colours, float top, float bottom) {
    c.FillOutlined(shape, Paint::Vertical(colours.Top, colours.Bottom, top, bottom), colours.Edge, DecorLine);
}

void Trunk(SdfCanvas& c, float cx, float top, float halfWidth) {
    c.FillOutlined(
        RoundedBox({cx, (top + DecorGround) * 0.5f}, {halfWidth, (DecorGround - top) * 0.5f}, 1.5f),
        Paint::Solid(Bark), BarkEdge, DecorLine);
}

} // namespace

// A round broadleaf tree: a cloud of three discs on a short trunk.
void PaintTree(SdfCanvas& c) {
    DecorShadow(c, 50.0f, 20.0f);
    Trunk(c, 50.0f, 58.0f, 4.5f);
    DecorFill(
        c,
        Union({Circle({50.0f, 36.0f}, 21.0f), Circle({35.0f, 50.0f}, 14.0f), Circle({65.0f, 50.0f}, 14.0f)}),
        Leaves, 15.0f, 64.0f);
}

// A conifer: three stacked tiers, each a little wider than the one above.
void PaintPine(SdfCanvas& c) {
    DecorShadow(c, 50.0f, 17.0f);
    Trunk(c, 50.0f, 70.0f, 4.0f);
    std::vector<Shape> tiers;
    for (int i = 0; i < 3; ++i) {
        const float f = static_cast<float>(i);
        const float apex = 10.0f + f * 16.0f;
        const float base = 40.0f + f * 16.0f;
        const float hw = 12.0f + f * 5.0f;
        tiers.push_back(Offset(Polygon({{50.0f, apex}, {50.0f + hw, base}, {50.0f - hw, base}}), 2.0f));
    }
    DecorFill(c, Union(std::move(tiers)), Needles, 8.0f, 74.0f);
}

// A soft green hill: a low dome with a smaller one behind it.
void PaintHill(SdfCanvas& c) {
    DecorShadow(c, 48.0f, 38.0f);
    const Shape aboveGround = RoundedBox({50.0f, DecorGround - 40.0f}, {60.0f, 40.0f});
    const DecorColours back{Mix(Grass.Top, Grass.Edge, 0.25f), Mix(Grass.Bottom, Grass.Edge, 0.25f),
                            Grass.Edge};
    DecorFill(c, Intersect(Circle({66.0f, DecorGround + 3.0f}, 25.0f), aboveGround), back, 47.0f,
              DecorGround);
    DecorFill(c, Intersect(Circle({42.0f, DecorGround + 14.0f}, 38.0f), aboveGround), Grass, 42.0f,
              DecorGround);
}

// A few grey rocks, a big one and two small ones leaning on it.
void PaintRock(SdfCanvas& c) {
    DecorShadow(c, 50.0f, 32.0f);
    DecorFill(c,
              Offset(Polygon({{30.0f, 82.0f},
                              {28.0f, 62.0f},
                              {40.0f, 44.0f},
                              {60.0f, 42.0f},
                              {70.0f, 56.0f},
                              {70.0f, 82.0f}}),
                     3.0f),
              Stone, 40.0f, DecorGround);
    DecorFill(
        c,
        Offset(Polygon({{62.0f, 82.0f}, {64.0f, 68.0f}, {74.0f, 62.0f}, {82.0f, 70.0f}, {82.0f, 82.0f}}),
               2.5f),
        Stone, 60.0f, DecorGround);
    DecorFill(
        c,
        Offset(Polygon({{16.0f, 82.0f}, {19.0f, 73.0f}, {27.0f, 70.0f}, {33.0f, 77.0f}, {32.0f, 82.0f}}),
               2.0f),
        Stone, 68.0f, DecorGround);
}

} // namespace wf::art
