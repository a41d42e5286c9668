// One movement pass over 100 000 cars in the struct-of-arrays world, beside the same pass over
// plain std::vector arrays of the same structs, and beside the limit any pass over those bytes
// meets: a plain read-and-write loop over as many bytes (which fits in the last-level cache, as the
// cars do) and over a working set eight times the size of a 32 MiB last-level cache (main memory).
// Each car pass runs again over 1 000 000 cars, whose records only main memory holds.
//
// Every pass counts the bytes it moves, reads and writes apart: a car's records are read and, since
// every cache line of them is written to, written back. So bytes_per_second of a car pass over
// 100 000 cars divided by that of StreamLimit_ReadWrite_CarBytes is the share of the streaming
// limit it reaches, and over 1 000 000 cars that of StreamLimit_ReadWrite_BeyondLastLevelCache.
#include "platform/soa/SoaWorld.h"
#include "support/StreamLimit.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

constexpr int CarCount = 100000;
// Cars whose records (64 bytes each) fill twice a 32 MiB last-level cache, so a pass over them
// streams from main memory, to be set beside the limit beyond the last-level cache. (About as
// many as a world holds: an entity handle has 20 bits of index.)
constexpr int BeyondCacheCarCount = 1000000;

// Every car pass runs over CarCount cars (in cache) and BeyondCacheCarCount (main memory).
void CarCounts(benchmark::internal::Benchmark* bench) {
    bench->Arg(CarCount)->Arg(BeyondCacheCarCount);
}

// The size of a car's movement record: position, direction, speed and trip progress.
struct Movement {
    float Position[3];
    float Direction[3];
    float Speed;
    float Progress;
    float TravelTime;
    float CurrentTravelTime;
};
static_assert(sizeof(Movement) == 40);

struct View {
    float Rotation[4];
    float Scale;
    int ColorIndex;
};

struct Waiting {
    float Delay;
    float TimePassed;
};

Movement MakeMovement(int i) {
    const float f = static_cast<float>(i % 97);
    return Movement{{f, -f, 0.0f}, {0.6f, 0.8f, 0.0f}, 1.0f + f * 0.01f, 0.0f, 3.0f + f * 0.02f, 0.0f};
}

inline void Step(Movement& m, float dt) {
    m.CurrentTravelTime += dt;
    m.Progress = std::min(m.CurrentTravelTime / m.TravelTime, 1.0f);
    const float distance = m.Speed * dt;
    m.Position[0] += m.Direction[0] * distance;
    m.Position[1] += m.Direction[1] * distance;
    m.Position[2] += m.Direction[2] * distance;
}

// The frame's time step, read once as a system reads it from the clock: a value the compiler
// cannot fold, held in a register. (Through DoNotOptimize it stayed tied to a stack slot that the
// passes reloaded for every car, and that load, queued behind the car's stores, sometimes chained
// the divisions of successive cars: the same pass ran at two speeds from one process to the next.)
float FrameStep() {
    static volatile float clock = 0.016f;
    return clock;
}

// readPerCar are the bytes a pass reads of a car; writtenPerCar those it writes back.
void Finish(benchmark::State& state, std::size_t readPerCar, std::size_t writtenPerCar) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0) *
                            static_cast<std::int64_t>(readPerCar + writtenPerCar));
}

// --- The limit: a plain read-and-write pass (bench/support/StreamLimit.h) -----------------------

// As many bytes as the two-record car pass moves (Movement and View of every car).
void BM_StreamLimit_ReadWrite_CarBytes(benchmark::State& state) {
    wf::bench::StreamReadWrite(state, CarCount * (sizeof(Movement) + sizeof(View)));
}
BENCHMARK(BM_StreamLimit_ReadWrite_CarBytes);

// 256 MiB: no last-level cache holds it, so this is what main memory gives.
void BM_StreamLimit_ReadWrite_BeyondLastLevelCache(benchmark::State& state) {
    wf::bench::StreamReadWrite(state, std::size_t{256} << 20);
}
BENCHMARK(BM_StreamLimit_ReadWrite_BeyondLastLevelCache)->Unit(benchmark::kMillisecond);

// --- One include: Movement --------------------------------------------------------------------

void BM_Move_PlainVector(benchmark::State& state) {
    std::vector<Movement> cars;
    for (int i = 0; i < state.range(0); ++i) {
        cars.push_back(MakeMovement(i));
    }
    const float dt = FrameStep();
    for (auto _ : state) {
        for (Movement& m : cars) {
            Step(m, dt);
        }
        benchmark::ClobberMemory();
    }
    Finish(state, sizeof(Movement), sizeof(Movement));
}
BENCHMARK(BM_Move_PlainVector)->Apply(CarCounts);

