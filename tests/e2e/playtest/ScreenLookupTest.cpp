// Where the screen lookup says a finger may touch bare map, on the whole game: a spot a popup
// covers is not bare map, though no map collider lies under it.
#include "game/playtest/ScreenLookup.h"

#include "../GameRun.h"
#include "framework/core/Manager.h"
#include "framework/ui/UIManager.h"
#include "game/ui/PIButton.h"
#include "game/ui/popups/UIPCityUpgradePopup.h"
#include "platform/input/Raycaster.h"

#include <algorithm>

namespace wf::test {
namespace {

class ScreenLookupTest : public E2eTest {};

bool UiUnder(glm::vec2 screen) {
    std::vector<RaycastResult> hits;
    Raycaster::RaycastAll(screen, hits);
    return std::any_of(hits.begin(), hits.end(), [](const RaycastResult& hit) { return hit.IsUi; });
}

// The autoplayer closes a city's popup and pans by touching bare map; the popup stands over the
// middle of the screen, where it looks first. A spot under the popup took the touch: the popup
// stayed open and every pan after it went nowhere.
TEST_F(ScreenLookupTest, BareMapLiesBesideAnOpenPopupAndATapThereClosesIt) {
    GameRun run(dataDir);
    ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
    run.Frames(GameRun::Settled);
    run.Drag({GameRun::ScreenOfCity(0), GameRun::ScreenOfCity(1)}); // a city with a road offers an upgrade
    run.Frames(GameRun::FramesPerSecond);
    run.Tap(GameRun::ScreenOfCity(0));
    run.Frames(GameRun::FramesPerSecond);
    auto* popup = Managers::Resolve<UIManager>()->ResolveUIEntity<UIPCityUpgradePopup>();
    ASSERT_TRUE(popup && popup->IsOpen.Value()) << "a tap on a city opens its popup";

    PIButton* button = ScreenLookup::Shown(&popup->UpgradeButtonEnough->Object())
                           ? popup->UpgradeButtonEnough
                           : popup->UpgradeButtonNotEnough;
    const glm::vec2 onPopup = ScreenLookup::CenterOf(button->Object());
    ASSERT_TRUE(UiUnder(onPopup)) << "the popup's button takes a touch";

    const glm::vec2 screen = ScreenLookup::ScreenSize();
    const std::optional<glm::vec2> bare =
        ScreenLookup::BareMapPoint(onPopup, {12, screen.y * 0.03f, std::nullopt});
    ASSERT_TRUE(bare) << "the popup leaves map around it";
    EXPECT_FALSE(UiUnder(*bare)) << bare->x << ", " << bare->y;

    run.Tap(*bare);
    run.Frames(GameRun::FramesPerSecond);
    EXPECT_FALSE(popup->IsOpen.Value()) << "a tap on bare map closes the city's popup";
}

} // namespace
} // namespace wf::test
