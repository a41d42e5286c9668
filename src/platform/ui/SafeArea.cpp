/*
 * Reads the safe rectangle, or the whole screen when no engine runs, and converts such rectangles
 * to anchors.
 */
#include "platform/ui/SafeArea.h"

#include "platform/loop/Engine.h"
#include "platform/ui/Canvas.h"

#include <fmt/format.h>
#include <stdexcept>

namespace wf {

glm::vec4 SafeArea::Rect() {
    if (Engine::HasCurrent()) {
        return Engine::Current().GetBackend().SafeArea();
    }
    glm::vec2 s = Canvas::ScreenSize();
    return {0.0f, 0.0f, s.x, s.y};
}

SafeAreaAnchors SafeArea::AnchorsFor(const glm::vec4& rect, glm::vec2 screen) {
    if (!(screen.x > 0.0f && screen.y > 0.0f)) {
        throw std::invalid_argument(fmt::format("screen: must be positive, got {} x {}", screen.x, screen.y));
    }
    // z and w are width and height: {0, 96, 1080, 1728} on 1080 x 1920 gives anchors {0, 0.05} and
    // {1, 0.95}.
    return {{rect.x / screen.x, rect.y / screen.y},
            {(rect.x + rect.z) / screen.x, (rect.y + rect.w) / screen.y}};
}

} // namespace wf
