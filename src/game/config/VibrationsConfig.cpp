/*
 * Checks that kinds have entries and that custom vibrations last.
 */
#include "game/config/VibrationsConfig.h"

#include <fmt/format.h>

namespace wf {

void VibrationsConfig::Validate(ConfigIssues& issues) const {
    WarnMissingKeys(Vibrations, "Vibrations", issues.Warnings);
    for (const auto& [type, v] : Vibrations) {
        // Duration counts only with UseCustom: a preset entry may keep the default 0.
        if (v.UseCustom && v.Duration <= 0) {
            issues.Errors.push_back(fmt::format(
                "Vibrations.{}.Duration: expected a positive duration for a custom vibration, found {}",
                EnumName(type), v.Duration));
        }
    }
}

} // namespace wf
