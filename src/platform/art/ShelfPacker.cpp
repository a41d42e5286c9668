/*
 * Keeps only the current shelf's top, height and fill position, and Insert advances them as it
 * places rectangles. Earlier shelves are not revisited, and a shelf grows to its tallest
 * rectangle.
 */
#include "platform/art/ShelfPacker.h"

#include <stdexcept>

namespace wf {

ShelfPacker::ShelfPacker(int width, int maxHeight, int padding)
    : _width(width), _maxHeight(maxHeight), _padding(padding) {
    if (width <= 0 || maxHeight <= 0) {
        throw std::invalid_argument("width/maxHeight: the packed image needs a positive size");
    }
    if (padding < 0) {
        throw std::invalid_argument("padding: must not be negative");
    }
}

std::optional<glm::ivec2> ShelfPacker::Insert(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) {
        throw std::invalid_argument("size: a packed rectangle needs a positive size");
    }
    const int w = size.x + 2 * _padding;
    const int h = size.y + 2 * _padding;
    if (w > _width) {
        return std::nullopt;
    }
    // With width 64 and padding 1, sizes of 30 x 10 land at (1, 1), (33, 1) and then (1, 13).
    if (_cursorX + w > _width) {
        _shelfY += _shelfHeight;
        _shelfHeight = 0;
        _cursorX = 0;
    }
    // Returning here keeps a shelf just opened, so a retry after SetMaxHeight continues on it.
    if (_shelfY + h > _maxHeight) {
        return std::nullopt;
    }
    const glm::ivec2 at(_cursorX + _padding, _shelfY + _padding);
    _cursorX += w;
    if (h > _shelfHeight) {
        _shelfHeight = h;
    }
    return at;
}

void ShelfPacker::SetMaxHeight(int maxHeight) {
    // Rows already handed out must stay within the limit.
    if (maxHeight < UsedHeight()) {
        throw std::invalid_argument("maxHeight: smaller than the rows already used");
    }
    _maxHeight = maxHeight;
}

} // namespace wf
