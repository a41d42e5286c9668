/*
 * Turns a screen size into one scale factor by blending the width and height ratios as logarithms.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace wf {

float CanvasScaler::ScaleFactorFor(glm::vec2 screen) const {
    if (!(screen.x > 0.0f && screen.y > 0.0f)) {
        throw std::invalid_argument(fmt::format("screen: must be positive, got {} x {}", screen.x, screen.y));
    }
    // Written as a negated test so that NaN is rejected too.
    if (!(ReferenceResolution.x > 0.0f && ReferenceResolution.y > 0.0f)) {
        throw std::invalid_argument(fmt::format("ReferenceResolution: must be positive, got {} x {}",
                                                ReferenceResolution.x, ReferenceResolution.y));
    }
    float match = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
    // With the defaults, a 1080 x 2400 screen has ratios 1 and 1.25; halfway between their
    // logarithms gives about 1.118.
    float logWidth = std::log2(screen.x / ReferenceResolution.x);
    float logHeight = std::log2(screen.y / ReferenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

} // namespace wf
