/*
 * Redraws a recorded frame on the CPU and measures how readable its text is. The constructor fills
 * the picture with the clear colour and replays the device's calls in their order, since each one
 * blends over what earlier calls left. A text call is first measured against the pixels beneath
 * it, grouped into runs, and only then blended in. Every call has a number that it stamps on the
 * pixels it visibly changes; once all calls are drawn, those stamps tell how much of each run was
 * drawn over. Pixels are held premultiplied, with row 0 at the bottom.
 */
#include "FrameRaster.h"

#include "platform/art/PngWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <numeric>
#include <stdexcept>

namespace wf::test {

namespace {

// Decodes one sRGB channel to linear light: a straight line near black, a power curve above it.
// For example, 0.5 becomes about 0.214.
float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// A vertex placed on the screen: pixels from the bottom left.
struct ScreenVertex {
    glm::vec2 At{0.0f};
    glm::vec2 Uv{0.0f};
    glm::vec4 Color{1.0f}; // premultiplied
};

// Maps clip space to pixels: -1..1 becomes 0..size, so x = 0 on a screen 1080 wide lands at 540. A
// w of zero is replaced by 1 to avoid dividing by it.
ScreenVertex Place(const Vertex& v, const glm::mat4& viewProjection, glm::vec2 size) {
    const glm::vec4 clip = viewProjection * glm::vec4(v.Position, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / (clip.w == 0.0f ? 1.0f : clip.w);
    return {(ndc * 0.5f + 0.5f) * size, v.Uv, UnpackColor(v.Color)};
}

// Twice the signed area of the triangle a, b, p, positive when p lies left of the way from a to b.
// For (0,0), (4,0), (0,3) it is 12.
float Edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Calls f(x, y, uv, colour) for each pixel centre inside the triangle, clipped to the picture.
template <class F>
void Fill(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, glm::ivec2 size, F&& f) {
    // The area keeps its sign: dividing by it below makes the weights positive inside for either
    // winding. Triangles with almost no area are dropped before that division.
    const float area = Edge(a.At, b.At, c.At);
    if (std::abs(area) < 1e-6f) {
        return;
    }
    // The bounding box cut to the picture. For a triangle wholly outside, the range is empty and
    // the loops do nothing, so f gets only valid pixel positions.
    const glm::vec2 lo = glm::max(glm::min(a.At, glm::min(b.At, c.At)), glm::vec2(0.0f));
    const glm::vec2 hi = glm::min(glm::max(a.At, glm::max(b.At, c.At)), glm::vec2(size));
    for (int y = int(std::floor(lo.y)); y < int(std::ceil(hi.y)); ++y) {
        for (int x = int(std::floor(lo.x)); x < int(std::ceil(hi.x)); ++x) {
            const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            const float wa = Edge(b.At, c.At, p) / area;
            const float wb = Edge(c.At, a.At, p) / area;
            const float wc = 1.0f - wa - wb;
            if (wa < 0.0f || wb < 0.0f || wc < 0.0f) {
                continue;
            }
            f(x, y, a.Uv * wa + b.Uv * wb + c.Uv * wc, a.Color * wa + b.Color * wb + c.Color * wc);
        }
    }
}

// One glyph of a text call: its box and the pixels its ink covers.
struct GlyphInk {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};
    std::uint32_t Color = 0;
    // These four lists run in parallel: entry s of each belongs to the same inked pixel.
    std::vector<float> Contrasts;
    std::vector<glm::vec3> Backgrounds;
    std::vector<glm::vec3> Inks;
    std::vector<glm::ivec2> Pixels;
};

// Same colour, boxes overlapping in height by at least half the lower one, and a gap no wider than
// the taller one. With heights 10 and 20, that means an overlap of 5 and a gap of up to 20; boxes
// that overlap sideways have a negative gap and pass.
bool SameLine(const GlyphInk& a, const GlyphInk& b) {
    const float h = std::min(a.Max.y - a.Min.y, b.Max.y - b.Min.y);
    const float overlap = std::min(a.Max.y, b.Max.y) - std::max(a.Min.y, b.Min.y);
    const float gap = std::max(a.Min.x, b.Min.x) - std::min(a.Max.x, b.Max.x);
    return a.Color == b.Color && overlap >= 0.5f * h && gap <= std::max(a.Max.y - a.Min.y, b.Max.y - b.Min.y);
}

} // namespace

float RelativeLuminance(const glm::vec3& rgb) {
    return 0.2126f * Linear(rgb.r) + 0.7152f * Linear(rgb.g) + 0.0722f * Linear(rgb.b);
}

// The order of the colours doesn't matter. The result runs from 1 for equal luminance to 21 for
// black on white (1.05 / 0.05).
float ContrastRatio(const glm::vec3& a, const glm::vec3& b) {
    const float la = RelativeLuminance(glm::clamp(a, 0.0f, 1.0f));
    const float lb = RelativeLuminance(glm::clamp(b, 0.0f, 1.0f));
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

FrameRaster::FrameRaster(const RecordingRenderDevice& device)
    : _device(device), _size(device.ViewportSize()) {
    if (_size.x <= 0 || _size.y <= 0) {
        throw std::invalid_argument("device: no frame was drawn");
    }
    const glm::vec4 clear = device.ClearColor();
    _pixels.assign(std::size_t(_size.x) * std::size_t(_size.y),
                   glm::vec4(glm::vec3(clear) * clear.a, clear.a));
    _lastDrawn.assign(_pixels.size(), 0);
    for (const RecordedCall& call : device.Calls()) {
        DrawCall(call, call.Kind == DrawKind::Text || call.Kind == DrawKind::UiText);
    }
    MeasureCover();
}

// Needs every call drawn first. An inked pixel counts as covered when its last stamp is not the
// text's own call: 30 such pixels out of 120 give 0.25.
void FrameRaster::MeasureCover() {
    for (std::size_t r = 0; r < _texts.size(); ++r) {
        int changed = 0;
        const auto& [call, pixels] = _inked[r];
        for (const glm::ivec2& at : pixels) {
            changed +=
                _lastDrawn[std::size_t(at.y) * std::size_t(_size.x) + std::size_t(at.x)] != call ? 1 : 0;
        }
        _texts[r].Covered = pixels.empty() ? 0.0f : float(changed) / float(pixels.size());
    }
}

// Divides the alpha back out of the stored pixel; a fully clear one has no colour to recover and
// reads as black. y counts from the bottom.
glm::vec3 FrameRaster::At(int x, int y) const {
    const glm::vec4 p = _pixels.at(std::size_t(y) * std::size_t(_size.x) + std::size_t(x));
    return p.a > 0.0f ? glm::vec3(p) / p.a : glm::vec3(0.0f);
}

bool FrameRaster::Write(const std::string& path) const {
    std::vector<std::uint8_t> rgba(_pixels.size() * 4);
    for (int y = 0; y < _size.y; ++y) {
        for (int x = 0; x < _size.x; ++x) {
            const glm::vec3 c = glm::clamp(At(x, y), 0.0f, 1.0f);
            // PNG rows start at the top, so the picture is flipped: y = 0 goes into the last row.
            const std::size_t o = (std::size_t(_size.y - 1 - y) * std::size_t(_size.x) + std::size_t(x)) * 4;
            rgba[o] = std::uint8_t(std::lround(c.r * 255.0f));
            rgba[o + 1] = std::uint8_t(std::lround(c.g * 255.0f));
            rgba[o + 2] = std::uint8_t(std::lround(c.b * 255.0f));
            rgba[o + 3] = 255;
        }
    }
    return WritePng(path, _size.x, _size.y, rgba.data());
}

glm::vec4 FrameRaster::Sample(const RecordedTexture& texture, glm::vec2 uv) const {
    if (texture.Pixels.empty()) {
        throw std::logic_error(
            "FrameRaster: a texture without kept pixels (keep pixels before the game starts)");
    }
    const int channels = texture.Format == TextureFormat::Rgba8 ? 4 : 1;
    auto texel = [&](int x, int y) {
        // Clamping repeats the border texels, so the neighbours at +1 and -1 stay inside the pixel
        // data.
        x = std::clamp(x, 0, texture.Width - 1);
        y = std::clamp(y, 0, texture.Height - 1);
        const std::uint8_t* p =
            &texture.Pixels[(std::size_t(y) * std::size_t(texture.Width) + std::size_t(x)) *
                            std::size_t(channels)];
        // A one-channel texel fills all four components, so it scales a premultiplied colour and
        // its alpha alike.
        return channels == 4 ? glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f : glm::vec4(float(p[0]) / 255.0f);
    };
    // Texel centres sit at halves, hence the shift. On a texture 4 wide, u = 0.5 gives 1.5: texels
    // 1 and 2, mixed equally.
    const glm::vec2 t = uv * glm::vec2(texture.Width, texture.Height) - 0.5f;
    const glm::ivec2 i(int(std::floor(t.x)), int(std::floor(t.y)));
    const glm::vec2 f = t - glm::floor(t);
    return glm::mix(glm::mix(texel(i.x, i.y), texel(i.x + 1, i.y), f.x),
                    glm::mix(texel(i.x, i.y + 1), texel(i.x + 1, i.y + 1), f.x), f.y);
}

void FrameRaster::DrawCall(const RecordedCall& call, bool measure) {
    const std::vector<Vertex> vertices = _device.CallVertices(call);
    const RecordedTexture& texture =
        _device.Texture(call.Texture == 0 ? _device.WhiteTexture() : call.Texture);
    const glm::vec2 size(_size);
    ++_call;
    auto blend = [this](int x, int y, glm::vec4 src) {
        const std::size_t at = std::size_t(y) * std::size_t(_size.x) + std::size_t(x);
        // Source-over for premultiplied colours. A fragment with alpha of 0.02 or less still tints
        // the pixel but leaves no stamp, so a nearly clear layer doesn't count as covering text.
        _pixels[at] = src + _pixels[at] * (1.0f - src.a);
        if (src.a > 0.02f) {
            _lastDrawn[at] = _call;
        }
    };
    std::vector<GlyphInk> glyphs;
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const ScreenVertex a = Place(vertices[i], call.ViewProjection, size);
        const ScreenVertex b = Place(vertices[i + 1], call.ViewProjection, size);
        const ScreenVertex c = Place(vertices[i + 2], call.ViewProjection, size);
        if (!measure) {
            Fill(a, b, c, _size, [&](int x, int y, glm::vec2 uv, glm::vec4 colour) {
                blend(x, y, Sample(texture, uv) * colour);
            });
            continue;
        }
        // Text: every glyph is two triangles; measured against the frame before any glyph lands.
        if (i % 6 == 0) {
            // The box starts from the first triangle's corners, because the default zeros would
            // stretch it to the screen's corner. The glyph's second triangle widens it through
            // glyphs.back().
            GlyphInk& g = glyphs.emplace_back();
            g.Min = glm::min(a.At, glm::min(b.At, c.At));
            g.Max = glm::max(a.At, glm::max(b.At, c.At));
            g.Color = vertices[i].Color;
        }
        GlyphInk& g = glyphs.back();
        g.Min = glm::min(g.Min, glm::min(a.At, glm::min(b.At, c.At)));
        g.Max = glm::max(g.Max, glm::max(a.At, glm::max(b.At, c.At)));
        Fill(a, b, c, _size, [&](int x, int y, glm::vec2 uv, glm::vec4 colour) {
            if (Sample(texture, uv).a < 0.5f || colour.a <= 0.0f) {
                return; // the glyph's edge or its empty inside: not ink
            }
            const glm::vec3 under = At(x, y);
            // Uses the text's colour without the texture's coverage, so soft edges don't lower the
            // contrast. Black at alpha 0.5 on white gives an ink of 0.5 and a ratio of about 4.
            const glm::vec3 ink = glm::vec3(colour) + under * (1.0f - colour.a);
            g.Contrasts.push_back(ContrastRatio(ink, under));
            g.Backgrounds.push_back(under);
            g.Inks.push_back(ink);
            g.Pixels.emplace_back(x, y);
        });
    }
    if (!measure) {
        return;
    }
    // Runs: glyphs of one colour beside one another on a line, joined transitively.
    std::vector<std::size_t> run(glyphs.size());
    std::iota(run.begin(), run.end(), std::size_t(0));
    // Finds the glyph that stands for a whole run, shortening the chain as it walks. Glyphs far
    // apart on a line share a root through those between them.
    auto root = [&run](std::size_t k) {
        while (run[k] != k) {
            k = run[k] = run[run[k]];
        }
        return k;
    };
    for (std::size_t p = 0; p < glyphs.size(); ++p) {
        for (std::size_t q = p + 1; q < glyphs.size(); ++q) {
            if (SameLine(glyphs[p], glyphs[q])) {
                run[root(p)] = root(q);
            }
        }
    }
    for (std::size_t r = 0; r < glyphs.size(); ++r) {
        if (root(r) != r) {
            continue;
        }
        TextRun text;
        text.Pass = call.Pass;
        // Inverted limits, so the first glyph's box replaces both.
        text.Min = glm::vec2(1e9f);
        text.Max = glm::vec2(-1e9f);
        std::vector<float> heights;
        std::vector<glm::ivec2> inked;
        std::vector<std::pair<float, std::pair<glm::vec3, glm::vec3>>> samples;
        for (std::size_t k = 0; k < glyphs.size(); ++k) {
            if (root(k) != r) {
                continue;
            }
            const GlyphInk& g = glyphs[k];
            text.Min = glm::min(text.Min, g.Min);
            text.Max = glm::max(text.Max, g.Max);
            heights.push_back(g.Max.y - g.Min.y);
            for (std::size_t s = 0; s < g.Contrasts.size(); ++s) {
                samples.push_back({g.Contrasts[s], {g.Inks[s], g.Backgrounds[s]}});
                inked.push_back(g.Pixels[s]);
            }
        }
        if (samples.empty()) {
            continue; // off the screen, or clear
        }
        std::sort(heights.begin(), heights.end());
        // The middle height, the upper one of two for an even count, so a few commas or tall
        // letters don't decide it.
        text.GlyphHeight = heights[heights.size() / 2];
        // Takes the contrast a tenth of the way up from the worst, so a few odd pixels don't set
        // it: index 25 of 250 samples. With fewer than ten it is the lowest. Ink and background
        // come from that same sample.
        const std::size_t tenth = samples.size() / 10;
        std::nth_element(samples.begin(), samples.begin() + std::ptrdiff_t(tenth), samples.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        text.Contrast = samples[tenth].first;
        text.Ink = samples[tenth].second.first;
        text.Background = samples[tenth].second.second;
        text.InkedPixels = int(samples.size());
        text.Alpha = UnpackColor(glyphs[r].Color).a;
        _texts.push_back(text);
        // Pushed together with _texts, since MeasureCover pairs the two by index.
        _inked.emplace_back(_call, std::move(inked));
    }
    // Then the glyphs land, as they do on the screen.
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        // Blending waits until every run is measured; otherwise a glyph could be compared with ink
        // of its own call.
        Fill(
            Place(vertices[i], call.ViewProjection, size), Place(vertices[i + 1], call.ViewProjection, size),
            Place(vertices[i + 2], call.ViewProjection, size), _size,
            [&](int x, int y, glm::vec2 uv, glm::vec4 colour) { blend(x, y, Sample(texture, uv) * colour); });
    }
}

} // namespace wf::test
