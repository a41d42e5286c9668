/*
 * Answers each question about the screen from the live scene: panels come through the UI manager,
 * map positions through the main camera, and amounts by parsing label text. Nothing is cached, so
 * a position holds only until the map moves. A missing manager, panel or camera gives an empty
 * result, a zero size or an off-screen point, so callers can ask at any moment.
 */
#include "game/autoplay/PlayerView.h"

#include "framework/core/Manager.h"
#include "framework/ui/UIManager.h"
#include "game/autoplay/ShownNumber.h"
#include "game/map/components/CCity.h"
#include "game/map/components/MapLayers.h"
#include "game/map/systems/ESRoadBuilding.h"
#include "game/tutorial/UIPTutorFinger.h"
#include "game/ui/gameplay/UIPInGameTopPanel.h"
#include "platform/physics2d/components/Physics2D.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/render/components/TextRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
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
    // All three or nothing: a single label that does not parse drops the whole reading, so no row
    // mixes real values with zeros.
    if (!money || !level || !keys) {
        return std::nullopt;
    }
    return ShownState{*money, int(std::lround(*level)), int(std::lround(*keys))};
}

glm::vec2 PlayerView::Screen() {
    const CameraBehaviour* camera = CameraBehaviour::Main();
    return camera ? glm::vec2(camera->Camera().ScreenSize()) : glm::vec2(0.0f);
}

glm::vec2 PlayerView::ScreenOf(const glm::vec3& world) {
    const CameraBehaviour* camera = CameraBehaviour::Main();
    // Without a camera the point is (-1, -1), which InSafeZone rejects even against the zero size
    // Screen() then gives.
    return camera ? glm::vec2(camera->Camera().WorldToScreenPoint(world)) : glm::vec2(-1.0f);
}

glm::vec2 PlayerView::ScreenOf(const SceneObject& mapObject) {
    return ScreenOf(mapObject.GetTransform().Position());
}

glm::vec2 PlayerView::CenterOf(SceneObject& uiElement) {
    const auto corners = RectTransform::Of(uiElement).ScreenCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

bool PlayerView::InSafeZone(glm::vec2 screen) {
    const glm::vec2 size = Screen();
    // On a 1000 by 2000 screen this accepts x from 40 to 960 and y from 500 to 1560, edges
    // included.
    return screen.x >= SafeMin.x * size.x && screen.x <= SafeMax.x * size.x &&
           screen.y >= SafeMin.y * size.y && screen.y <= SafeMax.y * size.y;
}

std::optional<glm::vec2> PlayerView::BareMapPoint(glm::vec2 near) {
    const CameraBehaviour* camera = CameraBehaviour::Main();
    if (!camera) {
        return std::nullopt;
    }
    // Rings grow by 3% of the screen height: at 2000 pixels the step is 60, and the last ring, 11,
    // lies 660 pixels out.
    const float step = Screen().y * 0.03f;
    // Rings around `near`, nearest first: the first spot with no city, badge or road builder under it.
    for (int ring = 0; ring < 12; ++ring) {
        // Ring 0 is `near` itself. Eight more points per ring keep neighbours about 0.8 of a step
        // apart at any radius.
        const int around = ring == 0 ? 1 : 8 * ring;
        for (int i = 0; i < around; ++i) {
            const float angle = 6.2831853f * float(i) / float(around);
            const glm::vec2 p = near + float(ring) * step * glm::vec2(std::cos(angle), std::sin(angle));
            // `near` may itself lie outside the zone; its rings can still reach in, so a point
            // outside is skipped and the search goes on.
            if (!InSafeZone(p)) {
                continue;
            }
            const glm::vec3 world = camera->Camera().ScreenToWorldPoint({p, 10.0f});
            // Colliders on the blocking areas' layers are masked out, so a spot over such an area
            // still counts as bare map.
            if (Physics2D::OverlapPoint(glm::vec2(world), ~MapLayers::BlockingAreasMask).empty()) {
                return p;
            }
        }
    }
    return std::nullopt;
}

bool PlayerView::Shown(const SceneObject* object) {
    return object && object->ActiveInHierarchy();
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
        if (city && Shown(&city->Object())) {
            shown.push_back(city);
        }
    }
    return shown;
}

int PlayerView::RoadsShown() {
    int roads = 0;
    for (const CCity* city : ShownCities()) {
        // Only the shown cities' own lists are summed, so the result suits comparing before and
        // after rather than counting roads.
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
    // A hand less than half opaque counts as hidden, so one that is still open but faded out is
    // not followed.
    if (!finger || !finger->IsOpen.Value() || finger->Alpha() < 0.5f) {
        return std::nullopt;
    }
    // The hand's position is used as screen pixels directly, without the camera conversion that
    // map points go through.
    return glm::vec2(finger->Hand().GetTransform().Position());
}

} // namespace wf
