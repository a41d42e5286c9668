// The tutorial as a new player meets it: the hand on city A sliding to city B until the first road
// is dragged, the upgrade hint once two connections earned enough, the popup's button pointed at,
// and the stages stored so a relaunch resumes the right one and a finished tutorial never returns.
#include "TutorialFixture.h"

#include <gtest/gtest.h>

namespace wf::test {
namespace {

class STutorialTest : public TutorialFixture {
protected:
    // Money that makes the upgrade hint due, once the roads are there.
    double HintMoney() const { return STutorial::UpgradeHintMoneyFactor * config.Core->CostToUpgrade; }

    // The first road dragged, then the second connection, as a player builds them.
    void BuildTwoConnections() {
        ConnectByDrag(0, 1);
        ConnectByDrag(1, 2);
        Settle();
    }
    // The upgrade hint on a fresh launch: two connections and the money for it.
    void ReachUpgradeHint() {
        StartTutorial();
        BuildTwoConnections();
        SetMoney(HintMoney());
        Seconds(0.6);
        ASSERT_TRUE(HandShown());
    }
};

TEST_F(STutorialTest, TheRoadHintWaitsForTheCameraThenSlidesTheHandFromCityAToCityB) {
    StartTutorial();
    Seconds(1.0);
    EXPECT_FALSE(HandShown()); // the map may still be moving into view

    CameraMoveEnds();
    ASSERT_TRUE(HandShown());
    EXPECT_TRUE(At(Fingertip(), OnScreen(0)));
    EXPECT_LT(HandScale(), 0.5f);
    Seconds(0.3); // grown on city A
    EXPECT_TRUE(At(Fingertip(), OnScreen(0)));
    EXPECT_GT(HandScale(), 0.9f);

    Seconds(0.8); // halfway along the slide: between the cities, on the line joining them
    const glm::vec2 a = OnScreen(0), b = OnScreen(1);
    const glm::vec2 tip = Fingertip();
    EXPECT_GT(glm::distance(tip, a), 10.0f);
    EXPECT_GT(glm::distance(tip, b), 10.0f);
    EXPECT_NEAR(glm::distance(a, tip) + glm::distance(tip, b), glm::distance(a, b), 1.0f);

    Seconds(0.9); // arrived on city B, shrinking there
    EXPECT_TRUE(At(Fingertip(), OnScreen(1)));
    EXPECT_LT(HandScale(), 1.0f);
    Seconds(1.3); // rested, and back on city A for the next pass
    EXPECT_TRUE(At(Fingertip(), OnScreen(0)));
}

TEST_F(STutorialTest, TheHandFollowsCityAWhileTheMapPansUnderIt) {
    StartTutorial();
    CameraMoveEnds();
    Seconds(0.1);
    mainCamera->GetTransform().SetPosition(mainCamera->GetTransform().Position() +
                                           glm::vec3(0.5f, 0.3f, 0.0f));
    Frames(1);
    EXPECT_TRUE(At(Fingertip(), OnScreen(0)));
}

TEST_F(STutorialTest, DraggingTheFirstRoadEndsTheRoadHintForGood) {
    StartTutorial();
    CameraMoveEnds();
    ASSERT_TRUE(HandShown());
    ConnectByDrag(0, 1);
    EXPECT_FALSE(HandShown());
    EXPECT_TRUE(mData->RoadTutorialCompleted.Value());
    EXPECT_EQ(mData->TutorialRoadsBuilt.Value(), 2);
    EXPECT_FALSE(tutorial->UpgradeHintDue().Value()); // one connection is not yet enough

    CameraMoveEnds();
    Seconds(2.0);
    EXPECT_FALSE(HandShown());
}

// The upgrade hint is due with more than three tutorial roads and twice the first upgrade's price;
// it goes (shrinking) when either falls short, and comes back with them.
TEST_F(STutorialTest, TheUpgradeHintFollowsTheRoadsAndTheMoney) {
    StartTutorial();
    BuildTwoConnections();
    struct Case {
        const char* What;
        int Roads;
        double Money;
        bool Shown;
    };
    const double enough = HintMoney();
    for (const Case& c :
         {Case{"two connections and the money", 4, enough, true},
          Case{"money spent below it", 4, enough - 1.0, false}, Case{"money earned back", 4, enough, true},
          Case{"one connection", 2, 1e6, false}}) {
        SCOPED_TRACE(c.What);
        mData->TutorialRoadsBuilt.SetValue(c.Roads);
        SetMoney(c.Money);
        Seconds(0.6); // grown in, or shrunk away
        EXPECT_EQ(tutorial->UpgradeHintDue().Value(), c.Shown);
        EXPECT_EQ(HandShown(), c.Shown);
        if (c.Shown) {
            EXPECT_TRUE(At(Fingertip(), OnScreen(0)));
        }
    }
}

TEST_F(STutorialTest, TheUpgradeStagePointsAtTheButtonOnceThePopupOpensAndEndsWithTheFirstUpgrade) {
    ReachUpgradeHint();
    TapCity(0);
    EXPECT_TRUE(upgradePopup->IsOpen.Value());
    EXPECT_TRUE(mData->UpgradeTutorialCompleted.Value());
    EXPECT_TRUE(store.GetInt("UpgradeTutorialCompleted", 0) == 1);
    EXPECT_FALSE(HandShown()); // the popup opens first

    Seconds(1.5); // the popup has settled: the hand points at its button and follows it
    ASSERT_TRUE(HandShown());
    EXPECT_TRUE(At(Fingertip(), OnScreen(*upgradePopup->UpgradeButtonEnough)));

    TapUi(*upgradePopup->UpgradeButtonEnough);
    EXPECT_EQ(City(0).Grade.Value(), 2);
    EXPECT_FALSE(HandShown());
    // Roads no longer count, and no hint comes back however rich the player gets.
    ConnectByDrag(2, 3);
    EXPECT_EQ(mData->TutorialRoadsBuilt.Value(), 4);
    SetMoney(1e6);
    CameraMoveEnds();
    Seconds(2.0);
    EXPECT_FALSE(HandShown());
}

TEST_F(STutorialTest, ClosingThePopupWithoutUpgradingEndsTheTutorialToo) {
    ReachUpgradeHint();
    TapCity(1); // any city's popup completes the stage, not only city A's
    Seconds(1.5);
    ASSERT_TRUE(HandShown());
    TapScreen(EmptyMap());
    EXPECT_FALSE(upgradePopup->IsOpen.Value());
    EXPECT_FALSE(HandShown());
    TapCity(1);
    Seconds(1.5);
    EXPECT_FALSE(HandShown());
}

// A relaunch resumes where the player stopped: the stored flags, not the run, decide the stage.
TEST_F(STutorialTest, ARelaunchResumesTheStageThePlayerWasIn) {
    StartTutorial();
    Relaunch();
    CameraMoveEnds();
    EXPECT_TRUE(HandShown()) << "no road yet: the road hint again";

    ConnectByDrag(0, 1);
    Relaunch();
    CameraMoveEnds();
    Seconds(2.0);
    EXPECT_FALSE(HandShown()) << "the road hint is done and one connection is not enough";

    ConnectByDrag(1, 2);
    SetMoney(HintMoney());
    Relaunch();
    Seconds(0.6);
    EXPECT_TRUE(HandShown()) << "two connections and the money: the upgrade hint at once";
    EXPECT_TRUE(At(Fingertip(), OnScreen(0)));

    TapCity(0);
    Seconds(1.5);
    ASSERT_TRUE(HandShown());
    Relaunch(); // killed while the button is pointed at: that hint is not shown again
    SetMoney(1e6);
    CameraMoveEnds();
    TapCity(0);
    Seconds(2.0);
    EXPECT_FALSE(HandShown());
}

TEST_F(STutorialTest, TheDevelopersSkipStoresBothStagesDoneAndShowsNoHand) {
    config.Dev->SkipTutorial = true;
    StartTutorial();
    EXPECT_TRUE(store.GetInt("RoadTutorialCompleted", 0) == 1);
    EXPECT_TRUE(store.GetInt("UpgradeTutorialCompleted", 0) == 1);
    CameraMoveEnds();
    Seconds(2.0);
    EXPECT_FALSE(HandShown());
}

} // namespace
} // namespace wf::test
