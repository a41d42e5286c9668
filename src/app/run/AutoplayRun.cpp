/*
 * Hands the start of each frame to the autoplayer and logs its totals afterwards; its return value
 * never ends the run.
 */
#include "app/run/AutoplayRun.h"

#include "platform/core/Log.h"

#include <fmt/format.h>

namespace wf {

bool AutoplayRun::BeforeFrame(long long frame) {
    (void)frame;
    _autoplayer->BeforeFrame();
    return true;
}

void AutoplayRun::AfterRun(long long frames) {
    (void)frames;
    Log::Info(fmt::format("Autoplay: {} purchases, {} continent resets, {} returns", _autoplayer->Purchases(),
                          _autoplayer->Resets(), _autoplayer->Returns()));
}

} // namespace wf
