#include "../GameRun.h"
#include "framework/ui/UIM.h"
#include "game/app/AppCore.h"
#include "game/app/AppLoader.h"
#include "game/services/AdMediationController.h"
#include "game/services/EventTracker.h"
#include "game/ui/PIButton.h"
#include "game/ui/consent/UIPGdrp.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/RectTransform.h"
#include "support/RecordingBrowser.h"
#include "support/TempFolder.h"

namespace wf::test {
namespace {

class ConsentTest : public E2eTest {
protected:
    // A start where consent applies, until the game takes taps: the loader gone and the launch's
    // fade clear (the popup waits under both); the popup, when it is up then.
    static UIPGdrp* StartWhereConsentApplies(GameRun& run) {
        AdsSdk::SetConsentApplies(true);
        auto takesTaps = [&run] {
            const UIManager* ui = Managers::Resolve<UIManager>();
            return ui && !ui->FadeBlocksInput() && AppCore::AppInitialized().Value() &&
                   !run.Game.GetEngine().Scenes().FindBehaviour<AppLoader>(true);
        };
        for (int i = 0; i < 40 && !takesTaps(); ++i) {
            run.Frames(30);
        }
        EXPECT_TRUE(takesTaps()) << "the game never takes taps";
        UIPGdrp* popup = UIM::ResolveUIEntity<UIPGdrp>();
        return popup && popup->IsOpen.Value() ? popup : nullptr;
    }
    static void TapButton(GameRun& run, const PIButton& button) {
        const auto corners = RectTransform::Of(button.Object()).ScreenCorners();
        run.Tap((corners[0] + corners[2]) * 0.5f);
    }
    fs::path AnalyticsFile() const { return dataDir / EventTracker::FileName; }
};

TEST_F(ConsentTest, AcceptingOnTheFirstStartStartsTheRecordAndASecondStartDoesNotAsk) {
    {
        GameRun run(dataDir);
        UIPGdrp* popup = StartWhereConsentApplies(run);
        ASSERT_NE(popup, nullptr) << "no consent popup on a first start";
        EXPECT_FALSE(fs::exists(AnalyticsFile()));
        RecordingBrowser browser;
        const UrlOpener::Scope installed(browser);
        TapButton(run, *popup->LinkButton1); // the policy opens in the browser; the popup stays
        run.Frames(5);
        EXPECT_TRUE(popup->IsOpen.Value());
        ASSERT_EQ(browser.Opened.size(), 1u);
        EXPECT_NE(browser.Opened[0].find("://"), std::string::npos) << browser.Opened[0];
        TapButton(run, *popup->AcceptButton);
        run.Frames(30);
        EXPECT_FALSE(popup->IsOpen.Value());
        EXPECT_TRUE(AdsSdk::HasUserConsent());
    }
    const std::string first = ReadFile(AnalyticsFile());
    EXPECT_EQ(first.rfind("{\"time\":", 0), 0u) << first;
    EXPECT_NE(first.find("\"name\":\"consent\""), std::string::npos) << first;
    {
        GameRun second(dataDir);
        EXPECT_EQ(StartWhereConsentApplies(second), nullptr) << "asked again after an answer";
    }
    EXPECT_EQ(ReadFile(AnalyticsFile()).substr(0, first.size()), first); // appended to, never rewritten
}

TEST_F(ConsentTest, RefusingWritesNothingAndIsRemembered) {
    {
        GameRun run(dataDir);
        UIPGdrp* popup = StartWhereConsentApplies(run);
        ASSERT_NE(popup, nullptr);
        TapButton(run, *popup->RefuseButton);
        run.Frames(30);
        EXPECT_FALSE(popup->IsOpen.Value());
        EXPECT_FALSE(AdsSdk::HasUserConsent());
    }
    {
        GameRun second(dataDir);
        EXPECT_EQ(StartWhereConsentApplies(second), nullptr);
        EXPECT_FALSE(AdsSdk::HasUserConsent());
    }
    EXPECT_FALSE(fs::exists(AnalyticsFile()));
}

} // namespace
} // namespace wf::test
