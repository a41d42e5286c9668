/*
 * Clicks one button at set times and counts what the throttled and the first-click streams let
 * through.
 */
#include "UIFixture.h"
#include "framework/ui/IObservableExtension.h"

namespace wf::test {
namespace {

class ButtonStreamsTest : public UIFixture {};

TEST_F(ButtonStreamsTest, ThrottledClicksDropRepeatsWithinTheWindowAndFirstClickEnds) {
    Button& button = ActiveScene().CreateObject("Reset").AddBehaviour<Button>();
    int throttled = 0;
    int first = 0;
    Subscription a =
        IObservableExtension::OnThrottledClickAsObservable(button, 0.5f).Subscribe([&](const Unit&) {
            ++throttled;
        });
    Subscription b =
        IObservableExtension::OnFirstClickAsObservable(button).Subscribe([&](const Unit&) { ++first; });
    // Clicks at 0 (passes), 0.2 and 0.45 (dropped), 0.55 (passes), 0.8 (dropped); the game is paused.
    Time::SetTimeScale(0.0f);
    const double at[] = {0.0, 0.2, 0.45, 0.55, 0.8};
    double now = 0.0;
    for (double t : at) {
        // Steps by the gap only, so t stays absolute: 0.25 more after 0.2 gives 0.45.
        Seconds(t - now);
        now = t;
        button.OnClick.Execute();
    }
    Time::SetTimeScale(1.0f);
    // Scaled time stands still here, so the click at 0.55 counts only because the window runs on
    // unscaled time.
    EXPECT_EQ(throttled, 2);
    EXPECT_EQ(first, 1);
}

} // namespace
} // namespace wf::test
