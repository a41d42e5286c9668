// StreamLimit: the true floor of any pass that reads and writes a number of bytes, for the
// benchmarks to set their passes beside in the same run.
//
// StreamReadWrite reads, changes and writes back every float of one buffer; StreamPass moves bytes
// as a pass does, some only read, some read and written back, some only written, each kind in a
// buffer of its own streamed by the plainest loop. Four 16-byte vectors at a time, written with the
// compiler's vector types: at -O2 it would not vectorise a plain loop with a remainder. Bytes are
// counted as read plus written, as the passes they are compared with count theirs, so
// bytes_per_second of a pass divided by that of the limit is its share of the limit.
#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdint>
#include <span>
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

// The bytes a pass moves, by what it does with them: the limit a pass is set beside must move the
// same mix, since a byte only read costs less than one read and written back, and a byte only
// written costs a read too (the line is fetched before it is written).
struct PassBytes {
    std::size_t Read = 0;      // read only
    std::size_t ReadWrite = 0; // read and written back
    std::size_t Written = 0;   // written only
    // Of the bytes read and written, those a later pass of the same frame reads again: the same
    // memory twice, which a buffer of their own would not hold in the same caches.
    std::size_t ReadAgain = 0;
    // As counted by SetBytesProcessed: read plus written.
    constexpr std::size_t Counted() const { return Read + 2 * ReadWrite + Written + ReadAgain; }
    constexpr PassBytes operator*(std::size_t n) const {
        return {Read * n, ReadWrite * n, Written * n, ReadAgain * n};
    }
    constexpr PassBytes operator+(const PassBytes& o) const {
        return {Read + o.Read, ReadWrite + o.ReadWrite, Written + o.Written, ReadAgain + o.ReadAgain};
    }
};

// One benchmark of the limit of `bytes`: three buffers, one per kind, each streamed once per
// iteration (the read one summed, the read-and-written one stepped and then the part read again
// summed, the written one filled).
inline void StreamPass(benchmark::State& state, const PassBytes& bytes) {
    // Written out by hand: GCC at -O2 keeps a loop over an array of sums in memory and leaves an
    // inner loop of eight rolled, and the chain through the stack or the loop's own instructions,
    // not the memory streamed, then set the pace (and moved with where the loop lay in the program).
    constexpr std::size_t Unroll = 8;
    const auto vectors = [](std::size_t size) { return size / sizeof(Floats4) / Unroll * Unroll; };
    // One allocation cut in three, the buffers next to each other as a pass's arrays mostly are.
    const std::size_t readSize = vectors(bytes.Read), readWriteSize = vectors(bytes.ReadWrite);
    const std::size_t writtenSize = vectors(bytes.Written);
    std::vector<Floats4> buffers(readSize + readWriteSize + writtenSize, Floats4{1.0f, 1.0f, 1.0f, 1.0f});
    const std::span<const Floats4> read(buffers.data(), readSize);
    const std::span<Floats4> readWrite(buffers.data() + readSize, readWriteSize);
    const std::span<Floats4> written(buffers.data() + readSize + readWriteSize, writtenSize);
    const std::size_t again = std::min(readWrite.size(), vectors(bytes.ReadAgain));
    float dt = 0.016f;
    benchmark::DoNotOptimize(dt);
    const Floats4 step{dt, dt, dt, dt};
    // Eight sums in flight: fewer, and the additions' latency, not the memory, sets the read's pace.
    const auto sum = [](const Floats4* p, std::size_t n) {
        Floats4 s0{}, s1{}, s2{}, s3{}, s4{}, s5{}, s6{}, s7{};
        for (std::size_t i = 0; i < n; i += Unroll) {
            s0 += p[i];
            s1 += p[i + 1];
            s2 += p[i + 2];
            s3 += p[i + 3];
            s4 += p[i + 4];
            s5 += p[i + 5];
            s6 += p[i + 6];
            s7 += p[i + 7];
        }
        return ((s0 + s1) + (s2 + s3)) + ((s4 + s5) + (s6 + s7));
    };
    for (auto _ : state) {
        Floats4 fill = sum(read.data(), read.size());
        Floats4* m = readWrite.data();
        for (std::size_t i = 0; i < readWrite.size(); i += Unroll) {
            m[i] += step;
            m[i + 1] += step;
            m[i + 2] += step;
            m[i + 3] += step;
            m[i + 4] += step;
            m[i + 5] += step;
            m[i + 6] += step;
            m[i + 7] += step;
        }
        fill += sum(m, again);
        Floats4* w = written.data();
        for (std::size_t i = 0; i < written.size(); i += Unroll) {
            w[i] = fill;
            w[i + 1] = fill;
            w[i + 2] = fill;
            w[i + 3] = fill;
            w[i + 4] = fill;
            w[i + 5] = fill;
            w[i + 6] = fill;
            w[i + 7] = fill;
        }
        benchmark::ClobberMemory();
    }
    const std::size_t counted =
        (read.size() + 2 * readWrite.size() + written.size() + again) * sizeof(Floats4);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(counted));
}

} // namespace wf::bench
