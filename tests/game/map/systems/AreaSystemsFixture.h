// A headless engine with a five-area continent built by the continent builder, MConfig, MData,
// MMeta, MPool (with a roads pool), MCamera over a main camera and the two area systems, over a
// memory store that survives restarts. Derived fixtures add their own systems through AddSystems.
//
//   country 0: areas 0 - 1 - 2 (a row, each the next one's neighbour); country 1: areas 3 - 4
//   area 2 and area 3 touch across the border. Area 0 holds cities 0 and 1, each other area one.
#pragma once

#include "framework/ecs/EcsWorld.h"
#include "framework/modules/JsonRecord.h"
#include "game/app/pools/MPool.h"
#include "game/camera/MCamera.h"
#include "game/config/MConfig.h"
#include "game/data/MData.h"
#include "game/data/MMeta.h"
#include "game/map/components/CArea.h"
#include "game/map/components/CAreaUnlock.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CContinent.h"
#include "game/map/components/CCountry.h"
#include "game/map/data/MapLoader.h"
#include "game/map/scene/ContinentBuilder.h"
#include "game/map/systems/ESAreaBehaviour.h"
#include "game/map/systems/ESAreaView.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/scene/SceneObject.h"
#include "support/EngineTest.h"
#include "support/Near.h"

#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

namespace wf::test {

inline MapDefinition FiveAreas() {
    MapDefinition map;
    map.UniqueID = 0;
    map.Name = "Five Areas";
    map.Bounds = {{-1.0f, -1.0f}, {21.0f, 5.0f}};
    map.Coastline = {{0, 0}, {20, 0}, {20, 4}, {0, 4}};
    map.StartCountryId = 0;
    map.StartAreaId = 0;
    map.TutorialCities = {0, 1};
    const glm::vec4 colours[2] = {{0.6f, 0.8f, 0.4f, 1.0f}, {0.9f, 0.6f, 0.3f, 1.0f}};
    const glm::vec4 borders[2] = {{0.3f, 0.4f, 0.2f, 0.8f}, {0.5f, 0.3f, 0.1f, 0.8f}};
    for (int c = 0; c < 2; ++c) {
        CountryDefinition country;
        country.UniqueID = c;
        country.UnlockCost = 1;
        country.UnlockedStateColor = colours[c];
        country.UnlockedStateBorderColor = borders[c];
        country.BadgePosition = {c == 0 ? 6.0f : 16.0f, 3.5f};
        map.Countries.push_back(country);
    }
    int cityId = 0;
    for (int a = 0; a < 5; ++a) {
        AreaDefinition area;
        area.UniqueID = a;
        area.ParentCountry = a < 3 ? 0 : 1;
        const float x = 4.0f * float(a);
        area.Outline = {{x, 0}, {x + 4, 0}, {x + 4, 4}, {x, 4}};
        if (a > 0) {
            area.NeighbourAreas.push_back(a - 1);
        }
        if (a < 4) {
            area.NeighbourAreas.push_back(a + 1);
        }
        area.BadgePosition = {x + 2.0f, 3.0f};
        area.Decorations.push_back({DecorKind::Tree, {x + 0.5f, 0.5f}, 1.0f});
        const int cities = a == 0 ? 2 : 1;
        for (int i = 0; i < cities; ++i) {
            CityDefinition city;
            city.UniqueID = cityId++;
            city.ParentArea = a;
            city.Position = {x + 1.0f + 2.0f * float(i), 1.5f};
            map.Cities.push_back(city);
            area.Cities.push_back(city.UniqueID);
        }
        map.Countries[size_t(area.ParentCountry)].ChildAreas.push_back(a);
        map.Areas.push_back(area);
    }
    return map;
}

class AreaSystemsFixture : public EngineTest {
protected:
    static constexpr glm::vec2 CameraCentre{10.0f, 2.0f};
    static constexpr float CameraSize = 7.0f;

    AreaSystemsFixture() {
        config.Dev = std::make_unique<DevConfig>();
        config.Core = std::make_unique<CoreConfig>();
        config.Core->CostPerUpgrade = 100;
        config.Core->MinMaxCarDelay = {1.0f, 3.0f};
        config.Core->RoadPrefab = std::string(ContinentBuilder::RoadTemplateName);
        config.Camera = std::make_unique<CameraConfig>();
        config.Visual = std::make_unique<VisualConfig>();
        config.Visual->ClosedCountryAreasColor = {0.1f, 0.1f, 0.1f, 1.0f};
        config.Visual->ClosedCountryAreasOutlineColor = {0.2f, 0.2f, 0.2f, 1.0f};
        config.Visual->StateLockedColor = {0.5f, 0.5f, 0.5f, 1.0f};
        config.Visual->StateLockedOutlineColor = {0.6f, 0.6f, 0.6f, 0.5f};
        config.Urls = std::make_unique<UrlsConfig>();
    }

