// Road lifecycle: where a road and its twin lie, the quad that replaces the line, the growing line,
// the instanced hand-over, and returning a road to the pool.
#include "RoadSystemsFixture.h"
#include "game/map/scene/ContinentBuilder.h"
#include "platform/scene/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace wf::test {
namespace {

// The instanced renderer as the road system sees it: the roads it was told about, per call.
class FakeRoadView : public IRoadView {
public:
    std::vector<CRoad*> Created, Updated, Deleted;
    void CreateView(CRoad& road) override { Created.push_back(&road); }
    void UpdateView(CRoad& road) override { Updated.push_back(&road); }
    void DeleteView(CRoad& road) override { Deleted.push_back(&road); }
};

class ESRoadBehaviourTest : public RoadSystemsFixture {
protected:
    ESRoadBehaviourTest() {
        // City 1 straight above city 0, for a vertical road.
        def.Cities[1].Position = {1.0f, 3.5f};
    }
    CRoad& RoadFrom(int a, int b) {
        for (CRoad* r : City(a).ConnectedRoads) {
            if (r->ConnectedCities.Value().second == &City(b)) {
                return *r;
            }
        }
        throw std::invalid_argument("b");
    }
    static void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }
};

TEST_F(ESRoadBehaviourTest, RoadsLieBesideTheirTwinsAndTheirQuadsAlongThem) {
    StartWithOpenAreas({1});
    Connect(0, 2);
    Connect(0, 1);
    Seconds(2.0);
    const float r = roadBehaviourSettings.RoadOffset;
    const float side = ContinentStyle{}.RoadsOffset; // the road template's
    struct Case {
        int from, to;
        glm::vec3 start, finish;
    };
    // City 0 at (1, 1.5), city 1 at (1, 3.5), city 2 at (5, 1.5).
    const std::vector<Case> cases = {
        {0, 2, {1 + r, 1.5f - side, 0}, {5 - r, 1.5f - side, 0}},
        {2, 0, {5 - r, 1.5f + side, 0}, {1 + r, 1.5f + side, 0}},
        {0, 1, {1 + side, 1.5f + r, 0}, {1 + side, 3.5f - r, 0}},
        {1, 0, {1 - side, 3.5f - r, 0}, {1 - side, 1.5f + r, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "->" << c.to);
        CRoad& road = RoadFrom(c.from, c.to);
        ExpectNear(road.StartPos(), c.start);
        ExpectNear(road.FinishPos(), c.finish);
        EXPECT_DOUBLE_EQ(road.TripIncome, mMeta->CalculateTripMoney(City(c.from), City(c.to)));
        const Transform& quad = *road.SquareT;
        const glm::vec3 mid = (c.start + c.finish) * 0.5f;
        EXPECT_NEAR(quad.Position().x, mid.x, 1e-4f);
        EXPECT_NEAR(quad.Position().y, mid.y, 1e-4f);
        EXPECT_NEAR(quad.LocalScale().x, glm::distance(c.start, c.finish) + 2 * ESRoadBehaviour::QuadOverhang,
                    1e-4f);
        EXPECT_FLOAT_EQ(quad.LocalScale().y, road.StaticRoadWidth);
        // The quad's x axis runs along the road.
        ExpectNear(quad.LocalRotation() * glm::vec3(1, 0, 0), glm::normalize(c.finish - c.start));
        // Without an instanced renderer the finished line stays the road's look.
        ASSERT_TRUE(road.RoadLine->Enabled());
        ExpectNear(road.RoadLine->Positions().at(1), c.finish);
        EXPECT_FLOAT_EQ(road.RoadLine->Width(), road.StaticRoadWidth);
    }
}

TEST_F(ESRoadBehaviourTest, ALineGrowsInThenTheInstancedRendererTakesOver) {
    FakeRoadView roadView;
    StartWithOpenAreas({1});
    Subscription provision = Managers::Provide<IRoadView>(roadView);
    Connect(0, 2);
    Frames(2); // the roads register
    CRoad& road = RoadFrom(0, 2);
    EXPECT_EQ(roadView.Created.size(), 2u);
    Seconds(0.6);
    ASSERT_TRUE(road.RoadLine->Enabled());
    const glm::vec3 tip = road.RoadLine->Positions().at(1);
    EXPECT_GT(tip.x, road.StartPos().x);
    EXPECT_LT(tip.x, road.FinishPos().x);
    EXPECT_LT(road.RoadLine->Width(), road.OnSpawnRoadWidth);
    EXPECT_GT(road.RoadLine->Width(), road.StaticRoadWidth);
    EXPECT_TRUE(roadView.Updated.empty());

    Seconds(1.0);
    EXPECT_FALSE(road.RoadLine->Enabled());
    EXPECT_EQ(roadView.Updated.size(), 2u);

    // Deleted roads go back to the pool and take their view records with them.
    const int spawned = roadsPool->SpawnedCount();
    road.Delete.Execute();
    Frames(2);
    EXPECT_EQ(roadsPool->SpawnedCount(), spawned - 1);
    EXPECT_EQ(roadView.Deleted, std::vector<CRoad*>{&road});
}

// Beyond the camera's reach nobody sees a road grow: it lies finished and goes to the instanced
// renderer as it registers (a large map's saved roads would each grow for the first seconds).
TEST_F(ESRoadBehaviourTest, ARoadFarFromTheScreenLiesFinishedAtOnce) {
    cameraSettings.MinMaxSize = {1.0f, 1.0f};
    FakeRoadView roadView;
    StartWithOpenAreas({1});
    Subscription provision = Managers::Provide<IRoadView>(roadView);
    Connect(0, 2);
    // The reach is x 16.3 - 19.7 now; the road runs from x 1 to 5.
    mainCamera->GetTransform().SetPosition({18.0f, 2.0f, MCamera::CameraZ});
    mainCamera->Camera().SetOrthographicSize(1.0f);
    Frames(2); // the roads register
    CRoad& road = RoadFrom(0, 2);
    EXPECT_FALSE(road.RoadLine->Enabled());
    EXPECT_EQ(roadView.Updated.size(), 2u);
    ExpectNear(road.RoadLine->Positions().at(1), road.FinishPos());
    EXPECT_FLOAT_EQ(road.RoadLine->Width(), road.StaticRoadWidth);
}

TEST_F(ESRoadBehaviourTest, ARoadDeletedWhileAppearingStopsGrowing) {
    StartWithOpenAreas({1});
    Connect(0, 2);
    Seconds(0.3);
    CRoad& road = RoadFrom(0, 2);
    const glm::vec3 tip = road.RoadLine->Positions().at(1);
    road.Delete.Execute();
    Seconds(2.0);
    EXPECT_FALSE(road.Object().ActiveSelf());
    EXPECT_EQ(road.RoadLine->Positions().at(1), tip);
}

} // namespace
} // namespace wf::test
