/*
 * Checks the curve presets after reading; missing types and keyless curves only add warnings, so
 * they never stop start-up.
 */
#include "game/config/CurvesConfig.h"

#include <fmt/format.h>

namespace wf {

void CurvesConfig::Validate(ConfigIssues& issues) const {
    WarnMissingKeys(CurvePresets, "CurvePresets", issues.Warnings);
    for (const auto& [type, curve] : CurvePresets) {
        if (curve.Empty()) {
            issues.Warnings.push_back(
                fmt::format("CurvePresets.{}: a curve without keys (always 0)", EnumName(type)));
        }
    }
}

} // namespace wf
