// One frame of the car world over 100 000 cars on the road, all in view, in five colours: the real
// LSCarDelay, LSCarMovement and LSCarView in a real SoaSystemGroup over the real MSimWorld's world,
// with the managers of the real game (started headless through GameStartup on the shipped
// content). One car in ten waits at its destination. The legs are long enough that no car arrives
// during a run (the benchmark fails if one does), so every frame does the same work.
//
// Beside it, in the same run:
// - the streaming limit (bench/support/StreamLimit.h) over the bytes the frame only reads, reads
//   and writes back, only writes, and reads again in a later pass, counted per record below;
//   bytes_per_second of the frame over that of its limit is its share of the limit;
// - the naive design: one scene object per car with a behaviour that moves it in OnUpdate and a
//   SpriteRenderer that draws it, a whole engine frame plus the scene's drawing.
// The "with submission" cases add handing the car batches to a Renderer over the recording device
// with geometry off (it keeps no copy: a null device), as the scene walk does each frame; the naive
// design draws through the same kind of device. allocs_per_frame counts every operator new of the
// timed frames, after one warm-up frame.
#include "CountingNew.h"
#include "framework/core/Manager.h"
#include "game/app/GameStartup.h"
#include "game/camera/MCamera.h"
#include "game/cars/LCCarDelay.h"
#include "game/cars/LCCarMovement.h"
#include "game/cars/LCCarView.h"
#include "game/cars/LSCarDelay.h"
#include "game/cars/LSCarMovement.h"
#include "game/cars/LSCarView.h"
#include "game/cars/MSimWorld.h"
#include "game/config/MConfig.h"
#include "game/config/VisualConfig.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/render/RecordingRenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/render/components/InstancedMeshRenderer.h"
#include "platform/render/components/SceneRenderer.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/soa/SoaSystemGroup.h"
#include "support/BenchDataFolder.h"
#include "support/StreamLimit.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace wf {
namespace {

constexpr int CarCount = 100000;
constexpr int WaitingEvery = 10; // one car in ten stands at its destination

// What one frame moves, per car, by what each pass does with the bytes (bench::PassBytes). A pass
// moves whole cache lines: a record sharing its lines with the next moves whole, and a record it
// changes a field of in every line it reads is read and written back whole.
constexpr std::size_t EntityBytes = sizeof(SoaEntity);
// One car in ten: its handle read, its wait read and written.
constexpr bench::PassBytes DelayPassBytes{EntityBytes, sizeof(LCCarDelay), 0, 0};
// The car's handle and the look-up in the waits' sparse array read; the movement record read and
// written (its position and clock change, and the record of 96 bytes shares its lines).
constexpr bench::PassBytes MovementPassBytes{EntityBytes + sizeof(std::uint32_t), sizeof(LCCarMovement), 0,
                                             0};
// The view records' handles read; the movement records' handles (to see that both pools hold the
// same cars in the same order) and the records read again (the position and the clock it reads lie
// in every line of a pair of records); the view record read and written (its last size); the
// matrix written.
constexpr bench::PassBytes ViewPassBytes{EntityBytes, sizeof(LCCarView), sizeof(glm::mat4),
                                         EntityBytes + sizeof(LCCarMovement)};
// Handing the batches to the renderer moves no bytes: it reads the matrices where the view wrote
// them when the frame ends (and the recording device here reads none), so both cases are measured
// against the same limit.
constexpr bench::PassBytes FrameBytes = MovementPassBytes + ViewPassBytes; // plus DelayPassBytes / 10
constexpr std::size_t FrameBytesPerCar = FrameBytes.Counted() + DelayPassBytes.Counted() / WaitingEvery;

void CountBytes(benchmark::State& state, std::size_t bytesPerCar) {
    state.SetItemsProcessed(state.iterations() * CarCount);
    state.SetBytesProcessed(state.iterations() * CarCount * static_cast<std::int64_t>(bytesPerCar));
}

// Reads the allocations of the timed loop: call Start before it and Finish after it.
class AllocationsPerFrame {
public:
    void Start() { _before = test::AllocationCount(); }
    void Finish(benchmark::State& state) const {
        state.counters["allocs_per_frame"] =
            double(test::AllocationCount() - _before) / double(std::max<std::int64_t>(state.iterations(), 1));
    }

private:
    long long _before = 0;
};

// A leg inside `view`: start, finish, how long it takes and how far the car is through it.
struct Leg {
    glm::vec3 Start;
    glm::vec3 Finish;
    float TravelTime;
    float Progress;
};

// Legs of 1000 to 2000 s at most 90 % done: over 100 s of frames before any car arrives.
std::vector<Leg> MakeLegs(const ViewRect& view) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> x(view.Min.x, view.Max.x);
    std::uniform_real_distribution<float> y(view.Min.y, view.Max.y);
    std::uniform_real_distribution<float> time(1000.0f, 2000.0f);
    std::uniform_real_distribution<float> progress(0.0f, 0.9f);
    std::vector<Leg> legs(CarCount);
    for (Leg& leg : legs) {
        leg = Leg{{x(random), y(random), 0.0f}, {x(random), y(random), 0.0f}, time(random), progress(random)};
    }
    return legs;
}

