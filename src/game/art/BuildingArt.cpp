/*
 * Builds each picture from flat, mostly outlined shapes laid over one another from back to front.
 * PaintBuilding chooses by style and grade, puts down one ground shadow and then calls a helper
 * for each structure, passing the same palette through. The y axis points down, so helpers take
 * the ground line and subtract heights to go up. Call order is depth order, both between
 * structures and inside a helper: later shapes hide the edges and ends of earlier ones, so
 * reordering calls changes what is visible.
 */
#include "game/art/BuildingArt.h"

#include <algorithm>
#include <vector>

namespace wf::art {
namespace {

using namespace shape;
using glm::vec2;
using glm::vec4;

// The box is centred on the ground line, so half of it lies above. It has to be painted before the
// buildings, which then cover that upper half and leave the strip below their walls.
void GroundShadow(SdfCanvas& c, float cx, float groundY, float halfWidth) {
    c.Fill(RoundedBox({cx, groundY}, {halfWidth, 4.5f}, 4.5f), Paint::Blurred(Shadow(), 3.0f));
}

// Walls shaded a little darker towards the ground: the only shading the art uses.
Paint Walls(const Palette& p, float top, float bottom) {
    // The lower colour is 82% Light and 18% Main. Callers pass the wall's own top and ground line
    // so that the gradient spans exactly the wall.
    return Paint::Vertical(p.Light, Mix(p.Light, p.Main, 0.18f), top, bottom);
}

void Window(SdfCanvas& c, const Palette& p, vec2 centre, vec2 half) {
    c.FillOutlined(RoundedBox(centre, half, 1.5f), Paint::Solid(WindowGlass()), p.Dark, 2.0f);
}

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
    // Painted before the roof, which hides the chimney's lower part. With a roofHeight of 22 it
    // spans from 20.9 to 3.3 above the wall top, and only the piece above the slope stays visible.
    if (chimney) {
        c.FillOutlined(
            RoundedBox({cx + hw * 0.5f, top - roofHeight * 0.55f}, {4.0f, roofHeight * 0.4f}, 1.0f),
            Paint::Solid(p.Main), p.Dark, Line);
    }
    c.FillOutlined(RoundedBox({cx, groundY - wallHeight * 0.5f}, {hw, wallHeight * 0.5f}, 2.0f),
                   Walls(p, top, groundY), p.Dark, Line);
    const float overhang = 4.5f;
    // Offset grows the triangle by 2 and rounds its corners, so the eaves reach about 6.5 past the
    // wall, not 4.5. Painting it after the walls hides their top edge.
    c.FillOutlined(Offset(Polygon({{cx - hw - overhang, top + 2.0f},
                                   {cx, top - roofHeight},
                                   {cx + hw + overhang, top + 2.0f}}),
                          2.0f),
                   Paint::Vertical(p.Main, Mix(p.Main, p.Dark, 0.25f), top - roofHeight, top), p.Dark, Line);
    // The cap keeps doors alike on taller houses: a 22-unit wall gets a door of 12.1, while a
    // 30-unit wall would give 16.5 and is held to 14.
    const float doorH = std::min(wallHeight * 0.55f, 14.0f);
    Door(c, p, cx, groundY, 4.2f, doorH);
    const float win = 3.6f;
    const float floorH = wallHeight / static_cast<float>(floors);
    for (int f = 0; f < floors; ++f) {
        // Storeys are counted up from the ground, and the lowest windows are raised by 2 more. A
        // 36-unit wall with two floors has an 18-unit storey, which puts the window centres at
        // 76.1 and 60.1 when the ground is 88.
        const float wy = groundY - floorH * (static_cast<float>(f) + 0.55f) - (f == 0 ? 2.0f : 0.0f);
        if (f == 0) {
            // A narrow house shows only its door here. At width 28 the panes would start 4.5 from
            // the centre, against a door half-width of 4.2, and the outlines would run together.
            if (width > 30.0f) {
                Window(c, p, {cx - hw * 0.58f, wy}, {win, win});
                Window(c, p, {cx + hw * 0.58f, wy}, {win, win});
            }
        } else {
            Window(c, p, {cx - hw * 0.5f, wy}, {win, win});
            Window(c, p, {cx + hw * 0.5f, wy}, {win, win});
            // Upper storeys have no door in the middle, so a wide house has room for a third
            // window there.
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
    // The cap covers the wall's top edge, from 3 above it to 5 below, and the window rows start
    // lower, at top + 7.
    c.FillOutlined(RoundedBox({cx, top + 1.0f}, {hw + 3.0f, 4.0f}, 2.0f), Paint::Solid(p.Main), p.Dark, Line);
    // Space is set aside for the roof cap and, at the foot, for the door or a smaller margin. A
    // 52-unit block with a door and 3 floors keeps 32, so rows are about 10.7 high and the lowest
    // windows end above the 11-unit door.
    const float usable = height - 8.0f - (door ? 12.0f : 4.0f);
    const float rowH = usable / static_cast<float>(floors);
    const float colW = (width - 6.0f) / static_cast<float>(columns);
    for (int f = 0; f < floors; ++f) {
        for (int k = 0; k < columns; ++k) {
            const vec2 centre(cx - hw + 3.0f + colW * (static_cast<float>(k) + 0.5f),
                              top + 7.0f + rowH * (static_cast<float>(f) + 0.5f));
            // Panes scale with their grid cell up to a limit, so a gap remains between neighbours
            // however many rows and columns are asked for.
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
    std::vector<Shape> scallops{RoundedBox({cx, awningY}, {hw + 2.0f, 3.5f}, 1.0f)};
    constexpr int Bumps = 4;
    // The four discs exactly span the awning bar, each touching the next. For width 48 the bar is
    // 52 wide, so the discs are 13 across, with centres at 30.5, 43.5, 56.5 and 69.5 when cx is
    // 50.
    const float bumpW = (width + 4.0f) / Bumps;
    for (int i = 0; i < Bumps; ++i) {
        scallops.push_back(
            Circle({cx - hw - 2.0f + bumpW * (static_cast<float>(i) + 0.5f), awningY + 3.0f}, bumpW * 0.5f));
    }
    // Joining bar and discs first gives one outline around the whole awning; filling them
    // separately would draw lines across it.
    c.FillOutlined(Union(std::move(scallops)), Paint::Solid(p.Main), p.Dark, Line);
    Window(c, p, {cx - hw * 0.45f, groundY - height * 0.33f}, {hw * 0.3f, 4.5f});
    Door(c, p, cx + hw * 0.45f, groundY, 4.0f, 12.0f);
}

// A tower: a tall block crowned by a round cap with a flag pole.
void Tower(SdfCanvas& c, const Palette& p, float cx, float groundY, float width, float height) {
    const float hw = width * 0.5f;
    const float top = groundY - height;
    // The pole's foot, at top - 8, is hidden by the round cap painted later, which peaks at top -
    // 11 for a 30-unit tower.
    c.Fill(Segment({cx, top - 23.0f}, {cx, top - 8.0f}, 1.4f), Paint::Solid(p.Dark));
    c.FillOutlined(
        Offset(Polygon({{cx + 1.0f, top - 23.0f}, {cx + 10.0f, top - 19.5f}, {cx + 1.0f, top - 16.0f}}),
               0.8f),
        Paint::Solid(p.Main), p.Dark, 1.8f);
    // The box cuts the disc off at top + 4. Block comes last because its own roof cap, from top -
    // 3 to top + 5, covers that straight cut.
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
    // The knee makes the lower slope steep and the upper one shallow. For width 40 and roofHeight
    // 18, the roof rises about 12.4 over the outer 8.7 units, then 7.6 over the remaining 14.8.
    const float kneeY = top - roofHeight * 0.58f;
    c.FillOutlined(Offset(Polygon({{cx - hw - overhang, top + 2.0f},
                                   {cx - hw * 0.74f, kneeY},
                                   {cx, top - roofHeight},
                                   {cx + hw * 0.74f, kneeY},
                                   {cx + hw + overhang, top + 2.0f}}),
                          2.0f),
                   Paint::Vertical(p.Main, Mix(p.Main, p.Dark, 0.25f), top - roofHeight, top), p.Dark, Line);
    Window(c, p, {cx, top - roofHeight * 0.36f}, {3.4f, 3.4f});
    // Both sizes are capped: a 40-unit barn has a door half-width of 8.8, while one 42 wide would
    // give 9.24 and is held to 9.
    const float doorHw = std::min(width * 0.22f, 9.0f);
    const float doorH = std::min(wallHeight * 0.68f, 19.0f);
    const Shape door = RoundedBox({cx, groundY - doorH * 0.5f + 1.0f}, {doorHw, doorH * 0.5f + 1.0f}, 1.0f);
    c.FillOutlined(door, Paint::Solid(p.Main), p.Dark, 2.0f);
    // The light cross brace is what makes it read as a barn and not a house.
    const float x0 = cx - doorHw + 2.5f;
    const float x1 = cx + doorHw - 2.5f;
    const float y0 = groundY - doorH + 2.5f;
    const float y1 = groundY - 1.5f;
    // Clipping to the door shrunk by 2 cuts the braces' round ends and keeps the light strokes off
    // the dark outline.
    c.Fill(Intersect(Union({Segment({x0, y0}, {x1, y1}, 1.3f), Segment({x1, y0}, {x0, y1}, 1.3f)}),
                     Offset(door, -2.0f)),
           Paint::Solid(p.Light));
    // Strictly wider than 40, so the grade 1 barn has no side windows and the larger two do.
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
    // Bands start 9 below the top and stop at least 4 short of the ground. A 40-unit silo standing
    // on 88 gets four, at 57, 65, 73 and 81.
    for (float y = top + 9.0f; y < groundY - 4.0f; y += 8.0f) {
        c.Fill(Segment({cx - halfWidth + 2.0f, y}, {cx + halfWidth - 2.0f, y}, 0.8f),
               Paint::Solid(Mix(p.Light, p.Dark, 0.45f)));
    }
    // The cap is 1.5 wider than the wall on each side. The box cuts the disc 1 below its centre,
    // leaving a dome that includes the widest part.
    c.FillOutlined(Intersect(Circle({cx, top + 2.5f}, halfWidth + 1.5f),
                             RoundedBox({cx, top - 4.0f}, {halfWidth + 2.0f, 7.5f})),
                   Paint::Solid(p.Main), p.Dark, Line);
}

// A windmill: a tapered tower with a round cap and four sails turned a little off the vertical.
void Windmill(SdfCanvas& c, const Palette& p, float cx, float groundY, float baseWidth, float height) {
    const float top = groundY - height;
    const float bw = baseWidth * 0.5f;
    const float tw = bw * 0.62f;
    // The sides and foot are drawn in by 1.5 and Offset adds it back, which rounds the corners yet
    // keeps the base on the ground line. The top is not drawn in; the extra height disappears
    // under the cap.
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
    constexpr float SailLength = 24.0f;
    std::vector<Shape> sails;
    std::vector<Shape> spars;
    for (int i = 0; i < 4; ++i) {
        // The sails stand at 45, 135, 225 and 315 degrees. Each is laid out along +x and then
        // turned about the hub, covering roughly 6.2 to 22.6 units from it.
        const float a = Pi * 0.25f + static_cast<float>(i) * Pi * 0.5f;
        sails.push_back(
            Rotate(RoundedBox({hub.x + SailLength * 0.6f, hub.y}, {SailLength * 0.34f, 5.0f}, 1.5f), hub, a));
        spars.push_back(Rotate(Segment(hub, {hub.x + SailLength * 0.5f, hub.y}, 1.2f), hub, a));
    }
    // Spars go first, so the sails cover their outer ends, and the hub goes last to hide where
    // they cross.
    c.Fill(Union(std::move(spars)), Paint::Solid(p.Dark));
    c.FillOutlined(Union(std::move(sails)), Paint::Solid(Mix(p.Light, vec4(1.0f), 0.5f)), p.Dark, 2.0f);
    c.FillOutlined(Circle(hub, 3.6f), Paint::Solid(p.Main), p.Dark, 2.0f);
}

} // namespace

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
            House(c, p, 60.0f, G, 38.0f, 36.0f, 22.0f, true, 2);
            // The two houses overlap by 3 units, from x 41 to 44, and the smaller one stands in
            // front because it is painted second.
            House(c, p, 30.0f, G, 28.0f, 22.0f, 16.0f, false, 1);
            break;
        // Also reached by a grade outside 1 to 3, so such a value paints the largest group; the
        // other two styles do the same.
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
            Tower(c, p, 50.0f, G, 30.0f, 60.0f);
            Block(c, p, 20.0f, G, 24.0f, 36.0f, 2, 2, false);
            Shop(c, p, 80.0f, G, 26.0f, 28.0f);
            break;
        }
    } else {
        switch (grade) {
        case 1:
            GroundShadow(c, 50.0f, G, 31.0f);
            // The silo goes before the barn, whose right eave reaches past x 71 and so overlaps
            // it.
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
            Silo(c, p, 84.0f, G, 7.5f, 58.0f);
            Barn(c, p, 57.0f, G, 42.0f, 30.0f, 21.0f);
            // Painted last to stand in front of the barn, whose left eave reaches to about x 30.5,
            // inside the mill's 10 to 36.
            Windmill(c, p, 23.0f, G, 26.0f, 52.0f);
            break;
        }
    }
}

} // namespace wf::art
