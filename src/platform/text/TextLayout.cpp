#include "platform/text/TextLayout.h"

#include "platform/text/Font.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace wf {
namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Ideographs, kana and hangul wrap between any two characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

float AlignFactor(int index) {
    return static_cast<float>(index) * 0.5f;
}

// One glyph of the text with the pen movement that precedes it.
struct Item {
    char32_t Codepoint;
    const AtlasGlyph* Glyph;
    float Kern; // applied before this glyph when it follows the previous one on the same line
};

struct Line {
    std::size_t Begin;
    std::size_t End; // one past the last item drawn
};

float MeasureItems(const std::vector<Item>& items, std::size_t begin, std::size_t end) {
    float width = 0.0f;
    // Trailing blanks do not count: a right-aligned line ends at its last ink.
    while (end > begin && IsSpace(items[end - 1].Codepoint)) {
        --end;
    }
    for (std::size_t i = begin; i < end; ++i) {
        width += (i > begin ? items[i].Kern : 0.0f) + items[i].Glyph->Advance;
    }
    return width;
}

} // namespace

TextLayout TextLayout::Lay(Font& font, std::string_view utf8, const TextStyle& style) {
    if (style.BoxWidth < 0.0f || style.BoxHeight < 0.0f) {
        throw std::invalid_argument("style: the box size must not be negative");
    }
    if (!(style.LineSpacing > 0.0f)) {
        throw std::invalid_argument("style: LineSpacing must be positive");
    }
    GlyphAtlas& atlas = font.Atlas(style.PixelSize);
    const auto size = static_cast<float>(style.PixelSize);
    const std::u32string text = DecodeUtf8(utf8);

    // Every glyph first: packing may grow the atlas, and uvs are read only once it is settled.
    static const AtlasGlyph lineBreak{};
    std::vector<Item> items;
    items.reserve(text.size());
    for (const char32_t c : text) {
        if (c == U'\r') {
            continue;
        }
        const AtlasGlyph& glyph = c == U'\n' ? lineBreak : atlas.Glyph(c);
        float kern = 0.0f;
        if (!items.empty() && items.back().Codepoint != U'\n' && c != U'\n') {
            kern = atlas.Kerning(items.back().Codepoint, c);
        }
        items.push_back({c, &glyph, kern});
    }

    // Greedy wrapping: keep the last place a line may end, fall back to it when the box overflows.
    std::vector<Line> lines;
    const bool wrap = style.BoxWidth > 0.0f;
    std::size_t begin = 0;
    std::size_t i = 0;
    float running = 0.0f; // pen advance from begin to i, blanks included
    while (i <= items.size()) {
        if (i == items.size() || items[i].Codepoint == U'\n') {
            lines.push_back({begin, i});
            begin = i + 1;
            ++i;
            running = 0.0f;
            continue;
        }
        const float withThis = running + (i > begin ? items[i].Kern : 0.0f) + items[i].Glyph->Advance;
        if (wrap && !IsSpace(items[i].Codepoint) && withThis > style.BoxWidth && i > begin) {
            // Break after the last blank run or before the last character that allows it.
            std::size_t end = i;
            std::size_t next = i;
            for (std::size_t k = i; k > begin; --k) {
                if (IsSpace(items[k - 1].Codepoint)) {
                    end = k - 1;
                    next = k;
                    break;
                }
                if (BreaksAnywhere(items[k].Codepoint) || BreaksAnywhere(items[k - 1].Codepoint)) {
                    end = k;
                    next = k;
                    break;
                }
            }
            while (end > begin && IsSpace(items[end - 1].Codepoint)) {
                --end;
            }
            if (end == begin) {
                // Only blanks before the word: the word starts the line instead.
                end = next = i;
            }
            lines.push_back({begin, end});
            begin = next;
            while (begin < items.size() && IsSpace(items[begin].Codepoint)) {
                ++begin;
            }
            i = begin;
            running = 0.0f;
            continue;
        }
        running = withThis;
        ++i;
    }

    const FontMetrics metrics = font.Metrics(size);
    const float lineAdvance = metrics.LineHeight() * style.LineSpacing;
    const float blockHeight =
        (metrics.Ascent - metrics.Descent) + lineAdvance * static_cast<float>(lines.size() - 1);

    TextLayout layout;
    layout._atlasGeneration = atlas.Generation();
    float widest = 0.0f;
    for (const Line& line : lines) {
        layout._lineWidths.push_back(MeasureItems(items, line.Begin, line.End));
        widest = std::max(widest, layout._lineWidths.back());
    }
    const float h = AlignFactor(static_cast<int>(style.Align));
    const float v = AlignFactor(static_cast<int>(style.VerticalAlign));
    const float top = style.BoxHeight > 0.0f ? (style.BoxHeight - blockHeight) * v : -blockHeight * v;
    const float blockLeft = style.BoxWidth > 0.0f ? (style.BoxWidth - widest) * h : -widest * h;
    layout._size = {widest, blockHeight};
    layout._origin = {blockLeft, top};

    for (std::size_t n = 0; n < lines.size(); ++n) {
        const float width = layout._lineWidths[n];
        float pen = style.BoxWidth > 0.0f ? (style.BoxWidth - width) * h : -width * h;
        const float baseline = std::round(top + metrics.Ascent + lineAdvance * static_cast<float>(n));
        for (std::size_t k = lines[n].Begin; k < lines[n].End; ++k) {
            const Item& item = items[k];
            if (k > lines[n].Begin) {
                pen += item.Kern;
            }
            const AtlasGlyph& g = *item.Glyph;
            if (g.Size.x > 0) {
                const glm::vec2 min(std::round(pen + g.Offset.x), baseline + g.Offset.y);
                layout._quads.push_back(
                    {min, min + glm::vec2(g.Size), g.UvMin, g.UvMax, item.Codepoint, static_cast<int>(n)});
            }
            pen += g.Advance;
        }
    }
    return layout;
}

} // namespace wf
