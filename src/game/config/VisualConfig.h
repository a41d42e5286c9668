// Colours, gradients and the city and car sprite sets. Sprites and materials are names resolved
// against the art atlas and the renderer. Loaded from content/config/VisualConfig.json.
//
// BackgroundColor is the one value that may change while the game runs; the camera follows it.
#pragma once

#include "framework/modules/JsonMathCodecs.h"
#include "game/config/ConfigEnums.h"
#include "game/config/ConfigReference.h"
#include "platform/reactive/ObservableValue.h"

#include <map>
#include <string>
#include <vector>

namespace wf {

// One building style: the sprite of grade g at index g - 1.
struct SpriteListWrapper {
    std::vector<std::string> SpriteList;

    template <class F> void Fields(F& f) { f("SpriteList", SpriteList); }
};

struct SpriteSet {
    std::vector<SpriteListWrapper> CityGradesSpritesTypes; // alternative building styles
    std::string CarSprite;                                 // shown in the city upgrade popup
    std::string CarMaterial;                               // the material cars of this colour draw with

    template <class F> void Fields(F& f) {
        f("CityGradesSpritesTypes", CityGradesSpritesTypes);
        f("CarSprite", CarSprite);
        f("CarMaterial", CarMaterial);
    }
};

struct VisualConfig {
    static constexpr const char* FileName = "VisualConfig.json";
    // City grades that have a building sprite: 1 to 3.
    static constexpr int GradeCount = 3;

    ObservableValue<Color> BackgroundColor{Colors::Black};
    Color ClosedCountryAreasColor = Colors::White;
    Color ClosedCountryAreasOutlineColor = Colors::White;
    Color StateLockedColor = Colors::White;
    Color StateLockedOutlineColor = Colors::White;
    Gradient RoadBuildingLineCanBuildGradient;
    Gradient RoadBuildingLineBlockedGradient;
    std::map<SpriteSetColor, SpriteSet> SpriteSets;
    // Each arrival's floating label writes what the trip paid ("+66", "+1.2k") beside its coin;
    // off, it is the plain "+$" tag.
    bool IncomeLabelShowsAmount = false;
    // The city upgrade popup says what the next grade gives ("Grade 1 → 2: +1 car"); off, it shows
    // only the grade and the cars.
    bool UpgradePopupSaysGain = false;
    // After a continent reset the tutorial's hand points at a free country badge until the player
    // opens a country; off, the map after a reset shows no hint.
    bool TutorialPointsAtFreeCountries = false;

    template <class F> void Fields(F& f) {
        f("BackgroundColor", BackgroundColor);
        f("ClosedCountryAreasColor", ClosedCountryAreasColor);
        f("ClosedCountryAreasOutlineColor", ClosedCountryAreasOutlineColor);
        f("StateLockedColor", StateLockedColor);
        f("StateLockedOutlineColor", StateLockedOutlineColor);
        f("RoadBuildingLineCanBuildGradient", RoadBuildingLineCanBuildGradient);
        f("RoadBuildingLineBlockedGradient", RoadBuildingLineBlockedGradient);
        f("SpriteSets", SpriteSets);
        f("IncomeLabelShowsAmount", IncomeLabelShowsAmount);
        f("UpgradePopupSaysGain", UpgradePopupSaysGain);
        f("TutorialPointsAtFreeCountries", TutorialPointsAtFreeCountries);
    }

    // The building sprite of a city of that colour, style and grade (1..3), or null when the record
    // has none there.
    const std::string* CitySprite(SpriteSetColor color, int style, int grade) const;

    // Every colour needs a set with at least one style, and every style one sprite per grade.
    void Validate(ConfigIssues& issues) const;
    void CollectReferences(std::vector<ConfigReference>& out) const;
};

} // namespace wf
