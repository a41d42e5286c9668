// City connections persistence: a drag's connections and grades reach the record, come back as
// paired roads at the next launch, unknown saved ids are skipped, and connected cities are counted.
#include "RoadSystemsFixture.h"
#include "platform/core/Log.h"

namespace wf::test {
namespace {

class ESCityDataTest : public RoadSystemsFixture {};

TEST_F(ESCityDataTest, ConnectionsAndGradesSurviveARestart) {
    StartWithOpenAreas({1});
    Record().Money = 1e6;
    DragTo(0, 2); // over city 1: 0-1 and 1-2
    const std::vector<std::vector<int>> expected = {{1}, {0, 2}, {1}};
    for (int id = 0; id < 3; ++id) {
        EXPECT_EQ(Record().CitiesData[size_t(id)].ConnectedCities, expected[size_t(id)]) << id;
        EXPECT_EQ(Record().CitiesData[size_t(id)].Grade, 1) << id;
    }
    EXPECT_EQ(mMeta->ConnectedCitiesCount.Value(), 3);
    City(1).Grade.SetValue(2);

    Restart();
    LetCitiesGrowIn();
    EXPECT_EQ(City(1).Grade.Value(), 2);
    EXPECT_EQ(City(0).Grade.Value(), 1);
    EXPECT_EQ(City(3).Grade.Value(), 0);
    for (int id = 0; id < 3; ++id) {
        EXPECT_EQ(RoadEnds(id), expected[size_t(id)]) << id;
        EXPECT_EQ(Record().CitiesData[size_t(id)].ConnectedCities, expected[size_t(id)]) << id;
    }
    EXPECT_TRUE(PairedConnection(0, 1));
    EXPECT_TRUE(PairedConnection(1, 2));
    EXPECT_EQ(mMeta->ConnectedCitiesCount.Value(), 3);
}

TEST_F(ESCityDataTest, ASavedIdOfNoCityIsSkippedQuietly) {
    Start();
    Record().CitiesData[0] = {2, {1, 99}};
    Record().CitiesData[1] = {1, {0}};
    log.Clear(); // only the lines from here on
    Restart();
    EXPECT_EQ(City(0).Grade.Value(), 2);
    EXPECT_EQ(RoadEnds(0), std::vector<int>{1});
    EXPECT_TRUE(PairedConnection(0, 1));
    EXPECT_EQ(Record().CitiesData[0].ConnectedCities, std::vector<int>{1});
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.Text.find("99"), std::string::npos) << line.Text;
    }
}

// A damaged or hostile record may name a city many times, or the city itself: one road is asked
// for per city named, in the order of first mention.
TEST_F(ESCityDataTest, RepeatedAndOwnIdsAskForNoSecondRoad) {
    StartWithOpenAreas({1});
    std::vector<CCity::RoadRequest> asked; // road building takes each request as it is queued
    Subscription watch =
        City(0).RoadsToBuild.ObserveAdd([&](const CCity::RoadRequest& request) { asked.push_back(request); });
    Record().CitiesData[0].ConnectedCities = {2, 2, 0, 1, 2, 99, 1, -4, 0};
    cityData->LoadCityConnections(City(0));
    const std::vector<CCity::RoadRequest> expected = {{&City(0), &City(2)}, {&City(0), &City(1)}};
    EXPECT_EQ(asked, expected);
}

// A city's object switched off and on registers its entity again: it still has its roads and is
// still one connected city.
TEST_F(ESCityDataTest, ACityRegisteredAgainKeepsOneRoadPerConnectionAndIsCountedOnce) {
    StartWithOpenAreas({1});
    Record().Money = 1e6;
    DragTo(0, 1);
    ASSERT_EQ(mMeta->ConnectedCitiesCount.Value(), 2);
    City(0).Object().SetActive(false);
    Frames(1);
    City(0).Object().SetActive(true);
    Frames(3);
    EXPECT_EQ(mMeta->ConnectedCitiesCount.Value(), 2);
    EXPECT_EQ(RoadEnds(0), std::vector<int>{1});
    EXPECT_TRUE(PairedConnection(0, 1));
    EXPECT_EQ(Record().CitiesData[0].ConnectedCities, std::vector<int>{1});
}

} // namespace
} // namespace wf::test
