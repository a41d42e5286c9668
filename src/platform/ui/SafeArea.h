// The device's safe area (the part of the screen no notch or rounded corner covers), and the
// anchors that make a full-canvas RectTransform cover just that part.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace wf {

struct SafeAreaAnchors {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{1.0f};
};

class SafeArea {
public:
    // Pixels: x, y from the bottom-left corner, width, height; the whole screen without an engine.
    static glm::vec4 Rect();
    // The rectangle as anchors over a screen of that size (offsets are expected to be zero);
    // throws std::invalid_argument for a non-positive screen.
    static SafeAreaAnchors AnchorsFor(const glm::vec4& rect, glm::vec2 screen);
};

} // namespace wf
