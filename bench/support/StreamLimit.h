// StreamLimit: the true floor of any pass that reads and writes a number of bytes, for the
// benchmarks to set their passes beside in the same run.
//
// Every float of a buffer is read, changed and written back, four 16-byte vectors at a time
// (written with the compiler's vector types: at -O2 it would not vectorise a plain loop with a
// remainder). Bytes are counted as read plus written, as the passes they are compared with count
// theirs, so bytes_per_second of a pass divided by that of the limit is its share of the limit.
#pragma once

#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace wf::bench {

using Floats4 = float __attribute__((vector_size(16)));

// One benchmark of the limit over a buffer of `bytes` (read, then written: 2 x bytes counted).
inline void StreamReadWrite(benchmark::State& state, std::size_t bytes) {
    constexpr std::size_t Unroll = 4;
    std::vector<Floats4> data(bytes / sizeof(Floats4) / Unroll * Unroll, Floats4{1.0f, 1.0f, 1.0f, 1.0f});
    float dt = 0.016f;
    benchmark::DoNotOptimize(dt);
    const Floats4 step{dt, dt, dt, dt};
    for (auto _ : state) {
        Floats4* p = data.data();
        const std::size_t n = data.size();
        for (std::size_t i = 0; i < n; i += Unroll) {
            p[i] += step;
            p[i + 1] += step;
            p[i + 2] += step;
            p[i + 3] += step;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(2 * data.size() * sizeof(Floats4)));
}

} // namespace wf::bench
