#include "game/services/AdMediationController.h"

#include "game/app/events/Events.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/AdsSdk.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/PlayerStore.h"

#include <gtest/gtest.h>

namespace wf::test {
namespace {

class AdMediationControllerTest : public ::testing::Test {
protected:
    AdMediationControllerTest() {
        Log::SetStderr(false);
        engine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>());
        readySub = Events::AdSdkInitialised().Subscribe([this] { ++ready; });
    }
    ~AdMediationControllerTest() override {
        readySub.Dispose();
        engine.reset();
        Log::SetStderr(true);
    }

    AdMediationController& Start(bool consentApplies) {
        AdsSdk::SetConsentApplies(consentApplies);
        SceneObject& obj = engine->Scenes().ActiveScene().CreateObject("MAds");
        auto& controller = obj.AddBehaviour<AdMediationController>();
        controller.ShowConsentPopup = [this] { ++popups; };
        return controller;
    }

    MemoryKeyValueStore store;
    PlayerStore::Scope installedStore{store};
    std::unique_ptr<Engine> engine;
    Subscription readySub;
    int ready = 0;
    int popups = 0;
};

TEST_F(AdMediationControllerTest, FirstStartAsksThenAcceptingStoresConsentAndReportsOnce) {
    auto& c = Start(true);
    engine->RunFrames(3);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(ready, 0);
    Events::GDPRAccepted().Execute();
    Events::GDPRAccepted().Execute(); // a second press counts once
    EXPECT_EQ(store.GetInt("GDRP", -1), 1);
    EXPECT_TRUE(AdsSdk::HasUserConsent());
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(c.Initialized().Value());
}

TEST_F(AdMediationControllerTest, StoredConsentOrConsentThatDoesNotApplySkipsThePopup) {
    struct Case {
        const char* what;
        bool stored;
        int storedValue;
        bool applies;
        int popups;
        int ready;
    };
    for (const Case& c :
         {Case{"accepted before", true, 1, true, 0, 1}, Case{"a stored 2 is no consent", true, 2, true, 1, 0},
          Case{"consent does not apply", false, 0, false, 0, 1}}) {
        engine.reset();
        store.DeleteAll();
        if (c.stored) {
            store.SetInt("GDRP", c.storedValue);
        }
        engine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>());
        popups = ready = 0;
        Start(c.applies);
        engine->RunFrames(3);
        EXPECT_EQ(popups, c.popups) << c.what;
        EXPECT_EQ(ready, c.ready) << c.what;
    }
    EXPECT_EQ(store.GetInt("GDRP", -1), 1); // "does not apply" stores consent without asking
}

TEST_F(AdMediationControllerTest, SwitchingTheControllerOffAndOnDoesNotStartTheSdkAgain) {
    auto& c = Start(false);
    engine->RunFrames(3);
    ASSERT_EQ(ready, 1);
    c.Object().SetActive(false);
    c.Object().SetActive(true);
    engine->RunFrames(3);
    EXPECT_EQ(ready, 1);
}

} // namespace
} // namespace wf::test
