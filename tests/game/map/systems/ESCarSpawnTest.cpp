// Car dispatch on the five-area continent with road building, road lifecycle, city connections
// and the real car world: when a city's cars leave, along which road, with what on board, and what
// a continent reset leaves of them.

#include "game/map/systems/ESCarSpawn.h"

#include "RoadSystemsFixture.h"
#include "game/cars/LCCarDelay.h"
#include "game/cars/LCCarMovement.h"
#include "game/cars/LCCarView.h"
#include "game/cars/MSimWorld.h"
#include "platform/core/Random.h"
#include "platform/loop/Time.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace wf::test {
namespace {

class ESCarSpawnTest : public RoadSystemsFixture {
protected:
    ESCarSpawnTest() { Random::Seed(7); }

    void AddSystems(SceneObject& systems) override {
        RoadSystemsFixture::AddSystems(systems);
        carSpawn = &systems.AddBehaviour<ESCarSpawn>();
        mSimWorld = &Make("MSimWorld").AddBehaviour<MSimWorld>();
    }
    bool SystemsReady() const override {
        return RoadSystemsFixture::SystemsReady() && carSpawn->Initialized.Value();
    }

    // A connection as a saved one is queued, and both cities at `grade`.
    void ConnectAtGrade(int a, int b, int gradeA, int gradeB = 1) {
        Connect(a, b);
        for (int g = 1; g <= gradeA; ++g) {
            City(a).Grade.SetValue(std::max(g, City(a).Grade.Value()));
        }
        City(b).Grade.SetValue(std::max(gradeB, City(b).Grade.Value()));
    }
    SoaWorld& World() { return mSimWorld->World(); }
    LCCarMovement& Movement(SoaEntity car) { return World().Get<LCCarMovement>(car); }
    // Runs physics steps (whole frames) until the city has `count` cars out; the steps it took.
    int StepsUntilCarsOut(int city, int count, int maxSeconds = 20) {
        const int64_t start = Time::FixedStepCount();
        for (int i = 0; i < maxSeconds * 60 && City(city).CarsInTransitionCount < count; ++i) {
            Frames(1);
        }
        EXPECT_GE(City(city).CarsInTransitionCount, count);
        return int(Time::FixedStepCount() - start);
    }
    CRoad& RoadBetween(int a, int b) {
        for (CRoad* road : City(a).ConnectedRoads) {
            if (road->ConnectedCities.Value().second == &City(b)) {
                return *road;
            }
        }
        ADD_FAILURE() << "no road " << a << " -> " << b;
        return *City(a).ConnectedRoads[0];
    }

