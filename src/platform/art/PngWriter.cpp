/*
 * Checks the arguments, then hands the pixels to stb_image_write in a single call. Bad arguments
 * throw, while a failed write is logged and returned as false, so callers handle the two
 * separately.
 */
#include "platform/art/PngWriter.h"

#include "platform/core/Log.h"

#include <fmt/format.h>
#include <stdexcept>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace wf {

bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("width/height: an image needs a positive size");
    }
    if (rgba == nullptr) {
        throw std::invalid_argument("rgba: no pixels given");
    }
    // The 4 is the channel count and width * 4 the bytes from one row to the next, so rows must
    // have no padding between them.
    if (stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) == 0) {
        Log::Error(fmt::format("[PngWriter]: cannot write PNG file '{}'", path));
        return false;
    }
    return true;
}

} // namespace wf
