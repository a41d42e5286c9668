/*
 * Answers the autoplayer's questions about the screen by looking up open UI entities, parsing
 * their label texts and projecting map positions to pixels. Nothing is cached, so an answer holds
 * for the frame it was asked in. What can't be read comes back as nullopt, except a map point that
 * can't be projected, which becomes a point off the screen.
 */
#include "game/autoplay/PlayerView.h"

#include "framework/core/Manager.h"
#include "framework/ui/UIManager.h"
#include "game/autoplay/ShownNumber.h"
#include "game/map/components/CCity.h"
#include "game/map/systems/ESRoadBuilding.h"
#include "game/playtest/ScreenLookup.h"
#include "game/tutorial/UIPTutorFinger.h"
#include "game/ui/gameplay/UIPInGameTopPanel.h"
#include "platform/render/components/TextRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace wf {

UIManager* PlayerView::Ui() {
    return Managers::Resolve<UIManager>();
}

std::optional<ShownState> PlayerView::TopPanel() {
    UIManager* ui = Ui();
    auto* panel = ui ? ui->ResolveUIEntity<UIPInGameTopPanel>() : nullptr;
    if (!panel || !panel->IsOpen.Value()) {
        return std::nullopt;
    }
    const std::optional<double> money = Amount(panel->CurrentMoneyText);
    const std::optional<double> level = Amount(panel->CurrentLevelText);
    const std::optional<double> keys = Amount(panel->CurrentKeysText);
    // One unreadable label discards the whole state, so callers never mix real amounts with
    // made-up zeros.
    if (!money || !level || !keys) {
        return std::nullopt;
    }
    // Level and keys are parsed as doubles like any amount; rounding keeps a value just under a
    // whole number from being cut to the one below.
    return ShownState{*money, int(std::lround(*level)), int(std::lround(*keys))};
}

glm::vec2 PlayerView::ScreenOf(const glm::vec3& world) {
    std::string why;
    // Negative coordinates lie outside the safe zone, so a failed projection also fails InSafeZone
    // without a separate check.
    return ScreenLookup::ScreenOf(world, why).value_or(glm::vec2(-1.0f));
}

glm::vec2 PlayerView::ScreenOf(const SceneObject& mapObject) {
    return ScreenOf(mapObject.GetTransform().Position());
}

UiRect PlayerView::SafeZone() {
    const glm::vec2 size = ScreenLookup::ScreenSize();
    // On a 1000 by 2000 screen this spans (40, 500) to (960, 1560).
    return {SafeMin * size, SafeMax * size};
}

bool PlayerView::InSafeZone(glm::vec2 screen) {
    return SafeZone().Contains(screen);
}

BareMapSearch PlayerView::BareMapSearch() {
    // The distance scales with the screen height, 60 pixels on a height of 2000, so the search
    // covers the same share of any screen.
    return {12, ScreenLookup::ScreenSize().y * 0.03f, SafeZone()};
}

std::optional<glm::vec2> PlayerView::BareMapPoint(glm::vec2 near) {
    return ScreenLookup::BareMapPoint(near, BareMapSearch());
}

std::optional<double> PlayerView::Amount(const Text* label) {
    return label ? ShownNumber::Parse(label->GetText()) : std::nullopt;
}

std::optional<double> PlayerView::Amount(const TextRenderer* label) {
    return label ? ShownNumber::Parse(label->Text()) : std::nullopt;
}

std::vector<CCity*> PlayerView::ShownCities() {
    std::vector<CCity*> shown;
    for (CCity* city : CCity::GetAllComponents()) {
        // These are raw pointers for use in this frame; a step that outlives it must hold a
        // WeakRef instead.
        if (city && ScreenLookup::Shown(&city->Object())) {
            shown.push_back(city);
        }
    }
    return shown;
}

int PlayerView::RoadsShown() {
    int roads = 0;
    for (const CCity* city : ShownCities()) {
        // Only drawn cities are summed, so the total can also rise when an area opens and shows
        // cities that already have roads.
        roads += int(city->ConnectedRoads.Count());
    }
    return roads;
}

bool PlayerView::Joined(const CCity& a, const CCity& b) {
    return !ESRoadBuilding::CheckIfDisconnected(a, b);
}

std::optional<glm::vec2> PlayerView::TutorialFingertip() {
    UIManager* ui = Ui();
    auto* finger = ui ? ui->ResolveUIEntity<UIPTutorFinger>() : nullptr;
    // An open hand still counts as absent while it is more than half faded; an alpha of exactly
    // 0.5 counts as visible.
    if (!finger || !finger->IsOpen.Value() || finger->Alpha() < 0.5f) {
        return std::nullopt;
    }
    return glm::vec2(finger->Hand().GetTransform().Position());
}

} // namespace wf
