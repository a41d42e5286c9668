#include "platform/art/SdfCanvas.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <stdexcept>

namespace wf {

SdfCanvas::SdfCanvas(int width, int height, float pixelsPerUnit)
    : _width(width), _height(height), _pixelsPerUnit(pixelsPerUnit) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("width/height: a canvas needs a positive size");
    }
    if (!(pixelsPerUnit > 0.0f)) {
        throw std::invalid_argument("pixelsPerUnit: must be positive");
    }
    _pixels.assign(static_cast<std::size_t>(width) * height, glm::vec4(0.0f));
}

inline void SdfCanvas::Composite(int x, int y, glm::vec4 colour, float a) {
    if (a <= 0.0f) {
        return;
    }
    glm::vec4& dst = _pixels[static_cast<std::size_t>(y) * _width + x];
    const glm::vec4 src(glm::vec3(colour) * a, a);
    dst = src + dst * (1.0f - a);
}

void SdfCanvas::Fill(const Shape& shape, const Paint& paint) {
    const float unitsPerPixel = 1.0f / _pixelsPerUnit;
    const float band = 1.0f + std::max(paint.Softness, 0.0f);
    const float span = paint.ToY - paint.FromY;
    // Shapes are distance bounds (they never change faster than the distance itself), so a tile
    // whose centre lies further outside than its half diagonal plus the edge band is empty, and
    // one whose centre lies as far inside is covered in full without asking the shape per pixel.
    constexpr int Tile = 8;
    const float reachPx = static_cast<float>(Tile) * 0.7072f + band;
    for (int ty = 0; ty < _height; ty += Tile) {
        for (int tx = 0; tx < _width; tx += Tile) {
            const int x1 = std::min(tx + Tile, _width);
            const int y1 = std::min(ty + Tile, _height);
            const glm::vec2 tileCentre(static_cast<float>(tx + x1) * 0.5f * unitsPerPixel,
                                       static_cast<float>(ty + y1) * 0.5f * unitsPerPixel);
            const float centreDistancePx = shape(tileCentre) * _pixelsPerUnit;
            if (centreDistancePx > reachPx) {
                continue;
            }
            const bool covered = centreDistancePx < -reachPx;
            for (int y = ty; y < y1; ++y) {
                const float uy = (static_cast<float>(y) + 0.5f) * unitsPerPixel;
                const float blend = span != 0.0f ? std::clamp((uy - paint.FromY) / span, 0.0f, 1.0f) : 0.0f;
                const glm::vec4 colour = glm::mix(paint.Top, paint.Bottom, blend);
                for (int x = tx; x < x1; ++x) {
                    if (covered) {
                        Composite(x, y, colour, colour.a);
                        continue;
                    }
                    const float ux = (static_cast<float>(x) + 0.5f) * unitsPerPixel;
                    const float distancePx = shape({ux, uy}) * _pixelsPerUnit;
                    float coverage = std::clamp(0.5f - distancePx / band, 0.0f, 1.0f);
                    if (paint.Softness > 0.0f) {
                        coverage = coverage * coverage * (3.0f - 2.0f * coverage);
                    }
                    Composite(x, y, colour, colour.a * coverage);
                }
            }
        }
    }
}

void SdfCanvas::FillOutlined(const Shape& shape, const Paint& fill, glm::vec4 outline, float outlineWidth) {
    Fill(shape, Paint::Solid(outline));
    Fill(shape::Offset(shape, -outlineWidth), fill);
}

void SdfCanvas::Stroke(const Shape& shape, float width, const Paint& paint) {
    Fill(shape::Outline(shape, width * 0.5f), paint);
}

glm::vec4 SdfCanvas::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        throw std::invalid_argument("x/y: pixel outside the canvas");
    }
    return _pixels[static_cast<std::size_t>(y) * _width + x];
}

std::vector<std::uint8_t> SdfCanvas::ToRgba8() const {
    // Zero-filled: most of a sprite is clear, and a clear pixel needs no work at all.
    std::vector<std::uint8_t> out(_pixels.size() * 4, 0);
    // Values are clamped to 0..1 first, so adding a half and truncating rounds to nearest
    // without a library call per channel, which would cost more than painting the shapes.
    const auto toByte = [](float v) {
        return static_cast<std::uint8_t>(v * 255.0f + 0.5f); // NOLINT(bugprone-incorrect-roundings): v >= 0
    };
    for (std::size_t i = 0; i < _pixels.size(); ++i) {
        const glm::vec4 p = glm::clamp(_pixels[i], glm::vec4(0.0f), glm::vec4(1.0f));
        const std::uint8_t a = toByte(p.a);
        if (a == 0) {
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            // Rounding each channel on its own could lift colour above alpha by one step.
            out[i * 4 + c] = std::min(toByte(p[c]), a);
        }
        out[i * 4 + 3] = a;
    }
    return out;
}

} // namespace wf
