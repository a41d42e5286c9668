// One frame of the real game as the headless recorder draws it: the whole default continent in
// view (sea, 30 area fills and outlines, 125 cities with circle and building, decorations, badges,
// and the UI canvases the launched game shows, whose calls ui_calls counts) plus 2 000 instanced
// quads standing in for cars and roads. Every country is opened (the developer switch
// OpenAllCountry in a copy of the content), so every city is drawn, not only those of the start
// area. The baseline draws the same frame with batching off, so every item is its own call.
// The recording device keeps a call's numbers, not its vertices, so the pair measures the
// renderer's own work (collecting, sorting, merging) and the calls' count: what batching saves in a
// real driver, per call, does not show here.
#include "framework/core/Manager.h"
#include "game/app/GameStartup.h"
#include "game/cars/LCCarMovement.h"
#include "game/cars/MSimWorld.h"
#include "game/config/MConfig.h"
#include "game/data/MData.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CContinent.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/render/components/InstancedMeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/store/PlayerStore.h"
#include "support/BenchDataFolder.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/ext/matrix_transform.hpp>
#include <iterator>
#include <stdexcept>
#include <string>

namespace wf {
namespace {

namespace fs = std::filesystem;

// Replaces from with to in a config file of a content copy (the switch must be there as shipped).
void SwitchInContent(const fs::path& content, const char* file, const std::string& from,
                     const std::string& to) {
    const fs::path path = content / "config" / file;
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        throw std::runtime_error(path.string() + " has no " + from + " to switch");
    }
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::trunc) << text;
}

// The shipped content copied beside the data folder, with every country open from the first launch.
fs::path OpenContinentContent(const fs::path& dataFolder) {
    const fs::path content = dataFolder / "content";
    fs::copy(WAYFARE_CONTENT_DIR, content, fs::copy_options::recursive);
    SwitchInContent(content, "DevConfig.json", "\"OpenAllCountry\": false", "\"OpenAllCountry\": true");
    return content;
}

// The map generator's continents the large-map cases play, made into the copy at start: not shipped.
struct GeneratedMap {
    int Countries, Areas, Cities;
};
constexpr GeneratedMap Map1200{8, 240, 1200};
constexpr GeneratedMap Map5000{16, 1000, 5000};

// As OpenContinentContent, with the continent replaced by the map generator's map (seed 5).
fs::path OpenLargeContinentContent(const fs::path& dataFolder, const GeneratedMap& map) {
    const fs::path content = OpenContinentContent(dataFolder);
    const std::string command = std::string(WAYFARE_MAPGEN) + " --seed 5 --countries " +
                                std::to_string(map.Countries) + " --areas " + std::to_string(map.Areas) +
                                " --cities " + std::to_string(map.Cities) + " --out '" +
                                (content / "map" / "continent_0.json").string() + "' > /dev/null";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("the map generator failed: " + command);
    }
    return content;
}

struct GameFrame {
    bench::BenchDataFolder data{"frame"};
    std::unique_ptr<GameStartup> game;

