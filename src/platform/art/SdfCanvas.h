// A small raster canvas that paints signed-distance shapes with anti-aliased edges.
//
// The canvas owns a premultiplied RGBA float image. Shapes are given in design units (y down)
// and mapped to pixels by a fixed scale, so a sprite is designed once and rendered at any size;
// the anti-aliasing band is always one pixel wide whatever the scale. Painting composites with
// "source over" in premultiplied space, which keeps colour <= alpha in every pixel.
#pragma once

#include "platform/art/Shape.h"

#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

namespace wf {

// How a shape is coloured: a solid colour or a vertical blend (straight alpha, 0..1 each).
struct Paint {
    glm::vec4 Top{1.0f};
    glm::vec4 Bottom{1.0f};
    float FromY = 0.0f;    // design-unit y where Top is pure
    float ToY = 0.0f;      // design-unit y where Bottom is pure; equal to FromY for a solid colour
    float Softness = 0.0f; // extra edge blur in pixels (soft shadows); 0 = crisp one-pixel edge

    static Paint Solid(glm::vec4 colour) { return {colour, colour, 0.0f, 0.0f, 0.0f}; }
    static Paint Vertical(glm::vec4 top, glm::vec4 bottom, float fromY, float toY) {
        return {top, bottom, fromY, toY, 0.0f};
    }
    static Paint Blurred(glm::vec4 colour, float softness) { return {colour, colour, 0.0f, 0.0f, softness}; }
};

class SdfCanvas {
public:
    // A transparent canvas of width x height pixels showing pixelsPerUnit pixels per design unit.
    SdfCanvas(int width, int height, float pixelsPerUnit);

    // Composites the shape's inside with the paint.
    void Fill(const Shape& shape, const Paint& paint);
    // Fills the shape and draws an outline of the given width (design units) just inside its edge,
    // so the outlined shape keeps the extent it was designed with.
    void FillOutlined(const Shape& shape, const Paint& fill, glm::vec4 outline, float outlineWidth);
    // Paints a band of the given width (design units) centred on the shape's edge.
    void Stroke(const Shape& shape, float width, const Paint& paint);

    int Width() const { return _width; }
    int Height() const { return _height; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    // Premultiplied colour of a pixel (0..1 per channel).
    glm::vec4 PixelAt(int x, int y) const;
    // The image as 8-bit premultiplied RGBA, row 0 first (the top row).
    std::vector<std::uint8_t> ToRgba8() const;

private:
    // "Source over" of a straight-alpha colour at opacity a onto one pixel.
    void Composite(int x, int y, glm::vec4 colour, float a);

    int _width;
    int _height;
    float _pixelsPerUnit;
    std::vector<glm::vec4> _pixels; // premultiplied
};

} // namespace wf
