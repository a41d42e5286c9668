/*
 * Turns float colours into packed bytes and back, checks mesh indices and names draw kinds for
 * messages. PackColor and TintPacked both build their result from ToByte, whose clamp keeps each
 * channel within its own eight bits when they are shifted together. UnpackColor is the step back
 * to floats that TintPacked needs before it can multiply.
 */
#include "platform/render/RenderTypes.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

namespace wf {

// An empty index list passes even with no vertices; with 4 vertices, index 3 passes and 4 throws.
void CheckIndices(std::size_t vertexCount, std::span<const std::uint32_t> indices) {
    for (std::uint32_t i : indices)
        if (i >= vertexCount)
            throw std::invalid_argument(fmt::format("indices: {} is past the {} vertices", i, vertexCount));
}

const char* DrawKindName(DrawKind kind) {
    switch (kind) {
    case DrawKind::Sprite:
        return "Sprite";
    case DrawKind::Polygon:
        return "Polygon";
    case DrawKind::Outline:
        return "Outline";
    case DrawKind::Line:
        return "Line";
    case DrawKind::Text:
        return "Text";
    case DrawKind::Instanced:
        return "Instanced";
    case DrawKind::UiImage:
        return "UiImage";
    case DrawKind::UiText:
        return "UiText";
    }
    return "?";
}

namespace {
// Rounds to nearest; lround is a library call and this runs for every vertex.
std::uint32_t ToByte(float v) {
    const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    // 0.5 gives 127.5, then 128; 1.0 gives 255.5, which truncates to 255.
    return static_cast<std::uint32_t>(scaled + 0.5f); // NOLINT(bugprone-incorrect-roundings): never negative
}
} // namespace

std::uint32_t PackColor(const glm::vec4& color) {
    float a = std::clamp(color.a, 0.0f, 1.0f);
    return ToByte(color.r * a) | (ToByte(color.g * a) << 8) | (ToByte(color.b * a) << 16) | (ToByte(a) << 24);
}

glm::vec4 UnpackColor(std::uint32_t packed) {
    return {float(packed & 0xffu) / 255.0f, float((packed >> 8) & 0xffu) / 255.0f,
            float((packed >> 16) & 0xffu) / 255.0f, float(packed >> 24) / 255.0f};
}

std::uint32_t TintPacked(std::uint32_t packed, const glm::vec4& tint) {
    // The tint is straight alpha: its colour scales the premultiplied rgb, its alpha scales all four.
    float a = std::clamp(tint.a, 0.0f, 1.0f);
    glm::vec4 c = UnpackColor(packed);
    // Opaque white under tint (1, 0.5, 0, 0.5) gives bytes 128, 64, 0, 128, packed as 0x80004080.
    return ToByte(c.r * tint.r * a) | (ToByte(c.g * tint.g * a) << 8) | (ToByte(c.b * tint.b * a) << 16) |
           (ToByte(c.a * a) << 24);
}

} // namespace wf
