// The game's random numbers: one seeded generator for the run, so a playtest can be replayed.
#pragma once

#include <cstdint>

namespace wf {

class Random {
public:
    // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A uniform float in [0, 1).
    static float Value();
    static void Seed(uint64_t seed);
};

} // namespace wf