// --- The real car world -------------------------------------------------------------------------

class RealCarFrame {
public:
    RealCarFrame() : _data("cars") {
        Log::SetEnabled(false);
        _game = std::make_unique<GameStartup>(std::make_unique<HeadlessBackend>(), _data.Path(),
                                              WAYFARE_CONTENT_DIR);
        if (!_game->Ok()) {
            throw std::runtime_error(_game->Error());
        }
        _game->GetEngine().RunFrames(60); // loaded and launched
        auto* simWorld = Managers::Resolve<MSimWorld>();
        auto* camera = Managers::Resolve<MCamera>();
        auto* config = Managers::Resolve<MConfig>();
        if (!simWorld || !camera || !config) {
            throw std::runtime_error("the game started without its car world, camera or config manager");
        }
        _world = &simWorld->World();
        for (const auto& [color, set] : config->Visuals().SpriteSets) {
            _colors.push_back(int(color));
        }
        AddCars(camera->CullingBounds());
        _systems = std::make_unique<SoaSystemGroup>(*_world);
        _systems->SetShared(*simWorld);
        _systems->Add(_delay).Add(_movement).Add(_view);
        _systems->Init();
        _device.SetKeepGeometry(false);
    }
    ~RealCarFrame() {
        _systems.reset(); // the views' batch objects go while the scene is there
        _game.reset();
    }

    // The three passes, as the car world runs them in a frame.
    void Simulate() { _systems->Run(); }
    // The car batches handed to a renderer, as the scene walk hands them.
    void Submit() {
        _renderer.BeginFrame(CameraBehaviour::Main()->Camera());
        RenderContext context{_renderer, CameraBehaviour::Main()->Camera(), _scenes.Glyphs()};
        for (const int color : _colors) {
            if (const InstancedBatch* batch = _view.Batch(color); batch && batch->MeshRenderer()) {
                batch->MeshRenderer()->Submit(context);
            }
        }
        _renderer.EndFrame();
    }

    // Cars drawn in the last frame, over all colours.
    std::size_t Drawn() const {
        std::size_t drawn = 0;
        for (const int color : _colors) {
            if (const InstancedBatch* batch = _view.Batch(color)) {
                drawn += batch->Count();
            }
        }
        return drawn;
    }
    // True while every car is still on its first leg, waiting or not, as placed.
    bool Unchanged() {
        return _world->Pool<LCCarMovement>().Size() == std::size_t(CarCount) &&
               _world->Pool<LCCarDelay>().Size() == std::size_t(CarCount / WaitingEvery);
    }
    int InstancedCalls() const { return _renderer.Stats().InstancedCalls; }

private:
    void AddCars(const ViewRect& bounds) {
        const std::vector<Leg> legs = MakeLegs(bounds);
        for (int i = 0; i < CarCount; ++i) {
            const Leg& leg = legs[std::size_t(i)];
            LCCarMovement movement;
            movement.StartPos = leg.Start;
            movement.FinishPos = leg.Finish;
            movement.SetTravelTime(leg.TravelTime);
            movement.CurrentTravelTime = leg.Progress * leg.TravelTime;
            movement.Position = leg.Start + (leg.Finish - leg.Start) * leg.Progress;
            movement.TripIncome = 10.0;
            movement.BackTripStartPos = leg.Finish;
            movement.BackTripFinishPos = leg.Start;
            movement.ParentCity = 0;
            movement.TripCity = 1;
            const SoaEntity car = _world->NewEntity();
            _world->Add<LCCarMovement>(car, movement);
            LCCarView& view = _world->Add<LCCarView>(car);
            view.ColorIndex = _colors[std::size_t(i) % _colors.size()];
            view.SetRotation(leg.Finish - leg.Start);
            if (i % WaitingEvery == 0) {
                _world->Add<LCCarDelay>(car, LCCarDelay{1.0e6f, 0.0f});
            }
        }
    }

    bench::BenchDataFolder _data;
    std::unique_ptr<GameStartup> _game;
    SoaWorld* _world = nullptr;
    std::vector<int> _colors;
    LSCarDelay _delay; // before the group, which observes them until it is destroyed
    LSCarMovement _movement;
    LSCarView _view;
    std::unique_ptr<SoaSystemGroup> _systems;
    RecordingRenderDevice _device;
    Renderer _renderer{_device};
    SceneRenderer _scenes{_renderer};
};

