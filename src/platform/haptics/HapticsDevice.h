// The device's haptics: preset kinds where the device has them, a plain timed vibration otherwise.
//
// The program installs the device it found (HapticsDevice::Installed::Scope); with none installed,
// Current() is a built-in LoggingHaptics, so a desktop without a rumble device logs each request
// instead of failing.
#pragma once

#include "platform/core/InstalledService.h"
#include "platform/haptics/HapticPreset.h"

namespace wf {

class HapticsDevice {
public:
    using Installed = InstalledService<HapticsDevice>;

    virtual ~HapticsDevice() = default;

    // The installed device, else the built-in one that logs.
    static HapticsDevice& Current();

    // True when PlayPreset gives each kind its own feel.
    virtual bool SupportsPresets() const = 0;
    // Plays the preset kind now (None plays nothing).
    virtual void PlayPreset(HapticPreset preset) = 0;
    // Vibrates for the milliseconds at the amplitude (1..255; the device scales it).
    virtual void Vibrate(int milliseconds, int amplitude) = 0;
};

} // namespace wf
