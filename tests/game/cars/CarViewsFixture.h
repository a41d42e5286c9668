// The car world's three instanced views on an MSimWorld, with MConfig and MCamera over a main
// camera each added when the test asks, and the frame drawn through the recording render device.
// The camera sits at the origin looking at a view 10 high (size 5) on the 1080 x 1920 screen.
#pragma once

#include "game/camera/MCamera.h"
#include "game/cars/LCCarDelay.h"
#include "game/cars/LCCarMovement.h"
#include "game/cars/LCCarView.h"
#include "game/cars/LCCityView.h"
#include "game/cars/LCRoadView.h"
#include "game/cars/LSCarView.h"
#include "game/cars/LSCityView.h"
#include "game/cars/LSRoadView.h"
#include "game/cars/MSimWorld.h"
#include "game/config/ConfigSet.h"
#include "game/config/MConfig.h"
#include "game/map/components/MapDepth.h"
#include "platform/render/RecordingRenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/render/components/SceneRenderer.h"
#include "platform/scene/SceneObject.h"
#include "support/EngineTest.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace wf::test {

class CarViewsFixture : public EngineTest {
protected:
    CarViewsFixture() : renderer(device), scenes(renderer) {
        config.Dev = std::make_unique<DevConfig>();
        config.Core = std::make_unique<CoreConfig>();
        config.Camera = std::make_unique<CameraConfig>();
        config.Visual = std::make_unique<VisualConfig>();
        config.Urls = std::make_unique<UrlsConfig>();
        SpriteSet set;
        SpriteListWrapper style;
        for (int g = 1; g <= VisualConfig::GradeCount; ++g) {
            style.SpriteList.push_back("building_g" + std::to_string(g));
        }
        set.CityGradesSpritesTypes.push_back(style);
        for (SpriteSetColor c : {SpriteSetColor::Blue, SpriteSetColor::Green, SpriteSetColor::Pink,
                                 SpriteSetColor::Purple, SpriteSetColor::Orange}) {
            set.CarMaterial = "car_c" + std::to_string(int(c));
            config.Visual->SpriteSets[c] = set;
        }
        // A linear size curve from 0.5 to 2 shows which end of the trip a scale came from.
        carSettings.CarSizeCurve = AnimationCurve::Linear(0.0f, 0.5f, 1.0f, 2.0f);
    }
    // The views' objects go with the engine while the world is still there.
    ~CarViewsFixture() override { engine.reset(); }

    // The camera and the car world with its views; MCamera and MConfig only when asked.
    void StartViews(bool withCamera = true, bool withConfig = true) {
        SceneObject& cameraObject = Make("Main Camera");
        cameraObject.GetTransform().SetPosition({0.0f, 0.0f, MCamera::CameraZ});
        mainCamera = &cameraObject.AddBehaviour<CameraBehaviour>();
        mainCamera->Camera().SetOrthographicSize(5.0f);
        managers = &Make("Managers");
        MSimWorldSystems systems;
        auto cities = std::make_unique<LSCityView>();
        auto roads = std::make_unique<LSRoadView>();
        auto cars = std::make_unique<LSCarView>(carSettings);
        cityView = cities.get();
        roadView = roads.get();
        carView = cars.get();
        systems.CityView = std::move(cities);
        systems.RoadView = std::move(roads);
        systems.CarView = std::move(cars);
        simWorld = &managers->CreateChild("MSimWorld").AddBehaviour<MSimWorld>(std::move(systems));
        if (withConfig) {
            AddConfig();
        }
        if (withCamera) {
            AddCamera();
        }
        Frames(2);
    }
    void AddConfig() {
        SceneObject& object = managers->CreateChild("MConfig");
        object.SetActive(false); // it reads its records when it wakes
        object.AddBehaviour<MConfig>().SetRecords(config);
        object.SetActive(true);
    }
    void AddCamera() {
        SceneObject& object = managers->CreateChild("MCamera");
        object.SetActive(false);
        mCamera = &object.AddBehaviour<MCamera>();
        MCameraSettings settings;
        settings.MainCamera = mainCamera;
        settings.MinMaxSize = {1.0f, 50.0f};
        settings.CameraBoundsRect = {{-100.0f, -100.0f}, {100.0f, 100.0f}};
        mCamera->Configure(settings);
        object.SetActive(true);
    }

    SoaWorld& World() { return simWorld->World(); }

    // A car on the road at `position`, heading along `forward`, `progress` of the way through
    // its leg; waiting at its destination when asked.
    SoaEntity AddCar(glm::vec3 position, int color = 0, float progress = 0.5f, bool waiting = false,
                     glm::vec3 forward = {1.0f, 0.0f, 0.0f}) {
        const SoaEntity car = World().NewEntity();
        LCCarMovement& movement = World().Add<LCCarMovement>(car);
        movement.Position = position;
        movement.SetTravelTime(2.0f);
        movement.CurrentTravelTime = 2.0f * progress;
        LCCarView& view = World().Add<LCCarView>(car);
        view.ColorIndex = color;
        view.SetRotation(forward);
        if (waiting) {
            World().Add<LCCarDelay>(car).Delay = 60.0f; // longer than any test runs
        }
        return car;
    }
    // A city circle's (LCCityView) or a road quad's (LCRoadView) record, of unit size at `position`.
    template <class Record> void AddRecord(glm::vec3 position, bool shouldDraw = true) {
        Record& view = World().Add<Record>(World().NewEntity());
        view.ShouldDraw = shouldDraw;
        view.WorldPosition = position;
        view.TSRMatrix[3] = glm::vec4(position, 1.0f);
        if constexpr (std::is_same_v<Record, LCRoadView>) {
            view.Place(view.TSRMatrix);
        }
    }
    // Deletes every entity that has a Record.
    template <class Record> void DeleteEvery() {
        SoaPool<Record>& pool = World().Pool<Record>();
        while (pool.Size() > 0) {
            World().DelEntity(pool.EntityAt(pool.Size() - 1));
        }
    }

    // Runs a frame, then draws the scene as the game does.
    void Draw() {
        Frames(1);
        scenes.Render(engine->Scenes(), mainCamera->Camera());
    }
    // The instanced calls of the last drawing at that depth (MapDepth: Road, Car, CityCircle).
    std::vector<const RecordedCall*> CallsAt(float z) const {
        std::vector<const RecordedCall*> out;
        for (const RecordedCall& call : device.Calls()) {
            if (call.Kind == DrawKind::Instanced && call.FirstZ == z) {
                out.push_back(&call);
            }
        }
        return out;
    }
    // Every instance drawn at that depth, over all its calls.
    std::vector<glm::mat4> InstancesAt(float z) const {
        std::vector<glm::mat4> out;
        for (const RecordedCall* call : CallsAt(z)) {
            out.insert(out.end(), call->Instances.begin(), call->Instances.end());
        }
        return out;
    }

    ConfigSet config;
    LSCarViewSettings carSettings;
    RecordingRenderDevice device;
    Renderer renderer;
    SceneRenderer scenes;
    CameraBehaviour* mainCamera = nullptr;
    SceneObject* managers = nullptr;
    MSimWorld* simWorld = nullptr;
    MCamera* mCamera = nullptr;
    LSCityView* cityView = nullptr;
    LSRoadView* roadView = nullptr;
    LSCarView* carView = nullptr;
};

} // namespace wf::test
