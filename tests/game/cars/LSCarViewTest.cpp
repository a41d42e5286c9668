// The car view: nothing before its managers, culling on the inclusive camera bounds, waiting cars
// drawn where they park, the size curve over the trip, the quad facing the way the car drives, and
// any number of cars of one colour.
#include "CarViewsFixture.h"
#include "game/cars/ViewRecords.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace wf::test {
namespace {

class LSCarViewTest : public CarViewsFixture {};

TEST_F(LSCarViewTest, NothingIsDrawnOrTouchedUntilTheCameraAndTheConfigAreThere) {
    StartViews(/*withCamera=*/false, /*withConfig=*/false);
    const SoaEntity car = AddCar({0.0f, 0.0f, 0.0f});
    AddRecord<LCCityView>({0.0f, 0.0f, 0.0f});
    AddRecord<LCRoadView>({0.0f, 0.0f, 0.0f});
    Draw();
    EXPECT_TRUE(CallsAt(MapDepth::Car).empty());
    EXPECT_TRUE(CallsAt(MapDepth::CityCircle).empty());
    EXPECT_TRUE(CallsAt(MapDepth::Road).empty());
    EXPECT_FLOAT_EQ(World().Get<LCCarView>(car).CurrentScale, 1.0f); // the record is as it was made

    AddConfig(); // the materials alone are not enough: every view waits for the camera
    Frames(2);
    Draw();
    EXPECT_TRUE(CallsAt(MapDepth::Car).empty());
    EXPECT_TRUE(CallsAt(MapDepth::CityCircle).empty());
    EXPECT_TRUE(CallsAt(MapDepth::Road).empty());
    EXPECT_FLOAT_EQ(World().Get<LCCarView>(car).CurrentScale, 1.0f);

    AddCamera();
    Frames(2);
    Draw();
    EXPECT_EQ(InstancesAt(MapDepth::Car).size(), 1u);
    EXPECT_EQ(InstancesAt(MapDepth::CityCircle).size(), 1u);
    EXPECT_EQ(InstancesAt(MapDepth::Road).size(), 1u);
}

TEST_F(LSCarViewTest, CarsOnTheCullingBoundsAreDrawnAndCarsBeyondThemAreNot) {
    StartViews();
    const ViewRect bounds = mCamera->CullingBounds();
    ASSERT_GT(bounds.Size().x, 0.0f);
    const float off = 0.01f;
    struct Case {
        const char* name;
        glm::vec2 at;
        bool waiting, drawn;
    };
    const std::vector<Case> cases = {
        {"centre", {0.0f, 0.0f}, false, true},
        {"lower left corner", bounds.Min, false, true},
        {"upper right corner", bounds.Max, false, true},
        {"left edge", {bounds.Min.x, 0.0f}, false, true},
        {"top edge", {0.0f, bounds.Max.y}, false, true},
        {"left of it", {bounds.Min.x - off, 0.0f}, false, false},
        {"right of it", {bounds.Max.x + off, 0.0f}, false, false},
        {"below it", {0.0f, bounds.Min.y - off}, false, false},
        {"above it", {0.0f, bounds.Max.y + off}, false, false},
        {"waiting at its destination", {0.0f, 0.0f}, true, true},
        {"waiting out of view", {bounds.Max.x + off, 0.0f}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SoaEntity car = AddCar({c.at, 0.0f}, 0, 0.5f, c.waiting);
        Draw();
        const std::vector<glm::mat4> drawn = InstancesAt(MapDepth::Car);
        ASSERT_EQ(drawn.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_FLOAT_EQ(drawn[0][3].x, c.at.x);
            EXPECT_FLOAT_EQ(drawn[0][3].y, c.at.y);
            EXPECT_FLOAT_EQ(drawn[0][3].z, -LSCarView::LiftOverRoad); // in front of the road it drives on
        }
        World().DelEntity(car);
    }
}

TEST_F(LSCarViewTest, TheSizeFollowsTheCurveOverTheTripAndTheNoseLeads) {
    StartViews();
    struct Case {
        const char* name;
        float progress;
        glm::vec3 forward;
        float curve; // the fixture's curve: 0.5 at the start, 2 at the end
    };
    const std::vector<Case> cases = {
        {"leaving, heading east", 0.0f, {1.0f, 0.0f, 0.0f}, 0.5f},
        {"arriving, heading north", 1.0f, {0.0f, 1.0f, 0.0f}, 2.0f},
        {"half-way, heading south-west", 0.5f, glm::normalize(glm::vec3(-1.0f, -1.0f, 0.0f)), 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SoaEntity car = AddCar({1.0f, 2.0f, 0.0f}, 3, c.progress, false, c.forward);
        Draw();
        EXPECT_FLOAT_EQ(World().Get<LCCarView>(car).CurrentScale, c.curve);
        const std::vector<glm::mat4> drawn = InstancesAt(MapDepth::Car);
        ASSERT_EQ(drawn.size(), 1u);
        const glm::mat4& m = drawn[0];
        const float length = carSettings.CarScaleMultiplier * c.curve;
        EXPECT_NEAR(glm::length(glm::vec3(m[0])), length, 1e-5f);
        EXPECT_NEAR(glm::length(glm::vec3(m[1])), LSCarView::CarAspect * length, 1e-5f);
        // The sprite's nose is its left end (local -x): it must lie ahead, along the direction of travel.
        const glm::vec3 nose = glm::vec3(m * glm::vec4(-0.5f, 0.0f, 0.0f, 1.0f));
        const glm::vec3 tail = glm::vec3(m * glm::vec4(0.5f, 0.0f, 0.0f, 1.0f));
        const glm::vec3 ahead = glm::normalize(nose - tail);
        EXPECT_NEAR(glm::dot(ahead, c.forward), 1.0f, 1e-5f);
        // The view's own turn about z is the general placement of a quad by the car's rotation.
        const glm::mat4 placed = ViewRecords::Tsr(glm::vec3(m[3]), World().Get<LCCarView>(car).Rotation,
                                                  {length, LSCarView::CarAspect * length, length});
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                EXPECT_NEAR(m[column][row], placed[column][row], 1e-6f)
                    << "column " << column << ", row " << row;
            }
        }
        World().DelEntity(car);
    }
}

TEST_F(LSCarViewTest, EveryCarOfOneColourIsDrawnHoweverManyAndWarmFramesDoNotGrow) {
    StartViews();
    const std::size_t many = carSettings.MaxCarsOfSameColor + 44;
    for (std::size_t i = 0; i < many; ++i) {
        AddCar({float(i % 20) * 0.1f, float(i / 20) * 0.1f, 0.0f}, 2);
    }
    AddCar({0.0f, 0.0f, 0.0f}, 4);
    Draw();
    EXPECT_EQ(InstancesAt(MapDepth::Car).size(), many + 1);
    ASSERT_NE(carView->Batch(2), nullptr);
    EXPECT_EQ(carView->Batch(2)->Count(), many);
    EXPECT_EQ(carView->Batch(4)->Count(), 1u);
    const std::size_t capacity = carView->Batch(2)->Capacity();
    EXPECT_GE(capacity, many);
    for (int frame = 0; frame < 3; ++frame) {
        Draw();
    }
    EXPECT_EQ(carView->Batch(2)->Capacity(), capacity); // refilled in place
    EXPECT_EQ(carView->Batch(4)->Capacity(), carSettings.MaxCarsOfSameColor);
}

TEST_F(LSCarViewTest, ACarOfAColourWithoutASpriteSetIsReportedOnceAndLeftOut) {
    config.Visual->SpriteSets.erase(SpriteSetColor::Pink); // a colour missing between two that have sets
    StartViews();
    AddCar({0.0f, 0.0f, 0.0f}, 7);
    AddCar({0.5f, 0.0f, 0.0f}, -1);
    AddCar({0.5f, 0.5f, 0.0f}, int(SpriteSetColor::Pink));
    AddCar({0.0f, 0.5f, 0.0f}, 1);
    Draw();
    Draw();
    EXPECT_EQ(InstancesAt(MapDepth::Car).size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.CountContaining("have no sprite set in VisualConfig"), 1);
}

} // namespace
} // namespace wf::test
