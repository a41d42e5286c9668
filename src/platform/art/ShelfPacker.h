// Places rectangles into an image of fixed width, shelf by shelf.
//
// Each shelf is a row as tall as its first rectangle; rectangles go left to right until one does
// not fit, which opens the next shelf below. Good enough for sprites and glyphs of similar height,
// and it never moves a rectangle once placed, so callers can pack incrementally. The packer owns
// only its shelves; the pixels belong to the caller.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <vector>

namespace wf {

class ShelfPacker {
public:
    // A packer for an image width pixels wide and at most maxHeight tall; every rectangle keeps
    // padding pixels free on each side.
    ShelfPacker(int width, int maxHeight, int padding);

    // The top-left pixel of the rectangle's inside (padding already skipped), or nothing when it
    // does not fit in the remaining room. Throws std::invalid_argument on a non-positive size.
    std::optional<glm::ivec2> Insert(glm::ivec2 size);

    int Width() const { return _width; }
    // Rows used so far (bottom of the lowest shelf).
    int UsedHeight() const { return _shelfY + _shelfHeight; }
    // Lets the packer use more rows, after the caller has grown its image.
    void SetMaxHeight(int maxHeight);

private:
    int _width;
    int _maxHeight;
    int _padding;
    int _shelfY = 0;
    int _shelfHeight = 0;
    int _cursorX = 0;
};

} // namespace wf
