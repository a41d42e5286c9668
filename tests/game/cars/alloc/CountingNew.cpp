// This program's global operator new counts every allocation (any thread, any caller), so a test
// can read how many happened across a stretch of code. The aligned forms keep the library's own.

#include "CountingNew.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long>& Allocations() {
    static std::atomic<long long> count{0};
    return count;
}

void* CountedAllocation(std::size_t size) {
    Allocations().fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

long long wf::test::AllocationCount() {
    return Allocations().load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    return CountedAllocation(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocation(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
