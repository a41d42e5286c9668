// Once the car world has seen its largest crowd, a pass of the car delay and the car movement
// allocates nothing: not when cars move, arrive and pay, start or end their wait, turn round, or
// come home and are deleted. Counted over a whole second generation of round trips, after a first
// one warmed the pools.

#include "CountingNew.h"
#include "game/cars/CarWorldFixture.h"
#include "game/cars/LSCarDelay.h"
#include "game/cars/LSCarMovement.h"
#include "platform/soa/SoaSystemGroup.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace wf::test {
namespace {

class CarPassAllocationTest : public CarWorldFixture {
protected:
    static constexpr int Cars = 400;

    // Every car of a generation on the road at once, legs of 0.3 to 3 s, waits of 1 to 4 s.
    void SendGeneration() {
        for (int i = 0; i < Cars; ++i) {
            SendCar(i % 2, 1 - i % 2, 0.3f + float(i % 10) * 0.3f, 1.0f + float(i % 4));
        }
    }
    bool AnyCarOut() {
        return !City(0).AssignedCarsEntities.empty() || !City(1).AssignedCarsEntities.empty();
    }
};

TEST_F(CarPassAllocationTest, AWarmPassAllocatesNothing) {
    StartCars();
    backend->SetFrameSeconds(0.1);
    Frames(1);        // the passes below step by this frame's 0.1 s
    LSCarDelay delay; // before the group, which observes them until it is destroyed
    LSCarMovement movement;
    SoaSystemGroup passes(mSimWorld->World());
    passes.SetShared(*mSimWorld);
    passes.Add(delay).Add(movement);
    passes.Init();

    SendGeneration();
    for (int i = 0; i < 200 && AnyCarOut(); ++i) {
        passes.Run();
    }
    ASSERT_FALSE(AnyCarOut()) << "the warm-up generation did not come home";

    const double moneyBefore = Money();
    SendGeneration();
    long long allocations = 0;
    int passCount = 0;
    for (; passCount < 200 && AnyCarOut(); ++passCount) {
        const long long before = AllocationCount();
        passes.Run();
        allocations += AllocationCount() - before;
    }
    ASSERT_FALSE(AnyCarOut()) << "the measured generation did not come home";
    EXPECT_EQ(allocations, 0) << "over " << passCount << " passes";
    // The passes did the work: every car was paid at both ends.
    EXPECT_NEAR(Money() - moneyBefore, 2.0 * Cars * TripIncome, 1e-3);
}

} // namespace
} // namespace wf::test
