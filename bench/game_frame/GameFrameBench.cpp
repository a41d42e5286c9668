// One frame of the real game as the headless recorder draws it: the whole default continent in
// view (sea, 30 area fills and outlines, 125 cities with circle and building, decorations, badges,
// the UI) plus 2 000 instanced quads standing in for cars and roads. The baseline draws the same
// frame with batching off, so every item is its own call.
#include "app/RenderHost.h"
#include "game/app/GameScenes.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/render/components/InstancedMeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/PlayerStore.h"

#include <benchmark/benchmark.h>
#include <glm/ext/matrix_transform.hpp>

namespace wf {
namespace {

struct GameFrame {
    MemoryKeyValueStore store;
    PlayerStore::Scope installedStore{store};
    std::unique_ptr<Engine> engine;
    std::unique_ptr<RenderHost> render;
    std::unique_ptr<GameScenes> scenes;

    GameFrame() {
        Log::SetEnabled(false);
        engine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>());
        render = std::make_unique<RenderHost>();
        std::string error;
        render->Start(*engine, error);
        scenes = std::make_unique<GameScenes>(*engine, WAYFARE_CONTENT_DIR);
        scenes->LoadFirstScene();
        engine->RunFrames(400); // loaded, launched, the camera move done
        auto& cars =
            engine->Scenes().ActiveScene().CreateObject("Cars").AddBehaviour<InstancedMeshRenderer>();
        for (int i = 0; i < 2000; ++i) {
            glm::mat4 m =
                glm::translate(glm::mat4(1.0f), {float(i % 50) - 25.0f, float(i / 50) - 20.0f, -0.1f});
            cars.Matrices.push_back(glm::scale(m, {0.4f, 0.22f, 1.0f}));
        }
        cars.Count = cars.Matrices.size();
        CameraBehaviour::Main()->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        CameraBehaviour::Main()->Camera().SetOrthographicSize(45.0f); // everything in view
    }
    ~GameFrame() {
        engine->NotifyQuit();
        scenes.reset();
        render.reset();
        engine.reset();
    }

    void Draw() { render->Scenes().Render(engine->Scenes(), CameraBehaviour::Main()->Camera()); }
};

void Frame(benchmark::State& state, bool batching) {
    GameFrame game;
    game.render->GetRenderer().SetBatching(batching);
    for (auto _ : state) {
        game.Draw();
    }
    const FrameStats& stats = game.render->GetRenderer().Stats();
    state.counters["draw_calls"] = stats.DrawCalls;
    state.counters["instanced_calls"] = stats.InstancedCalls;
    state.counters["items"] = stats.Items;
}

void BM_GameFrame_Batched(benchmark::State& state) {
    Frame(state, true);
}
void BM_GameFrame_Unbatched_Baseline(benchmark::State& state) {
    Frame(state, false);
}

BENCHMARK(BM_GameFrame_Batched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrame_Unbatched_Baseline)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace wf
