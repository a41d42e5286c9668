// The income measure: per minute of play over the last whole minutes and the one being filled,
// nothing below a minute, a seed standing for a minute at the kept rate.
#include "game/offline/IncomeRate.h"

#include <gtest/gtest.h>

namespace wf::test {
namespace {

TEST(IncomeRateTest, MeasuresPerMinuteOfPlayOverTheWindowOnly) {
    IncomeRate rate(180.0);
    rate.Add(500.0);
    rate.Advance(30.0);
    EXPECT_EQ(rate.PerMinute(), 0.0) << "half a minute measured is no pace yet";
    rate.Advance(30.0);
    EXPECT_DOUBLE_EQ(rate.PerMinute(), 500.0);
    // Two more minutes at 100 a minute, income coming in during the play.
    for (int second = 0; second < 120; ++second) {
        rate.Add(100.0 / 60.0);
        rate.Advance(1.0);
    }
    EXPECT_DOUBLE_EQ(rate.PerMinute(), (500.0 + 200.0) / 3.0);
    // A fourth minute pushes the first out of the three-minute window.
    for (int second = 0; second < 60; ++second) {
        rate.Add(100.0 / 60.0);
        rate.Advance(1.0);
    }
    EXPECT_NEAR(rate.PerMinute(), 100.0, 1e-9);
    EXPECT_DOUBLE_EQ(rate.MeasuredSeconds(), 180.0);
    // A long frame is cut into whole minutes too.
    rate.Advance(600.0);
    EXPECT_EQ(rate.PerMinute(), 0.0);
}

TEST(IncomeRateTest, ASeedIsAMinuteAtTheKeptRateAndClearForgetsEverything) {
    IncomeRate rate(300.0);
    rate.Seed(1200.0);
    EXPECT_DOUBLE_EQ(rate.PerMinute(), 1200.0);
    rate.Advance(60.0); // a minute of play without income halves it
    EXPECT_DOUBLE_EQ(rate.PerMinute(), 600.0);
    rate.Clear();
    EXPECT_EQ(rate.PerMinute(), 0.0);
    EXPECT_EQ(rate.MeasuredSeconds(), 0.0);
    rate.Advance(-5.0);
    EXPECT_EQ(rate.MeasuredSeconds(), 0.0) << "time does not run backwards";
}

} // namespace
} // namespace wf::test
