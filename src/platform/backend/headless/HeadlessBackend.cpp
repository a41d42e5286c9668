/*
 * Delivers queued events in the order they were pushed, then a Quit if a signal asked for one. A
 * new screen size applies at once, while its Resize event waits for the next pump.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/loop/QuitSignals.h"

namespace wf {

void HeadlessBackend::PumpEvents(std::vector<PlatformEvent>& out) {
    out.insert(out.end(), _pending.begin(), _pending.end());
    _pending.clear();
    if (QuitSignals::TakeRequest()) {
        PlatformEvent quit;
        quit.Type = PlatformEventType::Quit;
        out.push_back(quit);
    }
}

void HeadlessBackend::SetScreenSize(glm::ivec2 size) {
    _screen = size;
    PlatformEvent e;
    e.Type = PlatformEventType::Resize;
    e.Size = size;
    _pending.push_back(e);
}

} // namespace wf
