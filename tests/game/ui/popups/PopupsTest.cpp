// The city upgrade popup opened by tapping cities, bought from, kept honest by the money, and
// closed by the map; the road cost popup following a road being dragged.
#include "PopupsFixture.h"
#include "game/data/format/UtilityCalculations.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

namespace wf::test {
namespace {

class PopupsTest : public PopupsFixture {};

// A city without roads has grade 0. The second of waiting gives a camera move time to show, since
// opening the popup would bring the camera along.
TEST_F(PopupsTest, TappingACityWithoutRoadsOpensNothingAndLeavesTheCameraWhereItIs) {
    StartWithPopups();
    const glm::vec3 before = mainCamera->GetTransform().Position();
    TapCity(0);
    Seconds(1.0);
    EXPECT_FALSE(upgradePopup->IsOpen.Value());
    EXPECT_FALSE(upgradePopup->IsVisible());
    EXPECT_TRUE(Near(mainCamera->GetTransform().Position(), before));
}

TEST_F(PopupsTest, AGradeOneCityOffersItsSecondGradeAndTheButtonBuysAndStoresIt) {
    StartWithPopups();
    // The drag adds the road's cost to the money and spends it, and leaves both cities at grade 1,
    // which is why city 1 can be upgraded further down. SetMoney then replaces whatever is left.
    ConnectByDrag(0, 1);
    SetMoney(1000.0);
    TapCity(0);
    Seconds(1.0); // the camera brings the popup into view; it stays open
    ASSERT_TRUE(upgradePopup->IsOpen.Value());
    EXPECT_EQ(upgradePopup->GradeLabel->GetText(), "1/3");
    EXPECT_EQ(upgradePopup->CarCountLabel->GetText(), "x 1");
    EXPECT_FALSE(Shown(upgradePopup->UpgradeGainLabel->Object()))
        << "switched off, the popup is the design's";
    EXPECT_EQ(upgradePopup->UpgradeCostLabelEnough->GetText(), "700");
    EXPECT_EQ(upgradePopup->CarImage->Sprite(),
              config.Visual->SpriteSets[City(0).SetColor].CarSprite); // whatever the config names
    EXPECT_TRUE(Shown(upgradePopup->UpgradeButtonEnough->Object()));
    EXPECT_FALSE(Shown(upgradePopup->UpgradeButtonNotEnough->Object()));
    EXPECT_FALSE(Shown(*upgradePopup->MaxGradeParent));

    // One tap does three things: it raises the grade, takes 700 of the 1000 and closes the popup.
    TapUi(*upgradePopup->UpgradeButtonEnough);
    EXPECT_EQ(City(0).Grade.Value(), 2);
    EXPECT_DOUBLE_EQ(Record().Money, 300.0);
    EXPECT_FALSE(upgradePopup->IsOpen.Value());
    // Flushed with the purchase, not at the next autosave.
    auto saved = SavedRecord();
    EXPECT_DOUBLE_EQ(saved->Money, 300.0);
    EXPECT_EQ(saved->CitiesData[0].Grade, 2);

    // Two clicks before the popup has gone (a hide animation keeps it tappable): the first closes
    // the opening before it buys, so the second buys nothing.
    SetMoney(2000.0);
    TapCity(1);
    Frames(2);
    ASSERT_TRUE(upgradePopup->IsOpen.Value());
    // Both clicks run with no frame between them. After the first, 1300 of the 2000 is left, which
    // would cover another 700, so it is the closed opening and not the money that stops the
    // second.
    upgradePopup->UpgradeButtonEnough->OnClick.Execute();
    upgradePopup->UpgradeButtonEnough->OnClick.Execute();
    EXPECT_EQ(City(1).Grade.Value(), 2);
    EXPECT_DOUBLE_EQ(Record().Money, 1300.0);
}

// The grade is set directly instead of bought, so the money stays at 100000 and the short button
// has no reason to show in any case. At grade 3 neither button shows, only the max group.
TEST_F(PopupsTest, EachGradeShowsItsTextsAndTheHighestShowsTheMaxGroupInsteadOfAButton) {
    StartWithPopups();
    ConnectByDrag(0, 1);
    SetMoney(100000.0);
    // Off by default, as the test above checks. Switching it on after the popups are built still
    // works, as long as it comes before the tap that opens the popup.
    config.Visual->UpgradePopupSaysGain = true;
    struct Case {
        int Grade;
        const char* GradeText;
        const char* CarsText;
        const char* GainText; // null: not shown
        bool Max;
    };
    for (const Case& c :
         {Case{1, "1/3", "x 1", "Grade 1 → 2: +1 car", false},
          Case{2, "2/3", "x 2", "Grade 2 → 3: +1 car", false}, Case{3, "3/3", "x 3", nullptr, true}}) {
        SCOPED_TRACE(c.Grade);
        City(0).Grade.SetValue(c.Grade);
        // The screen point is worked out from the camera at each tap, so the tap still hits the
        // city if an earlier opening moved the view.
        TapCity(0);
        Frames(2);
        ASSERT_TRUE(upgradePopup->IsOpen.Value());
        EXPECT_EQ(upgradePopup->GradeLabel->GetText(), c.GradeText);
        EXPECT_EQ(upgradePopup->CarCountLabel->GetText(), c.CarsText);
        EXPECT_EQ(Shown(upgradePopup->UpgradeGainLabel->Object()), c.GainText != nullptr);
        if (c.GainText) {
            EXPECT_EQ(upgradePopup->UpgradeGainLabel->GetText(), c.GainText);
        }
        EXPECT_EQ(Shown(*upgradePopup->MaxGradeParent), c.Max);
        EXPECT_EQ(Shown(upgradePopup->UpgradeButtonEnough->Object()), !c.Max);
        EXPECT_FALSE(Shown(upgradePopup->UpgradeButtonNotEnough->Object()));
    }
    // At the highest grade there is nothing to buy, even where the button was.
    const double money = Record().Money;
    // Taps the middle of the max group; neither the grade nor the money may change.
    TapUi(RectTransform::Of(*upgradePopup->MaxGradeParent));
    EXPECT_EQ(City(0).Grade.Value(), 3);
    EXPECT_DOUBLE_EQ(Record().Money, money);
}

// The popup is opened once and stays open while the money changes under it, so each swap of the
// buttons comes from the money and not from a new opening.
TEST_F(PopupsTest, MoneyFallingUnderThePriceShowsTheShortLookWhichBuysNothing) {
    StartWithPopups();
    ConnectByDrag(0, 1);
    SetMoney(700.0); // exactly the price: enough
    TapCity(0);
    Frames(2);
    EXPECT_TRUE(Shown(upgradePopup->UpgradeButtonEnough->Object()));

    SetMoney(650.0);
    EXPECT_FALSE(Shown(upgradePopup->UpgradeButtonEnough->Object()));
    ASSERT_TRUE(Shown(upgradePopup->UpgradeButtonNotEnough->Object()));
    EXPECT_EQ(upgradePopup->UpgradeCostLabelNotEnough->GetText(), "700");
    // The short button takes the tap without buying. The popup staying open also shows that the
    // tap did not go through to the map, which would have closed it.
    TapUi(*upgradePopup->UpgradeButtonNotEnough);
    EXPECT_EQ(City(0).Grade.Value(), 1);
    EXPECT_DOUBLE_EQ(Record().Money, 650.0);
    EXPECT_TRUE(upgradePopup->IsOpen.Value());

    SetMoney(800.0); // and back within a frame of the mirror
    EXPECT_TRUE(Shown(upgradePopup->UpgradeButtonEnough->Object()));
}

// Calls the purchase directly, without a popup, so its own checks are all that can refuse: first
// 699 against a price of 700, then a reference to no city.
TEST_F(PopupsTest, ThePurchaseChecksTheMoneyAgainAndSkipsACityThatIsGone) {
    StartWithPopups();
    ConnectByDrag(0, 1);
    SetMoney(699.0);
    EXPECT_FALSE(cityClick->Purchase(WeakRef<CCity>(&City(0)), 700.0));
    EXPECT_EQ(City(0).Grade.Value(), 1);
    EXPECT_DOUBLE_EQ(Record().Money, 699.0);
    // The price of 1 is well covered by 699, so only the missing city can be the reason for the
    // refusal.
    EXPECT_FALSE(cityClick->Purchase(WeakRef<CCity>(), 1.0));
    EXPECT_DOUBLE_EQ(Record().Money, 699.0);
}

TEST_F(PopupsTest, ATapOnTheMapOrAPanClosesTheUpgradePopup) {
    for (bool pan : {false, true}) {
        SCOPED_TRACE(pan ? "pan" : "tap");
        if (pan) {
            // The first pass left a road and its city grades in the store; without the wipe the
            // second launch would not start from unconnected cities.
            Wipe();
        }
        StartWithPopups();
        ConnectByDrag(0, 1);
        TapCity(0);
        // Lets the camera finish bringing the popup into view before EmptyMap turns its map point
        // into a screen point; a point taken earlier could end up somewhere else on the map.
        Seconds(1.0);
        ASSERT_TRUE(upgradePopup->IsOpen.Value());
        int closed = 0;
        Subscription watch = upgradePopup->OnPopupClosed.Subscribe([&closed] { ++closed; });
        const glm::vec2 at = EmptyMap();
        if (pan) {
            PushPointer(*backend, PlatformEventType::PointerDown, 3, at);
            Frames(1);
            // Four moves of 40 pixels, one a frame, make a drag of 160 pixels, and the finger
            // lifts where the last one ended.
            for (int i = 1; i <= 4; ++i) {
                PushPointer(*backend, PlatformEventType::PointerMove, 3,
                            at + glm::vec2(40.0f * float(i), 0.0f));
                Frames(1);
            }
            PushPointer(*backend, PlatformEventType::PointerUp, 3, at + glm::vec2(160.0f, 0.0f));
            Frames(1);
        } else {
            TapScreen(at);
        }
        EXPECT_FALSE(upgradePopup->IsOpen.Value());
        // The press, the moves and the lift of a pan together close the popup once, just as a tap
        // does.
        EXPECT_EQ(closed, 1);
    }
}

// Runs the same drag twice, once with exactly the road's price and once 50 short. The popup shows
// in both cases, with a different icon and label colour, but only the covered road is built.
TEST_F(PopupsTest, TheCostPopupShowsWhileARoadIsDraggedOntoACityAndHidesWhenTheFingerMovesOffOrLifts) {
    struct Case {
        double Shortfall;
        const char* Icon;
        bool Enough;
    };
    for (const Case& c : {Case{0.0, "status_enough", true}, Case{50.0, "status_short", false}}) {
        SCOPED_TRACE(c.Icon);
        if (c.Shortfall > 0.0) {
            // The first pass built the road from city 0 to city 1, so the second needs a fresh
            // launch to drag it again.
            Wipe();
        }
        StartWithPopups();
        const double price = mMeta->CalculateRoadCost(City(0), City(1));
        SetMoney(price - c.Shortfall);
        Finger(PlatformEventType::PointerDown, CityPos(0));
        // Half way between the cities the finger is on neither, so there is no road to price yet.
        Finger(PlatformEventType::PointerMove, (CityPos(0) + CityPos(1)) * 0.5f);
        EXPECT_FALSE(costPopup->IsOpen.Value());
        Finger(PlatformEventType::PointerMove, CityPos(1));
        ASSERT_TRUE(costPopup->IsOpen.Value());
        EXPECT_EQ(costPopup->CostLabel->GetText(), UtilityCalculations::FormatDoubleShort(price));
        EXPECT_EQ(costPopup->StatusIcon->Sprite(), c.Icon);
        EXPECT_EQ(costPopup->CostLabel->Color,
                  c.Enough ? costPopup->EnoughMoneyLabelColor : costPopup->NotEnoughMoneyColor);

        // Moving off and back within one press hides and shows the popup again; the drag itself
        // goes on.
        Finger(PlatformEventType::PointerMove, (CityPos(0) + CityPos(1)) * 0.5f);
        EXPECT_FALSE(costPopup->IsOpen.Value());
        Finger(PlatformEventType::PointerMove, CityPos(1));
        EXPECT_TRUE(costPopup->IsOpen.Value());
        Finger(PlatformEventType::PointerUp, CityPos(1));
        EXPECT_FALSE(costPopup->IsOpen.Value());
        // Lifting on the city builds the road only if the money covers it: grade 1 with the exact
        // price, still 0 when 50 short.
        EXPECT_EQ(City(0).Grade.Value(), c.Enough ? 1 : 0);
    }
}

} // namespace
} // namespace wf::test
