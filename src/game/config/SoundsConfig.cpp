/*
 * Checks the loaded clips and volumes and lists each clip name, with its path in the record, for
 * whoever resolves references.
 */
#include "game/config/SoundsConfig.h"

#include <fmt/format.h>

namespace wf {

void SoundsConfig::Validate(ConfigIssues& issues) const {
    WarnMissingKeys(Music, "Music", issues.Warnings);
    WarnMissingKeys(Sounds, "Sounds", issues.Warnings);
    auto checkVolumes = [&](const auto& map, std::string_view field) {
        for (const auto& [type, clip] : map) {
            // Written as a negated range test so that NaN, which fails both comparisons, is
            // reported as well; 0 and 1 pass, 1.2 does not.
            if (!(clip.Volume >= 0.0f && clip.Volume <= 1.0f)) {
                issues.Errors.push_back(fmt::format("{}.{}.Volume: expected a volume from 0 to 1, found {}",
                                                    field, EnumName(type), clip.Volume));
            }
        }
    };
    checkVolumes(Music, "Music");
    checkVolumes(Sounds, "Sounds");
}

void SoundsConfig::CollectReferences(std::vector<ConfigReference>& out) const {
    for (const auto& [type, clip] : Music) {
        // An empty clip name is passed on too; nothing is filtered here.
        out.push_back({ConfigReferenceKind::AudioClip, "Music." + EnumName(type) + ".Clip", clip.Clip});
    }
    for (const auto& [type, clip] : Sounds) {
        out.push_back({ConfigReferenceKind::AudioClip, "Sounds." + EnumName(type) + ".Clip", clip.Clip});
    }
}

} // namespace wf
