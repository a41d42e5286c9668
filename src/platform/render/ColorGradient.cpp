/*
 * Evaluates a gradient by scanning for the first key at or after t and blending it with the key
 * before it.
 */
#include "platform/render/ColorGradient.h"

#include <glm/common.hpp>

namespace wf {

glm::vec4 ColorGradient::Evaluate(float t) const {
    if (Keys.empty())
        return glm::vec4(1.0f);
    if (t <= Keys.front().Time)
        return Keys.front().Color;
    for (std::size_t i = 1; i < Keys.size(); ++i) {
        const Key& b = Keys[i];
        // Where two keys share a time the colour steps, and t exactly on it takes the earlier key.
        if (t <= b.Time) {
            const Key& a = Keys[i - 1];
            float span = b.Time - a.Time;
            return span > 0.0f ? glm::mix(a.Color, b.Color, (t - a.Time) / span) : b.Color;
        }
    }
    return Keys.back().Color;
}

} // namespace wf
