// One frame of the real game as the headless recorder draws it: the whole default continent in
// view (sea, 30 area fills and outlines, 125 cities with circle and building, decorations, badges,
// and the UI canvases the launched game shows, whose calls ui_calls counts) plus 2 000 instanced
// quads standing in for cars and roads. Every country is opened (the developer switch
// OpenAllCountry in a copy of the content), so every city is drawn, not only those of the start
// area. The baseline draws the same frame with batching off, so every item is its own call.
#include "game/app/GameStartup.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/render/components/InstancedMeshRenderer.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <glm/ext/matrix_transform.hpp>
#include <iterator>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace wf {
namespace {

namespace fs = std::filesystem;

// A fresh data folder of the process, so the game starts as on a first launch.
fs::path BenchDataFolder() {
    fs::path folder = fs::temp_directory_path() / ("wayfare-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The shipped content copied beside the data folder, with every country open from the first launch.
fs::path OpenContinentContent(const fs::path& dataFolder) {
    const fs::path content = dataFolder / "content";
    fs::copy(WAYFARE_CONTENT_DIR, content, fs::copy_options::recursive);
    const fs::path dev = content / "config" / "DevConfig.json";
    std::ifstream in(dev);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string closed = "\"OpenAllCountry\": false";
    const std::size_t at = text.find(closed);
    if (at == std::string::npos) {
        throw std::runtime_error(dev.string() + " has no \"OpenAllCountry\": false to switch on");
    }
    text.replace(at, closed.size(), "\"OpenAllCountry\": true");
    std::ofstream(dev, std::ios::trunc) << text;
    return content;
}

struct GameFrame {
    fs::path dataFolder = BenchDataFolder();
    std::unique_ptr<GameStartup> game;

    GameFrame() {
        Log::SetEnabled(false);
        game = std::make_unique<GameStartup>(std::make_unique<HeadlessBackend>(), dataFolder,
                                             OpenContinentContent(dataFolder));
        if (!game->Ok()) {
            throw std::runtime_error(game->Error());
        }
        game->GetEngine().RunFrames(400); // loaded, launched, the camera move done
        auto& cars = game->GetEngine()
                         .Scenes()
                         .ActiveScene()
                         .CreateObject("Cars")
                         .AddBehaviour<InstancedMeshRenderer>();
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
        game.reset(); // the store is closed before its folder goes
        fs::remove_all(dataFolder);
    }

    void Draw() {
        game->Render().Scenes().Render(game->GetEngine().Scenes(), CameraBehaviour::Main()->Camera());
    }
};

void Frame(benchmark::State& state, bool batching) {
    GameFrame frame;
    frame.game->Render().GetRenderer().SetBatching(batching);
    for (auto _ : state) {
        frame.Draw();
    }
    const FrameStats& stats = frame.game->Render().GetRenderer().Stats();
    state.counters["draw_calls"] = stats.DrawCalls;
    state.counters["instanced_calls"] = stats.InstancedCalls;
    state.counters["ui_calls"] = stats.UiCalls;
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
