// Writes RGBA8 images as PNG files: the art atlas for inspection, and the renderer's screenshots.
//
// This unit holds the one stb_image_write implementation of the program; other code includes this
// header rather than defining STB_IMAGE_WRITE_IMPLEMENTATION again.
#pragma once

#include <cstdint>
#include <string>

namespace wf {

// Writes a width x height RGBA8 image (row 0 = top, rows packed) to path. Returns false and logs
// an error naming the path when the file cannot be written; throws std::invalid_argument on a
// non-positive size or a null image.
bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba);

} // namespace wf
