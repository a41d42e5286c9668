#!/usr/bin/env bash
# Builds the game and starts it in a window (extra arguments go to the game, e.g. --headless).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/bootstrap.sh play
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target wayfare
exec build/src/app/wayfare "$@"