    GameFrame() {
        Log::SetEnabled(false);
        game = std::make_unique<GameStartup>(std::make_unique<HeadlessBackend>(), data.Path(),
                                             OpenContinentContent(data.Path()));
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

// --- The frame as the player's game runs it --------------------------------------------------------
//
// One whole engine frame (every update, the car world's passes and the map systems, then the drawing
// through the headless recorder), as the program runs it, with every country open: OpenAllCountry
// also puts every city at grade 3 and gives it its roads, so after the launch every city runs its
// three cars. The camera stays where the launch put it, on the start area at the usual zoom, as a
// player sees the map. The baseline is the same game with its cars taken off the road and no city
// sending any more: the same map, roads and UI, without the car world's work.

struct PlayedGame {
    bench::BenchDataFolder data{"played"};
    std::unique_ptr<GameStartup> game;
    MSimWorld* simWorld = nullptr;
    int cityCount = 0;

    // The shipped continent without a map, else the generated one; saveEveryLevel: each level
    // change saves the record at once (LevelSaveMinSeconds 0).
    explicit PlayedGame(const GeneratedMap* map, bool saveEveryLevel) {
        Log::SetEnabled(false);
        const fs::path content =
            map ? OpenLargeContinentContent(data.Path(), *map) : OpenContinentContent(data.Path());
        if (saveEveryLevel) {
            SwitchInContent(content, "CoreConfig.json", "\"LevelSaveMinSeconds\": 1",
                            "\"LevelSaveMinSeconds\": 0");
        }
        game = std::make_unique<GameStartup>(std::make_unique<HeadlessBackend>(), data.Path(), content);
        if (!game->Ok()) {
            throw std::runtime_error(game->Error());
        }
        game->GetEngine().RunFrames(600); // launched, and ten seconds of trips: every car out
        simWorld = Managers::Resolve<MSimWorld>();
        const MConfig* config = Managers::Resolve<MConfig>();
        if (!simWorld || !config || !config->StartContinent) {
            throw std::runtime_error("the game started without its car world or continent");
        }
        cityCount = config->StartContinent->CitiesCount;
    }
    ~PlayedGame() { game.reset(); } // the store is closed before its folder goes

    // Every car taken off the road, and no city sends another (until its grade changes).
    void StopAllCars() {
        for (int id = 0; id < cityCount; ++id) {
            if (CCity* city = simWorld->FindCity(id)) {
                for (const SoaEntity car : city->AssignedCarsEntities) {
                    simWorld->DeleteCarEntity(car);
                }
                city->AssignedCarsEntities.clear();
                city->CarsInTransitionCount = 0;
                city->AvailableCarsCount = 0;
            }
        }
        game->GetEngine().RunFrames(180); // the last income labels fade
    }
    std::size_t CarsOnTheRoad() { return simWorld->World().Pool<LCCarMovement>().Size(); }
    int CitiesAtTopGrade() {
        int count = 0;
        for (int id = 0; id < cityCount; ++id) {
            const CCity* city = simWorld->FindCity(id);
            count += city && city->Grade.Value() == CCity::MaxGrade ? 1 : 0;
        }
        return count;
    }
};

// What a frame does beside the game's own work: nothing, a save of the record as the 30-second
// save makes it, or a save at each level change.
enum class FrameKind { Played, WithSave, SaveEveryLevel };

void PlayedFrames(benchmark::State& state, const GeneratedMap* map, bool cars,
                  FrameKind kind = FrameKind::Played) {
    PlayedGame played(map, kind == FrameKind::SaveEveryLevel);
    if (!cars) {
        played.StopAllCars();
    }
    Engine& engine = played.game->GetEngine();
    MData* data = Managers::Resolve<MData>();
    if (kind == FrameKind::WithSave && !data) {
        state.SkipWithError("the game started without its data manager");
        return;
    }
    double worst = 0.0;
    for (auto _ : state) {
        if (kind == FrameKind::WithSave) {
            // The game saves every 30 seconds, not every frame: each frame starts with the store's
            // writer idle, as it is then, and its commit runs beside the frame measured.
            state.PauseTiming();
            PlayerStore::Get().WaitForWrites();
            state.ResumeTiming();
        }
        const auto begin = std::chrono::steady_clock::now();
        if (kind == FrameKind::WithSave) {
            data->SaveContinentData(); // as the 30-second save does, inside the frame: encode and queue
        }
        engine.RunFrame();
        worst = std::max(
            worst,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    state.counters["worst_ms"] = worst;
    const FrameStats& stats = played.game->Render().GetRenderer().Stats();
    state.counters["cities"] = played.cityCount;
    state.counters["cities_grade_3"] = played.CitiesAtTopGrade();
    state.counters["cars"] = double(played.CarsOnTheRoad());
    state.counters["draw_calls"] = stats.DrawCalls;
    state.counters["items"] = stats.Items;
    state.counters["instances"] = stats.Instances;
    if (cars && played.CarsOnTheRoad() == 0) {
        state.SkipWithError("no car on the road: the frame measured is not the one it claims");
    }
}

void BM_PlayedFrame_Default_CarsDriving(benchmark::State& state) {
    PlayedFrames(state, nullptr, true);
}
void BM_PlayedFrame_Default_NoCars_Baseline(benchmark::State& state) {
    PlayedFrames(state, nullptr, false);
}
void BM_PlayedFrame_1200Cities_CarsDriving(benchmark::State& state) {
    PlayedFrames(state, &Map1200, true);
}
void BM_PlayedFrame_1200Cities_NoCars_Baseline(benchmark::State& state) {
    PlayedFrames(state, &Map1200, false);
}
// The same picture on a map four times larger again: the frame should cost what the screen shows,
// so its baseline is the default continent's frame above (the aim is at most 1.25 times it), and
// worst_ms the longest frame measured.
void BM_PlayedFrame_5000Cities_CarsDriving(benchmark::State& state) {
    PlayedFrames(state, &Map5000, true);
}
// The same with every level change saved at once: on this map the level rises nearly every frame.
void BM_PlayedFrame_5000Cities_CarsDriving_SaveEveryLevel(benchmark::State& state) {
    PlayedFrames(state, &Map5000, true, FrameKind::SaveEveryLevel);
}
// A frame that saves the whole record of the large continent, every city at grade 3 and its
// cars driving; its baseline is the same frame without the save (the CarsDriving case above).
void BM_PlayedFrame_1200Cities_CarsDriving_WithSave(benchmark::State& state) {
    PlayedFrames(state, &Map1200, true, FrameKind::WithSave);
}

BENCHMARK(BM_PlayedFrame_Default_CarsDriving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayedFrame_Default_NoCars_Baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayedFrame_1200Cities_CarsDriving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayedFrame_1200Cities_NoCars_Baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayedFrame_5000Cities_CarsDriving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayedFrame_5000Cities_CarsDriving_SaveEveryLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayedFrame_1200Cities_CarsDriving_WithSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
} // namespace wf
