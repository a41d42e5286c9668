// The one base fixture of tests that run behaviours, managers, coroutines and whole frames in a
// headless engine, from the scene graph's own tests up to the game's managers.
//
// Owns, in this order, a log capture (stderr kept quiet while the test runs; a test reads `log`
// for the lines it expects), a memory store installed as the player's store for the fixture's
// life, and the engine with its headless backend (`backend` moves the clock and pushes events).
// The engine goes first on tear-down, so its shut-down lines are still captured and its last saves
// land in the store. A fixture with its own parts that the engine's objects point at resets
// `engine` in its destructor, so those objects go while the parts are still there.
#pragma once

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/PlayerStore.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace wf::test {

class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(glm::ivec2 screen = {1080, 1920}) : _screen(screen) {
        ::wf::Log::SetStderr(false);
        engine = MakeHeadlessEngine(backend, _screen);
    }
    ~EngineTest() override {
        engine.reset();
        ::wf::Log::SetStderr(true);
    }

    // The scene new objects go into.
    Scene& ActiveScene() { return engine->Scenes().ActiveScene(); }
    // A new root object in the active scene.
    SceneObject& Make(const std::string& name) { return ActiveScene().CreateObject(name); }
    // Runs n whole frames.
    void Frames(int n) { engine->RunFrames(n); }
    // Runs frames until `seconds` of simulated time have passed (60 frames a second).
    void Seconds(double seconds) { Frames(int(seconds * 60.0 + 0.5)); }
    // Ends this engine and makes a new one on the same store and screen, as a new launch does.
    void Relaunch() {
        engine.reset();
        engine = MakeHeadlessEngine(backend, _screen);
    }

    LogCapture log; // before the engine: it sees the engine's shut-down lines too
    MemoryKeyValueStore store;
    PlayerStore::Scope installedStore{store}; // outlives the engine: its last saves land here
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<Engine> engine;

private:
    glm::ivec2 _screen;
};

} // namespace wf::test
