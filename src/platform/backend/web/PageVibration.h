// The phone's vibration through the page: navigator.vibrate, where the browser has it (Android's
// do; iPhones' and desktops' do not, and then nothing is felt). It has no strengths, so presets
// play as plain vibrations of their length.
#pragma once

#include "platform/haptics/HapticsDevice.h"

namespace wf {

class PageVibration final : public HapticsDevice {
public:
    // Whether the browser has navigator.vibrate at all.
    static bool Available();

    bool SupportsPresets() const override { return false; }
    void PlayPreset(HapticPreset preset) override;
    void Vibrate(int milliseconds, int amplitude) override;
};

} // namespace wf
