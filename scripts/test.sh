#!/usr/bin/env bash
# Builds and runs every test. Two trees, so both compilers build the game on every run:
# - the normal tree (GCC, optimised): the game, its tools and benchmarks, clang-tidy over what
#   changed, and the tools' checks (the scripted playtest, the kill campaign, the balance run);
# - the sanitizer tree (clang, ASan + UBSan): everything, the test programs under tests/ among
#   them (built here only, at -O0 over the tree's -Og game code), their tests, and each fuzz target
#   for ten seconds beside them (replaying its corpus and regressions first).
# Then the windowed smoke run under Xvfb beside the browser build, and the browser build played in
# headless Chromium.
# Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/bootstrap.sh test

jobs=$(nproc)
configure() { # dir, extra flags...
    local dir=$1
    shift
    # Every tree the tests run in checks its WF_ASSERTs, and a missing test library fails its configure,
    # whatever an earlier configure cached (the normal tree then turns its test programs off).
    set -- -DWAYFARE_ASSERTS=ON -DWAYFARE_TESTS=ON "$@"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}
stage() { echo "== $* ($(date -u +%H:%M:%S))"; }

# Layering and format fail in a second, before anything is built.
./scripts/check.sh

stage "normal build with GCC (game, tools, benchmarks)"
configure build -DWAYFARE_TESTS=OFF
./scripts/check.sh tidy build
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

stage "sanitizer build with clang (ASan + UBSan, the test programs, fuzz targets)"
# A tree first configured with another compiler cannot switch in place: start it afresh.
if ! grep -qs '^CMAKE_CXX_COMPILER:.*clang++-14$' build-asan/CMakeCache.txt; then
    rm -rf build-asan/CMakeCache.txt build-asan/CMakeFiles
fi
configure build-asan -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DWAYFARE_SANITIZE=ON \
    -DWAYFARE_BUILD_BENCH=OFF -DWAYFARE_FUZZ=ON -DWAYFARE_FUZZ_SECONDS=10
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The windowed runs mostly wait on the display's pace, so they play beside the browser build, which
# has the processors to itself otherwise; its tests, waiting on page loads too, come after both.
stage "game runs in a window, beside the browser build"
./scripts/smoke.sh build/src/app/wayfare >build/smoke.log 2>&1 &
smoke=$!
JOBS=$jobs ./scripts/web.sh --build-only
if ! wait "$smoke"; then
    cat build/smoke.log >&2
    echo "test: the windowed runs failed (above)" >&2
    exit 1
fi
cat build/smoke.log

stage "browser tests (headless Chromium)"
JOBS=$jobs ./scripts/web.sh --test
stage "done"
