// The road systems' continent with city upgrades, the map camera on an input catcher, and a UI
// root whose manager builds the two map popups; pointers reach cities, popups and the empty map
// as a finger's would.
#pragma once

#include "framework/core/Triggerable.h"
#include "framework/ui/UIManager.h"
#include "game/map/systems/ESCityClick.h"
#include "game/map/systems/RoadSystemsFixture.h"
#include "game/ui/PIButton.h"
#include "game/ui/popups/UIPCityUpgradePopup.h"
#include "game/ui/popups/UIPCostPopup.h"
#include "platform/input/InputCatcher.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string>

namespace wf::test {

class PopupsFixture : public RoadSystemsFixture {
protected:
    PopupsFixture() {
        for (int c = 0; c < 5; ++c) {
            config.Visual->SpriteSets[SpriteSetColor(c)].CarSprite = "car_of_colour_" + std::to_string(c);
        }
    }
    ~PopupsFixture() override { engine.reset(); } // the manager's config goes after the engine

    void AddSystems(SceneObject& systems) override {
        RoadSystemsFixture::AddSystems(systems);
        cityClick = &systems.AddBehaviour<ESCityClick>();
    }
    bool SystemsReady() const override {
        return RoadSystemsFixture::SystemsReady() && cityClick->Initialized.Value();
    }

    // The continent with its start area open, the camera on its catcher, pointers and the popups.
    void StartWithPopups() {
        SceneObject& catcher = Make("InputCatcher");
        catcher.AddBehaviour<InputCatcher>();
        cameraSettings.InputCatcher = &catcher.AddBehaviour<Triggerable>();
        StartWithOpenAreas({});
        ListenToPointers();

        uiConfig = std::make_shared<UIConfig>();
        upgradePopup = nullptr;
        costPopup = nullptr;
        uiConfig->UIEntities.push_back({&UIPCityUpgradePopup::RegisterTemplate(), true});
        uiConfig->UIEntities.push_back({&UIPCostPopup::RegisterTemplate(), true});
        AddUiEntities(*uiConfig);
        SceneObject& ui = Make("UI");
        RectTransform::Of(ui).Stretch();
        ui.AddBehaviour<Canvas>();
        ui.AddBehaviour<CanvasScaler>();
        ui.AddBehaviour<GraphicRaycaster>();
        UIManager::Settings settings;
        settings.Config = uiConfig;
        settings.StartFaded = false;
        uiManager = &ui.AddBehaviour<UIManager>(settings);
        for (int i = 0; i < 60 && !(upgradePopup && costPopup); ++i) {
            Frames(1);
            upgradePopup = ui.GetBehaviour<UIManager>()->ResolveUIEntity<UIPCityUpgradePopup>();
            costPopup = ui.GetBehaviour<UIManager>()->ResolveUIEntity<UIPCostPopup>();
        }
        ASSERT_TRUE(upgradePopup && costPopup);
    }

    // More UI templates for the manager to build, after the two popups.
    virtual void AddUiEntities(UIConfig& /*config*/) {}

    // Ends this launch and wipes the store: the next StartWithPopups is a first launch again.
    void Wipe() {
        Stop();
        store.DeleteAll();
    }

    // Gives the city its first road as a player would: a drag to its neighbour, paid for.
    void ConnectByDrag(int from, int to) {
        Record().Money += mMeta->CalculateRoadCost(City(from), City(to));
        FingerDrag(from, to);
        Frames(2);
        ASSERT_GT(City(from).Grade.Value(), 0);
    }
    // Money as the player sees it, mirrored before the next look.
    void SetMoney(double money) {
        Record().Money = money;
        Settle();
    }

    // A finger's tap (press and lift) at a screen point, one frame each.
    void TapScreen(glm::vec2 screen) {
        PushPointer(*backend, PlatformEventType::PointerDown, 7, screen);
        Frames(1);
        PushPointer(*backend, PlatformEventType::PointerUp, 7, screen);
        Frames(1);
    }
    void TapCity(int id) { TapScreen(glm::vec2(mainCamera->Camera().WorldToScreenPoint(CityPos(id)))); }
    // A tap in the middle of a button (or of any UI element).
    void TapUi(const Behaviour& element) {
        const auto corners = RectTransform::Of(element.Object()).ScreenCorners();
        TapScreen((corners[0] + corners[2]) * 0.5f);
    }
    // A point of open map with nothing on it, below the start area's cities.
    glm::vec2 EmptyMap() { return glm::vec2(mainCamera->Camera().WorldToScreenPoint({2.0f, 0.4f, 0.0f})); }

    bool Shown(const SceneObject& o) const { return o.ActiveSelf(); }

    std::shared_ptr<UIConfig> uiConfig;
    UIManager* uiManager = nullptr;
    ESCityClick* cityClick = nullptr;
    UIPCityUpgradePopup* upgradePopup = nullptr;
    UIPCostPopup* costPopup = nullptr;
};

} // namespace wf::test
