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

// The preset's name ("LightImpact"), or "Unknown" for a value outside the list.
constexpr std::string_view HapticPresetName(HapticPreset preset) {
    const auto i = static_cast<size_t>(preset);
    return i < HapticPresetNames.size() ? HapticPresetNames[i] : std::string_view("Unknown");
}

} // namespace wf
