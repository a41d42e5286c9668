// One TrueType font file, its glyph atlases per pixel size, and its place in a fallback chain.
//
// A Font owns the file's bytes, the parsed face and one GlyphAtlas per pixel size asked for.
// Glyphs the face lacks come from the fallback font (a CJK font behind the Latin one), which the
// Font only observes: the fallback must outlive it. A file that cannot be read or parsed is
// reported and leaves a placeholder font that draws boxes, so text is still laid out and shown.
//
// Sizes are em sizes in pixels: "32" means the font's em square maps to 32 pixels.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wf {

class GlyphAtlas;

// Vertical metrics at a pixel size; y grows downwards from the baseline, so Descent is negative.
struct FontMetrics {
    float Ascent = 0.0f;  // baseline to the top of the tallest glyphs
    float Descent = 0.0f; // baseline to the bottom of descenders (negative)
    float LineGap = 0.0f; // extra space the font asks for between lines

    float LineHeight() const { return Ascent - Descent + LineGap; }
};

// A rendered glyph: 8-bit coverage, and where its top-left pixel sits relative to the pen on
// the baseline (y down).
struct GlyphBitmap {
    int Width = 0;
    int Height = 0;
    int OffsetX = 0;
    int OffsetY = 0;
    std::vector<std::uint8_t> Coverage; // Width x Height, row 0 = top
};

class Font {
public:
    // Loads the file; never returns null. On failure logs an error naming the path and returns a
    // placeholder font (IsLoaded() false) whose glyphs are hollow boxes.
    static std::unique_ptr<Font> Load(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // False for the placeholder of a file that could not be loaded.
    bool IsLoaded() const;
    const std::string& Path() const { return _path; }

    // Glyphs this font lacks are taken from fallback (observed, may be null). Set it before any
    // text is laid out: glyphs already in an atlas keep the font they came from. Throws
    // std::invalid_argument when the chain would loop.
    void SetFallback(const Font* fallback);
    const Font* Fallback() const { return _fallback; }

    // True when this face itself (not its fallbacks) has a glyph for the code point.
    bool HasGlyph(char32_t codepoint) const;
    // The first font of the chain that has the glyph; this font when none has it (it then draws
    // its "missing glyph" shape).
    const Font& FontFor(char32_t codepoint) const;

    // Of this face, at the pixel size.
    FontMetrics Metrics(float pixelSize) const;
    // Pen advance of the code point in this face, in pixels.
    float Advance(char32_t codepoint, float pixelSize) const;
    // Extra pen movement between left and right in this face (negative pulls them together).
    float Kerning(char32_t left, char32_t right, float pixelSize) const;
    // The code point's glyph from this face; an empty bitmap for blank glyphs such as space.
    GlyphBitmap Rasterize(char32_t codepoint, float pixelSize) const;

    // The atlas of glyphs at that pixel size (fallback glyphs included), made on first use.
    // Throws std::invalid_argument for a size outside 1..512.
    GlyphAtlas& Atlas(int pixelSize);

private:
    struct Face;
    // Only Load makes fonts; the tag keeps the constructor out of reach while make_unique works.
    struct PrivateTag {
        explicit PrivateTag() = default;
    };

public:
    Font(PrivateTag, std::string path);

private:
    std::string _path;
    std::unique_ptr<Face> _face; // null for the placeholder
    std::vector<std::uint8_t> _bytes;
    const Font* _fallback = nullptr;
    std::map<int, std::unique_ptr<GlyphAtlas>> _atlases;
};

} // namespace wf
