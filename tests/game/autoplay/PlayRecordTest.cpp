// The autoplay's time series: the rows it writes, and the income per minute measured from the
// money counter with the purchases taken out, over a minute that starts again at a reset.
#include "game/autoplay/PlayRecord.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace wf {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class PlayRecordTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    std::string path = (folder.Path() / "autoplay.csv").string();
};

TEST_F(PlayRecordTest, IncomeLeavesPurchasesOutAndSpansTheLastMinute) {
    PlayRecord record(path);
    ASSERT_TRUE(record.Ok()) << record.Error();
    EXPECT_EQ(record.IncomePerMinute(), 0.0);
    // 10 a second for two minutes, with a purchase of 300 at 30 s; then 20 a second for a minute.
    double money = 500.0;
    for (int t = 0; t <= 120; ++t) {
        if (t == 30) {
            const ShownState before{money, 1, 0};
            money -= 300.0;
            record.Purchase(t, before, ShownState{money, 1, 0}, "road 0-2", 300.0);
        } else {
            record.Sample(t, ShownState{money, 1, 0});
        }
        EXPECT_NEAR(record.IncomePerMinute(), t == 0 ? 0.0 : 600.0, 1e-9) << "at " << t << " s";
        money += 10.0;
    }
    for (int t = 121; t <= 180; ++t) {
        money += 10.0; // 20 a second from here on
        record.Sample(t, ShownState{money, 1, 0});
        money += 10.0;
    }
    // The window holds only the faster minute now.
    EXPECT_NEAR(record.IncomePerMinute(), 1200.0, 1e-9);

    record.Restart(181.0, ShownState{500.0, 1, 0});
    EXPECT_EQ(record.IncomePerMinute(), 0.0);
    record.Sample(191.0, ShownState{600.0, 1, 0});
    EXPECT_NEAR(record.IncomePerMinute(), 600.0, 1e-9);
}

TEST_F(PlayRecordTest, WritesSamplesEverySoOftenAndBothSidesOfAPurchase) {
    {
        PlayRecord record(path);
        for (int t = 0; t < 12; ++t) {
            record.Sample(t, ShownState{100.0 + t, 2, 1});
        }
        record.Purchase(12.0, ShownState{112.0, 2, 1}, ShownState{12.0, 3, 1}, "area 4", 100.0);
        record.Restart(13.0, ShownState{500.0, 1, 0});
    }
    const std::vector<std::string> lines = Lines(test::ReadFile(path));
    ASSERT_EQ(lines.size(), 7u) << test::ReadFile(path);
    EXPECT_EQ(lines[0], PlayRecord::Header);
    // Samples at 0, 5 and 10 s; the money before the purchase, then after it with its name and price.
    EXPECT_EQ(lines[1].substr(0, 12), "0.00,100.00,");
    EXPECT_EQ(lines[2].substr(0, 12), "5.00,105.00,");
    EXPECT_EQ(lines[3].substr(0, 13), "10.00,110.00,");
    EXPECT_EQ(lines[4].substr(0, 13), "12.00,112.00,");
    EXPECT_NE(lines[4].find(",2,1,,0.00"), std::string::npos) << lines[4];
    EXPECT_NE(lines[5].find(",3,1,area 4,100.00"), std::string::npos) << lines[5];
    EXPECT_NE(lines[6].find(",1,0,reset,0.00"), std::string::npos) << lines[6];
}

TEST_F(PlayRecordTest, AFolderThatIsNotThereIsAClearError) {
    const std::string missing = (folder.Path() / "no-such-folder" / "autoplay.csv").string();
    PlayRecord record(missing);
    EXPECT_FALSE(record.Ok());
    EXPECT_NE(record.Error().find(missing), std::string::npos) << record.Error();
    record.Sample(0.0, ShownState{}); // writes nothing, and does not crash
}

} // namespace
} // namespace wf
