// Offline earnings on the two-city continent with the clock fixed and moved: a return pays the
// share of the measured income for the time away up to the cap, and nothing for a short absence, a
// clock set back, a first start, a game that ran on while it had no focus, a fresh continent after
// a reset, or with the switch off; a payment is saved with its moment, so the next start pays nothing
// more.
#include "game/offline/MOfflineEarnings.h"

#include "../data/DataFixture.h"
#include "framework/modules/WallClock.h"

#include <gtest/gtest.h>
#include <iomanip>
#include <iostream>

namespace wf::test {
namespace {

constexpr double IncomePerSecond = 1000.0;

class MOfflineEarningsTest : public DataFixture {
protected:
    // The managers of DataFixture and the offline earnings, registered.
    void StartGame() {
        Start();
        SceneObject& object = Make("MOfflineEarnings");
        offline = &object.AddBehaviour<MOfflineEarnings>();
        for (int i = 0; i < 30 && Managers::Resolve<MOfflineEarnings>() == nullptr; ++i) {
            Frames(1);
        }
        ASSERT_EQ(Managers::Resolve<MOfflineEarnings>(), offline);
    }
    void RestartGame() {
        Stop();
        offline = nullptr;
        StartGame();
    }
    // Play with trips paying IncomePerSecond each second.
    void Play(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            mMeta->AddIncome(IncomePerSecond);
            Seconds(1.0);
        }
    }
    // The app to the background, the clock moved on, and back; the income per minute measured when
    // it came back.
    double LeaveFor(double minutes) {
        engine->NotifyPause(true);
        Frames(1);
        clock.Set(clock.Time().AddSeconds(minutes * 60.0));
        const double rate = offline->IncomePerMinute();
        engine->NotifyPause(false);
        Frames(1);
        return rate;
    }

