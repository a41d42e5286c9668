/*
 * Serves glyph lookups from a cache and fills it on a miss: the chain picks a font, its bitmap is
 * packed into the image, and the entry is stored. When packing fails the image doubles in height
 * and the uvs of stored entries are worked out again from their pixel positions. Kerning looks up
 * both glyphs first, so it too can add glyphs and grow the image. Callers therefore need to finish
 * their lookups before copying uvs.
 */
#include "platform/text/GlyphAtlas.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/text/Font.h"

#include <algorithm>
#include <fmt/format.h>

namespace wf {
namespace {

int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) {
        p *= 2;
    }
    return p;
}

// Wide enough for a line of glyphs at any size we allow; tall enough for a few shelves.
int InitialWidth(int pixelSize) {
    // Size 32 gives 256; size 100 needs 800 and gets 1024. The width is fixed from here on, as
    // Grow only changes the height.
    return std::max(256, NextPowerOfTwo(pixelSize * 8));
}
int InitialHeight(int pixelSize) {
    return std::min(GlyphAtlas::MaxHeight, std::max(128, NextPowerOfTwo(pixelSize * 4)));
}

} // namespace

GlyphAtlas::GlyphAtlas(const Font& font, int pixelSize)
    : _font(font), _pixelSize(pixelSize), _width(InitialWidth(pixelSize)), _height(InitialHeight(pixelSize)),
      _pixels(static_cast<std::size_t>(_width) * _height * 4, 0), _packer(_width, _height, Padding) {}

const AtlasGlyph& GlyphAtlas::Glyph(char32_t codepoint) {
    if (const auto it = _glyphs.find(codepoint); it != _glyphs.end()) {
        return it->second;
    }
    const Font& source = _font.FontFor(codepoint);
    const auto size = static_cast<float>(_pixelSize);
    const GlyphBitmap bitmap = source.Rasterize(codepoint, size);
    AtlasGlyph glyph;
    glyph.Advance = source.Advance(codepoint, size);
    glyph.Source = &source;
    glyph.Offset = glm::vec2(static_cast<float>(bitmap.OffsetX), static_cast<float>(bitmap.OffsetY));
    if (bitmap.Width > 0 && bitmap.Height > 0) {
        auto place = _packer.Insert({bitmap.Width, bitmap.Height});
        // Growing adds height only, so a glyph too wide for the atlas with its padding would never
        // fit; the width test keeps it from growing the image for nothing.
        while (!place && _height < MaxHeight && bitmap.Width + 2 * Padding <= _width) {
            Grow();
            place = _packer.Insert({bitmap.Width, bitmap.Height});
        }
        if (place) {
            glyph.Pixel = *place;
            glyph.Size = {bitmap.Width, bitmap.Height};
            for (int y = 0; y < bitmap.Height; ++y) {
                for (int x = 0; x < bitmap.Width; ++x) {
                    const std::uint8_t c = bitmap.Coverage[static_cast<std::size_t>(y) * bitmap.Width + x];
                    std::uint8_t* px =
                        &_pixels[(static_cast<std::size_t>(place->y + y) * _width + place->x + x) * 4];
                    px[0] = px[1] = px[2] = px[3] = c;
                }
            }
            // Uses the height after any growth. This glyph is not in the table yet, so RescaleUvs
            // has not covered it.
            glyph.UvMin =
                glm::vec2(glyph.Pixel) / glm::vec2(static_cast<float>(_width), static_cast<float>(_height));
            glyph.UvMax = glm::vec2(glyph.Pixel + glyph.Size) /
                          glm::vec2(static_cast<float>(_width), static_cast<float>(_height));
            _dirty = true;
        } else if (!_reportedFull) {
            // The glyph still advances the pen; it is just not drawn.
            _reportedFull = true;
            Log::Error(fmt::format("[GlyphAtlas]: no room left for glyphs at size {} (atlas {}x{}); "
                                   "new glyphs are left blank",
                                   _pixelSize, _width, _height));
        }
    }
    // Blank glyphs and those that found no room are stored too, so they are not rasterised again.
    // References to unordered_map elements survive a rehash, which lets callers hold on to the
    // result.
    return _glyphs.emplace(codepoint, glyph).first->second;
}

float GlyphAtlas::Kerning(char32_t left, char32_t right) {
    const std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
    if (const auto it = _kerning.find(key); it != _kerning.end()) {
        return it->second;
    }
    const Font* a = Glyph(left).Source;
    const Font* b = Glyph(right).Source;
    const float kern = a == b ? a->Kerning(left, right, static_cast<float>(_pixelSize)) : 0.0f;
    _kerning.emplace(key, kern);
    return kern;
}

void GlyphAtlas::Grow() {
    WF_ASSERT(_height < MaxHeight, "the glyph atlas grows only below its largest height");
    // Width stays, so rows are appended and every glyph keeps its pixel position.
    _height *= 2;
    // Rows are stored one after another at an unchanged width, so resizing keeps the old pixels in
    // place and adds transparent rows below.
    _pixels.resize(static_cast<std::size_t>(_width) * _height * 4, 0);
    _packer.SetMaxHeight(_height);
    RescaleUvs();
    ++_generation;
    _dirty = true;
}

void GlyphAtlas::RescaleUvs() {
    const glm::vec2 size(static_cast<float>(_width), static_cast<float>(_height));
    for (auto& [codepoint, glyph] : _glyphs) {
        glyph.UvMin = glm::vec2(glyph.Pixel) / size;
        glyph.UvMax = glm::vec2(glyph.Pixel + glyph.Size) / size;
    }
}

} // namespace wf
