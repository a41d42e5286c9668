/*
 * Turns a font file into metrics, advances, kerning and coverage bitmaps at a given pixel size,
 * through stb_truetype. Load always hands back a Font: when the file cannot be used, no face is
 * set and the measuring and drawing methods answer with placeholder figures instead. Those methods
 * speak for this font alone, so a caller that wants fallbacks asks FontFor first and then measures
 * and draws with the font it names. Atlases are made on demand, one per pixel size, and kept by
 * the font.
 */
#include "platform/text/Font.h"

#include "platform/core/Log.h"
#include "platform/core/ReadWholeFile.h"
#include "platform/text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <stdexcept>

// The one stb_truetype implementation of the program.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace wf {

// stb_truetype keeps a pointer to the file's bytes rather than a copy, so a face is usable only
// while _bytes stays alive and unchanged.
struct Font::Face {
    stbtt_fontinfo Info{};
};

namespace {

// The placeholder's shapes, in ems: a box a little narrower than a digit.
constexpr float PlaceholderAscent = 0.8f;
constexpr float PlaceholderDescent = -0.2f;
constexpr float PlaceholderGap = 0.1f;
constexpr float PlaceholderAdvance = 0.6f;

// Tested before the face in Rasterize, so an unloaded font draws no box for a space; the character
// still advances.
bool IsBlank(char32_t codepoint) {
    return codepoint == U' ' || codepoint == U'\t' || codepoint == U'\u3000';
}

} // namespace

Font::Font(PrivateTag, std::string path) : _path(std::move(path)) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path) {
    auto font = std::make_unique<Font>(PrivateTag{}, path);
    std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
    if (!bytes) {
        Log::Error(
            fmt::format("[Font]: cannot open font file '{}'; text falls back to placeholder boxes", path));
        return font;
    }
    // Moved into the font before the face is initialised, since the face will point into this
    // buffer.
    font->_bytes = std::move(*bytes);
    auto face = std::make_unique<Face>();
    // stb_truetype is told no length, so a file under 12 bytes is turned away before it reads
    // anything. Index 0 takes the first font of a collection.
    const int offset = font->_bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(font->_bytes.data(), 0) : -1;
    if (offset < 0 || stbtt_InitFont(&face->Info, font->_bytes.data(), offset) == 0) {
        Log::Error(fmt::format(
            "[Font]: '{}' is not a TrueType font file; text falls back to placeholder boxes", path));
        font->_bytes.clear();
        return font;
    }
    font->_face = std::move(face);
    return font;
}

bool Font::IsLoaded() const {
    return _face != nullptr;
}

// Walks the new chain before assigning: with A falling back to B, giving B the fallback A throws
// and leaves B as it was. FontFor needs this, as its loop ends only at a null. The pointer is not
// owned, and null ends the chain.
void Font::SetFallback(const Font* fallback) {
    for (const Font* f = fallback; f != nullptr; f = f->_fallback) {
        if (f == this) {
            throw std::invalid_argument("fallback: the font chain would loop back to this font");
        }
    }
    _fallback = fallback;
}

// Glyph index 0 is the font's missing-glyph shape, so it counts as absent. An unloaded font has no
// glyphs, and FontFor passes over it.
bool Font::HasGlyph(char32_t codepoint) const {
    return _face && stbtt_FindGlyphIndex(&_face->Info, static_cast<int>(codepoint)) != 0;
}

const Font& Font::FontFor(char32_t codepoint) const {
    for (const Font* f = this; f != nullptr; f = f->_fallback) {
        if (f->HasGlyph(codepoint)) {
            return *f;
        }
    }
    // No font in the chain has it: this one then draws its own missing glyph, or the placeholder
    // box.
    return *this;
}

