// A text label filling its RectTransform: laid out by TextLayout inside the rectangle (wrapped
// at its width when Wrap is on), aligned horizontally and vertically, in Color.
//
// Glyphs are rasterised at the label's size on screen (FontSize canvas units times the canvas
// scale), so text is crisp at every density. Laid out again only when the text, the style, the
// rectangle, the scale or the font's atlas changed. Without a font set, the installed
// ArtLibrary's regular font is used; with neither, nothing is drawn.
#pragma once

#include "platform/render/RenderTypes.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <string>
#include <string_view>
#include <vector>

namespace wf {

class Font;
class GlyphAtlas;

class Text : public Graphic {
public:
    // Em size in canvas units.
    int FontSize = 32;
    TextAlign Align = TextAlign::Center;
    TextVerticalAlign VerticalAlign = TextVerticalAlign::Middle;
    bool Wrap = true;
    float LineSpacing = 1.0f;

    void SetText(std::string_view utf8) { _text.assign(utf8); }
    const std::string& GetText() const { return _text; }
    // Observed; fonts live as long as the application. Null: the art library's regular font.
    void SetFont(Font* font) { _font = font; }
    Font* GetFont() const;

    // Size of the laid-out block in canvas units (after the last Prepare).
    glm::vec2 LaidOutSize() const { return _laidOutSize; }
    int LineCount() const { return _lineCount; }

    void Prepare(RenderContext& context) override;
    void Submit(RenderContext& context, float groupAlpha) override;
    // The laid-out glyphs' box, which may reach beyond the rect (an unwrapped line).
    UiRect DrawnRect() const override { return _drawn; }

private:
    struct Key {
        std::string Text;
        TextStyle Style;
        Font* UsedFont = nullptr;
        int Generation = -1;
        glm::vec2 Min{0.0f};
        float Scale = 0.0f;
        bool Wrap = true;
    };
    // k with this label's text is what was laid out last.
    bool SameAsLaidOut(const Key& k) const;

    std::string _text;
    Font* _font = nullptr;
    Key _laidOut;
    GlyphAtlas* _atlas = nullptr;
    glm::vec2 _laidOutSize{0.0f};
    int _lineCount = 0;
    UiRect _drawn;                 // the glyphs' box, local space
    std::vector<Vertex> _vertices; // local space, canvas units
    std::vector<std::uint32_t> _indices;
};

} // namespace wf
