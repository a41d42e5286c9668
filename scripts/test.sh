#!/usr/bin/env bash
# Builds and runs every test: a normal build with GCC and a sanitizer build (ASan + UBSan) with
# clang, so both compilers build the game on every run; the sanitizer tree also builds the fuzz
# targets and runs each for a minute, in parallel with its tests, and plays a half-hour autoplay
# beside the windowed smoke run under Xvfb. Then the browser build played in headless Chromium.
# Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/bootstrap.sh test

jobs=$(nproc)
configure() { # dir, extra flags...
    local dir=$1
    shift
    # Every tree the tests run in checks its WF_ASSERTs and has its tests, whatever an earlier configure cached.
    set -- -DWAYFARE_ASSERTS=ON -DWAYFARE_TESTS=ON "$@"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# Layering and format fail in a second, before anything is built.
./scripts/check.sh

echo "== normal build"
configure build
./scripts/check.sh tidy build
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== sanitizer build with clang (ASan + UBSan, fuzz targets)"
# A tree first configured with another compiler cannot switch in place: start it afresh.
if ! grep -qs '^CMAKE_CXX_COMPILER:.*clang++-14$' build-asan/CMakeCache.txt; then
    rm -rf build-asan/CMakeCache.txt build-asan/CMakeFiles
fi
configure build-asan -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DWAYFARE_SANITIZE=ON \
    -DWAYFARE_BUILD_BENCH=OFF -DWAYFARE_FUZZ=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
# Half an hour of game time played by the autoplayer, under the sanitizers, beside the windowed
# smoke run: each keeps one core busy, so on a small machine they take the time of one.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ./scripts/autoplay.sh build-asan/src/app/wayfare 1800 &
autoplay=$!

echo "== game runs"
./scripts/smoke.sh build/src/app/wayfare
wait "$autoplay"

echo "== browser build (headless Chromium)"
JOBS=$jobs ./scripts/web.sh --test
