// The desktop's haptics on SDL: the first haptic device that can rumble, else the first game
// controller that can. Desktop rumble has no preset kinds of its own, so each preset is given a
// strength and a length here that feel like the phone's (a selection is a faint tick, a heavy
// impact a firm knock).
//
// Owns the opened device and SDL's haptic and controller subsystems while it lives.
#pragma once

#include "platform/haptics/HapticsDevice.h"

#include <memory>
#include <string>

struct _SDL_Haptic;
struct _SDL_GameController;

namespace wf {

class SdlHaptics final : public HapticsDevice {
public:
    // The device found, with its name in description; null (and why in description) when there is none.
    static std::unique_ptr<SdlHaptics> Open(std::string& description);
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    bool SupportsPresets() const override { return true; }
    void PlayPreset(HapticPreset preset) override;
    void Vibrate(int milliseconds, int amplitude) override;

private:
    SdlHaptics() = default;
    // Strength 0..1 for the milliseconds.
    void Rumble(float strength, int milliseconds);

    _SDL_Haptic* _haptic = nullptr;
    _SDL_GameController* _controller = nullptr;
};

} // namespace wf