void RunRealFrames(benchmark::State& state, bool submit) {
    RealCarFrame frame;
    frame.Simulate(); // warm: the batches are made and grown to this crowd
    if (submit) {
        frame.Submit();
    }
    AllocationsPerFrame allocations;
    allocations.Start();
    for (auto _ : state) {
        frame.Simulate();
        if (submit) {
            frame.Submit();
        }
        benchmark::ClobberMemory();
    }
    allocations.Finish(state);
    if (!frame.Unchanged()) {
        state.SkipWithError("a car arrived or left its wait during the run: the frames were not alike");
    }
    if (frame.Drawn() != std::size_t(CarCount)) {
        state.SkipWithError("not every car was drawn");
    }
    state.counters["cars_drawn"] = double(frame.Drawn());
    if (submit) {
        state.counters["instanced_calls"] = frame.InstancedCalls();
    }
    CountBytes(state, FrameBytesPerCar);
}

void BM_CarFrame_Systems(benchmark::State& state) {
    RunRealFrames(state, false);
}
BENCHMARK(BM_CarFrame_Systems)->Unit(benchmark::kMillisecond);

void BM_CarFrame_SystemsAndSubmission(benchmark::State& state) {
    RunRealFrames(state, true);
}
BENCHMARK(BM_CarFrame_SystemsAndSubmission)->Unit(benchmark::kMillisecond);

// --- (a) The streaming limit over the same bytes ----------------------------------------------------

void BM_StreamLimit_CarFrameBytes(benchmark::State& state) {
    bench::StreamPass(state, FrameBytes * CarCount + DelayPassBytes * (CarCount / WaitingEvery));
}
BENCHMARK(BM_StreamLimit_CarFrameBytes)->Unit(benchmark::kMillisecond);

// --- (b) The naive design: a scene object per car -----------------------------------------------

// A car that moves itself along its leg every update and grows and shrinks over it, as LSCarView
// sizes the real ones; its SpriteRenderer draws it.
class NaiveCar final : public Behaviour {
public:
    Leg Trip{};
    float CurrentTravelTime = 0.0f;
    const AnimationCurve* SizeCurve = nullptr;

    void OnUpdate() override {
        CurrentTravelTime += Time::DeltaTime();
        const float t = std::clamp(CurrentTravelTime / Trip.TravelTime, 0.0f, 1.0f);
        Transform& transform = GetTransform();
        transform.SetPosition(Trip.Start + (Trip.Finish - Trip.Start) * t);
        const float length = Settings.CarScaleMultiplier * SizeCurve->Evaluate(t);
        transform.SetLocalScale({length, LSCarView::CarAspect * length, 1.0f});
    }

    inline static const LSCarViewSettings Settings{};
};

void BM_NaiveSceneObjectPerCar_Baseline(benchmark::State& state) {
    Log::SetEnabled(false);
    Engine engine(std::make_unique<HeadlessBackend>());
    OrthographicCamera camera;
    camera.SetScreenSize({1080, 1920});
    camera.SetOrthographicSize(40.0f);
    camera.Position = {0.0f, 0.0f, -10.0f};
    const ViewRect view{{-20.0f, -35.0f}, {20.0f, 35.0f}}; // inside the camera's view
    const std::vector<Leg> legs = MakeLegs(view);
    Scene& scene = engine.Scenes().ActiveScene();
    for (int i = 0; i < CarCount; ++i) {
        SceneObject& object = scene.CreateObject("Car");
        auto& car = object.AddBehaviour<NaiveCar>();
        car.Trip = legs[std::size_t(i)];
        car.CurrentTravelTime = car.Trip.Progress * car.Trip.TravelTime;
        car.SizeCurve = &NaiveCar::Settings.CarSizeCurve;
        object.GetTransform().SetRotation(glm::angleAxis(
            std::atan2(car.Trip.Finish.y - car.Trip.Start.y, car.Trip.Finish.x - car.Trip.Start.x),
            glm::vec3(0.0f, 0.0f, 1.0f)));
        object.AddBehaviour<SpriteRenderer>().SetSize({1.0f, 1.0f});
    }
    RecordingRenderDevice device;
    device.SetKeepGeometry(false);
    Renderer renderer(device);
    SceneRenderer scenes(renderer);
    engine.RunFrame(); // every car started
    scenes.Render(engine.Scenes(), camera);
    AllocationsPerFrame allocations;
    allocations.Start();
    for (auto _ : state) {
        engine.RunFrame();
        scenes.Render(engine.Scenes(), camera);
    }
    allocations.Finish(state);
    if (scenes.LastSubmitted() != CarCount) {
        state.SkipWithError("not every naive car was drawn");
    }
    state.counters["cars_drawn"] = scenes.LastSubmitted();
    state.counters["draw_calls"] = renderer.Stats().DrawCalls;
    state.SetItemsProcessed(state.iterations() * CarCount);
}
BENCHMARK(BM_NaiveSceneObjectPerCar_Baseline)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wf
