// The upgrade hint across a restart of the whole game: a player who closed the game while the hand
// pointed at city A comes back to a launch whose hint is due at once, before the map has switched
// its cities on. Opening an upgrade popup must still finish the stage, as it does in one run.
#include "../GameRun.h"
#include "framework/core/Manager.h"
#include "framework/ui/UIManager.h"
#include "game/data/MData.h"
#include "game/tutorial/UIPTutorFinger.h"
#include "game/ui/popups/UIPCityUpgradePopup.h"

namespace wf::test {
namespace {

// The road hint's two cities (the map's tutorial cities) and a third for the second connection.
constexpr int HintCityA = 0;
constexpr int HintCityB = 1;
constexpr int HintCityC = 2;

class TutorialRestartTest : public E2eTest {};

TEST_F(TutorialRestartTest, ARestartWhileTheUpgradeHintShowsStillFinishesWhenThePopupOpens) {
    {
        GameRun first(dataDir);
        ASSERT_TRUE(first.Game.Ok()) << first.Game.Error();
        first.Frames(GameRun::Settled);
        first.Drag({GameRun::ScreenOfCity(HintCityA), GameRun::ScreenOfCity(HintCityB)});
        first.Frames(60);
        first.Drag({GameRun::ScreenOfCity(HintCityA), GameRun::ScreenOfCity(HintCityC)});
        first.Frames(60);
        MData& data = *Managers::Resolve<MData>();
        ASSERT_EQ(data.TutorialRoadsBuilt.Value(), 4) << "two connections of the tutorial";
        data.CCData.Money = 1e6; // what the cars would have earned by now
        first.Frames(30);
        ASSERT_FALSE(data.UpgradeTutorialCompleted.Value());
    }
    GameRun again(dataDir);
    ASSERT_TRUE(again.Game.Ok()) << again.Game.Error();
    again.Frames(GameRun::Settled);
    const auto* finger = Managers::Resolve<UIManager>()->ResolveUIEntity<UIPTutorFinger>();
    ASSERT_NE(finger, nullptr);
    EXPECT_TRUE(finger->IsVisible() && finger->Alpha() > 0.0f)
        << "the hand points at city A once it is there";
    again.Tap(GameRun::ScreenOfCity(HintCityA));
    again.Frames(30);
    const auto* popup = Managers::Resolve<UIManager>()->ResolveUIEntity<UIPCityUpgradePopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsOpen.Value()) << "the tap opens city A's upgrade popup";
    EXPECT_TRUE(Managers::Resolve<MData>()->UpgradeTutorialCompleted.Value())
        << "the popup opened while the hint was due: the stage is done";
}

} // namespace
} // namespace wf::test
