// What the fuzz targets share: a check that stops the run with its message when a promise breaks.
//
// libFuzzer counts a crash, a sanitizer report or an abort as a finding and saves the input that
// caused it; FuzzCheck turns a broken promise of the code under test into such an abort.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace wf::fuzz {

inline void FuzzCheck(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
        std::abort();
    }
}

} // namespace wf::fuzz