    WallClock::Fixed clock{DateTime::FromParts(2027, 1, 4, 12, 0, 0, DateTimeKind::Utc)};
    MOfflineEarnings* offline = nullptr;
};

TEST_F(MOfflineEarningsTest, AReturnPaysTheShareOfTheMeasuredIncomeForTheTimeAwayUpToTheCap) {
    struct Case {
        const char* Name;
        double MinutesAway;
        double MinutesPaid; // 0: nothing is paid
    };
    const Case cases[] = {
        {"30 minutes away", 30.0, 30.0},
        {"10 hours away: the 2-hour cap", 600.0, 120.0},
        {"exactly the least time away", 5.0, 5.0},
        {"4 minutes away", 4.0, 0.0},
        {"the clock set back an hour", -60.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        store.DeleteAll();
        RestartGame();
        EXPECT_EQ(offline->UnseenAmount.Value(), 0.0) << "a first start has nothing to pay";
        Play(150);
        const double before = mData->CCData.Money;
        log.Clear();
        const double rate = LeaveFor(c.MinutesAway);
        // The measure is the trips' pay per minute of play (start-up frames earn nothing).
        EXPECT_NEAR(rate, IncomePerSecond * 60.0, IncomePerSecond * 60.0 * 0.02);
        const double paid = mData->CCData.Money - before;
        const double expected = 0.5 * rate * c.MinutesPaid;
        EXPECT_DOUBLE_EQ(paid, expected);
        EXPECT_DOUBLE_EQ(offline->UnseenAmount.Value(), expected);
        EXPECT_EQ(log.Contains("before the game was last seen"), c.MinutesAway < 0.0);
        if (c.MinutesPaid == 30.0 || c.MinutesPaid == 120.0) {
            std::cout << std::fixed << std::setprecision(0) << "[ figures  ] " << c.Name << ": " << paid
                      << " at " << rate << " a minute\n";
            RecordProperty(c.MinutesPaid == 30.0 ? "paid_after_30_min" : "paid_after_10_h",
                           std::to_string(paid));
        }
    }
}

TEST_F(MOfflineEarningsTest, APaymentIsSavedWithItsMomentSoTheNextStartPaysNothingMore) {
    StartGame();
    Play(120);
    LeaveFor(1.0); // the pause saves the moment and the measure
    const int flushes = store.FlushCount();
    const double before = mData->CCData.Money;
    clock.Set(clock.Time().AddSeconds(45.0 * 60.0));
    // A start 45 minutes after the last save pays, and saves that in one flush with the new moment.
    RestartGame();
    const double paid = offline->UnseenAmount.Value();
    ASSERT_GT(paid, 0.0);
    EXPECT_DOUBLE_EQ(mData->CCData.Money, before + paid);
    EXPECT_EQ(store.GetString(MOfflineEarnings::LastSeenKey, ""), clock.Time().ToBinaryText());
    EXPECT_NE(StoredRecord().find(fmt::format(R"("Money":{},)", before + paid)), std::string::npos)
        << StoredRecord();
    EXPECT_GT(store.FlushCount(), flushes);
    // Started again at once, without playing: nothing more.
    offline->MarkSeen();
    RestartGame();
    EXPECT_EQ(offline->UnseenAmount.Value(), 0.0);
    EXPECT_DOUBLE_EQ(mData->CCData.Money, before + paid);
}

TEST_F(MOfflineEarningsTest, NothingIsPaidWhereTheCarsEarnedAllAlongOrNothingWasEarned) {
    // Without focus the game runs on (a window behind another): the time passed in play.
    StartGame();
    Play(120);
    engine->NotifyFocus(false);
    for (int minute = 0; minute < 30; ++minute) {
        clock.Set(clock.Time().AddSeconds(60.0));
        Frames(1);
    }
    const double before = mData->CCData.Money;
    engine->NotifyFocus(true);
    Frames(1);
    EXPECT_EQ(mData->CCData.Money, before);

    // A reset starts the measure again, saved with the reset: the finished continent's pace is not
    // paid out on the fresh one, after a resume or a restart.
    mMeta->ResetContinent();
    EXPECT_EQ(offline->IncomePerMinute(), 0.0);
    EXPECT_EQ(store.GetFloat(MOfflineEarnings::RateKey, -1.0f), 0.0f);
    const double reset = mData->CCData.Money;
    LeaveFor(30.0);
    EXPECT_EQ(mData->CCData.Money, reset);
    clock.Set(clock.Time().AddSeconds(30.0 * 60.0));
    RestartGame();
    EXPECT_EQ(mData->CCData.Money, reset);
}

TEST_F(MOfflineEarningsTest, SwitchedOffNothingIsPaidAndNothingOfItIsStored) {
    config.Core->OfflineEarningsEnabled = false;
    StartGame();
    Play(120);
    const double before = mData->CCData.Money;
    LeaveFor(30.0);
    EXPECT_EQ(mData->CCData.Money, before);
    EXPECT_EQ(offline->UnseenAmount.Value(), 0.0);
    EXPECT_FALSE(store.HasKey(MOfflineEarnings::LastSeenKey));
    EXPECT_FALSE(store.HasKey(MOfflineEarnings::RateKey));
}

TEST_F(MOfflineEarningsTest, StoredValuesNoPlayMakesAreLoggedAndPayNothing) {
    struct Case {
        const char* Name;
        std::function<void(MemoryKeyValueStore&)> Store;
        const char* Logged;
    };
    const DateTime earlier = DateTime::FromParts(2027, 1, 4, 11, 0, 0, DateTimeKind::Utc);
    const Case cases[] = {
        {"a negative rate",
         [&](MemoryKeyValueStore& s) {
             s.SetFloat(MOfflineEarnings::RateKey, -5.0f);
             s.SetString(MOfflineEarnings::LastSeenKey, earlier.ToBinaryText());
         },
         "OfflineIncomePerMinute holds -5"},
        {"a rate stored as text",
         [&](MemoryKeyValueStore& s) {
             s.SetString(MOfflineEarnings::RateKey, "lots");
             s.SetString(MOfflineEarnings::LastSeenKey, earlier.ToBinaryText());
         },
         "OfflineIncomePerMinute holds no number"},
        {"a moment that is no date",
         [&](MemoryKeyValueStore& s) {
             s.SetFloat(MOfflineEarnings::RateKey, 5000.0f);
             s.SetString(MOfflineEarnings::LastSeenKey, "yesterday");
         },
         "LastSeenTime holds no moment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        store.DeleteAll();
        c.Store(store);
        log.Clear();
        RestartGame();
        EXPECT_EQ(offline->UnseenAmount.Value(), 0.0);
        EXPECT_EQ(mData->CCData.Money, 500.0);
        EXPECT_TRUE(log.Contains(c.Logged));
    }
}

} // namespace
} // namespace wf::test
