// The haptics of a machine without a vibration motor or rumble device: every request becomes one
// information line naming what would have been felt, so a playtest log still shows each preset.
#pragma once

#include "platform/haptics/HapticsDevice.h"

namespace wf {

class LoggingHaptics final : public HapticsDevice {
public:
    // Presets are "supported" so the log names the kind the game asked for, not a fallback.
    bool SupportsPresets() const override { return true; }
    // Logs "[Haptics]: no haptic device; preset <Kind>".
    void PlayPreset(HapticPreset preset) override;
    // Logs "[Haptics]: no haptic device; vibrate <ms> ms at amplitude <a>".
    void Vibrate(int milliseconds, int amplitude) override;
};

} // namespace wf
