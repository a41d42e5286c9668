/*
 * Turns each haptic request into one formatted information line in the log; no state is kept, so
 * calls may come in any order.
 */
#include "platform/haptics/LoggingHaptics.h"

#include "platform/core/Log.h"

#include <fmt/format.h>

namespace wf {

void LoggingHaptics::PlayPreset(HapticPreset preset) {
    Log::Info(fmt::format("[Haptics]: no haptic device; preset {}", HapticPresetName(preset)));
}

void LoggingHaptics::Vibrate(int milliseconds, int amplitude) {
    Log::Info(
        fmt::format("[Haptics]: no haptic device; vibrate {} ms at amplitude {}", milliseconds, amplitude));
}

} // namespace wf
