// Offline earnings as a player meets them, on the whole game and its SQLite store with the clock
// fixed: a start half an hour after the game was last seen pays at once, the welcome-back popup
// shows the amount and the time and its button closes it; a process killed right after the payment
// starts again with the money paid once and pays nothing more. The autoplayer closes the popup of
// a normal start and records the payment once.
#include "../GameRun.h"
#include "framework/core/Manager.h"
#include "framework/modules/WallClock.h"
#include "framework/ui/UIManager.h"
#include "game/autoplay/Autoplayer.h"
#include "game/offline/MOfflineEarnings.h"
#include "game/ui/PIButton.h"
#include "game/ui/offline/UIPWelcomeBackPopup.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/KilledChild.h"
#include "support/TempFolder.h"

#include <functional>

namespace wf::test {
namespace {

constexpr float StoredRate = 1000.0f; // money a minute, as a launch before measured it
constexpr double MinutesAway = 30.0;
// Half the stored rate for each minute away.
constexpr double Payment = 0.5 * double(StoredRate) * MinutesAway;

class OfflineEarningsTest : public E2eTest {
protected:
    // A first start makes the store; then it says the game was last seen half an hour ago at a
    // measured pace.
    void PrepareReturn() {
        {
            GameRun first(dataDir);
            first.Frames(30);
        }
        SqliteKeyValueStore store(dataDir);
        store.SetString(MOfflineEarnings::LastSeenKey,
                        clock.Time().AddSeconds(-MinutesAway * 60.0).ToBinaryText());
        store.SetFloat(MOfflineEarnings::RateKey, StoredRate);
        ASSERT_TRUE(store.Flush());
    }
    static bool FramesUntil(GameRun& run, const std::function<bool()>& condition, int maxFrames) {
        for (int i = 0; i < maxFrames && !condition(); ++i) {
            run.Frames(1);
        }
        return condition();
    }
    static UIPWelcomeBackPopup* Popup() {
        auto* ui = Managers::Resolve<UIManager>();
        return ui ? ui->ResolveUIEntity<UIPWelcomeBackPopup>() : nullptr;
    }
    static glm::vec2 Middle(const Behaviour& element) {
        const auto corners = RectTransform::Of(element.Object()).ScreenCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }

    WallClock::Fixed clock{DateTime::FromParts(2027, 1, 4, 12, 0, 0, DateTimeKind::Utc)};
};

TEST_F(OfflineEarningsTest, AStartAfterHalfAnHourAwayPaysAtOnceAndTheWelcomeBackPopupShowsIt) {
    PrepareReturn();
    GameRun run(dataDir);
    // Open once the gameplay screen is, and tappable once the launch's fade has cleared.
    ASSERT_TRUE(FramesUntil(
        run,
        [] {
            return Popup() && Popup()->IsOpen.Value() && !Managers::Resolve<UIManager>()->FadeBlocksInput();
        },
        1200))
        << "the welcome-back popup never opened";
    run.Frames(30); // its show animation
    EXPECT_EQ(Popup()->AmountText->GetText(), "+15k");
    EXPECT_EQ(Popup()->MessageText->GetText(), "Your cars drove on for 30 min while you were away:");
    MData* data = Managers::Resolve<MData>();
    ASSERT_NE(data, nullptr);
    EXPECT_DOUBLE_EQ(data->CCData.Money, 500.0 + Payment) << "paid before the popup, not by its button";
    run.Tap(Middle(*Popup()->CollectButton));
    run.Tap(Middle(*Popup()->CollectButton)); // a double tap collects once
    run.Frames(30);
    EXPECT_FALSE(Popup()->IsVisible());
    EXPECT_NEAR(data->CCData.Money, 500.0 + Payment, 1.0);
}

TEST_F(OfflineEarningsTest, TheAutoplayerClosesTheWelcomeBackOfANormalStartAndRecordsWhatItShowed) {
    PrepareReturn();
    const std::string csv = (dataDir / "autoplay.csv").string();
    GameRun run(dataDir);
    Autoplayer player(run.Game.GetEngine(), csv);
    ASSERT_TRUE(player.Ok()) << player.Error();
    for (int frame = 0; frame < 30 * GameRun::FramesPerSecond; ++frame) {
        player.BeforeFrame();
        run.Frames(1);
    }
    ASSERT_NE(Popup(), nullptr);
    EXPECT_FALSE(Popup()->IsVisible());
    const std::string record = ReadFile(csv);
    EXPECT_NE(record.find(",offline,15000.00"), std::string::npos) << record;
    EXPECT_EQ(record.find(",offline,"), record.rfind(",offline,")) << "recorded once";
}

TEST_F(OfflineEarningsTest, AProcessKilledRightAfterAPaymentStartsAgainWithItPaidOnceAndPaysNothingMore) {
    PrepareReturn();
    const KilledChildEnd end = RunKilledChild([&](const std::function<void()>& dieHere) {
        GameRun run(dataDir);
        auto* offline = Managers::Resolve<MOfflineEarnings>();
        for (int frame = 0; frame < 600 && !offline; ++frame) {
            run.Frames(1);
            offline = Managers::Resolve<MOfflineEarnings>();
        }
        if (!offline) {
            return 1;
        }
        if (offline->UnseenAmount.Value() != Payment) {
            return 2;
        }
        dieHere(); // right after the payment and its save
        return 0;
    });
    ASSERT_TRUE(end.Reached) << "the child never paid: exit code " << end.ExitCode;
    EXPECT_DOUBLE_EQ(StoredRecord()->Money, 500.0 + Payment);

    clock.Set(clock.Time().AddSeconds(20.0));
    GameRun restart(dataDir);
    restart.Frames(120);
    auto* offline = Managers::Resolve<MOfflineEarnings>();
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(offline->UnseenAmount.Value(), 0.0);
    EXPECT_DOUBLE_EQ(Managers::Resolve<MData>()->CCData.Money, 500.0 + Payment);
}

} // namespace
} // namespace wf::test
