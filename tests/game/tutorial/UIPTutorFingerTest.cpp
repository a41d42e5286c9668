// The hand's steps on their own: real time whatever the game's time scale, the exact end value,
// the instant forms, and an invisible hand after HideFinger.
#include "TutorialFixture.h"
#include "platform/loop/Time.h"

#include <functional>
#include <gtest/gtest.h>

namespace wf::test {
namespace {

class UIPTutorFingerTest : public TutorialFixture {
protected:
    void SetUp() override {
        config.Dev->SkipTutorial = true; // the hand is the test's alone
        StartTutorial();
    }
    // Runs a step on the hand, as the tutorial does.
    void Run(FrameRoutine step) { finger->StartRoutine(std::move(step)).AddTo(running); }

    SubscriptionBag running;
};

// With the game paused (time scale 0) the steps still take their real time, eased, to the exact end.
TEST_F(UIPTutorFingerTest, StepsRunOnRealTimeEvenWhileTheGameIsPaused) {
    struct Case {
        const char* What;
        std::function<FrameRoutine(UIPTutorFinger&)> Step;
        std::function<float(UIPTutorFinger&)> Read;
        float From, To, Seconds;
    };
    const auto scale = [](UIPTutorFinger& f) { return f.Hand().GetTransform().LocalScale().x; };
    const auto alpha = [](UIPTutorFinger& f) { return f.Alpha(); };
    for (const Case& c :
         {Case{"Scale(1, 0.35)", [](UIPTutorFinger& f) { return f.Scale(1.0f, 0.35f); }, scale, 0.0f, 1.0f,
               0.35f},
          Case{"Fade(0, -1): the default half second", [](UIPTutorFinger& f) { return f.Fade(0.0f, -1.0f); },
               alpha, 1.0f, 0.0f, 0.5f}}) {
        SCOPED_TRACE(c.What);
        finger->SetScale(c.From);
        finger->SetAlpha(c.From);
        Time::SetTimeScale(0.0f);
        Run(c.Step(*finger));
        Seconds(c.Seconds * 0.5);
        const float half = c.Read(*finger);
        EXPECT_GT(std::abs(half - c.From), 0.2f);
        EXPECT_GT(std::abs(half - c.To), 0.2f);
        Seconds(c.Seconds * 0.5 + 0.05);
        EXPECT_EQ(c.Read(*finger), c.To);
        Time::SetTimeScale(1.0f);
        running.Clear();
    }
}

TEST_F(UIPTutorFingerTest, AZeroDurationTakesEffectAtOnceAndADelayStillTakesAFrame) {
    finger->SetScale(1.0f);
    FrameRoutine shrink = finger->Scale(0.0f, 0.0f);
    EXPECT_FALSE(shrink.Step()); // ended in the same frame
    EXPECT_EQ(HandScale(), 0.0f);

    FrameRoutine wait = finger->Delay(0.0f);
    EXPECT_TRUE(wait.Step());
    Frames(1);
    EXPECT_FALSE(wait.Step());
}

TEST_F(UIPTutorFingerTest, AfterHideFingerTheHandStaysInvisibleWhereItWasUntilItFadesIn) {
    finger->Show(false).Forget();
    finger->SetScale(0.8f);
    finger->AttachTo(City(0).Object().GetTransform());
    Frames(1);
    finger->HideFinger();
    mainCamera->GetTransform().SetPosition(mainCamera->GetTransform().Position() +
                                           glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec2 left = Fingertip();
    Frames(2);
    EXPECT_EQ(finger->Alpha(), 0.0f);
    EXPECT_EQ(HandScale(), 0.8f);
    EXPECT_EQ(Fingertip(), left) << "the follow ended with it";
    Run(finger->Fade(1.0f, 0.2f));
    Seconds(0.3);
    EXPECT_EQ(finger->Alpha(), 1.0f);
}

} // namespace
} // namespace wf::test
