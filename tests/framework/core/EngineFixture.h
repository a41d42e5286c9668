// A headless engine for tests of behaviours, managers and routines.
#pragma once

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/PlayerStore.h"

#include <gtest/gtest.h>
#include <memory>

namespace wf::test {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        Log::SetStderr(false);
        auto b = std::make_unique<HeadlessBackend>();
        backend = b.get();
        engine = std::make_unique<Engine>(std::move(b));
        PlayerStore::Set(&store);
    }
    ~EngineFixture() override {
        engine.reset();
        PlayerStore::Set(nullptr);
        Log::SetStderr(true);
    }

    Scene& ActiveScene() { return engine->Scenes().ActiveScene(); }
    SceneObject& Make(const std::string& name) { return ActiveScene().CreateObject(name); }
    void Frames(int n) { engine->RunFrames(n); }
    // Runs frames until `seconds` of simulated time have passed.
    void Seconds(double seconds) { Frames(int(seconds * 60.0 + 0.5)); }

    LogCapture log; // before the engine: it sees the engine's shut-down lines too
    MemoryKeyValueStore store;
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<Engine> engine;
};

} // namespace wf::test
