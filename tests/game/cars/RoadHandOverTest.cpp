// A road built through the real road systems grows in as a line, then is drawn by the instanced
// road view with its line off; and its record goes with it.
#include "game/cars/LCRoadView.h"
#include "game/cars/LSRoadView.h"
#include "game/cars/MSimWorld.h"
#include "game/map/components/MapDepth.h"
#include "game/map/systems/RoadSystemsFixture.h"
#include "platform/render/RecordingRenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/components/SceneRenderer.h"

namespace wf::test {
namespace {

class RoadHandOverTest : public RoadSystemsFixture {
protected:
    RoadHandOverTest() : renderer(device), scenes(renderer) {}
    // The engine belongs to the base class and would otherwise outlive the renderer, scenes and
    // device declared here, since a derived class's members are destroyed first.
    ~RoadHandOverTest() override { engine.reset(); }

    // Only the road view is filled in. The systems object owns the MSimWorld; simWorld merely
    // points to it.
    void AddSystems(SceneObject& systems) override {
        RoadSystemsFixture::AddSystems(systems);
        MSimWorldSystems sim;
        sim.RoadView = std::make_unique<LSRoadView>();
        simWorld = &systems.CreateChild("MSimWorld").AddBehaviour<MSimWorld>(std::move(sim));
    }
    // Renders the scenes once and picks out road instances by call kind and by the exact depth of
    // the call's first instance.
    std::vector<glm::mat4> DrawnRoads() {
        scenes.Render(engine->Scenes(), mainCamera->Camera());
        std::vector<glm::mat4> out;
        for (const RecordedCall& call : device.Calls()) {
            if (call.Kind == DrawKind::Instanced && call.FirstZ == MapDepth::Road) {
                out.insert(out.end(), call.Instances.begin(), call.Instances.end());
            }
        }
        return out;
    }
    // Looks only through the roads listed at city a for one whose second city is b, and throws if
    // there is none.
    CRoad& RoadFrom(int a, int b) {
        for (CRoad* r : City(a).ConnectedRoads) {
            if (r->ConnectedCities.Value().second == &City(b)) {
                return *r;
            }
        }
        throw std::invalid_argument("b");
    }

    // The order matters: the renderer is built on the device and the scene renderer on the
    // renderer.
    RecordingRenderDevice device;
    Renderer renderer;
    SceneRenderer scenes;
    MSimWorld* simWorld = nullptr;
};

TEST_F(RoadHandOverTest, AFinishedRoadDropsItsLineAndIsDrawnInstanced) {
    StartWithOpenAreas({1});
    Connect(0, 2);
    Frames(2);
    CRoad& road = RoadFrom(0, 2);
    ASSERT_TRUE(simWorld->World().IsAlive(road.ViewEntity));
    Seconds(0.5);
    EXPECT_TRUE(road.RoadLine->Enabled()); // still growing: the line is the look
    EXPECT_TRUE(DrawnRoads().empty());

    // Roads off the view are culled: look at this one (the fixture's view ends just short of it).
    const glm::vec3 middle = (City(0).GetTransform().Position() + City(2).GetTransform().Position()) * 0.5f;
    mainCamera->GetTransform().SetPosition({middle.x, middle.y, MCamera::CameraZ});
    Seconds(1.5);
    EXPECT_FALSE(road.RoadLine->Enabled());
    const std::vector<glm::mat4> drawn = DrawnRoads();
    ASSERT_EQ(drawn.size(), 2u); // the road and its twin
    const glm::vec3 quad = road.SquareT->Position();
    const bool found = std::any_of(drawn.begin(), drawn.end(), [&](const glm::mat4& m) {
        return glm::distance(glm::vec3(m[3]), quad) < 1e-4f &&
               std::abs(glm::length(glm::vec3(m[1])) - road.StaticRoadWidth) < 1e-4f;
    });
    EXPECT_TRUE(found) << "no instance stands where the road's quad is";

    const SoaEntity record = road.ViewEntity;
    road.Delete.Execute();
    Frames(2);
    EXPECT_FALSE(simWorld->World().IsAlive(record));
    EXPECT_EQ(DrawnRoads().size(), 1u);
}

} // namespace
} // namespace wf::test
