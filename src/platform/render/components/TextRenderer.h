// World-space text on its object's transform: income labels, city badges. Laid out again only
// when the text, the style or the font's atlas changed; drawn as one mesh of glyph quads.
#pragma once

#include "platform/render/RenderTypes.h"
#include "platform/render/components/RendererBehaviour.h"
#include "platform/text/TextLayout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class GlyphAtlas;

class TextRenderer : public RendererBehaviour {
public:
    glm::vec4 Color{1.0f};

    // The font to lay out with (observed: fonts live as long as the application). Null draws nothing.
    void SetFont(Font* font);
    Font* GetFont() const { return _font; }
    void SetText(std::string_view utf8);
    const std::string& Text() const { return _text; }
    // Alignment is about the object's origin unless the style has a box.
    void SetStyle(const TextStyle& style);
    const TextStyle& Style() const { return _style; }
    // Layout pixels in one world unit. Throws std::invalid_argument unless positive.
    void SetPixelsPerUnit(float pixelsPerUnit);
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    // Size of the laid-out block in world units (after the last Prepare).
    glm::vec2 WorldSize() const { return _size / _pixelsPerUnit; }

    void Prepare(RenderContext& context) override;
    void Submit(RenderContext& context) override;
    // Known once laid out; text waiting for a layout is never culled, so it gets one.
    bool WorldBounds(ViewRect& bounds) const override;

private:
    Font* _font = nullptr;
    std::string _text;
    TextStyle _style;
    float _pixelsPerUnit = 100.0f;
    bool _dirty = true;
    int _generation = -1;
    GlyphAtlas* _atlas = nullptr;
    glm::vec2 _size{0.0f};
    std::vector<Vertex> _vertices; // local space, world units, y up
    std::vector<std::uint32_t> _indices;
    glm::vec2 _localMin{0.0f}; // of the laid-out glyphs, world units
    glm::vec2 _localMax{0.0f};
};

} // namespace wf
