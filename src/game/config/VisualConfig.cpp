/*
 * Looks up city building sprites and checks the sprite sets behind them. Validate reports holes in
 * the sets by their path, CitySprite answers null for such holes at run time, and
 * CollectReferences lists the sprite and material names so that they can be resolved elsewhere.
 */
#include "game/config/VisualConfig.h"

#include <fmt/format.h>

namespace wf {

// The result points into this record, so it holds only as long as SpriteSets is left unchanged.
const std::string* VisualConfig::CitySprite(SpriteSetColor color, int style, int grade) const {
    auto set = SpriteSets.find(color);
    if (set == SpriteSets.end() || style < 0 || size_t(style) >= set->second.CityGradesSpritesTypes.size()) {
        return nullptr;
    }
    const auto& list = set->second.CityGradesSpritesTypes[size_t(style)].SpriteList;
    // Grades count from 1 and the list from 0: grade 2 reads index 1, and grade 0, a city not
    // connected yet, gets null.
    if (grade < 1 || size_t(grade) > list.size()) {
        return nullptr;
    }
    return &list[size_t(grade - 1)];
}

void VisualConfig::Validate(ConfigIssues& issues) const {
    // Walks the colours of the enum, not the map, since a colour without an entry would not turn
    // up in the map.
    for (SpriteSetColor c : AllValues<SpriteSetColor>()) {
        auto set = SpriteSets.find(c);
        if (set == SpriteSets.end()) {
            issues.Errors.push_back(
                fmt::format("SpriteSets.{}: expected a sprite set, found none", EnumName(c)));
            continue;
        }
        const auto& styles = set->second.CityGradesSpritesTypes;
        if (styles.empty()) {
            issues.Errors.push_back(fmt::format(
                "SpriteSets.{}.CityGradesSpritesTypes: expected at least one building style, found none",
                EnumName(c)));
        }
        for (size_t s = 0; s < styles.size(); ++s) {
            // The count must match exactly: with GradeCount 3, a style of 2 sprites is an error
            // and so is one of 4.
            if (styles[s].SpriteList.size() != size_t(GradeCount)) {
                issues.Errors.push_back(
                    fmt::format("SpriteSets.{}.CityGradesSpritesTypes[{}].SpriteList: expected {} "
                                "sprites (one per grade), found {}",
                                EnumName(c), s, GradeCount, styles[s].SpriteList.size()));
            }
        }
    }
}

void VisualConfig::CollectReferences(std::vector<ConfigReference>& out) const {
    for (const auto& [color, set] : SpriteSets) {
        std::string base = "SpriteSets." + EnumName(color);
        for (size_t s = 0; s < set.CityGradesSpritesTypes.size(); ++s) {
            const auto& list = set.CityGradesSpritesTypes[s].SpriteList;
            for (size_t g = 0; g < list.size(); ++g) {
                out.push_back({ConfigReferenceKind::Sprite,
                               fmt::format("{}.CityGradesSpritesTypes[{}].SpriteList[{}]", base, s, g),
                               list[g]});
            }
        }
        out.push_back({ConfigReferenceKind::Sprite, base + ".CarSprite", set.CarSprite});
        out.push_back({ConfigReferenceKind::Material, base + ".CarMaterial", set.CarMaterial});
    }
}

} // namespace wf
