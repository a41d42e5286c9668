#include "game/art/SpriteCatalog.h"

#include "game/art/CarArt.h"
#include "game/art/DecorationArt.h"
#include "game/art/IconArt.h"
#include "game/art/RoadArt.h"

#include <fmt/format.h>
#include <functional>
#include <utility>

namespace wf {
namespace {

SpriteRecipe Recipe(std::string name, glm::ivec2 size, glm::vec2 pivot,
                    std::function<void(SdfCanvas&)> paint) {
    // The zero vec4 is the slice border: a sprite is not sliced unless the caller sets Border on
    // the returned recipe, as the popup panel does.
    return {std::move(name), size, pivot, glm::vec4(0.0f), std::move(paint)};
}

} // namespace

// Colour 2, style 1, grade 3 gives "building_c2_s1_g3".
std::string BuildingSpriteName(int color, int style, int grade) {
    return fmt::format("building_c{}_s{}_g{}", color, style, grade);
}

std::string CarSpriteName(int color) {
    return fmt::format("car_c{}", color);
}

std::vector<SpriteRecipe> SpriteCatalog() {
    std::vector<SpriteRecipe> list;
    constexpr glm::ivec2 Big(128, 128);
    constexpr glm::ivec2 Icon(96, 96);
    const glm::vec2 centre(0.5f, 0.5f);
    const glm::vec2 buildingPivot(0.5f, 0.4f);

    list.push_back(Recipe("white_circle", Big, centre, art::PaintWhiteCircle));
    list.push_back(Recipe("selection_ring", Big, centre, art::PaintSelectionRing));
    // Stretched along every road: sampled a pixel inside its edges, so no atlas neighbour bleeds in.
    SpriteRecipe road = Recipe(std::string(RoadSpriteName), art::RoadSpriteSize, centre, art::PaintRoad);
    road.UvInset = 1.0f;
    list.push_back(std::move(road));
    for (int color = 0; color < SpriteColorCount; ++color) {
        const art::Palette& p = art::CityPalette(color);
        for (int style = 0; style < SpriteStyleCount; ++style) {
            for (int grade = 1; grade <= SpriteGradeCount; ++grade) {
                // Inside the city's white circle, not above it: the drawings stand on a ground line low
                // in the canvas, so a pivot at 0.4 of the height puts their middle on the circle's.
                list.push_back(
                    Recipe(BuildingSpriteName(color, style, grade), Big, buildingPivot,
                           [p, style, grade](SdfCanvas& c) { art::PaintBuilding(c, p, style, grade); }));
            }
        }
        list.push_back(Recipe(CarSpriteName(color), art::CarSpriteSize, centre,
                              [p](SdfCanvas& c) { art::PaintCar(c, p); }));
    }
    // Icon-sized: they are drawn about as wide as a building but are soft shapes without fine detail.
    const std::array<void (*)(SdfCanvas&), DecorationSpriteNames.size()> decorations{
        art::PaintTree, art::PaintPine, art::PaintHill, art::PaintRock};
    for (std::size_t i = 0; i < decorations.size(); ++i) {
        list.push_back(Recipe(std::string(DecorationSpriteNames[i]), Icon, centre, decorations[i]));
    }
    list.push_back(Recipe("lock", Icon, centre, art::PaintLock));
    list.push_back(Recipe("key", Icon, centre, art::PaintKey));
    list.push_back(Recipe("coin", Icon, centre, art::PaintCoin));
    list.push_back(Recipe("income_label", {96, 64}, centre, art::PaintIncomeLabel));
    list.push_back(Recipe("income_pill", {160, 64}, centre, art::PaintIncomePill));
    list.push_back(Recipe("star", Icon, centre, art::PaintStar));
    list.push_back(Recipe("star_unlit", Icon, centre, art::PaintStarUnlit));
    list.push_back(Recipe("finger", Big, {0.40f, 0.95f}, art::PaintFinger)); // the tutorial shows it large
    list.push_back(Recipe("gear", Icon, centre, art::PaintGear));
    list.push_back(Recipe("sound_on", Icon, centre, art::PaintSoundOn));
    list.push_back(Recipe("sound_off", Icon, centre, art::PaintSoundOff));
    list.push_back(Recipe("vibration", Icon, centre, art::PaintVibration));
    // The popups' bubble stretches to any size: its corners are kept whole by the slice borders.
    SpriteRecipe panel = Recipe("popup_panel", Big, centre, art::PaintPopupPanel);
    panel.Border = glm::vec4(40.0f);
    list.push_back(std::move(panel));
    list.push_back(Recipe("popup_tail", {64, 32}, {0.5f, 0.0f}, art::PaintPopupTail));
    list.push_back(Recipe("status_enough", Icon, centre, art::PaintStatusEnough));
    list.push_back(Recipe("status_short", Icon, centre, art::PaintStatusShort));
    list.push_back(Recipe("upgrade_speed", Icon, centre, art::PaintUpgradeSpeed));
    list.push_back(Recipe("upgrade_income", Icon, centre, art::PaintUpgradeIncome));
    list.push_back(Recipe("upgrade_exp", Icon, centre, art::PaintUpgradeExp));
    list.push_back(Recipe("progress_bar", {256, 40}, centre, art::PaintProgressBar));
    return list;
}

} // namespace wf
