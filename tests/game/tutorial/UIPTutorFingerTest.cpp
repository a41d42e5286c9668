// The hand's steps on their own: real time whatever the game's time scale, the exact end value,
// the moves to their targets, a city destroyed under a move, the instant forms, and an invisible
// hand after HideFinger.
#include "TutorialFixture.h"
#include "platform/loop/Time.h"
#include "platform/ui/RectTransform.h"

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

// Each move starts where the hand is when it first runs (not where it was when the step was made),
// passes between its ends and ends exactly on its target. The map pans and a UI element moves half
// way through: a target read once keeps the place it had, a moving one is followed.
TEST_F(UIPTutorFingerTest, EachMoveEndsOnItsTargetAndOnlyAMovingTargetIsFollowed) {
    struct Case {
        const char* What;
        std::function<FrameRoutine(UIPTutorFinger&)> Step;
        // Where the fingertip must end, given where it started; read after the half-way changes
        // when the target moves with them, before them otherwise.
        std::function<glm::vec2(glm::vec2 start)> End;
        bool Follows;
    };
    RectTransform& element = RectTransform::Of(upgradePopup->UpgradeButtonEnough->Object());
    const glm::vec2 middle = glm::vec2(mainCamera->Camera().ScreenSize()) * 0.5f;
    const Transform& cityA = City(0).Object().GetTransform();
    const Case cases[] = {
        {"a point from the screen's middle",
         [](UIPTutorFinger& f) { return f.Move(glm::vec2(100.0f, -40.0f), 0.5f); },
         [middle](glm::vec2) { return middle + glm::vec2(100.0f, -40.0f); }, false},
        {"a UI element, followed", [&element](UIPTutorFinger& f) { return f.Move(element, 0.5f); },
         [this](glm::vec2) { return OnScreen(*upgradePopup->UpgradeButtonEnough); }, true},
        {"an offset", [](UIPTutorFinger& f) { return f.MoveByOffset(glm::vec2(-30.0f, 60.0f), 0.5f); },
         [](glm::vec2 start) { return start + glm::vec2(-30.0f, 60.0f); }, false},
        {"a city where it was", [&cityA](UIPTutorFinger& f) { return f.Move(cityA, 0.5f, false); },
         [this](glm::vec2) { return OnScreen(0); }, false},
        {"a city that moves", [&cityA](UIPTutorFinger& f) { return f.Move(cityA, 0.5f, true); },
         [this](glm::vec2) { return OnScreen(0); }, true},
        {"a map point", [this](UIPTutorFinger& f) { return f.MoveToWorldPos(CityPos(1), 0.5f); },
         [this](glm::vec2) { return OnScreen(1); }, false},
    };
    const glm::vec3 camera = mainCamera->GetTransform().Position();
    const glm::vec2 place = element.AnchoredPosition();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        mainCamera->GetTransform().SetPosition(camera);
        element.SetAnchoredPosition(place);
        FrameRoutine step = c.Step(*finger);
        finger->Hand().SetAnchoredPosition(glm::vec2(60.0f, 80.0f)); // after the step was made
        Frames(1);
        const glm::vec2 start = Fingertip();
        const glm::vec2 unmoved = c.End(start);
        Run(std::move(step));
        Seconds(0.25);
        EXPECT_GT(glm::distance(Fingertip(), start), 10.0f);
        EXPECT_GT(glm::distance(Fingertip(), unmoved), 10.0f);
        mainCamera->GetTransform().SetPosition(camera + glm::vec3(0.5f, 0.3f, 0.0f));
        element.SetAnchoredPosition(place + glm::vec2(-50.0f, 30.0f));
        Seconds(0.3);
        const glm::vec2 end = c.Follows ? c.End(start) : unmoved;
        EXPECT_TRUE(At(Fingertip(), end))
            << Fingertip().x << ", " << Fingertip().y << " instead of " << end.x << ", " << end.y;
        running.Clear();
    }
}

// The map unloaded under the hand: a move or a follow whose city is destroyed half way ends,
// and the hand stays where it was while the map pans on, instead of reading the freed city (which
// the sanitizer tree reports as a use after free).
TEST_F(UIPTutorFingerTest, AMoveOrFollowWhoseCityIsDestroyedLeavesTheHandWhereItWas) {
    struct Case {
        const char* What;
        int Destroyed;
        std::function<void(const Transform& a, const Transform& b)> Start;
    };
    const Case cases[] = {
        {"a slide from city A to city B, B destroyed", 1,
         [this](const Transform& a, const Transform& b) { Run(finger->MoveFromTo(a, b, 0.5f)); }},
        {"a slide from city A to city B, A destroyed", 0,
         [this](const Transform& a, const Transform& b) { Run(finger->MoveFromTo(a, b, 0.5f)); }},
        {"a move to a city that moves", 1,
         [this](const Transform&, const Transform& b) { Run(finger->Move(b, 0.5f, true)); }},
        {"the follow of a city", 0, [this](const Transform& a, const Transform&) { finger->AttachTo(a); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        if (&c != &cases[0]) {
            Relaunch(); // the destroyed city comes back with the continent
        }
        c.Start(City(0).Object().GetTransform(), City(1).Object().GetTransform());
        Seconds(0.2);
        SceneObject::Destroy(City(c.Destroyed).Object());
        Frames(1); // destroyed at the end of it
        const glm::vec2 left = Fingertip();
        mainCamera->GetTransform().SetPosition(mainCamera->GetTransform().Position() +
                                               glm::vec3(0.5f, 0.3f, 0.0f));
        Seconds(0.4);
        EXPECT_EQ(Fingertip(), left);
        running.Clear();
        finger->FingerDisposables.Clear();
    }
}

TEST_F(UIPTutorFingerTest, AZeroDurationTakesEffectAtOnceAndADelayStillTakesAFrame) {
    finger->SetScale(1.0f);
    FrameRoutine shrink = finger->Scale(0.0f, 0.0f);
    EXPECT_FALSE(shrink.Step()); // ended in the same frame
    EXPECT_EQ(HandScale(), 0.0f);

    FrameRoutine jump = finger->Move(City(0).Object().GetTransform(), 0.0f, true);
    EXPECT_FALSE(jump.Step());
    EXPECT_TRUE(At(Fingertip(), OnScreen(0)));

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
