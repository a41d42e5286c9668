/*
 * Checks the values of the core record and names the template it depends on. Validate appends a
 * message for each failed check and carries on, so one pass can report several bad fields.
 * CollectReferences passes the road template's name on for an existence check, while RoadTemplate
 * looks it up in the registry on every call.
 */
#include "game/config/CoreConfig.h"

#include "platform/scene/ObjectTemplate.h"

#include <cmath>
#include <fmt/format.h>

namespace wf {

const ObjectTemplate* CoreConfig::RoadTemplate() const {
    return TemplateRegistry::Find(RoadPrefab);
}

void CoreConfig::Validate(ConfigIssues& issues) const {
    if (RoadPrefab.empty()) {
        issues.Errors.push_back("RoadPrefab: expected the name of the road template, found none");
    }
    // The ranges are written as negated conditions so that a NaN, which fails every comparison, is
    // reported too. [0, 2] passes; [3, 2] fails on order and [0, 0] on the last test.
    if (!(MinMaxCarDelay.x >= 0.0f && MinMaxCarDelay.y >= MinMaxCarDelay.x && MinMaxCarDelay.y > 0.0f)) {
        issues.Errors.push_back(
            fmt::format("MinMaxCarDelay: expected [least, greatest] seconds with 0 <= least <= "
                        "greatest and greatest > 0, found [{}, {}]",
                        MinMaxCarDelay.x, MinMaxCarDelay.y));
    }
    if (!(CarSpeed > 0.0f)) {
        issues.Errors.push_back(fmt::format("CarSpeed: expected a positive speed, found {}", CarSpeed));
    }
    if (CostPerUpgrade <= 0) {
        issues.Errors.push_back(
            fmt::format("CostPerUpgrade: expected a positive price, found {}", CostPerUpgrade));
    }
    if (!(ResetIncomeBonus >= 0.0f)) {
        issues.Errors.push_back(
            fmt::format("ResetIncomeBonus: expected a bonus of 0 or more, found {}", ResetIncomeBonus));
    }
    if (!(OfflineShare >= 0.0f && OfflineShare <= 1.0f)) {
        issues.Errors.push_back(
            fmt::format("OfflineShare: expected a share from 0 to 1, found {}", OfflineShare));
    }
    // The cap may equal the least time away: 5 and 5 pass, a least of 10 with a cap of 5 does not.
    if (!(OfflineMinAwayMinutes > 0.0f && OfflineRateMinutes > 0.0f &&
          OfflineCapMinutes >= OfflineMinAwayMinutes)) {
        issues.Errors.push_back(fmt::format("OfflineMinAwayMinutes, OfflineRateMinutes, OfflineCapMinutes: "
                                            "expected positive minutes with the "
                                            "cap at least the least time away, found {}, {}, {}",
                                            OfflineMinAwayMinutes, OfflineRateMinutes, OfflineCapMinutes));
    }
    // Infinity would pass the first comparison, so finiteness is tested separately.
    if (!(LevelSaveMinSeconds >= 0.0f && std::isfinite(LevelSaveMinSeconds))) {
        issues.Errors.push_back(
            fmt::format("LevelSaveMinSeconds: expected 0 or more seconds, found {}", LevelSaveMinSeconds));
    }
}

void CoreConfig::CollectReferences(std::vector<ConfigReference>& out) const {
    // Validate already reports an empty name, so it is not also listed as an unknown template.
    if (!RoadPrefab.empty()) {
        out.push_back({ConfigReferenceKind::Template, "RoadPrefab", RoadPrefab});
    }
}

} // namespace wf