    ESCarSpawn* carSpawn = nullptr;
    MSimWorld* mSimWorld = nullptr;
};

TEST_F(ESCarSpawnTest, ACityReachingGradeOneSendsItsFirstCarAfterAboutASecond) {
    StartWithOpenAreas({});
    ConnectAtGrade(0, 1, 1);
    // The test is CarDelay <= CarDelayTimer, the timer growing by 0.02 s a step: 50 steps and the
    // one that finds the delay over, give or take the float sum.
    const int steps = StepsUntilCarsOut(0, 1);
    EXPECT_GE(steps, 50);
    EXPECT_LE(steps, 53);
    EXPECT_EQ(City(0).AvailableCarsCount, 0);
    ASSERT_EQ(City(0).AssignedCarsEntities.size(), 1u);
    EXPECT_TRUE(World().IsAlive(City(0).AssignedCarsEntities[0]));
}

TEST_F(ESCarSpawnTest, ASentCarCarriesItsRoadItsTwinAndItsCitysColour) {
    StartWithOpenAreas({});
    City(0).SetColor = SpriteSetColor::Pink;
    ConnectAtGrade(0, 1, 1);
    StepsUntilCarsOut(0, 1);
    const SoaEntity car = City(0).AssignedCarsEntities.at(0);
    const LCCarMovement& m = Movement(car);
    const CRoad& road = RoadBetween(0, 1);
    const CRoad& back = RoadBetween(1, 0);
    const glm::vec3 lift(0.0f, 0.0f, ESCarSpawn::CarLift);
    EXPECT_TRUE(Near(m.StartPos, road.StartPos() - lift));
    EXPECT_TRUE(Near(m.FinishPos, road.FinishPos() - lift));
    EXPECT_TRUE(Near(m.BackTripStartPos, back.StartPos() - lift));
    EXPECT_TRUE(Near(m.BackTripFinishPos, back.FinishPos() - lift));
    // Cities 2 units apart, each road end 0.3 short of its centre, at CarSpeed 0.5.
    EXPECT_NEAR(m.TravelTime(), 1.4f / 0.5f, 1e-4f);
    EXPECT_EQ(m.TripIncome, road.TripIncome);
    EXPECT_GT(m.TripIncome, 0.0);
    EXPECT_FALSE(m.BackTrip);
    EXPECT_GE(m.BackTripDelay, 1.0f);
    EXPECT_LE(m.BackTripDelay, 4.0f);
    EXPECT_EQ(m.ParentCity, 0);
    EXPECT_EQ(m.TripCity, 1);
    const LCCarView& carView = World().Get<LCCarView>(car);
    EXPECT_EQ(carView.ColorIndex, int(SpriteSetColor::Pink));
    // The quad's +x axis points against the direction of travel.
    EXPECT_TRUE(Near(carView.Rotation * glm::vec3(1.0f, 0.0f, 0.0f),
                     -glm::normalize(road.FinishPos() - road.StartPos())));
}

TEST_F(ESCarSpawnTest, AGradeThreeCityWithOneRoadSendsThreeCarsEachAfterItsOwnDelayThenItsTimerStands) {
    config.Core->CarSpeed = 0.1f; // no car is back before the third has left
    StartWithOpenAreas({});
    ConnectAtGrade(0, 1, 3);
    EXPECT_EQ(City(0).AvailableCarsCount, 3);
    std::vector<float> delays;
    std::vector<int> gaps;
    for (int out = 1; out <= 3; ++out) {
        gaps.push_back(StepsUntilCarsOut(0, out));
        delays.push_back(City(0).CarDelay); // drawn when that car left
        EXPECT_GE(delays.back(), 1.0f);
        EXPECT_LE(delays.back(), 3.0f);
    }
    // Each car after the first leaves once the delay drawn at the one before has run out.
    for (int k = 1; k < 3; ++k) {
        EXPECT_NEAR(float(gaps[size_t(k)]) * 0.02f, delays[size_t(k) - 1], 0.07f) << "car " << k + 1;
    }
    EXPECT_NE(delays[0], delays[1]);
    EXPECT_EQ(City(0).AvailableCarsCount, 0);
    EXPECT_EQ(City(0).CarsInTransitionCount, 3);
    ASSERT_EQ(City(0).AssignedCarsEntities.size(), 3u);
    for (SoaEntity car : City(0).AssignedCarsEntities) {
        EXPECT_EQ(Movement(car).TripCity, 1);
    }
    const float timer = City(0).CarDelayTimer;
    Seconds(2.0);
    EXPECT_EQ(City(0).CarDelayTimer, timer);
    EXPECT_EQ(City(0).CarsInTransitionCount, 3);
}

TEST_F(ESCarSpawnTest, ACityPicksEitherOfItsTwoRoadsAsOftenAsTheOther) {
    StartWithOpenAreas({1});
    Connect(1, 0);
    Connect(1, 2);
    Frames(2); // the roads are laid out
    std::map<int, int> picked;
    const int sends = 600;
    for (int i = 0; i < sends; ++i) {
        ASSERT_TRUE(carSpawn->SendCar(City(1)));
        picked[Movement(City(1).AssignedCarsEntities.back()).TripCity] += 1;
    }
    ASSERT_EQ(picked.size(), 2u);
    // 300 each expected; the binomial spread is about 12.
    EXPECT_NEAR(picked[0], sends / 2, 60);
    EXPECT_NEAR(picked[2], sends / 2, 60);
}

TEST_F(ESCarSpawnTest, ASpeedUpgradeChangesTheNextCarNotTheOneOnTheRoad) {
    StartWithOpenAreas({});
    ConnectAtGrade(0, 1, 1);
    StepsUntilCarsOut(0, 1);
    const SoaEntity first = City(0).AssignedCarsEntities.at(0);
    const float before = Movement(first).TravelTime();
    mData->CCData.SpeedUpgradeLevel = 4; // SpeedPerUpgrade 0.05: 1.2 times as fast
    City(0).Grade.SetValue(2);           // one more car, ready at once
    StepsUntilCarsOut(0, 2);
    ASSERT_TRUE(World().IsAlive(first));
    EXPECT_EQ(Movement(first).TravelTime(), before);
    EXPECT_NEAR(Movement(City(0).AssignedCarsEntities.at(1)).TravelTime(), before / 1.2f, 1e-4f);
}

struct RelaunchCase {
    int Grade;
    float LeastSeconds; // of play before the first car leaves
    float MostSeconds;
};

TEST_F(ESCarSpawnTest, ARelaunchedCityWaitsASecondOnlyAtGradeOne) {
    const RelaunchCase cases[] = {{1, 0.95f, 1.3f}, {2, 0.0f, 0.2f}, {3, 0.0f, 0.2f}};
    for (const RelaunchCase& c : cases) {
        SCOPED_TRACE(c.Grade);
        StartFresh();
        ConnectAtGrade(0, 1, c.Grade);
        Frames(2);
        ASSERT_EQ(Record().CitiesData[0].Grade, c.Grade);
        Restart();
        EXPECT_EQ(City(0).Grade.Value(), c.Grade);
        for (int i = 0; i < 120 && City(0).CarsInTransitionCount == 0; ++i) {
            Frames(1);
        }
        ASSERT_EQ(City(0).CarsInTransitionCount, 1);
        EXPECT_GE(Time::TimeSinceStart(), c.LeastSeconds);
        EXPECT_LE(Time::TimeSinceStart(), c.MostSeconds);
        EXPECT_EQ(City(0).AvailableCarsCount, c.Grade - 1);
        // The car took the road as laid out, not a road still waiting for its place.
        const LCCarMovement& m = Movement(City(0).AssignedCarsEntities.at(0));
        EXPECT_TRUE(
            Near(m.StartPos, RoadBetween(0, 1).StartPos() - glm::vec3(0.0f, 0.0f, ESCarSpawn::CarLift)));
        EXPECT_NEAR(m.TravelTime(), 1.4f / 0.5f, 1e-4f);
    }
}

TEST_F(ESCarSpawnTest, AContinentResetDeletesEveryCarInEveryStateAndZeroesTheCounts) {
    StartWithOpenAreas({1});
    ConnectAtGrade(0, 1, 3, 3);
    ConnectAtGrade(2, 1, 3);
    auto& moving = World().Pool<LCCarMovement>();
    auto stateSeen = [&](bool backTrip, bool waiting) {
        for (size_t i = 0; i < moving.Size(); ++i) {
            const SoaEntity car = moving.EntityAt(i);
            if (moving.DataAt(i).BackTrip == backTrip && World().Has<LCCarDelay>(car) == waiting) {
                return true;
            }
        }
        return false;
    };
    bool allStates = false;
    for (int i = 0; i < 60 * 30 && !allStates; ++i) {
        Frames(1);
        allStates = stateSeen(false, false) && stateSeen(true, true) && stateSeen(true, false);
    }
    ASSERT_TRUE(allStates) << "no moment with cars outbound, waiting and homebound";

    mMeta->ResetContinent();
    EXPECT_EQ(moving.Size(), 0u);
    EXPECT_EQ(World().Pool<LCCarDelay>().Size(), 0u);
    EXPECT_EQ(World().EntityCount(), 0u);
    for (CCity* city : build.Cities) {
        EXPECT_EQ(city->AvailableCarsCount, 0) << city->UniqueID;
        EXPECT_EQ(city->CarsInTransitionCount, 0) << city->UniqueID;
        EXPECT_TRUE(city->AssignedCarsEntities.empty()) << city->UniqueID;
    }
    const double money = Record().Money;
    Seconds(5.0);
    EXPECT_EQ(Record().Money, money); // no car of the old run pays
    EXPECT_EQ(moving.Size(), 0u);
}

} // namespace
} // namespace wf::test
