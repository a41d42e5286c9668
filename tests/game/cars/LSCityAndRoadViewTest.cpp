// The circle and road views: which records are drawn, in how many calls, and the records they keep
// for the cities and roads of the map.
#include "CarViewsFixture.h"
#include "game/cars/ViewRecords.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CRoad.h"
#include "platform/scene/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace wf::test {
namespace {

class LSCityAndRoadViewTest : public CarViewsFixture {};

// Each case puts one record in the world, draws once and expects one instance or none, so a wrong
// cull shows up as a plain count. The bounds are inclusive: a circle exactly on bounds.Max is
// drawn, and one 0.01 past the right edge is not.
TEST_F(LSCityAndRoadViewTest, CirclesAreDrawnWhenAskedForAndInsideTheCullingBounds) {
    StartViews();
    const ViewRect bounds = mCamera->CullingBounds();
    struct Case {
        const char* name;
        glm::vec2 at;
        bool shouldDraw, drawn;
    };
    const std::vector<Case> cases = {
        {"inside", {0.5f, 0.5f}, true, true},
        {"on the corner", bounds.Max, true, true},
        {"beyond the right edge", {bounds.Max.x + 0.01f, 0.0f}, true, false},
        {"drawn by its own renderer", {0.5f, 0.5f}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddRecord<LCCityView>({c.at, 0.0f}, c.shouldDraw);
        Draw();
        EXPECT_EQ(InstancesAt(MapDepth::CityCircle).size(), c.drawn ? 1u : 0u);
        // Without this the next case would also count this case's circle.
        DeleteEvery<LCCityView>();
    }
}

TEST_F(LSCityAndRoadViewTest, RoadsAreSplitIntoCallsOf1023AndOnlyLaidOutOnesAreDrawn) {
    StartViews();
    struct Case {
        std::size_t roads;
        std::vector<std::uint32_t> calls;
    };
    // A call holds at most 1023 instances and the remainder goes into a last, shorter call: 2100
    // roads give 1023 + 1023 + 54. The cases 1023 and 1024 sit on either side of the split, so an
    // empty trailing call or a lost last road would show.
    const std::vector<Case> cases = {
        {1, {1}},
        {1023, {1023}},
        {1024, {1023, 1}},
        {2100, {1023, 1023, 54}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roads);
        DeleteEvery<LCRoadView>();
        for (std::size_t i = 0; i < c.roads; ++i) { // all in view
            // Rows of 50: x runs from -2.5 to 2.4, and i / 50 is an integer division that picks
            // the row. The last of 2100 roads, i = 2099, lands in row 41 at y = 3.7.
            AddRecord<LCRoadView>({float(i % 50) * 0.1f - 2.5f, float(i / 50) * 0.2f - 4.5f, 0.0f});
        }
        // If this record were drawn it would change the sizes; the 1023 case would then give
        // {1023, 1}.
        AddRecord<LCRoadView>({0.0f, 0.0f, 0.0f}, /*shouldDraw=*/false); // made, not laid out yet
        Draw();
        std::vector<std::uint32_t> sizes;
        for (const RecordedCall* call : CallsAt(MapDepth::Road)) {
            sizes.push_back(call->InstanceCount);
        }
        EXPECT_EQ(sizes, c.calls);
    }
}

// A road is drawn while its quad meets the culling bounds, wherever its middle lies.
TEST_F(LSCityAndRoadViewTest, RoadsAreDrawnWhileTheirQuadMeetsTheCullingBounds) {
    StartViews();
    const ViewRect bounds = mCamera->CullingBounds();
    // glm::quat takes w first, so this is the identity rotation.
    const glm::quat level(1.0f, 0.0f, 0.0f, 0.0f);
    // A quarter turn about z, which lays the quad's length along y.
    const glm::quat upright = glm::angleAxis(1.5707964f, glm::vec3(0.0f, 0.0f, 1.0f));
    struct Case {
        const char* name;
        glm::vec2 middle;
        glm::quat turn;
        glm::vec2 lengthAndWidth;
        bool drawn;
    };
    // One unit right of the edge. A level quad 2.2 long reaches 1.1 to the left and so 0.1 into
    // view, while one 1.8 long stops 0.1 short. Turned upright, the 2.2 quad reaches just 0.05
    // sideways, half its width, and stays out.
    const float beyond = bounds.Max.x + 1.0f;
    const std::vector<Case> cases = {
        {"inside", {0.0f, 0.0f}, level, {1.0f, 0.1f}, true},
        {"far off", {500.0f, 500.0f}, level, {1.0f, 0.1f}, false},
        {"across the view, both ends outside", {0.0f, 0.0f}, level, {4.0f * bounds.Size().x, 0.1f}, true},
        {"middle beyond the edge, one end inside", {beyond, 0.0f}, level, {2.2f, 0.1f}, true},
        {"middle beyond the edge, short of it", {beyond, 0.0f}, level, {1.8f, 0.1f}, false},
        {"turned upright beyond the edge", {beyond, 0.0f}, upright, {2.2f, 0.1f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteEvery<LCRoadView>();
        LCRoadView& road = World().Add<LCRoadView>(World().NewEntity());
        road.ShouldDraw = true;
        road.WorldPosition = {c.middle, 0.0f};
        road.Place(ViewRecords::Tsr(road.WorldPosition, c.turn, {c.lengthAndWidth, 1.0f}));
        Draw();
        EXPECT_EQ(InstancesAt(MapDepth::Road).size(), c.drawn ? 1u : 0u);
    }
}

TEST_F(LSCityAndRoadViewTest, CityRecordsFollowTheCircleAndGoWithTheCity) {
    StartViews();
    SceneObject& cityObject = Make("City");
    cityObject.GetTransform().SetPosition({1.0f, 2.0f, 0.0f});
    SceneObject& circle = cityObject.CreateChild("Circle");
    circle.GetTransform().SetLocalPosition({0.0f, 0.0f, MapDepth::CityCircle});
    circle.GetTransform().SetLocalScale({0.6f, 0.6f, 1.0f});
    CCity city;
    city.WhiteCircleT = &circle.GetTransform();

    ICityView& view = *cityView;
    view.CreateView(city);
    // Kept because the second CreateView below stores a new entity in the city, and the old handle
    // is needed to check that its record died.
    const SoaEntity first = city.ViewEntity;
    view.UpdateView(city);
    // This reference is into the record that the second CreateView deletes, so its checks must all
    // come before that call.
    const LCCityView& record = World().Get<LCCityView>(city.ViewEntity);
    EXPECT_TRUE(record.ShouldDraw);
    // The city stands at z = 0, so the circle's world z is its local depth.
    EXPECT_EQ(record.WorldPosition, glm::vec3(1.0f, 2.0f, MapDepth::CityCircle));
    EXPECT_FLOAT_EQ(record.TSRMatrix[0][0], 0.6f);
    EXPECT_FLOAT_EQ(record.TSRMatrix[1][1], 0.6f);
    EXPECT_EQ(glm::vec3(record.TSRMatrix[3]), record.WorldPosition);

    city.DrawViaMeshInstancing = false;
    view.CreateView(city); // registered again: the old record goes
    EXPECT_FALSE(World().IsAlive(first));
    EXPECT_FALSE(World().Get<LCCityView>(city.ViewEntity).ShouldDraw);
    view.DeleteView(city);
    EXPECT_EQ(World().Pool<LCCityView>().Size(), 0u);
    // Unlike the road view, which makes a missing record on update, the city view leaves a deleted
    // city without one.
    view.UpdateView(city); // no record: nothing is made
    EXPECT_EQ(World().Pool<LCCityView>().Size(), 0u);
}

TEST_F(LSCityAndRoadViewTest, RoadRecordsTakeTheQuadAndAreMadeIfTheRoadCameBeforeTheRenderer) {
    StartViews();
    SceneObject& roadObject = Make("Road");
    SceneObject& square = roadObject.CreateChild("Square");
    square.GetTransform().SetPosition({3.0f, 1.0f, 0.0f});
    square.GetTransform().SetLocalScale({4.0f, 0.125f, 1.0f});
    const glm::quat turn = glm::angleAxis(0.5f, glm::vec3(0.0f, 0.0f, 1.0f));
    square.GetTransform().SetLocalRotation(turn);
    CRoad road;
    road.SquareT = &square.GetTransform();

    IRoadView& view = *roadView;
    // The order matters: the first pass ends in DeleteView, so the second starts with no record
    // and UpdateView has to make it itself.
    for (bool registeredFirst : {true, false}) {
        SCOPED_TRACE(registeredFirst ? "registered with the renderer there" : "registered before it");
        if (registeredFirst) {
            view.CreateView(road);
            // Registering alone does not show the road; the flag turns true with UpdateView, once
            // the quad has been read.
            EXPECT_FALSE(World().Get<LCRoadView>(road.ViewEntity).ShouldDraw);
        }
        view.UpdateView(road);
        const LCRoadView& record = World().Get<LCRoadView>(road.ViewEntity);
        EXPECT_TRUE(record.ShouldDraw);
        EXPECT_EQ(record.WorldPosition, glm::vec3(3.0f, 1.0f, 0.0f));
        // With w = 0 the translation drops out, leaving the quad's length edge as scaled and
        // turned: 4 units at 0.5 rad, about (3.51, 1.92).
        const glm::vec3 along = glm::vec3(record.TSRMatrix * glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
        const glm::vec3 expected = turn * glm::vec3(4.0f, 0.0f, 0.0f);
        EXPECT_NEAR(along.x, expected.x, 1e-5f);
        EXPECT_NEAR(along.y, expected.y, 1e-5f);
        view.DeleteView(road);
        EXPECT_EQ(World().Pool<LCRoadView>().Size(), 0u);
    }
}

} // namespace
} // namespace wf::test
