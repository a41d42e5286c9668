// The autoplayer on the shipped content in two sessions of 7 game minutes with half an hour away
// after each (the game paused, the settable clock moved on): every return pays half the income per
// minute the game measured when it left, for the 30 minutes; the autoplayer closes the welcome-back
// popup and its time series records what the popup showed. A last return after 10 hours pays the
// 2-hour cap. Drawn one frame in 20, as --time-scale 20 does.
#include "../GameRun.h"
#include "framework/core/Manager.h"
#include "framework/modules/WallClock.h"
#include "framework/ui/UIManager.h"
#include "game/autoplay/Autoplayer.h"
#include "game/autoplay/ShownNumber.h"
#include "game/data/format/UtilityCalculations.h"
#include "game/offline/MOfflineEarnings.h"
#include "game/ui/offline/UIPWelcomeBackPopup.h"
#include "support/PlayRecordEvents.h"
#include "support/TempFolder.h"

#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

namespace wf::test {
namespace {

constexpr double PlayMinutes = 7.0;
constexpr double AwayMinutes = 30.0;
constexpr int Frames = int((2.0 * PlayMinutes + 0.5) * 60.0) * GameRun::FramesPerSecond;

// The amounts of the record's "offline" rows, in order.
std::vector<double> OfflineRows(const std::string& csv) {
    std::vector<double> amounts;
    for (const PlayRecordEvent& event : PlayRecordEvents(csv)) {
        if (event.Name == "offline") {
            amounts.push_back(event.Price);
        }
    }
    return amounts;
}

class AutoplaySessionsTest : public E2eTest {};

TEST_F(AutoplaySessionsTest, EachReturnPaysHalfTheMeasuredIncomeForTheTimeAwayAndTheRecordShowsIt) {
    WallClock::Fixed clock(DateTime::FromParts(2027, 1, 4, 12, 0, 0, DateTimeKind::Utc));
    const std::string csv = (dataDir / "autoplay.csv").string();
    GameRun run(dataDir);
    Engine& engine = run.Game.GetEngine();
    engine.SetDrawnFrameInterval(20);
    Autoplayer player(engine, csv);
    ASSERT_TRUE(player.Ok()) << player.Error();
    player.PlayInSessions(PlayMinutes, AwayMinutes, clock);

    std::vector<double> ratesAtLeaving;
    std::vector<double> paid;
    Subscription payments;
    bool watching = false;
    bool wasPaused = false;
    for (int frame = 0; frame < Frames; ++frame) {
        player.BeforeFrame();
        run.Frames(1);
        auto* offline = Managers::Resolve<MOfflineEarnings>();
        if (offline && !watching) {
            watching = true;
            payments = offline->UnseenAmount.SubscribeToChanges([&paid](const double& amount) {
                if (amount > 0.0) {
                    paid.push_back(amount);
                }
            });
        }
        // The game's measure as it went to the background is what the return pays a share of.
        if (engine.Paused() && !wasPaused && offline) {
            ratesAtLeaving.push_back(offline->IncomePerMinute());
        }
        wasPaused = engine.Paused();
    }
    EXPECT_EQ(player.Returns(), 2);
    ASSERT_EQ(ratesAtLeaving.size(), 2u);
    ASSERT_EQ(paid.size(), 2u);
    const std::vector<double> recorded = OfflineRows(ReadFile(csv));
    ASSERT_EQ(recorded.size(), 2u) << "the autoplayer closes every welcome back and records it";
    for (size_t i = 0; i < paid.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "return " << i + 1);
        EXPECT_GT(ratesAtLeaving[i], 0.0);
        // Away for the 30 minutes and the frame the game spent going to the background.
        const double expected = 0.5 * ratesAtLeaving[i] * AwayMinutes;
        EXPECT_NEAR(paid[i], expected, expected * 1e-4);
        // The row holds what the popup showed: the payment in the short form, read back.
        EXPECT_EQ(recorded[i],
                  ShownNumber::Parse(UtilityCalculations::FormatDoubleShort(paid[i])).value_or(-1.0));
        std::cout << std::fixed << std::setprecision(0) << "[ figures  ] after " << AwayMinutes
                  << " min away: paid " << paid[i] << " at " << ratesAtLeaving[i] << " a minute (shown "
                  << recorded[i] << ")\n";
    }
    auto* popup = Managers::Resolve<UIManager>()->ResolveUIEntity<UIPWelcomeBackPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsVisible());

    // Ten hours away pays the 2-hour cap.
    auto* offline = Managers::Resolve<MOfflineEarnings>();
    engine.NotifyPause(true);
    run.Frames(1);
    const double rate = offline->IncomePerMinute();
    clock.Set(clock.Time().AddSeconds(10.0 * 3600.0));
    engine.NotifyPause(false);
    run.Frames(1);
    ASSERT_EQ(paid.size(), 3u);
    EXPECT_DOUBLE_EQ(paid[2], 0.5 * rate * 120.0);
    std::cout << std::fixed << std::setprecision(0) << "[ figures  ] after 10 h away: paid " << paid[2]
              << " at " << rate << " a minute\n";
}

} // namespace
} // namespace wf::test
