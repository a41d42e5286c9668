// Haptic feedback by kind: a device preset, or a custom vibration of a duration and strength.
// Loaded from content/config/VibrationsConfig.json.
#pragma once

#include "game/config/ConfigEnums.h"
#include "game/config/ConfigReference.h"

#include <map>

namespace wf {

struct VibrationParameters {
    HapticPreset HapticType = HapticPreset::None;
    bool UseCustom = false; // play Duration / Strength instead of the preset
    int Duration = 0;       // milliseconds
    int Strength = 0;       // 1..255 on devices that take an amplitude

    template <class F> void Fields(F& f) {
        f("HapticType", HapticType);
        f("UseCustom", UseCustom);
        f("Duration", Duration);
        f("Strength", Strength);
    }
};

struct VibrationsConfig {
    static constexpr const char* FileName = "VibrationsConfig.json";

    std::map<VibrationsTypes, VibrationParameters> Vibrations;

    template <class F> void Fields(F& f) { f("Vibrations", Vibrations); }

    // A kind without an entry is a warning; a custom vibration needs a positive duration.
    void Validate(ConfigIssues& issues) const;
};

} // namespace wf