FontMetrics Font::Metrics(float pixelSize) const {
    if (!_face) {
        return {PlaceholderAscent * pixelSize, PlaceholderDescent * pixelSize, PlaceholderGap * pixelSize};
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&_face->Info, &ascent, &descent, &gap);
    // The pixel size is that of the em, not of ascent to descent: with 2048 units per em at 16
    // pixels, an advance of 1024 units becomes 8 pixels.
    const float scale = stbtt_ScaleForMappingEmToPixels(&_face->Info, pixelSize);
    return {static_cast<float>(ascent) * scale, static_cast<float>(descent) * scale,
            static_cast<float>(gap) * scale};
}

float Font::Advance(char32_t codepoint, float pixelSize) const {
    if (!_face) {
        return PlaceholderAdvance * pixelSize;
    }
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&_face->Info, static_cast<int>(codepoint), &advance, &bearing);
    return static_cast<float>(advance) * stbtt_ScaleForMappingEmToPixels(&_face->Info, pixelSize);
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) const {
    if (!_face) {
        return 0.0f;
    }
    const int a = stbtt_FindGlyphIndex(&_face->Info, static_cast<int>(left));
    const int b = stbtt_FindGlyphIndex(&_face->Info, static_cast<int>(right));
    // A glyph absent here would be drawn from another font, whose pairs this font's table cannot
    // describe.
    if (a == 0 || b == 0) {
        return 0.0f;
    }
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&_face->Info, a, b)) *
           stbtt_ScaleForMappingEmToPixels(&_face->Info, pixelSize);
}

GlyphBitmap Font::Rasterize(char32_t codepoint, float pixelSize) const {
    GlyphBitmap bitmap;
    if (IsBlank(codepoint)) {
        return bitmap;
    }
    if (!_face) {
        // A hollow box one pixel thick (at least), sitting on the baseline.
        const int w = std::max(3, static_cast<int>(std::lround(pixelSize * 0.5f)));
        // At 20 pixels the box is 10 wide, 14 high and 1 thick. The minimum of 3 leaves a hole
        // inside a one-pixel edge at tiny sizes.
        const int h = std::max(3, static_cast<int>(std::lround(pixelSize * 0.7f)));
        const int t = std::max(1, static_cast<int>(std::lround(pixelSize * 0.06f)));
        bitmap.Width = w;
        bitmap.Height = h;
        bitmap.OffsetX = static_cast<int>(std::lround(pixelSize * 0.05f));
        // Offsets run downwards from the baseline, so the top row lies h pixels above it.
        bitmap.OffsetY = -h;
        bitmap.Coverage.assign(static_cast<std::size_t>(w) * h, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool edge = x < t || y < t || x >= w - t || y >= h - t;
                bitmap.Coverage[static_cast<std::size_t>(y) * w + x] = edge ? 255 : 0;
            }
        }
        return bitmap;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&_face->Info, pixelSize);
    const int glyph = stbtt_FindGlyphIndex(&_face->Info, static_cast<int>(codepoint));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&_face->Info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    // A glyph without an outline has an empty box and gives an empty bitmap.
    if (x1 <= x0 || y1 <= y0) {
        return bitmap;
    }
    bitmap.Width = x1 - x0;
    bitmap.Height = y1 - y0;
    // A box from (1, -12) to (9, 0) gives an 8 by 12 bitmap at offset (1, -12).
    bitmap.OffsetX = x0;
    bitmap.OffsetY = y0;
    bitmap.Coverage.assign(static_cast<std::size_t>(bitmap.Width) * bitmap.Height, 0);
    stbtt_MakeGlyphBitmap(&_face->Info, bitmap.Coverage.data(), bitmap.Width, bitmap.Height, bitmap.Width,
                          scale, scale, glyph);
    return bitmap;
}

GlyphAtlas& Font::Atlas(int pixelSize) {
    if (pixelSize < 1 || pixelSize > 512) {
        throw std::invalid_argument(fmt::format("pixelSize: {} is outside 1..512", pixelSize));
    }
    // The lookup adds an empty entry for a new size, filled just below; later calls with that size
    // get the same atlas.
    auto& atlas = _atlases[pixelSize];
    if (!atlas) {
        atlas = std::make_unique<GlyphAtlas>(*this, pixelSize);
    }
    return *atlas;
}

} // namespace wf
