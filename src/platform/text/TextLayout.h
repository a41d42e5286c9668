// Lays a UTF-8 string out into positioned glyph quads.
//
// Breaks lines at newlines and, inside a box width, at spaces (and between CJK characters, which
// have none); a word longer than the box is split between characters. Lines are aligned left,
// centred or right, and the block top, middle or bottom. Coordinates are pixels with y down; with
// a box the origin is its top-left corner, without one (width or height 0) the text is aligned
// about the origin on that axis (centred text is centred on x = 0). A TextLayout owns only its
// quads; the glyphs live in the font's atlas for the size.
#pragma once

#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

namespace wf {

class Font;

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    int PixelSize = 32;
    TextAlign Align = TextAlign::Left;
    TextVerticalAlign VerticalAlign = TextVerticalAlign::Top;
    float BoxWidth = 0.0f;    // wrap width and alignment box; 0 = no wrapping, align about x = 0
    float BoxHeight = 0.0f;   // vertical alignment box; 0 = align about y = 0
    float LineSpacing = 1.0f; // multiple of the font's line height
};

// One glyph to draw: a rectangle in layout space and the atlas uv rect it shows.
struct GlyphQuad {
    glm::vec2 Min;   // top-left, pixels, y down
    glm::vec2 Max;   // bottom-right
    glm::vec2 UvMin; // in the font's atlas for the style's size
    glm::vec2 UvMax;
    char32_t Codepoint;
    int Line;
};

class TextLayout {
public:
    // Lays out text with the font chain starting at font; rasterises missing glyphs into
    // font.Atlas(style.PixelSize). Throws std::invalid_argument for a pixel size outside 1..512,
    // a negative box or a line spacing that is not positive.
    static TextLayout Lay(Font& font, std::string_view utf8, const TextStyle& style);

    // Glyphs with ink, in text order (blanks have no quad).
    const std::vector<GlyphQuad>& Quads() const { return _quads; }
    // Width of the widest line (pen advances, trailing spaces not counted) and height of the
    // block (ascent of the first line to descent of the last).
    glm::vec2 Size() const { return _size; }
    // Top-left corner of the block in layout space.
    glm::vec2 Origin() const { return _origin; }
    int LineCount() const { return static_cast<int>(_lineWidths.size()); }
    const std::vector<float>& LineWidths() const { return _lineWidths; }
    // The atlas generation the uvs belong to: lay out again when the atlas reports another.
    int AtlasGeneration() const { return _atlasGeneration; }

private:
    std::vector<GlyphQuad> _quads;
    std::vector<float> _lineWidths;
    glm::vec2 _size{0.0f};
    glm::vec2 _origin{0.0f};
    int _atlasGeneration = 0;
};

} // namespace wf
