// The movement pass over real cars in the real car world: where a car is on its leg after whole
// seconds, what each arrival pays, the wait at the destination, the way home and the check-in.

#include "CarWorldFixture.h"
#include "game/app/pools/MPool.h"
#include "game/cars/MIncomeText.h"
#include "platform/pool/ObjectPool.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace wf::test {
namespace {

class LSCarMovementTest : public CarWorldFixture {};

struct LegCase {
    const char* Name;
    float TravelTime;
    float BackTripDelay;
    int Frames;     // of one second each
    float Fraction; // of the outbound leg covered
    int Arrivals;   // paid so far
};

TEST_F(LSCarMovementTest, APositionAndPaymentsFollowTheLegInWholeSeconds) {
    const LegCase cases[] = {
        {"a 2 s leg is halfway after one second", 2.0f, 1.0f, 1, 0.5f, 0},
        {"a 2 s leg ends and pays after two seconds", 2.0f, 1.0f, 2, 1.0f, 1},
        {"a step longer than the leg stops at its end and pays once", 0.5f, 4.0f, 1, 1.0f, 1},
        {"a waiting car stays at the destination", 0.5f, 4.0f, 3, 1.0f, 1},
        {"a leg of no length (two cities on one spot) ends and pays at once", 0.0f, 4.0f, 1, 1.0f, 1},
    };
    StartCars();
    for (const LegCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const double moneyBefore = Money();
        const double expBefore = Exp();
        const SoaEntity car = SendCar(0, 1, c.TravelTime, c.BackTripDelay);
        Frames(c.Frames);
        const glm::vec3 expected = CityPos(0) + (CityPos(1) - CityPos(0)) * c.Fraction;
        EXPECT_TRUE(Near(Movement(car).Position, expected));
        EXPECT_NEAR(Money() - moneyBefore, c.Arrivals * TripIncome, 1e-6);
        EXPECT_NEAR(Exp() - expBefore, c.Arrivals * TripIncome, 1e-6);
        EXPECT_EQ(Waiting(car), c.Arrivals == 1);
        EXPECT_EQ(Movement(car).BackTrip, c.Arrivals == 1);
        mSimWorld->DeleteCarEntity(car);
        City(0).AssignedCarsEntities.clear();
        City(0).CarsInTransitionCount = 0;
    }
}

TEST_F(LSCarMovementTest, ARoundTripPaysTwiceWithTheUpgradesAndChecksTheCarIn) {
    StartCars();
    mData->CCData.IncomeUpgradeLevel = 2; // IncomePerUpgrade 0.05: x 1.1
    mData->CCData.ExpUpgradeLevel = 4;    // ExpPerUpgrade 0.05: x 1.2
    CCity& home = City(0);
    home.Grade.SetValue(1);
    const double moneyBefore = Money();
    const double expBefore = Exp();
    const SoaEntity car = SendCar(0, 1, 1.0f, 2.0f);

    Frames(1); // arrives, pays, turns round, waits
    EXPECT_NEAR(Money() - moneyBefore, TripIncome * 1.1, 1e-4);
    EXPECT_NEAR(Exp() - expBefore, TripIncome * 1.2, 1e-4);
    EXPECT_TRUE(Waiting(car));
    // The car now faces home: its quad's +x axis points against the direction of travel.
    const glm::quat rotation = mSimWorld->World().Get<LCCarView>(car).Rotation;
    EXPECT_TRUE(Near(rotation * glm::vec3(1.0f, 0.0f, 0.0f), glm::normalize(CityPos(1) - CityPos(0))));

    Frames(1); // still waiting (one of two seconds)
    EXPECT_TRUE(Waiting(car));
    EXPECT_TRUE(Near(Movement(car).Position, CityPos(1)));
    EXPECT_EQ(home.CarsInTransitionCount, 1);

    Frames(1); // the wait ends, and the same frame's movement brings it the whole leg home
    EXPECT_NEAR(Money() - moneyBefore, 2 * TripIncome * 1.1, 1e-4);
    EXPECT_NEAR(Exp() - expBefore, 2 * TripIncome * 1.2, 1e-4);
    EXPECT_FALSE(mSimWorld->World().IsAlive(car));
    EXPECT_EQ(home.CarsInTransitionCount, 0);
    EXPECT_EQ(home.AvailableCarsCount, 1);
    EXPECT_TRUE(home.AssignedCarsEntities.empty());

    Frames(3);
    EXPECT_NEAR(Money() - moneyBefore, 2 * TripIncome * 1.1, 1e-4); // paid exactly twice
}

TEST_F(LSCarMovementTest, OnlyTheHomecomingCarLeavesItsCity) {
    StartCars();
    const SoaEntity early = SendCar(0, 1, 1.0f, 1.0f);
    const SoaEntity late = SendCar(0, 1, 5.0f, 1.0f);
    Frames(2);
    EXPECT_FALSE(mSimWorld->World().IsAlive(early));
    ASSERT_TRUE(mSimWorld->World().IsAlive(late));
    EXPECT_EQ(City(0).AssignedCarsEntities, std::vector<SoaEntity>{late});
    EXPECT_EQ(City(0).CarsInTransitionCount, 1);
    EXPECT_TRUE(Near(Movement(late).Position, CityPos(0) + (CityPos(1) - CityPos(0)) * 0.4f));
}

TEST_F(LSCarMovementTest, TripsPayWhenTheIncomeLabelsAreAtTheirLimit) {
    StartCars();
    SceneObject& poolObject = Make("MPool");
    poolObject.SetActive(false); // wakes with its pools set, as in a scene load
    auto& mainPool = poolObject.CreateChild("MainPool").AddBehaviour<ObjectPool>();
    auto& labelPool = poolObject.CreateChild("IncomeTextPool").AddBehaviour<ObjectPool>();
    poolObject.AddBehaviour<MPool>().SetPools(&mainPool, nullptr, &labelPool);
    poolObject.SetActive(true);
    auto& labels = Make("MIncomeText").AddBehaviour<MIncomeText>();
    for (int frame = 0; frame < 10 && !Managers::Resolve<MIncomeText>(); ++frame) {
        Frames(1); // it registers once the pool and the car world are found
    }
    ASSERT_EQ(Managers::Resolve<MIncomeText>(), &labels);
    labels.CurrentSpawnedTextCount = labels.MaxSpawnedTextCount();
    const double moneyBefore = Money();
    SendCar(0, 1, 1.0f, 1.0f);
    Frames(2);
    EXPECT_NEAR(Money() - moneyBefore, 2 * TripIncome, 1e-6);
    EXPECT_EQ(labels.CurrentSpawnedTextCount, labels.MaxSpawnedTextCount());
}

TEST_F(LSCarMovementTest, ATripToOrFromACityThatIsGoneStillPaysAndTheCarGoes) {
    StartCars();
    const double moneyBefore = Money();
    const SoaEntity car = SendCar(0, 1, 2.0f, 1.0f);
    SceneObject::Destroy(City(1).Object()); // gone at the end of the first frame
    Frames(2);                              // halfway, then at the destination that is gone
    EXPECT_NEAR(Money() - moneyBefore, TripIncome, 1e-6);
    SceneObject::Destroy(City(0).Object());
    log.Clear();
    Frames(2); // the wait, half the way home, then home that is gone
    EXPECT_NEAR(Money() - moneyBefore, 2 * TripIncome, 1e-6);
    EXPECT_FALSE(mSimWorld->World().IsAlive(car));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(LSCarMovementTest, CarsWaitForTheEconomyThenDriveAndPay) {
    StartCars(/*withMeta=*/false);
    const SoaEntity car = SendCar(0, 1, 2.0f, 1.0f);
    Frames(3);
    EXPECT_TRUE(Near(Movement(car).Position, CityPos(0)));
    EXPECT_EQ(Movement(car).CurrentTravelTime, 0.0f);

    const double moneyBefore = Money();
    Make("MMeta").AddBehaviour<MMeta>();
    for (int i = 0; i < 5 && !Waiting(car); ++i) {
        Frames(1);
    }
    ASSERT_NE(Managers::Resolve<MMeta>(), nullptr);
    EXPECT_TRUE(Waiting(car));
    EXPECT_NEAR(Money() - moneyBefore, TripIncome, 1e-6);
}

// Switched off, the car world ends its cars and gives them back to their city; switched on again
// it runs the same movement over a new world, so a car sent then drives and pays.
TEST_F(LSCarMovementTest, ACarWorldSwitchedOffAndOnAgainGivesCarsBackAndDrivesAgain) {
    StartCars();
    City(0).Grade.SetValue(1);
    City(0).AvailableCarsCount = 0; // its one car is the one sent below
    SendCar(0, 1, 4.0f);
    Frames(1);
    mSimWorld->Object().SetActive(false);
    EXPECT_FALSE(mSimWorld->HasWorld());
    EXPECT_EQ(City(0).CarsInTransitionCount, 0);
    EXPECT_EQ(City(0).AvailableCarsCount, 1);
    EXPECT_TRUE(City(0).AssignedCarsEntities.empty());

    mSimWorld->Object().SetActive(true);
    for (int frame = 0; frame < 5 && !mSimWorld->HasWorld(); ++frame) {
        Frames(1);
    }
    ASSERT_TRUE(mSimWorld->HasWorld());
    City(0).AvailableCarsCount = 0;
    const double moneyBefore = Money();
    const SoaEntity car = SendCar(0, 1, 1.0f);
    Frames(1);
    EXPECT_NEAR(Money() - moneyBefore, TripIncome, 1e-6);
    EXPECT_TRUE(Waiting(car));
}

} // namespace
} // namespace wf::test
