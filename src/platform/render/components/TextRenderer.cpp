/*
 * Turns a string into a cached mesh of glyph quads and draws it. The setters only mark the layout
 * dirty; Prepare does the work, and Submit draws what it left. Until then WorldBounds reports no
 * bounds, which keeps the text from being culled and so lets it reach Prepare. Prepare has to run
 * before the frame's glyph upload, since laying out is what asks the font for glyphs.
 */
#include "platform/render/components/TextRenderer.h"

#include "platform/render/Renderer.h"
#include "platform/render/components/GlyphTextures.h"
#include "platform/scene/Transform.h"
#include "platform/text/Font.h"
#include "platform/text/GlyphAtlas.h"

#include <fmt/format.h>
#include <glm/common.hpp>
#include <stdexcept>

namespace wf {

void TextRenderer::SetFont(Font* font) {
    if (font != _font) {
        _dirty = true;
        BoundsChanged();
    }
    _font = font;
}

void TextRenderer::SetText(std::string_view utf8) {
    if (utf8 == _text)
        return;
    _text.assign(utf8);
    _dirty = true;
    BoundsChanged();
}

void TextRenderer::SetStyle(const TextStyle& style) {
    _style = style;
    _dirty = true;
    BoundsChanged();
}

void TextRenderer::SetPixelsPerUnit(float pixelsPerUnit) {
    // The negated comparison refuses NaN as well as zero and negatives; Prepare divides by this
    // value.
    if (!(pixelsPerUnit > 0.0f))
        throw std::invalid_argument(fmt::format("pixelsPerUnit: must be positive, got {}", pixelsPerUnit));
    _pixelsPerUnit = pixelsPerUnit;
    _dirty = true;
    BoundsChanged();
}

void TextRenderer::Prepare(RenderContext&) {
    if (_font == nullptr)
        return;
    GlyphAtlas& atlas = _font->Atlas(_style.PixelSize);
    // The generation is compared only for the same atlas, as another pixel size may bring another
    // atlas with its own count.
    if (!_dirty && &atlas == _atlas && atlas.Generation() == _generation)
        return;
    TextLayout layout = TextLayout::Lay(*_font, _text, _style);
    _atlas = &atlas;
    _generation = layout.AtlasGeneration();
    _size = layout.Size();
    _dirty = false;
    _vertices.clear();
    _indices.clear();
    // Layout space is pixels with y down; the object's space is world units with y up.
    const float k = 1.0f / _pixelsPerUnit;
    for (const GlyphQuad& q : layout.Quads()) {
        auto base = std::uint32_t(_vertices.size());
        // Corners run from bottom left counterclockwise. Negating y swaps the edges, so the bottom
        // takes Max.y: at 100 pixels per unit, a glyph from y 10 to 30 spans -0.3 to -0.1. The
        // vertices stay white because Color is given at draw time, so recolouring needs no new
        // layout.
        _vertices.push_back({{q.Min.x * k, -q.Max.y * k, 0.0f}, {q.UvMin.x, q.UvMax.y}, 0xffffffffu});
        _vertices.push_back({{q.Max.x * k, -q.Max.y * k, 0.0f}, {q.UvMax.x, q.UvMax.y}, 0xffffffffu});
        _vertices.push_back({{q.Max.x * k, -q.Min.y * k, 0.0f}, {q.UvMax.x, q.UvMin.y}, 0xffffffffu});
        _vertices.push_back({{q.Min.x * k, -q.Min.y * k, 0.0f}, {q.UvMin.x, q.UvMin.y}, 0xffffffffu});
        _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Starts from a real vertex, not zero, so the box does not stretch to the origin; text without
    // quads gets an empty box there.
    _localMin = glm::vec2(_vertices.empty() ? glm::vec3(0.0f) : _vertices.front().Position);
    _localMax = _localMin;
    for (const Vertex& v : _vertices) {
        _localMin = glm::min(_localMin, glm::vec2(v.Position));
        _localMax = glm::max(_localMax, glm::vec2(v.Position));
    }
    BoundsChanged(); // laid out: where it draws is known now
}

bool TextRenderer::WorldBounds(ViewRect& bounds) const {
    if (_dirty || _atlas == nullptr)
        return false;
    bounds = PlacedRect(GetTransform().LocalToWorld(), _localMin, _localMax);
    return true;
}

void TextRenderer::Submit(RenderContext& context) {
    // Blank text has an atlas but no indices, so there is nothing to send.
    if (_atlas == nullptr || _indices.empty())
        return;
    context.Render.DrawMesh(DrawKind::Text, context.Glyphs.Texture(*_atlas), _vertices, _indices,
                            GetTransform().LocalToWorld(), Color, Order);
}

} // namespace wf
