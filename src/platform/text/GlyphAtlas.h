// The glyphs of one font chain at one pixel size, packed into an image on demand.
//
// Owns an RGBA8 image (premultiplied white: every channel holds the glyph's coverage, so the same
// sprite shader and blend as the art atlas draw it, tinted by the vertex colour) and the glyph
// table. Glyphs are rasterised the first time they are asked for; the image grows downwards when
// full (existing glyphs keep their pixels, their uv rects are rescaled). Dirty() says the image
// changed since the renderer last uploaded it; Generation() changes whenever uvs were rescaled,
// so laid-out text made before must be laid out again.
#pragma once

#include "platform/art/ShelfPacker.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <unordered_map>
#include <vector>

namespace wf {

class Font;

struct AtlasGlyph {
    glm::vec2 UvMin{0.0f}; // top-left, 0..1 of the atlas (row 0 = top)
    glm::vec2 UvMax{0.0f};
    glm::ivec2 Pixel{0};          // top-left pixel in the atlas
    glm::ivec2 Size{0};           // pixels; 0 x 0 for blank glyphs
    glm::vec2 Offset{0.0f};       // top-left corner relative to the pen on the baseline, y down
    float Advance = 0.0f;         // pen movement after the glyph
    const Font* Source = nullptr; // the font of the chain the glyph came from
};

class GlyphAtlas {
public:
    // An empty atlas for the font chain starting at font, at pixelSize. The font must outlive it.
    GlyphAtlas(const Font& font, int pixelSize);

    // The glyph, rasterised and packed on first use (which marks the atlas dirty). The reference
    // stays valid for the atlas's life; its uvs change when the atlas grows.
    const AtlasGlyph& Glyph(char32_t codepoint);

    // Kerning between two glyphs at this size, cached per pair; 0 when they come from different
    // fonts of the chain (pairs are only defined within one font).
    float Kerning(char32_t left, char32_t right);

    int PixelSize() const { return _pixelSize; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Width x Height x 4 bytes, premultiplied white RGBA, row 0 = top.
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }

    bool Dirty() const { return _dirty; }
    // The renderer calls this after uploading Pixels().
    void ClearDirty() { _dirty = false; }
    // Bumped every time the image grows (uvs of every glyph change then).
    int Generation() const { return _generation; }

    static constexpr int Padding = 1;
    static constexpr int MaxHeight = 4096;

private:
    void Grow();
    void RescaleUvs();

    const Font& _font;
    int _pixelSize;
    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;
    ShelfPacker _packer;
    std::unordered_map<char32_t, AtlasGlyph> _glyphs;
    std::unordered_map<std::uint64_t, float> _kerning; // key: left << 32 | right
    bool _dirty = true;
    bool _reportedFull = false;
    int _generation = 0;
};

} // namespace wf