void BM_Move_SoaWorld(benchmark::State& state) {
    wf::SoaWorld world(1024);
    for (int i = 0; i < state.range(0); ++i) {
        world.Add<Movement>(world.NewEntity(), MakeMovement(i));
    }
    auto cars = world.Filter<wf::SoaInclude<Movement>>();
    const float dt = FrameStep();
    for (auto _ : state) {
        cars.Each([dt](Movement& m) { Step(m, dt); });
        benchmark::ClobberMemory();
    }
    Finish(state, sizeof(Movement), sizeof(Movement));
}
BENCHMARK(BM_Move_SoaWorld)->Apply(CarCounts);

// --- Two includes: Movement and View, every car has both ---------------------------------------

void BM_MoveView_PlainVector(benchmark::State& state) {
    std::vector<Movement> moves;
    std::vector<View> views;
    for (int i = 0; i < state.range(0); ++i) {
        moves.push_back(MakeMovement(i));
        views.push_back(View{{0, 0, 0, 1}, 1.0f, i % 5});
    }
    const float dt = FrameStep();
    for (auto _ : state) {
        for (std::size_t i = 0; i < moves.size(); ++i) {
            Step(moves[i], dt);
            views[i].Scale = 0.5f + moves[i].Progress;
        }
        benchmark::ClobberMemory();
    }
    Finish(state, sizeof(Movement) + sizeof(View), sizeof(Movement) + sizeof(View));
}
BENCHMARK(BM_MoveView_PlainVector)->Apply(CarCounts);

void BM_MoveView_SoaWorld(benchmark::State& state) {
    wf::SoaWorld world(1024);
    for (int i = 0; i < state.range(0); ++i) {
        const wf::SoaEntity e = world.NewEntity();
        world.Add<Movement>(e, MakeMovement(i));
        world.Add<View>(e, View{{0, 0, 0, 1}, 1.0f, i % 5});
    }
    auto cars = world.Filter<wf::SoaInclude<Movement, View>>();
    const float dt = FrameStep();
    for (auto _ : state) {
        cars.Each([dt](Movement& m, View& v) {
            Step(m, dt);
            v.Scale = 0.5f + m.Progress;
        });
        benchmark::ClobberMemory();
    }
    Finish(state, sizeof(Movement) + sizeof(View), sizeof(Movement) + sizeof(View));
}
BENCHMARK(BM_MoveView_SoaWorld)->Apply(CarCounts);

// --- Include Movement, exclude Waiting: one car in ten waits, as at a destination ---------------

void BM_MoveSkipWaiting_PlainVector(benchmark::State& state) {
    std::vector<Movement> moves;
    std::vector<std::uint8_t> waiting;
    for (int i = 0; i < state.range(0); ++i) {
        moves.push_back(MakeMovement(i));
        waiting.push_back(i % 10 == 0 ? 1 : 0);
    }
    const float dt = FrameStep();
    for (auto _ : state) {
        for (std::size_t i = 0; i < moves.size(); ++i) {
            if (!waiting[i]) {
                Step(moves[i], dt);
            }
        }
        benchmark::ClobberMemory();
    }
    Finish(state, sizeof(Movement) + 1, sizeof(Movement));
}
BENCHMARK(BM_MoveSkipWaiting_PlainVector)->Apply(CarCounts);

void BM_MoveSkipWaiting_SoaWorld(benchmark::State& state) {
    wf::SoaWorld world(1024);
    for (int i = 0; i < state.range(0); ++i) {
        const wf::SoaEntity e = world.NewEntity();
        world.Add<Movement>(e, MakeMovement(i));
        if (i % 10 == 0) {
            world.Add<Waiting>(e, Waiting{2.0f, 0.0f});
        }
    }
    auto cars = world.Filter<wf::SoaInclude<Movement>, wf::SoaExclude<Waiting>>();
    const float dt = FrameStep();
    for (auto _ : state) {
        cars.Each([dt](Movement& m) { Step(m, dt); });
        benchmark::ClobberMemory();
    }
    Finish(state, sizeof(Movement) + 1, sizeof(Movement));
}
BENCHMARK(BM_MoveSkipWaiting_SoaWorld)->Apply(CarCounts);

} // namespace
