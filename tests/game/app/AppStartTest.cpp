/*
 * Checks two parts of the application's start: which switches leave the log on, and how long the
 * loading screen stays up. The flow tests run a headless engine with a small loader scene and main
 * scene, and step it by counted frames. The loader outlives its own scene, brings up the main
 * scene, and fades away once both the application and the advertising start have reported. The
 * tests hold back one signal or send it early to show that neither the order nor a delay breaks
 * this.
 */
#include "framework/core/DontDestroyOnSceneLoad.h"
#include "game/app/AppCore.h"
#include "game/app/AppLoader.h"
#include "game/config/DevConfig.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/AdsSdk.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace wf::test {
namespace {

TEST(AppCoreTest, LogSwitchesApplyInTheirOrderAndForcedEnableWins) {
    struct Case {
        bool developmentBuild, devPanel, forceDisable, forceEnable;
        bool logOn;
    };
    const Case cases[] = {
        {false, false, false, false, false}, // a release build goes quiet
        {true, false, false, false, true},   // a development build keeps its log
        {false, true, false, false, true},   // so does a build with the developer panel
        {true, false, true, false, false},   // unless logging is forced off
        {false, false, true, true, true},    // forcing it on wins over everything
        {false, false, false, true, true},
    };
    for (const Case& c : cases) {
        // Every row starts with the log on, so a quiet result comes from this row's switches and
        // not from the row before.
        Log::SetEnabled(true);
        DevConfig dev;
        dev.EnableDevPanel = c.devPanel;
        dev.ForceDebugLogDisable = c.forceDisable;
        dev.ForceDebugLogEnable = c.forceEnable;
        AppCore::ApplyLogSwitches(dev, c.developmentBuild);
        EXPECT_EQ(Log::Enabled(), c.logOn)
            << c.developmentBuild << c.devPanel << c.forceDisable << c.forceEnable;
    }
    // The log switch is shared by the whole process, so it is put back for the tests that follow.
    Log::SetEnabled(true);
}

TEST(AppLoaderTest, LoadingTextCyclesOneToThreeDots) {
    EXPECT_EQ(AppLoader::LoadingTextFor(0), "加载 .");
    EXPECT_EQ(AppLoader::LoadingTextFor(1), "加载 ..");
    EXPECT_EQ(AppLoader::LoadingTextFor(2), "加载 ...");
    EXPECT_EQ(AppLoader::LoadingTextFor(3), "加载 .");
}

// A loader scene and a main scene whose only content says when the application is initialised.
class AppLoaderFlowTest : public ::testing::Test {
protected:
    // Reads the fixture's flag through a pointer, and only in OnStart: a test may change the flag
    // after the builders are registered, but must do so before the main scene starts.
    struct Initialiser : Behaviour {
        bool* initialiseAtStart;
        explicit Initialiser(bool* flag) : initialiseAtStart(flag) {}
        void OnStart() override {
            if (*initialiseAtStart) {
                AppCore::AppInitialized().SetValue(true);
            }
        }
    };

    AppLoaderFlowTest() {
        Log::SetStderr(false);
        auto b = std::make_unique<HeadlessBackend>();
        engine = std::make_unique<Engine>(std::move(b));
        // The flag lives outside the engine, so a true left by an earlier test would let the
        // loader go without waiting for this main scene.
        AppCore::AppInitialized().SetSilently(false);
        engine->Scenes().RegisterBuilder("MainScene", [this](Scene& s) {
            s.CreateObject("Main").AddBehaviour<Initialiser>(&initialiseInMainScene);
        });
        engine->Scenes().RegisterBuilder("Loader", [this](Scene& s) {
            SceneObject& root = s.CreateObject("AppLoader");
            // Keeps the root alive when the main scene replaces the loader's scene. The fixture's
            // group and text pointers point into this root, so tests may read them only until the
            // loader goes.
            root.AddBehaviour<DontDestroyOnSceneLoad>();
            group = &root.AddBehaviour<CanvasGroup>();
            text = &root.CreateChild("Text").AddBehaviour<Text>();
            text->SetText("...");
            auto& loader = root.AddBehaviour<AppLoader>();
            loader.LoadingText = text;
            loader.Group = group;
        });
    }
    ~AppLoaderFlowTest() override {
        // The engine goes first, so that anything logged during its teardown still stays off
        // stderr.
        engine.reset();
        Log::SetStderr(true);
    }

    bool LoaderGone() const { return engine->Scenes().FindBehaviour<AppLoader>(true) == nullptr; }

    bool initialiseInMainScene = true;
    std::unique_ptr<Engine> engine;
    CanvasGroup* group = nullptr;
    Text* text = nullptr;
};

TEST_F(AppLoaderFlowTest, ShowsDotsLoadsTheMainSceneWaitsForBothSignalsThenFadesAndGoes) {
    engine->Scenes().LoadScene("Loader");
    engine->RunFrames(17); // 0.28 s: the scene's own text is still up
    EXPECT_EQ(text->GetText(), "...");
    // 17 + 4 = 21 frames, of which 20 have a length: 20 / 60 = 0.33 s.
    engine->RunFrames(4); // past 0.3 s (the first frame has no length)
    EXPECT_EQ(text->GetText(), "加载 .");
    EXPECT_NE(engine->Scenes().ActiveScene().Name(), "Loader"); // the main scene replaced it
    // The main scene has set its flag by now, so the advertising start is the one signal still
    // missing.
    engine->RunFrames(60);
    EXPECT_FALSE(LoaderGone()) << "no advertising start-up yet";
    EXPECT_FLOAT_EQ(group->Alpha, 1.0f);
    EXPECT_TRUE(AppLoader::Covers()) << "the main scene is up, but nothing of it shows";

    AdsSdk::Initialize();
    engine->RunFrames(3);
    EXPECT_LT(group->Alpha, 1.0f); // fading
    EXPECT_FALSE(AppLoader::Covers()) << "the map shows through the fade";
    engine->RunFrames(40);
    EXPECT_TRUE(LoaderGone());
    EXPECT_FALSE(AppLoader::Covers());
}

TEST_F(AppLoaderFlowTest, AnAdvertisingStartBeforeTheMainSceneIsNotWaitedForAgain) {
    AdsSdk::Initialize(); // reports on the next frame, while the loader is still loading
    engine->Scenes().LoadScene("Loader");
    engine->RunFrames(60);
    EXPECT_TRUE(LoaderGone());
}

TEST_F(AppLoaderFlowTest, WithoutAppInitializedTheLoaderStays) {
    initialiseInMainScene = false;
    AdsSdk::Initialize();
    engine->Scenes().LoadScene("Loader");
    // About 5 s, five times the 60 frames that suffice in the test above when both signals come.
    engine->RunFrames(300);
    EXPECT_FALSE(LoaderGone());
    AppCore::AppInitialized().SetValue(true); // already true when the loader looks: straight on
    engine->RunFrames(40);
    EXPECT_TRUE(LoaderGone());
}

} // namespace
} // namespace wf::test
