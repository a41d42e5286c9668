// Runs job(0) ... job(count - 1) on up to four threads (one for each MinJobsPerThread jobs) where
// the platform has them, one after another where it has none or cannot start one (a browser build
// without threads). The jobs must not share what they write. The first exception a job throws is
// thrown here once every thread has stopped; the other jobs still run.
//
// For start-up work made of many independent pieces: painting the art atlas's sprites, checking a
// map's area outlines.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

// Under a sanitizer the allocator is the sanitizer's own, and glibc's malloc_trim walks arenas that
// were never set up (a crash seen under ASan): the heaps are only trimmed where glibc allocates.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define WF_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define WF_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__GLIBC__) && !defined(WF_SANITIZER_ALLOCATOR)
#define WF_TRIM_HEAPS 1
#include <malloc.h>
#endif

namespace wf {

inline constexpr std::size_t MinJobsPerThread = 12;

template <class Job> void ParallelFor(std::size_t count, const Job& job) {
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            try {
                job(i);
            } catch (...) {
                const std::lock_guard<std::mutex> hold(failureLock);
                if (!failure) {
                    failure = std::current_exception();
                }
            }
        }
    };
    std::vector<std::thread> helpers;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    // A thread is worth starting for a dozen jobs or more: a small map's check stays on one.
    const std::size_t threads = std::min<std::size_t>(
        {std::max(1u, std::thread::hardware_concurrency()), 4, count / MinJobsPerThread});
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // the threads there are do the rest
        }
    }
#endif
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
#if defined(WF_TRIM_HEAPS)
    if (!helpers.empty()) {
        malloc_trim(0); // what the helpers' own heaps freed goes back, not into the peak memory
    }
#endif
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace wf
