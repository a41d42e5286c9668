#include "game/art/RoadArt.h"

#include "game/art/ArtStyle.h"

namespace wf::art {

using namespace shape;

void PaintRoad(SdfCanvas& c) {
    const float w = 100.0f;
    const float h = 100.0f * float(RoadSpriteSize.y) / float(RoadSpriteSize.x);
    const float mid = h * 0.5f;
    // Wider than the sprite so no column shows an end; half a pixel short of the top and bottom so
    // the quad's long edges come out soft.
    const float halfPixel = 0.5f * w / float(RoadSpriteSize.x);
    const float halfHeight = mid - halfPixel;
    c.Fill(RoundedBox({w * 0.5f, mid}, {w, halfHeight}), Paint::Solid(Hex(0x4B515B)));
    for (float side : {-1.0f, 1.0f}) {
        c.Fill(RoundedBox({w * 0.5f, mid + side * (halfHeight - h * 0.09f)}, {w, h * 0.045f}),
               Paint::Solid(Hex(0x9AA3AE)));
    }
    c.Fill(RoundedBox({w * 0.5f, mid}, {w, h * 0.04f}), Paint::Solid(Hex(0xE9E1C4)));
}

} // namespace wf::art
