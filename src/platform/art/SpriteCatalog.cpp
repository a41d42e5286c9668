/*
 * Builds the list of recipes for the game's sprites and holds the painting code they carry.
 * SpriteCatalog only pairs names, sizes and pivots with callables; drawing happens later, when a
 * recipe's Paint is called with a canvas. Building recipes go through PaintBuilding, which picks a
 * scene by style and grade and composes it from parts such as House, Block and Barn, and these in
 * turn draw on Door, Window and Walls. Later fills cover earlier ones, so the order of calls
 * inside a painter is its depth order, back to front. The state the painters share is constant:
 * palettes, colours and line widths.
 */
#include "platform/art/SpriteCatalog.h"

#include <array>
#include <cstdint>
#include <fmt/format.h>
#include <glm/common.hpp>
#include <numbers>

namespace wf {
namespace {

using namespace shape;
using glm::vec2;
using glm::vec4;

constexpr float Pi = std::numbers::pi_v<float>;

// Takes 0xRRGGBB and gives channels of 0..1. Bits above the low 24 are masked away, so opacity
// comes only from alpha. 0x4A90E2 gives 74/255, 144/255 and 226/255, about 0.29, 0.56 and 0.89.
vec4 Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

vec4 Mix(vec4 a, vec4 b, float t) {
    return glm::mix(a, b, t);
}

// One colour family: roofs and car bodies, the light walls, and the outline.
struct Palette {
    vec4 Main;
    vec4 Light;
    vec4 Dark;
};

// In the order of the game's colour enumeration: Blue, Green, Pink, Purple, Orange.
const std::array<Palette, SpriteColorCount>& Palettes() {
    // Built on the first call and kept until the program ends, so a reference to a row stays
    // valid. Each row is Main, Light, Dark, and its index is the number in the sprite names:
    // swapping rows recolours existing names.
    static const std::array<Palette, SpriteColorCount> palettes{{
        {Hex(0x4A90E2), Hex(0xE3EFFC), Hex(0x24528F)},
        {Hex(0x4CB860), Hex(0xE2F5E4), Hex(0x23703A)},
        {Hex(0xF06C9B), Hex(0xFDE6EE), Hex(0x9E3560)},
        {Hex(0x9B6ADE), Hex(0xEEE5FB), Hex(0x573591)},
        {Hex(0xF59A32), Hex(0xFDEEDA), Hex(0xA35A14)},
    }};
    return palettes;
}

// Shared look: every outlined part uses the same line weight and the same window glass.
constexpr float Line = 2.8f;
const vec4 WindowGlass = Hex(0xFFF1BD);
const vec4 Shadow = Hex(0x1E2433, 0.18f);
const vec4 Ink = Hex(0x2E3440);

// The corner radius equals the half height, which makes the strip a pill. It has to be painted
// before the buildings, or it would darken their feet.
void GroundShadow(SdfCanvas& c, float cx, float groundY, float halfWidth) {
    c.Fill(RoundedBox({cx, groundY}, {halfWidth, 4.5f}, 4.5f), Paint::Blurred(Shadow, 3.0f));
}

// Walls shaded a little darker towards the ground: the only shading the art uses.
Paint Walls(const Palette& p, float top, float bottom) {
    // The gradient ends are canvas heights, so a caller passes the wall's own top and ground line
    // to get the full range from Light to 18 % Main.
    return Paint::Vertical(p.Light, Mix(p.Light, p.Main, 0.18f), top, bottom);
}

void Window(SdfCanvas& c, const Palette& p, vec2 centre, vec2 half) {
    c.FillOutlined(RoundedBox(centre, half, 1.5f), Paint::Solid(WindowGlass), p.Dark, 2.0f);
}

// The box runs from groundY - height to 2 units below the ground line, so the door's lower edge
// sits over the wall's. With the ground at 88 and a height of 11, its centre is 83.5 and its half
// height 6.5: it spans 77 to 90.
void Door(SdfCanvas& c, const Palette& p, float cx, float groundY, float halfWidth, float height) {
    const float top = groundY - height;
    c.FillOutlined(
        Union({RoundedBox({cx, groundY - height * 0.5f + 1.0f}, {halfWidth, height * 0.5f + 1.0f}, 1.0f),
               Circle({cx, top + halfWidth}, halfWidth)}),
        Paint::Solid(p.Main), p.Dark, 2.0f);
}

// A cottage: walls, a pitched roof with overhang, a door and windows.
void House(SdfCanvas& c, const Palette& p, float cx, float groundY, float width, float wallHeight,
           float roofHeight, bool chimney, int floors) {
    const float hw = width * 0.5f;
    const float top = groundY - wallHeight;
    // Painted before the roof, which then hides the chimney's foot. With walls 36 high and a roof
    // of 22 the wall top is at 52, so the chimney spans about 31 to 49 and only its upper part
    // shows above the slope.
    if (chimney) {
        c.FillOutlined(
            RoundedBox({cx + hw * 0.5f, top - roofHeight * 0.55f}, {4.0f, roofHeight * 0.4f}, 1.0f),
            Paint::Solid(p.Main), p.Dark, Line);
    }
    c.FillOutlined(RoundedBox({cx, groundY - wallHeight * 0.5f}, {hw, wallHeight * 0.5f}, 2.0f),
                   Walls(p, top, groundY), p.Dark, Line);
    const float overhang = 4.5f;
    // The offset rounds the three sharp corners and grows the triangle by 2 units, so the eaves
    // end up lower than top + 2 and hide the upper edge of the wall.
    c.FillOutlined(Offset(Polygon({{cx - hw - overhang, top + 2.0f},
                                   {cx, top - roofHeight},
                                   {cx + hw + overhang, top + 2.0f}}),
                          2.0f),
                   Paint::Vertical(p.Main, Mix(p.Main, p.Dark, 0.25f), top - roofHeight, top), p.Dark, Line);
    // Low walls get a door in proportion, high ones stop at 14: a wall of 22 gives 12.1, a wall of
    // 30 gives 14 and not 16.5.
    const float doorH = std::min(wallHeight * 0.55f, 14.0f);
    Door(c, p, cx, groundY, 4.2f, doorH);
    const float win = 3.6f;
    const float floorH = wallHeight / static_cast<float>(floors);
    // Floors count upwards from the ground. The ground floor's windows are raised by 2 more units.
    // For walls of 36 and two floors, floorH is 18 and the window centres lie at 76.1 and 60.1.
    for (int f = 0; f < floors; ++f) {
        const float wy = groundY - floorH * (static_cast<float>(f) + 0.55f) - (f == 0 ? 2.0f : 0.0f);
        if (f == 0) {
            // The door takes the middle of the ground floor, so windows go only to its sides. In a
            // house 28 wide they would start 4.5 units from the centre, right against the door's
            // half width of 4.2, so narrow houses go without.
            if (width > 30.0f) {
                Window(c, p, {cx - hw * 0.58f, wy}, {win, win});
                Window(c, p, {cx + hw * 0.58f, wy}, {win, win});
            }
        } else {
            Window(c, p, {cx - hw * 0.5f, wy}, {win, win});
            Window(c, p, {cx + hw * 0.5f, wy}, {win, win});
            // Upper floors have no door, which frees the middle for a third window when the house
            // is wide enough.
            if (width > 30.0f) {
                Window(c, p, {cx, wy}, {win, win});
            }
        }
    }
}

// A town building: a flat-roofed block with a roof cap, rows of windows and a door.
void Block(SdfCanvas& c, const Palette& p, float cx, float groundY, float width, float height, int floors,
           int columns, bool door) {
    const float hw = width * 0.5f;
    const float top = groundY - height;
    c.FillOutlined(RoundedBox({cx, groundY - height * 0.5f}, {hw, height * 0.5f}, 2.0f),
                   Walls(p, top, groundY), p.Dark, Line);
    // The cap reaches from 3 units above the wall top to 5 below it. The window rows start at top
    // + 7 to stay clear of it.
    c.FillOutlined(RoundedBox({cx, top + 1.0f}, {hw + 3.0f, 4.0f}, 2.0f), Paint::Solid(p.Main), p.Dark, Line);
    // Height left for windows after the cap and the strip at the ground, which is larger when a
    // door must fit. A block 52 high with a door keeps 32, so three floors get rows of about 10.7.
    const float usable = height - 8.0f - (door ? 12.0f : 4.0f);
    const float rowH = usable / static_cast<float>(floors);
    const float colW = (width - 6.0f) / static_cast<float>(columns);
    // Rows count down from the roof, unlike the floors in House. Both window half sizes are
    // capped, so a block with few rows or columns gets wider gaps and not huge panes.
    for (int f = 0; f < floors; ++f) {
        for (int k = 0; k < columns; ++k) {
            const vec2 centre(cx - hw + 3.0f + colW * (static_cast<float>(k) + 0.5f),
                              top + 7.0f + rowH * (static_cast<float>(f) + 0.5f));
            Window(c, p, centre, {std::min(colW * 0.28f, 3.8f), std::min(rowH * 0.3f, 3.6f)});
        }
    }
    if (door) {
        Door(c, p, cx, groundY, 4.2f, 11.0f);
    }
}

// A shop front: a block with a scalloped awning over a wide window.
void Shop(SdfCanvas& c, const Palette& p, float cx, float groundY, float width, float height) {
    const float hw = width * 0.5f;
    const float top = groundY - height;
    c.FillOutlined(RoundedBox({cx, groundY - height * 0.5f}, {hw, height * 0.5f}, 2.0f),
                   Walls(p, top, groundY), p.Dark, Line);
    c.FillOutlined(RoundedBox({cx, top + 1.0f}, {hw + 3.0f, 4.0f}, 2.0f), Paint::Solid(p.Main), p.Dark, Line);
    const float awningY = top + 9.0f;
    // The band and its bumps are collected into one shape, so the outline follows the scalloped
    // edge and does not cut across between the circles.
    std::vector<Shape> scallops{RoundedBox({cx, awningY}, {hw + 2.0f, 3.5f}, 1.0f)};
    constexpr int Bumps = 4;
    // The bumps share the awning's full width and their radius is half a step, so neighbours just
    // touch. A shop 48 wide gives steps of 13 and radius 6.5, with the row ending exactly at the
    // band's ends.
    const float bumpW = (width + 4.0f) / Bumps;
    for (int i = 0; i < Bumps; ++i) {
        scallops.push_back(
            Circle({cx - hw - 2.0f + bumpW * (static_cast<float>(i) + 0.5f), awningY + 3.0f}, bumpW * 0.5f));
    }
    c.FillOutlined(Union(std::move(scallops)), Paint::Solid(p.Main), p.Dark, Line);
    // Window and door take opposite halves, with sizes that keep them apart: at width 26 the
    // window ends about 2 units left of the centre and the door starts about 2 units right of it.
    Window(c, p, {cx - hw * 0.45f, groundY - height * 0.33f}, {hw * 0.3f, 4.5f});
    Door(c, p, cx + hw * 0.45f, groundY, 4.0f, 12.0f);
}

// A tower: a tall block crowned by a round cap with a flag pole.
void Tower(SdfCanvas& c, const Palette& p, float cx, float groundY, float width, float height) {
    const float hw = width * 0.5f;
    const float top = groundY - height;
    c.Fill(Segment({cx, top - 23.0f}, {cx, top - 8.0f}, 1.4f), Paint::Solid(p.Dark));
    c.FillOutlined(
        Offset(Polygon({{cx + 1.0f, top - 23.0f}, {cx + 10.0f, top - 19.5f}, {cx + 1.0f, top - 16.0f}}),
               0.8f),
        Paint::Solid(p.Main), p.Dark, 1.8f);
    // The box cuts the circle off at top + 4, which lies behind the block's cap (top - 3 to top +
    // 5), so only a dome shows.
    c.FillOutlined(
        Intersect(Circle({cx, top + 2.0f}, hw - 2.0f), RoundedBox({cx, top - 6.0f}, {hw, 8.0f + 2.0f})),
        Paint::Solid(p.Main), p.Dark, Line);
    Block(c, p, cx, groundY, width, height, 4, 2, true);
}

// A barn seen from its gable end: a gambrel roof, a cross-braced double door and a hay loft.
void Barn(SdfCanvas& c, const Palette& p, float cx, float groundY, float width, float wallHeight,
          float roofHeight) {
    const float hw = width * 0.5f;
    const float top = groundY - wallHeight;
    c.FillOutlined(RoundedBox({cx, groundY - wallHeight * 0.5f}, {hw, wallHeight * 0.5f}, 2.0f),
                   Walls(p, top, groundY), p.Dark, Line);
    const float overhang = 3.5f;
    // The knee gives the roof its two slopes. For a barn 40 wide with a roof of 18, the lower part
    // climbs 12.4 units over 8.7 across, the upper part 7.6 over 14.8.
    const float kneeY = top - roofHeight * 0.58f;
    c.FillOutlined(Offset(Polygon({{cx - hw - overhang, top + 2.0f},
                                   {cx - hw * 0.74f, kneeY},
                                   {cx, top - roofHeight},
                                   {cx + hw * 0.74f, kneeY},
                                   {cx + hw + overhang, top + 2.0f}}),
                          2.0f),
                   Paint::Vertical(p.Main, Mix(p.Main, p.Dark, 0.25f), top - roofHeight, top), p.Dark, Line);
    Window(c, p, {cx, top - roofHeight * 0.36f}, {3.4f, 3.4f});
    // Both door sizes are capped. The 40 by 24 barn gets 8.8 and 16.3; the larger ones reach the
    // limits of 9 and 19.
    const float doorHw = std::min(width * 0.22f, 9.0f);
    const float doorH = std::min(wallHeight * 0.68f, 19.0f);
    // Kept as a named shape because it is used twice: for the door itself and, shrunk, to clip the
    // brace.
    const Shape door = RoundedBox({cx, groundY - doorH * 0.5f + 1.0f}, {doorHw, doorH * 0.5f + 1.0f}, 1.0f);
    c.FillOutlined(door, Paint::Solid(p.Main), p.Dark, 2.0f);
    // The light cross brace is what makes it read as a barn and not a house.
    const float x0 = cx - doorHw + 2.5f;
    const float x1 = cx + doorHw - 2.5f;
    const float y0 = groundY - doorH + 2.5f;
    const float y1 = groundY - 1.5f;
    // Clipping to the door shrunk by 2 units keeps the round ends of the strokes from painting
    // over the door's outline.
    c.Fill(Intersect(Union({Segment({x0, y0}, {x1, y1}, 1.3f), Segment({x1, y0}, {x0, y1}, 1.3f)}),
                     Offset(door, -2.0f)),
           Paint::Solid(p.Light));
    // The test is strict, so the barn of exactly 40 has no side windows, while those of 42 and 44
    // do.
    if (width > 40.0f) {
        const float wy = groundY - wallHeight * 0.55f;
        Window(c, p, {cx - hw * 0.74f, wy}, {3.2f, 3.2f});
        Window(c, p, {cx + hw * 0.74f, wy}, {3.2f, 3.2f});
    }
}

// A grain silo: a banded cylinder under a round cap.
void Silo(SdfCanvas& c, const Palette& p, float cx, float groundY, float halfWidth, float height) {
    const float top = groundY - height;
    c.FillOutlined(RoundedBox({cx, groundY - height * 0.5f}, {halfWidth, height * 0.5f}, 2.0f),
                   Walls(p, top, groundY), p.Dark, Line);
    // Bands start 9 units below the top, repeat every 8 and stop short of the ground. A silo 40
    // high has its top at 48 and gets bands at 57, 65, 73 and 81; the next, at 89, would be below
    // the ground line.
    for (float y = top + 9.0f; y < groundY - 4.0f; y += 8.0f) {
        c.Fill(Segment({cx - halfWidth + 2.0f, y}, {cx + halfWidth - 2.0f, y}, 0.8f),
               Paint::Solid(Mix(p.Light, p.Dark, 0.45f)));
    }
    // The circle is 1.5 units wider than the cylinder on each side, so the cap overhangs it. The
    // box cuts it flat at top + 3.5, and painting it last hides the cylinder's upper edge.
    c.FillOutlined(Intersect(Circle({cx, top + 2.5f}, halfWidth + 1.5f),
                             RoundedBox({cx, top - 4.0f}, {halfWidth + 2.0f, 7.5f})),
                   Paint::Solid(p.Main), p.Dark, Line);
}

// A windmill: a tapered tower with a round cap and four sails turned a little off the vertical.
void Windmill(SdfCanvas& c, const Palette& p, float cx, float groundY, float baseWidth, float height) {
    const float top = groundY - height;
    const float bw = baseWidth * 0.5f;
    const float tw = bw * 0.62f;
    // The side and bottom points are pulled in by the same 1.5 units that the offset adds back.
    // This rounds the corners while the foot still stands on the ground line.
    c.FillOutlined(Offset(Polygon({{cx - bw + 1.5f, groundY - 1.5f},
                                   {cx - tw + 1.5f, top},
                                   {cx + tw - 1.5f, top},
                                   {cx + bw - 1.5f, groundY - 1.5f}}),
                          1.5f),
                   Walls(p, top, groundY), p.Dark, Line);
    c.FillOutlined(
        Intersect(Circle({cx, top + 1.5f}, tw + 2.5f), RoundedBox({cx, top - 4.0f}, {tw + 3.0f, 6.5f})),
        Paint::Solid(p.Main), p.Dark, Line);
    Door(c, p, cx, groundY, 3.8f, 11.0f);
    const vec2 hub(cx, top - 1.0f);
    // Bounded by the canvas: in the grade 3 farm the hub is at x = 23, and the outer corner of a
    // left sail comes to about x = 3.5.
    constexpr float SailLength = 24.0f;
    std::vector<Shape> sails;
    std::vector<Shape> spars;
    // Each sail and spar is built pointing along +x from the hub and then turned about it, by 45,
    // 135, 225 and 315 degrees, so the four form an X.
    for (int i = 0; i < 4; ++i) {
        const float a = Pi * 0.25f + static_cast<float>(i) * Pi * 0.5f;
        sails.push_back(
            Rotate(RoundedBox({hub.x + SailLength * 0.6f, hub.y}, {SailLength * 0.34f, 5.0f}, 1.5f), hub, a));
        spars.push_back(Rotate(Segment(hub, {hub.x + SailLength * 0.5f, hub.y}, 1.2f), hub, a));
    }
    // The spars bridge the gap between the hub and the sails, which start about 6 units out. Sails
    // painted after them cover their outer ends, and the hub disc comes last to hide where they
    // meet.
    c.Fill(Union(std::move(spars)), Paint::Solid(p.Dark));
    c.FillOutlined(Union(std::move(sails)), Paint::Solid(Mix(p.Light, vec4(1.0f), 0.5f)), p.Dark, 2.0f);
    c.FillOutlined(Circle(hub, 3.6f), Paint::Solid(p.Main), p.Dark, 2.0f);
}

// Any style other than 0 and 1 is painted as a farmstead, and any grade other than 1 and 2 as the
// largest scene, so out-of-range values still give a picture.
void PaintBuilding(SdfCanvas& c, const Palette& p, int style, int grade) {
    constexpr float G = 88.0f; // ground line
    if (style == 0) {
        switch (grade) {
        case 1:
            GroundShadow(c, 50.0f, G, 30.0f);
            House(c, p, 50.0f, G, 44.0f, 30.0f, 22.0f, false, 1);
            break;
        case 2:
            GroundShadow(c, 50.0f, G, 36.0f);
            // The two houses overlap by 3 units (41 to 79 and 16 to 44). The small one is painted
            // second and so stands in front.
            House(c, p, 60.0f, G, 38.0f, 36.0f, 22.0f, true, 2);
            House(c, p, 30.0f, G, 28.0f, 22.0f, 16.0f, false, 1);
            break;
        default:
            GroundShadow(c, 50.0f, G, 44.0f);
            House(c, p, 50.0f, G, 36.0f, 44.0f, 24.0f, true, 2);
            House(c, p, 21.0f, G, 26.0f, 24.0f, 15.0f, false, 1);
            House(c, p, 79.0f, G, 26.0f, 28.0f, 17.0f, false, 1);
            break;
        }
    } else if (style == 1) {
        switch (grade) {
        case 1:
            GroundShadow(c, 50.0f, G, 31.0f);
            Shop(c, p, 50.0f, G, 48.0f, 36.0f);
            break;
        case 2:
            GroundShadow(c, 50.0f, G, 38.0f);
            Block(c, p, 58.0f, G, 40.0f, 52.0f, 3, 3, true);
            Shop(c, p, 28.0f, G, 28.0f, 28.0f);
            break;
        default:
            GroundShadow(c, 50.0f, G, 44.0f);
            // The tower comes first. The block and the shop stand at its sides, 8 to 32 and 67 to
            // 93, with the tower's walls between them from 35 to 65.
            Tower(c, p, 50.0f, G, 30.0f, 60.0f);
            Block(c, p, 20.0f, G, 24.0f, 36.0f, 2, 2, false);
            Shop(c, p, 80.0f, G, 26.0f, 28.0f);
            break;
        }
    } else {
        switch (grade) {
        case 1:
            GroundShadow(c, 50.0f, G, 31.0f);
            Silo(c, p, 72.0f, G, 6.5f, 40.0f);
            Barn(c, p, 46.0f, G, 40.0f, 24.0f, 18.0f);
            break;
        case 2:
            GroundShadow(c, 50.0f, G, 38.0f);
            Silo(c, p, 24.0f, G, 7.5f, 48.0f);
            Barn(c, p, 56.0f, G, 44.0f, 28.0f, 20.0f);
            break;
        default:
            GroundShadow(c, 50.0f, G, 44.0f);
            // The windmill must come last: its right-hand sails reach past x = 40 while the barn's
            // wall starts at 36, so they pass in front of the barn.
            Silo(c, p, 84.0f, G, 7.5f, 58.0f);
            Barn(c, p, 57.0f, G, 42.0f, 30.0f, 21.0f);
            Windmill(c, p, 23.0f, G, 26.0f, 52.0f);
            break;
        }
    }
}

// Decorations sit on the area fills between the cities, so they stay small and muted: soft
// outlines in a darker shade of their own colour instead of the buildings' ink.
struct DecorColours {
    vec4 Top;
    vec4 Bottom;
    vec4 Edge;
};
constexpr float DecorLine = 2.2f;
// Decorations stand 4 units higher than the buildings' ground line of 88. Shadows, trunks and the
// hills' flat bases all take their height from here.
constexpr float DecorGround = 84.0f;
const DecorColours Leaves{Hex(0x8CC47A), Hex(0x6FAE62), Hex(0x5A8F52)};
const DecorColours Needles{Hex(0x6FB07E), Hex(0x55966A), Hex(0x477D59)};
const DecorColours Grass{Hex(0xA9D68F), Hex(0x8FC47A), Hex(0x76A867)};
const DecorColours Stone{Hex(0xC3C8CF), Hex(0xA3AAB4), Hex(0x838B97)};
const vec4 Bark = Hex(0xA07E5E);
const vec4 BarkEdge = Hex(0x7E6049);

void DecorShadow(SdfCanvas& c, float cx, float halfWidth) {
    c.Fill(RoundedBox({cx, DecorGround}, {halfWidth, 4.0f}, 4.0f), Paint::Blurred(Shadow, 3.0f));
}

// Here top and bottom only place the colour gradient; they do not clip the shape. Callers pass
// values near the shape's own extent to use most of the colour range.
void DecorFill(SdfCanvas& c, const Shape& shape, const DecorColours& colours, float top, float bottom) {
    c.FillOutlined(shape, Paint::Vertical(colours.Top, colours.Bottom, top, bottom), colours.Edge, DecorLine);
}

// The trunk always ends on DecorGround, so top must be a smaller number than 84. A top of 58 gives
// a centre of 71 and a half height of 13.
void Trunk(SdfCanvas& c, float cx, float top, float halfWidth) {
    c.FillOutlined(
        RoundedBox({cx, (top + DecorGround) * 0.5f}, {halfWidth, (DecorGround - top) * 0.5f}, 1.5f),
        Paint::Solid(Bark), BarkEdge, DecorLine);
}

// A round broadleaf tree: a cloud of three discs on a short trunk.
void PaintTree(SdfCanvas& c) {
    DecorShadow(c, 50.0f, 20.0f);
    Trunk(c, 50.0f, 58.0f, 4.5f);
    // The gradient ends match the crown: the big disc starts at 36 - 21 = 15 and the side discs
    // end at 50 + 14 = 64.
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
    // Each tier moves down by 16 but is 30 high, so it overlaps the one above by 14. Apexes are at
    // 10, 26 and 42, bases at 40, 56 and 72. The last one, grown by 2, covers the trunk's top at
    // 70.
    for (int i = 0; i < 3; ++i) {
        const float f = static_cast<float>(i);
        const float apex = 10.0f + f * 16.0f;
        const float base = 40.0f + f * 16.0f;
        const float hw = 12.0f + f * 5.0f;
        tiers.push_back(Offset(Polygon({{50.0f, apex}, {50.0f + hw, base}, {50.0f - hw, base}}), 2.0f));
    }
    // Filled as one union, so no outline crosses the tree where the tiers overlap.
    DecorFill(c, Union(std::move(tiers)), Needles, 8.0f, 74.0f);
}

// A soft green hill: a low dome with a smaller one behind it.
void PaintHill(SdfCanvas& c) {
    DecorShadow(c, 48.0f, 38.0f);
    // Cuts both domes flat at the ground line. Its sides lie outside the canvas, so only the lower
    // edge matters.
    const Shape aboveGround = RoundedBox({50.0f, DecorGround - 40.0f}, {60.0f, 40.0f});
    const DecorColours back{Mix(Grass.Top, Grass.Edge, 0.25f), Mix(Grass.Bottom, Grass.Edge, 0.25f),
                            Grass.Edge};
    DecorFill(c, Intersect(Circle({66.0f, DecorGround + 3.0f}, 25.0f), aboveGround), back, 47.0f,
              DecorGround);
    // The circle's centre lies 14 units below the ground, which turns a radius of 38 into a low
    // dome 24 high and about 35 to each side.
    DecorFill(c, Intersect(Circle({42.0f, DecorGround + 14.0f}, 38.0f), aboveGround), Grass, 42.0f,
              DecorGround);
}

// A few grey rocks, a big one and two small ones leaning on it.
void PaintRock(SdfCanvas& c) {
    DecorShadow(c, 50.0f, 32.0f);
    // The points are placed inside the wanted outline, as the offset grows the stone by 3 units
    // and rounds its corners. The small rocks work the same way and overlap the big one from the
    // front.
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

// Seen from above, nose towards +x, so the renderer turns it to the road's direction.
void PaintCar(SdfCanvas& c, const Palette& p) {
    // The middle of the canvas height: the sprite is 96 by 60 pixels, so at 100 units wide it is
    // 62.5 units high. A change of the recipe's size has to be followed here.
    const float cy = 31.25f;
    c.Fill(RoundedBox({51.0f, cy + 2.5f}, {44.0f, 22.0f}, 12.0f), Paint::Blurred(Shadow, 3.0f));
    c.FillOutlined(RoundedBox({50.0f, cy}, {43.0f, 21.0f}, 11.0f),
                   Paint::Vertical(Mix(p.Main, p.Light, 0.2f), p.Main, cy - 21.0f, cy + 21.0f), p.Dark, Line);
    const vec4 glass = Hex(0xA9D8F2);
    c.FillOutlined(
        Offset(Polygon({{62.0f, cy - 13.0f}, {72.0f, cy - 16.0f}, {72.0f, cy + 16.0f}, {62.0f, cy + 13.0f}}),
               1.5f),
        Paint::Solid(glass), p.Dark, 2.0f);
    c.FillOutlined(RoundedBox({26.0f, cy}, {3.5f, 13.0f}, 2.0f), Paint::Solid(glass), p.Dark, 2.0f);
    // The roof panel is painted after both windows and spans x = 30 to 58, which leaves the rear
    // window behind it and the windscreen ahead of it.
    c.FillOutlined(RoundedBox({44.0f, cy}, {14.0f, 14.0f}, 5.0f), Paint::Solid(Mix(p.Main, p.Light, 0.45f)),
                   p.Dark, 2.0f);
    // Mirrors the lights about the car's long axis: headlights at the nose (x = 88), tail lights
    // at the back (x = 9.5).
    for (float side : {-1.0f, 1.0f}) {
        c.Fill(Circle({88.0f, cy + side * 14.0f}, 3.4f), Paint::Solid(Hex(0xFFE07A)));
        c.Fill(RoundedBox({9.5f, cy + side * 14.0f}, {1.8f, 3.8f}, 1.5f), Paint::Solid(Hex(0xE5484D)));
    }
}

const vec4 Gold = Hex(0xF7C948);
const vec4 GoldDeep = Hex(0xEBA62A);
const vec4 GoldLine = Hex(0x9A5D0E);

void PaintLock(SdfCanvas& c) {
    // The arc's radius of 17 about x = 50 makes it meet the two legs at 33 and 67. The legs run
    // down to 54, and the body, painted next from 44 to 92, hides their ends.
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
    // The key is laid out flat and turned as one shape, so bow, blade and teeth share a single
    // outline. The gradient is applied after the turn and still runs straight down the canvas.
    const Shape key = Rotate(Union({bow, blade}), pivot, -Pi * 0.25f);
    c.FillOutlined(key, Paint::Vertical(Gold, GoldDeep, 15.0f, 85.0f), GoldLine, Line + 0.4f);
}

void PaintCoin(SdfCanvas& c) {
    const vec2 o(50.0f, 50.0f);
    c.FillOutlined(Circle(o, 44.0f), Paint::Vertical(Gold, GoldDeep, 6.0f, 94.0f), GoldLine, Line + 0.6f);
    c.Fill(Ring(o, 32.0f, 2.0f), Paint::Solid(Hex(0xD38B1C)));
    // The highlight lies between the inner ring, which ends at 34, and the rim at 44: it covers
    // radii 34.4 to 39.6.
    c.Fill(Arc(o, 37.0f, 2.6f, -Pi * 0.75f, Pi * 0.22f), Paint::Solid(Hex(0xFFF3C4, 0.9f)));
    // An embossed star: the coin reads as money at a glance, even very small.
    std::vector<vec2> star;
    // Ten points 36 degrees apart, starting straight up, alternate between outer and inner radius.
    // The first is (50, 35), the second about (54.4, 45.9). The centre is 2 units low because the
    // lower tips reach only 13.8 down against 17 up.
    for (int i = 0; i < 10; ++i) {
        const float a = -Pi * 0.5f + static_cast<float>(i) * Pi / 5.0f;
        const float r = (i % 2 == 0) ? 17.0f : 7.5f;
        star.emplace_back(50.0f + r * std::cos(a), 52.0f + r * std::sin(a));
    }
    c.Fill(Offset(Polygon(star), 1.5f), Paint::Solid(Hex(0xD38B1C)));
}

void PaintStar(SdfCanvas& c) {
    std::vector<vec2> star;
    // The same construction as the star on the coin, larger. Centred at 54, the tips run from 12
    // to about 88, which puts the star in the middle of the canvas.
    for (int i = 0; i < 10; ++i) {
        const float a = -Pi * 0.5f + static_cast<float>(i) * Pi / 5.0f;
        const float r = (i % 2 == 0) ? 42.0f : 19.0f;
        star.emplace_back(50.0f + r * std::cos(a), 54.0f + r * std::sin(a));
    }
    c.FillOutlined(Offset(Polygon(star), 3.0f), Paint::Vertical(Hex(0xFFDD55), Hex(0xF7AE2A), 8.0f, 92.0f),
                   GoldLine, Line + 0.6f);
}

// A white pointing hand, index finger up; its pivot is the fingertip.
void PaintFinger(SdfCanvas& c) {
    const Paint skin = Paint::Vertical(Hex(0xFFFFFF), Hex(0xE3E8EF), 5.0f, 90.0f);
    const float w = Line + 0.6f;
    c.FillOutlined(RoundedBox({56.0f, 92.0f}, {20.0f, 6.5f}, 3.0f), Paint::Solid(Hex(0x4A90E2)),
                   Hex(0x24528F), w);
    // Index finger and palm are one shape, so no line separates them. The cuff was painted before,
    // and the palm covers its upper edge.
    c.FillOutlined(Union({Segment({40.0f, 16.0f}, {40.0f, 60.0f}, 11.0f),
                          RoundedBox({55.0f, 68.0f}, {25.0f, 20.0f}, 14.0f)}),
                   skin, Ink, w);
    // Each curled finger is 14 units thick but only 13 below the last, so the outlines meet and no
    // palm shows between them. The thumb follows and lies over the palm.
    for (float y : {53.0f, 66.0f, 79.0f}) {
        c.FillOutlined(Segment({60.0f, y}, {73.0f, y}, 7.0f), skin, Ink, w);
    }
    c.FillOutlined(Segment({29.0f, 62.0f}, {47.0f, 75.0f}, 8.0f), skin, Ink, w);
}

// UI glyphs are pure white so a button can tint them.
const Paint Glyph = Paint::Solid(vec4(1.0f));

void PaintGear(SdfCanvas& c) {
    const vec2 o(50.0f, 50.0f);
    std::vector<Shape> parts{Circle(o, 30.0f)};
    // Teeth are copies of one box at the top, turned in steps of 45 degrees. That box reaches down
    // to y = 23 while the disc starts at 20, so the overlap leaves no gap. The hole is cut after
    // joining them.
    for (int i = 0; i < 8; ++i) {
        parts.push_back(
            Rotate(RoundedBox({50.0f, 14.0f}, {7.5f, 9.0f}, 2.5f), o, static_cast<float>(i) * Pi / 4.0f));
    }
    c.Fill(Subtract(Union(std::move(parts)), Circle(o, 12.0f)), Glyph);
}

// Used by both sound icons, so the speaker stays in place when one replaces the other. The marks
// beside it must stay right of x = 54, where the grown cone ends.
Shape Speaker() {
    return Offset(Union({RoundedBox({27.0f, 50.0f}, {8.0f, 11.0f}, 1.0f),
                         Polygon({{32.0f, 39.0f}, {52.0f, 22.0f}, {52.0f, 78.0f}, {32.0f, 61.0f}})}),
                  2.0f);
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
    // Draws a zigzag on each side of the phone. The turning points swap between 26 and 33 units
    // from the centre, every 10 units from y = 30 to 70.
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

// Fills in a border of zero and leaves UvInset at its default. The two recipes that need other
// values set them on the result before it is added to the list.
SpriteRecipe Recipe(std::string name, glm::ivec2 size, vec2 pivot, std::function<void(SdfCanvas&)> paint) {
    return {std::move(name), size, pivot, vec4(0.0f), std::move(paint)};
}

} // namespace

// Arguments are not checked: a grade of 0 gives a name that SpriteCatalog never adds, as its
// grades start at 1. (2, 1, 3) gives "building_c2_s1_g3".
std::string BuildingSpriteName(int color, int style, int grade) {
    return fmt::format("building_c{}_s{}_g{}", color, style, grade);
}

std::string CarSpriteName(int color) {
    return fmt::format("car_c{}", color);
}

std::vector<SpriteRecipe> SpriteCatalog() {
    std::vector<SpriteRecipe> list;
    constexpr glm::ivec2 Big(128, 128);
    constexpr glm::ivec2 Icon(96, 96);
    const vec2 centre(0.5f, 0.5f);

    list.push_back(Recipe("white_circle", Big, centre, [](SdfCanvas& c) {
        // A radius of 49 leaves one unit, about 1.3 pixels at this size, for the soft edge before
        // the canvas ends.
        c.Fill(Circle({50.0f, 50.0f}, 49.0f), Glyph);
    }));
    list.push_back(Recipe("selection_ring", Big, centre, [](SdfCanvas& c) {
        c.Fill(Ring({50.0f, 50.0f}, 45.0f, 4.5f), Glyph);
    }));
    for (int color = 0; color < SpriteColorCount; ++color) {
        const Palette& p = Palettes()[color];
        for (int style = 0; style < SpriteStyleCount; ++style) {
            for (int grade = 1; grade <= SpriteGradeCount; ++grade) {
                // Centred: the building stands inside the city's white circle, not above it.
                list.push_back(
                    Recipe(BuildingSpriteName(color, style, grade), Big, centre,
                           [p, style, grade](SdfCanvas& c) { PaintBuilding(c, p, style, grade); }));
            }
        }
        list.push_back(Recipe(CarSpriteName(color), {96, 60}, centre, [p](SdfCanvas& c) { PaintCar(c, p); }));
    }
    // Icon-sized: they are drawn about as wide as a building but are soft shapes without fine detail.
    const std::array<void (*)(SdfCanvas&), DecorationSpriteNames.size()> decorations{PaintTree, PaintPine,
                                                                                     PaintHill, PaintRock};
    // Names and painters are paired by index. A name added to the header without a painter here
    // would still compile, with a null pointer in the last slot and so an empty Paint.
    for (std::size_t i = 0; i < decorations.size(); ++i) {
        list.push_back(Recipe(std::string(DecorationSpriteNames[i]), Icon, centre, decorations[i]));
    }
    list.push_back(Recipe("lock", Icon, centre, PaintLock));
    list.push_back(Recipe("key", Icon, centre, PaintKey));
    list.push_back(Recipe("coin", Icon, centre, PaintCoin));
    list.push_back(Recipe("star", Icon, centre, PaintStar));
    // The pivot counts y upwards, the painter downwards. The fingertip is at x = 40 and y = 16 -
    // 11 = 5, which becomes 0.40 and 0.95; moving the finger means changing both.
    list.push_back(Recipe("finger", Icon, {0.40f, 0.95f}, PaintFinger));
    list.push_back(Recipe("gear", Icon, centre, PaintGear));
    list.push_back(Recipe("sound_on", Icon, centre, PaintSoundOn));
    list.push_back(Recipe("sound_off", Icon, centre, PaintSoundOff));
    list.push_back(Recipe("vibration", Icon, centre, PaintVibration));

    // Nine-slice source: corners of 20 px radius inside 24 px borders, so slicing never cuts a curve.
    SpriteRecipe panel = Recipe("rounded_rect", {64, 64}, centre, [](SdfCanvas& c) {
        // The radius is converted from pixels to design units: 64 pixels cover 100 units, so 20
        // pixels are 20 / 0.64 = 31.25.
        c.Fill(RoundedBox({50.0f, 50.0f}, {50.0f, 50.0f}, 20.0f / 0.64f), Glyph);
    });
    // Borders of 24 on both sides leave 16 of the 64 pixels as the part that stretches.
    panel.Border = vec4(24.0f);
    list.push_back(std::move(panel));
    SpriteRecipe white = Recipe("white", {4, 4}, centre, [](SdfCanvas& c) {
        // The box reaches 10 units past the canvas on each side, so its soft edge falls outside
        // and all 16 pixels are solid white.
        c.Fill(RoundedBox({50.0f, 50.0f}, {60.0f, 60.0f}), Glyph);
    });
    // Shrinks the 4 pixel region to a single pixel's width in the middle.
    white.UvInset = 1.5f;
    list.push_back(std::move(white));
    return list;
}

} // namespace wf
