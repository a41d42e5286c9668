/*
 * Draws from one shared engine with a fixed starting seed, so the same calls in the same order
 * give the same numbers each run.
 */
#include "platform/core/Random.h"

#include <random>

namespace wf {

namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 engine(0x5eed'cafeULL);
    return engine;
}
} // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The distribution includes both bounds, hence the - 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Generator());
}

float Random::Value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(Generator());
}

void Random::Seed(uint64_t seed) {
    Generator().seed(seed);
}

} // namespace wf
