/*
 * Turns a label's string into textured glyph triangles and hands them to the UI batch. Prepare
 * works out a key from the font, rectangle, scale and style, and rebuilds the mesh only when that
 * key or the text differs from the last layout. Submit then draws the kept mesh with the current
 * colour and transform, so Prepare has to run first, with the new glyphs uploaded in between.
 */
#include "platform/ui/Text.h"

#include "platform/render/Renderer.h"
#include "platform/render/components/ArtLibrary.h"
#include "platform/render/components/GlyphTextures.h"
#include "platform/scene/Transform.h"
#include "platform/text/Font.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace wf {

Font* Text::GetFont() const {
    if (_font) {
        return _font;
    }
    ArtLibrary* art = ArtLibrary::Current();
    return art ? &art->Fonts().Regular() : nullptr;
}

// Compares the label's own string, because the key Prepare passes in has its Text left empty.
bool Text::SameAsLaidOut(const Key& k) const {
    const TextStyle& a = k.Style;
    const TextStyle& b = _laidOut.Style;
    return _text == _laidOut.Text && k.UsedFont == _laidOut.UsedFont && k.Generation == _laidOut.Generation &&
           k.Min == _laidOut.Min && k.Scale == _laidOut.Scale && k.Wrap == _laidOut.Wrap &&
           a.PixelSize == b.PixelSize && a.Align == b.Align && a.VerticalAlign == b.VerticalAlign &&
           a.BoxWidth == b.BoxWidth && a.BoxHeight == b.BoxHeight && a.LineSpacing == b.LineSpacing;
}

void Text::Prepare(RenderContext&) {
    Font* font = GetFont();
    RectTransform* rt = Rect();
    if (font == nullptr || rt == nullptr) {
        _indices.clear();
        _drawn = {};
        return;
    }
    UiRect r = rt->Rect();
    // Pixels per canvas unit where the label is drawn.
    glm::vec3 lossy = GetTransform().LossyScale();
    // The floor keeps the divisions by scale below finite when the label is scaled to zero.
    float scale = std::max(std::abs(lossy.y), 1e-3f);
    // The key's text is this label's own until it is laid out: no copy in a frame that changes nothing.
    Key key;
    key.UsedFont = font;
    key.Min = r.Min;
    key.Scale = scale;
    key.Wrap = Wrap;
    // A FontSize of 32 at scale 1.5 is laid out at 48 pixels.
    key.Style.PixelSize = std::clamp(int(std::lround(float(FontSize) * scale)), 1, 512);
    key.Style.Align = Align;
    key.Style.VerticalAlign = VerticalAlign;
    key.Style.BoxWidth = std::max(r.Size().x * scale, 0.0f);
    key.Style.BoxHeight = std::max(r.Size().y * scale, 0.0f);
    key.Style.LineSpacing = LineSpacing > 0.0f ? LineSpacing : 1.0f;
    GlyphAtlas& atlas = font->Atlas(key.Style.PixelSize);
    key.Generation = atlas.Generation();
    if (_atlas == &atlas && SameAsLaidOut(key)) {
        return;
    }
    TextStyle style = key.Style;
    if (!Wrap) {
        // Without wrapping the box only aligns: lay out unbounded and place the lines ourselves.
        style.BoxWidth = 0.0f;
    }
    TextLayout layout = TextLayout::Lay(*font, _text, style);
    // Laying out may itself move the atlas to another generation; storing the earlier number would
    // then force a needless layout next frame.
    key.Generation = layout.AtlasGeneration();
    _laidOut = key;
    _laidOut.Text = _text;
    _atlas = &atlas;
    _laidOutSize = layout.Size() / scale;
    _lineCount = layout.LineCount();
    // Unwrapped lines are aligned about x = 0: shift them to the box's left, centre or right.
    float shiftX = 0.0f;
    // In a box 300 pixels wide, a centred line spanning -50 to 50 is shifted by 150 and lands at
    // 100 to 200.
    if (!Wrap) {
        shiftX = Align == TextAlign::Left     ? 0.0f
                 : Align == TextAlign::Center ? key.Style.BoxWidth * 0.5f
                                              : key.Style.BoxWidth;
    }
    _vertices.clear();
    _indices.clear();
    // Without any quads the box stays a single point at the rectangle's centre.
    _drawn = {r.Center(), r.Center()};
    // Layout space is pixels with y down from the box's top-left; local space is canvas units, y up.
    const float k = 1.0f / scale;
    const glm::vec2 topLeft{r.Min.x, r.Max.y};
    for (const GlyphQuad& q : layout.Quads()) {
        auto base = std::uint32_t(_vertices.size());
        float x0 = topLeft.x + (q.Min.x + shiftX) * k, x1 = topLeft.x + (q.Max.x + shiftX) * k;
        // The y axis flips here: with scale 2 and the top at 50, a quad from 10 to 30 pixels down
        // spans 35 to 45, and its lower edge takes UvMax.y.
        float y0 = topLeft.y - q.Max.y * k, y1 = topLeft.y - q.Min.y * k;
        _vertices.push_back({{x0, y0, 0.0f}, {q.UvMin.x, q.UvMax.y}});
        _vertices.push_back({{x1, y0, 0.0f}, {q.UvMax.x, q.UvMax.y}});
        _vertices.push_back({{x1, y1, 0.0f}, {q.UvMax.x, q.UvMin.y}});
        _vertices.push_back({{x0, y1, 0.0f}, {q.UvMin.x, q.UvMin.y}});
        _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        _drawn = base == 0 ? UiRect{{x0, y0}, {x1, y1}}
                           : UiRect{glm::min(_drawn.Min, glm::vec2(x0, y0)),
                                    glm::max(_drawn.Max, glm::vec2(x1, y1))};
    }
}

void Text::Submit(RenderContext& context, float groupAlpha) {
    glm::vec4 color = DrawColor(groupAlpha);
    if (_atlas == nullptr || _indices.empty() || color.a <= 0.0f) {
        return;
    }
    // The vertices are local, so moving or recolouring the label needs no new layout.
    context.Render.Ui().AddTriangles(DrawKind::UiText, context.Glyphs.Texture(*_atlas), _vertices, _indices,
                                     GetTransform().LocalToWorld(), color);
}

} // namespace wf