    // Builds the continent, the managers and the systems, and runs frames until both systems are
    // active and have heard every area.
    void Start() {
        ContinentBuilder().RegisterRoadTemplate();
        build = ContinentBuilder().Build(def, ActiveScene());
        SceneObject& cameraObject = Make("Main Camera");
        cameraObject.GetTransform().SetPosition({CameraCentre, MCamera::CameraZ});
        mainCamera = &cameraObject.AddBehaviour<CameraBehaviour>();
        mainCamera->Camera().SetOrthographicSize(CameraSize);
        SceneObject& managers = Make("Managers");
        managers.SetActive(false);
        mConfig = &managers.CreateChild("MConfig").AddBehaviour<MConfig>();
        mConfig->SetRecords(config);
        mConfig->StartContinent = build.Continent;
        mData = &managers.CreateChild("MData").AddBehaviour<MData>();
        mMeta = &managers.CreateChild("MMeta").AddBehaviour<MMeta>();
        SceneObject& poolObject = managers.CreateChild("MPool");
        auto& mainPool = Make("MainPool").AddBehaviour<ObjectPool>();
        roadsPool = &Make("RoadsPool").AddBehaviour<ObjectPool>();
        auto& incomePool = Make("IncomeTextPool").AddBehaviour<ObjectPool>();
        mPool = &poolObject.AddBehaviour<MPool>();
        mPool->SetPools(&mainPool, roadsPool, &incomePool);
        SceneObject& cameraManager = managers.CreateChild("MCamera");
        mCamera = &cameraManager.AddBehaviour<MCamera>();
        cameraSettings.MainCamera = mainCamera;
        cameraSettings.CameraBoundsRect = ViewRect{def.Bounds.Min, def.Bounds.Max};
        mCamera->Configure(cameraSettings);
        SceneObject& systems = Make("Systems");
        behaviour = &systems.AddBehaviour<ESAreaBehaviour>();
        view = &systems.AddBehaviour<ESAreaView>(viewSettings);
        AddSystems(systems);
        managers.SetActive(true);
        for (int i = 0;
             i < 60 && !(behaviour->Initialized.Value() && view->Initialized.Value() && SystemsReady());
             ++i) {
            Frames(1);
        }
        Frames(2); // the late pass that delivers the areas
        ASSERT_TRUE(behaviour->Initialized.Value());
        ASSERT_TRUE(view->Initialized.Value());
        ASSERT_TRUE(SystemsReady());
    }

    // More systems on the "Systems" object, added before the managers wake.
    virtual void AddSystems(SceneObject& /*systems*/) {}
    // Whether the added systems have initialised.
    virtual bool SystemsReady() const { return true; }

    // Ends this launch (switching off saves the record) and makes a new engine on the same store.
    void Stop() { Relaunch(); }
    // A new launch on the same store.
    void Restart() {
        Stop();
        Start();
    }
    // A new launch on an empty store: a new record.
    void StartFresh() {
        Stop();
        store.DeleteAll();
        Start();
    }

    ContinentSaveData& Record() { return mData->CCData; }
    // The record as last saved to the store (what a crash would leave after the last flush).
    std::unique_ptr<ContinentSaveData> SavedRecord() {
        auto saved = std::make_unique<ContinentSaveData>();
        JsonRecord::FromText(store.GetString(MData::ContinentKey(def.UniqueID), ""), *saved);
        return saved;
    }
    CArea& Area(int id) { return *build.Areas[size_t(id)]; }
    AreaState StateOf(int id) { return Area(id).State.Value(); }
    // Runs frames until the money and level mirrors have followed the record.
    void Settle() { Frames(3); }

    MapDefinition def = FiveAreas();
    ConfigSet config;
    ESAreaViewSettings viewSettings;
    // The map camera's settings; Start fills in the camera and the bounds.
    MCameraSettings cameraSettings;
    ContinentBuild build;
    MConfig* mConfig = nullptr;
    MData* mData = nullptr;
    MMeta* mMeta = nullptr;
    MPool* mPool = nullptr;
    ObjectPool* roadsPool = nullptr;
    MCamera* mCamera = nullptr;
    CameraBehaviour* mainCamera = nullptr;
    ESAreaBehaviour* behaviour = nullptr;
    ESAreaView* view = nullptr;
};

} // namespace wf::test
