/*
 * Runs the controller through the ad consent flow and watches the result from outside: its consent
 * state, the keys left in the store and the number of AdSdkInitialised events. Each launch sets
 * whether consent applies, adds the controller and lets a few frames pass before checking. The
 * event counter belongs to the fixture, so tests that launch repeatedly zero it each time.
 */
#include "game/services/AdMediationController.h"

#include "game/app/events/Events.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/AdsSdk.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace wf::test {
namespace {

class AdMediationControllerTest : public EngineTest {
protected:
    // Subscribes before a controller exists, so an initialisation in its very first frames is
    // counted too.
    AdMediationControllerTest() {
        readySub = Events::AdSdkInitialised().Subscribe([this] { ++ready; });
    }
    // The handler writes to this fixture through its captured pointer, so it must be removed
    // before the fixture goes.
    ~AdMediationControllerTest() override { readySub.Dispose(); }

    AdMediationController& Start(bool consentApplies) {
        // Set before the behaviour is added, so the controller finds the flag in place from its
        // start.
        AdsSdk::SetConsentApplies(consentApplies);
        SceneObject& obj = Make("MAds");
        return obj.AddBehaviour<AdMediationController>();
    }

    Subscription readySub;
    int ready = 0;
};

TEST_F(AdMediationControllerTest, FirstStartWaitsForTheAnswerAndTakesOnlyTheFirst) {
    struct Case {
        const char* what;
        Signal<>& (*answer)();
        Signal<>& (*other)();
        const char* storedKey;
        ConsentState consent;
    };
    for (const Case& c :
         {Case{"accepted", &Events::GDPRAccepted, &Events::GDPRRefused, "GDRP", ConsentState::Granted},
          Case{"refused", &Events::GDPRRefused, &Events::GDPRAccepted, "GDRPRefused",
               ConsentState::Refused}}) {
        // The old engine goes before the store is cleared, so nothing still running from the
        // previous case can leave a key behind for the next launch.
        engine.reset();
        store.DeleteAll();
        Relaunch();
        ready = 0;
        auto& controller = Start(true);
        engine->RunFrames(3);
        EXPECT_EQ(controller.Consent().Value(), ConsentState::Pending) << c.what;
        EXPECT_EQ(ready, 0) << c.what;
        c.answer().Execute();
        c.answer().Execute(); // a second press counts once
        c.other().Execute();  // and the other button no more
        EXPECT_EQ(store.GetInt(c.storedKey, -1), 1) << c.what;
        // One key in all: the later press of the other button has not stored its own answer beside
        // the first.
        EXPECT_EQ(store.Size(), 1u) << c.what;
        EXPECT_EQ(AdsSdk::HasUserConsent(), c.consent == ConsentState::Granted) << c.what;
        EXPECT_EQ(controller.Consent().Value(), c.consent) << c.what;
        EXPECT_EQ(ready, 1) << c.what;
        EXPECT_TRUE(controller.Initialized().Value()) << c.what;
    }
}

TEST_F(AdMediationControllerTest, StoredConsentOrConsentThatDoesNotApplySkipsThePopup) {
    struct Case {
        const char* what;
        const char* storedKey;
        int storedValue;
        bool applies;
        ConsentState consent;
        int ready;
    };
    for (const Case& c : {Case{"accepted before", "GDRP", 1, true, ConsentState::Granted, 1},
                          Case{"refused before", "GDRPRefused", 1, true, ConsentState::Refused, 1},
                          Case{"a stored 2 is no consent", "GDRP", 2, true, ConsentState::Pending, 0},
                          Case{"consent does not apply", nullptr, 0, false, ConsentState::Granted, 1}}) {
        engine.reset();
        store.DeleteAll();
        if (c.storedKey) {
            store.SetInt(c.storedKey, c.storedValue);
        }
        Relaunch();
        ready = 0;
        auto& controller = Start(c.applies);
        engine->RunFrames(3);
        EXPECT_EQ(controller.Consent().Value(), c.consent) << c.what;
        EXPECT_EQ(ready, c.ready) << c.what;
    }
    // Reads the store as the last case left it. That case began with no keys, so the 1 was written
    // by the controller; a case added after it would change what this line checks.
    EXPECT_EQ(store.GetInt("GDRP", -1), 1); // "does not apply" stores consent without asking
}

TEST_F(AdMediationControllerTest, SwitchingTheControllerOffAndOnDoesNotStartTheSdkAgain) {
    auto& c = Start(false);
    engine->RunFrames(3);
    // Without one completed start, an unchanged count after the switch would prove nothing.
    ASSERT_EQ(ready, 1);
    c.Object().SetActive(false);
    c.Object().SetActive(true);
    engine->RunFrames(3);
    EXPECT_EQ(ready, 1);
}

} // namespace
} // namespace wf::test
