// The stat upgrade buttons of the gameplay window: shown from level 2, coloured by what the money
// covers, pinged once when a price comes within reach, and bought by taps that reach the store.
#include "GameplayFixture.h"
#include "game/ui/PIButton.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

namespace wf::test {
namespace {

// The loops below run over these three kinds, and the ping test pairs Types[i] with pings[i] up to
// a fixed 3, so a fourth kind means changing those loops too.
constexpr UpgradeButtonType Types[] = {UpgradeButtonType::Speed, UpgradeButtonType::Income,
                                       UpgradeButtonType::Exp};

class UIWGameplayTest : public GameplayFixture {};

// Record().Level counts from 0, one less than the top panel shows. The money is set while the
// buttons are still hidden, so the texts checked at the end hold only if appearing refreshes them.
TEST_F(UIWGameplayTest, TheButtonsShowExactlyFromLevelTwoOnAndAreRefreshedWhenTheyAppear) {
    StartGameplay(0);
    SetMoney(1000.0);
    // The last step drops from 3 back to 1: the buttons must hide again, and the level 2 set after
    // the loop makes them appear anew.
    for (const auto& [level, shown] : {std::pair{0, false}, std::pair{1, false}, std::pair{2, true},
                                       std::pair{3, true}, std::pair{1, false}}) {
        SCOPED_TRACE(level);
        Record().Level = level;
        Settle();
        EXPECT_EQ(ButtonsShown(), shown);
    }
    Record().Level = 2;
    Settle();
    for (UpgradeButtonType type : Types) {
        EXPECT_EQ(Button(type).State, UpgradeButtonState::Enough);
        EXPECT_EQ(Button(type).ProgressText->GetText(), "100%");
        EXPECT_EQ(Button(type).CostText->GetText(), "100");
    }
}

TEST_F(UIWGameplayTest, MoneyCrossingThePriceFlipsTheLookOnceAndPingsOnlyOnTheWayUp) {
    StartGameplay(2);
    SetMoney(50.0);
    const glm::vec4 shortFill = Button(UpgradeButtonType::Speed).Fill->Color;
    // Counts are compared with this baseline, so pings from before the price was crossed do not
    // matter.
    std::vector<int> pings;
    for (UpgradeButtonType type : Types) {
        EXPECT_EQ(Button(type).State, UpgradeButtonState::NotEnough);
        pings.push_back(Button(type).PingCount());
    }
    // Up past the price, then more money that changes nothing about what it covers.
    for (double money : {150.0, 160.0, 170.0}) {
        // Each call settles, so the buttons see three separate changes. With the price at 100, 150
        // crosses it and pings; 160 and 170 must not ping again.
        SetMoney(money);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Button(Types[i]).State, UpgradeButtonState::Enough);
        EXPECT_EQ(Button(Types[i]).PingCount(), pings[i] + 1);
    }
    EXPECT_NE(Button(UpgradeButtonType::Speed).Fill->Color, shortFill);
    Seconds(1.0);
    // A second after the ping the button must be back at its normal size.
    EXPECT_FLOAT_EQ(Button(UpgradeButtonType::Speed).Object().GetTransform().LocalScale().x, 1.0f);

    SetMoney(40.0);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Button(Types[i]).State, UpgradeButtonState::NotEnough);
        EXPECT_EQ(Button(Types[i]).PingCount(), pings[i] + 1);
    }
    EXPECT_EQ(Button(UpgradeButtonType::Speed).Fill->Color, shortFill);
}

TEST_F(UIWGameplayTest, ATapBuysOneLevelOfItsStatAndStoresItWithThePrice) {
    StartGameplay(2);
    for (UpgradeButtonType type : Types) {
        SCOPED_TRACE(int(type));
        const int before = window->GetUpgradeLevel(type);
        // Set anew on each pass, because every stat has its own level and so starts at the price
        // of 100: 250 - 100 leaves 150, which is short of the next price, 200.
        SetMoney(250.0);
        TapUi(*Button(type).MainButton);
        EXPECT_EQ(window->GetUpgradeLevel(type), before + 1);
        EXPECT_DOUBLE_EQ(Record().Money, 150.0);
        EXPECT_EQ(Button(type).ProgressText->GetText(), "105%");
        EXPECT_EQ(Button(type).CostText->GetText(), "200");
        EXPECT_EQ(Button(type).State, UpgradeButtonState::NotEnough);
        // Flushed with the purchase: a crash now keeps both the price and the level.
        auto saved = SavedRecord();
        EXPECT_DOUBLE_EQ(saved->Money, 150.0);
        // All three levels are compared on each pass, though only one was bought, so a level
        // stored under the wrong stat would show.
        EXPECT_EQ(saved->SpeedUpgradeLevel, Record().SpeedUpgradeLevel);
        EXPECT_EQ(saved->IncomeUpgradeLevel, Record().IncomeUpgradeLevel);
        EXPECT_EQ(saved->ExpUpgradeLevel, Record().ExpUpgradeLevel);
        Seconds(0.5);
    }
    EXPECT_EQ(Record().SpeedUpgradeLevel, 1);
    EXPECT_EQ(Record().IncomeUpgradeLevel, 1);
    EXPECT_EQ(Record().ExpUpgradeLevel, 1);
}

TEST_F(UIWGameplayTest, ADoubleTapBuysOnceAndATapThatTheMoneyDoesNotCoverBuysNothing) {
    StartGameplay(2);
    SetMoney(1000.0);
    UIEUpgradeButton& speed = Button(UpgradeButtonType::Speed);
    TapUi(*speed.MainButton);
    // This tap lands two frames after the first and must be ignored: one level at 100 leaves 900.
    // Half a second later a tap counts again and takes 200, leaving 700.
    TapUi(*speed.MainButton);
    EXPECT_EQ(Record().SpeedUpgradeLevel, 1);
    EXPECT_DOUBLE_EQ(Record().Money, 900.0);
    Seconds(0.5);
    TapUi(*speed.MainButton);
    EXPECT_EQ(Record().SpeedUpgradeLevel, 2);
    EXPECT_DOUBLE_EQ(Record().Money, 700.0);

    // Spent elsewhere in this frame, before the buttons heard of it: the tap still buys nothing.
    Seconds(0.5);
    // Written without Settle, so the button still has its old look; executing the click directly
    // leaves no frame in which it could catch up. The purchase itself has to compare the price
    // with the record.
    Record().Money = 10.0;
    speed.MainButton->OnClick.Execute();
    EXPECT_EQ(Record().SpeedUpgradeLevel, 2);
    EXPECT_DOUBLE_EQ(Record().Money, 10.0);
    Seconds(0.5);
    TapUi(*speed.MainButton);
    EXPECT_EQ(Record().SpeedUpgradeLevel, 2);
    EXPECT_EQ(speed.State, UpgradeButtonState::NotEnough);
}

TEST_F(UIWGameplayTest, WithTheDeveloperSwitchTheButtonsStayHiddenAtEveryLevel) {
    // Set before the launch. Level 3 and 1000 money would otherwise show the buttons and cover the
    // price.
    config.Dev->DisableStatUpgradeButtons = true;
    StartGameplay(3);
    SetMoney(1000.0);
    EXPECT_FALSE(ButtonsShown());
    // A hidden button cannot be reached by a pointer, so the click is executed directly: even then
    // no level may be bought.
    Button(UpgradeButtonType::Income).MainButton->OnClick.Execute();
    EXPECT_EQ(Record().IncomeUpgradeLevel, 0);
}

} // namespace
} // namespace wf::test
