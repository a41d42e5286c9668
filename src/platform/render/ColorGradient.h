// A colour that changes along a 0..1 parameter: keys of time and straight-alpha colour,
// interpolated linearly, held flat before the first and after the last key.
#pragma once

#include <glm/vec4.hpp>
#include <vector>

namespace wf {

struct ColorGradient {
    struct Key {
        float Time = 0.0f;
        glm::vec4 Color{1.0f};
    };

    std::vector<Key> Keys; // sorted by Time

    // One colour everywhere.
    static ColorGradient Solid(const glm::vec4& color) { return {{{0.0f, color}}}; }
    // From one colour at 0 to another at 1.
    static ColorGradient Between(const glm::vec4& from, const glm::vec4& to) {
        return {{{0.0f, from}, {1.0f, to}}};
    }

    // The colour at t; white when there are no keys.
    glm::vec4 Evaluate(float t) const;
};

} // namespace wf
