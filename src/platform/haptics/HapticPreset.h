// The preset kinds a phone's haptics offer (a selection tick, success, impacts of three weights),
// in the numbering the vibration records store, with the names content files use for them.
#pragma once

#include <array>
#include <string_view>

namespace wf {

enum class HapticPreset {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7
};

inline constexpr std::array<std::string_view, 8> HapticPresetNames{
    "Selection", "Success", "Warning", "Failure", "LightImpact", "MediumImpact", "HeavyImpact", "None"};

// How a device without presets plays one: a plain vibration this strong (0..1) for this long.
struct PresetRumble {
    float Strength = 0.0f;
    int Milliseconds = 0;
};

// The plain vibration standing in for the preset; none (0 ms) for None and values outside the list.
constexpr PresetRumble PresetAsRumble(HapticPreset preset) {
    constexpr std::array<PresetRumble, 7> Rumbles{{
        {0.25f, 15}, // Selection
        {0.5f, 60},  // Success
        {0.6f, 80},  // Warning
        {0.8f, 120}, // Failure
        {0.35f, 25}, // LightImpact
        {0.55f, 35}, // MediumImpact
        {0.8f, 50},  // HeavyImpact
    }};
    const auto i = static_cast<size_t>(preset);
    return i < Rumbles.size() ? Rumbles[i] : PresetRumble{};
}

// The preset's name ("LightImpact"), or "Unknown" for a value outside the list.
constexpr std::string_view HapticPresetName(HapticPreset preset) {
    const auto i = static_cast<size_t>(preset);
    return i < HapticPresetNames.size() ? HapticPresetNames[i] : std::string_view("Unknown");
}

} // namespace wf
