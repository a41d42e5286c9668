#include "platform/haptics/HapticsDevice.h"

#include "platform/haptics/LoggingHaptics.h"

namespace wf {

HapticsDevice& HapticsDevice::Current() {
    // Keeps nothing between requests, so it needs no run reset.
    static LoggingHaptics fallback;
    HapticsDevice* installed = Installed::Get();
    return installed ? *installed : fallback;
}

} // namespace wf
