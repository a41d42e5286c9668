// A headless engine with the two-city fixture continent, MConfig, MData and MMeta, over a memory
// store that survives restarts (a restart is a new engine on the same store, as a new launch is).
#pragma once

#include "game/config/MConfig.h"
#include "game/data/MData.h"
#include "game/data/MMeta.h"
#include "game/map/components/CArea.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CContinent.h"
#include "game/map/components/CCountry.h"
#include "game/map/data/MapLoader.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"
#include "support/SourceDir.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace wf::test {

inline MapDefinition LoadTwoCities() {
    MapLoadResult result = MapLoader::LoadFile(SourceDir() / "tests/fixtures/map/two_cities.json");
    EXPECT_TRUE(result.Ok()) << result.Error;
    return result.Ok() ? *result.Map : MapDefinition{};
}

// The map hierarchy with only what the economy and the record read: ids, counts, parents, positions.
struct TestContinent {
    CContinent* Continent = nullptr;
    std::vector<CCountry*> Countries;
    std::vector<CArea*> Areas;
    std::vector<CCity*> Cities;
};

class DataFixture : public EngineTest {
protected:
    DataFixture() {
        config.Dev = std::make_unique<DevConfig>();
        config.Core = std::make_unique<CoreConfig>();
        config.Core->CostPerUpgrade = 100;
        config.Core->MinMaxCarDelay = {1.0f, 3.0f};
        config.Camera = std::make_unique<CameraConfig>();
        config.Visual = std::make_unique<VisualConfig>();
        config.Urls = std::make_unique<UrlsConfig>();
    }

    TestContinent BuildContinent(const MapDefinition& definition) {
        TestContinent out;
        SceneObject& root = Make("Continent");
        auto& continent = root.AddBehaviour<CContinent>();
        continent.UniqueID = definition.UniqueID;
        continent.StartCountryId = definition.StartCountryId;
        continent.StartAreaId = definition.StartAreaId;
        continent.CountriesCount = definition.CountriesCount();
        continent.AreasCount = definition.AreasCount();
        continent.CitiesCount = definition.CitiesCount();
        out.Continent = &continent;
        for (const auto& c : definition.Countries) {
            SceneObject& o = ActiveScene().CreateObject("Country_" + std::to_string(c.UniqueID));
            o.GetTransform().SetParent(&root.GetTransform());
            auto& country = o.AddBehaviour<CCountry>();
            country.UniqueID = c.UniqueID;
            out.Countries.push_back(&country);
        }
        for (const auto& a : definition.Areas) {
            SceneObject& o = ActiveScene().CreateObject("Area_" + std::to_string(a.UniqueID));
            o.GetTransform().SetParent(&out.Countries[size_t(a.ParentCountry)]->GetTransform());
            auto& area = o.AddBehaviour<CArea>();
            area.UniqueID = a.UniqueID;
            area.ParentCountry = out.Countries[size_t(a.ParentCountry)];
            area.ParentCountry->ChildAreas.push_back(&area);
            out.Areas.push_back(&area);
        }
        for (const auto& c : definition.Cities) {
            CArea* area = out.Areas[size_t(c.ParentArea)];
            SceneObject& o = ActiveScene().CreateObject("City_" + std::to_string(c.UniqueID));
            o.GetTransform().SetParent(&area->GetTransform());
            o.GetTransform().SetPosition({c.Position.x, c.Position.y, 0.0f});
            auto& city = o.AddBehaviour<CCity>();
            city.UniqueID = c.UniqueID;
            city.ParentArea = area;
            area->Cities.push_back(&city);
            out.Cities.push_back(&city);
        }
        return out;
    }

    // Builds the continent and the three managers, and runs frames until MMeta has registered
    // (or only MData, without meta).
    void Start(bool withMeta = true) {
        map = BuildContinent(def);
        SceneObject& managers = Make("Managers");
        managers.SetActive(false);
        // Each manager on its own object below the switched-off parent, so all of them start when
        // the parent is switched on, with their references in place.
        mConfig = &managers.CreateChild("MConfig").AddBehaviour<MConfig>();
        mConfig->SetRecords(config);
        mConfig->StartContinent = map.Continent;
        mData = &managers.CreateChild("MData").AddBehaviour<MData>();
        if (withMeta) {
            mMeta = &managers.CreateChild("MMeta").AddBehaviour<MMeta>();
        }
        managers.SetActive(true);
        for (int i = 0; i < 30 && !(withMeta ? Managers::Resolve<MMeta>() != nullptr
                                             : Managers::Resolve<MData>() != nullptr);
             ++i) {
            Frames(1);
        }
        ASSERT_NE(Managers::Resolve<MData>(), nullptr);
        if (withMeta) {
            ASSERT_NE(Managers::Resolve<MMeta>(), nullptr);
        }
    }

    // Ends this launch without a quit (as if killed; switching off still saves, as on a device
    // whose scene is torn down) and makes a new engine on the same store, ready for Start.
    void Stop() {
        Relaunch();
        mConfig = nullptr;
        mData = nullptr;
        mMeta = nullptr;
    }
    // A new launch on the same store.
    void Restart(bool withMeta = true) {
        Stop();
        Start(withMeta);
    }

    std::string StoredRecord() const { return store.GetString("CD[0]", "<absent>"); }

    MapDefinition def = LoadTwoCities();
    ConfigSet config;
    TestContinent map;
    MConfig* mConfig = nullptr;
    MData* mData = nullptr;
    MMeta* mMeta = nullptr;
};

} // namespace wf::test
