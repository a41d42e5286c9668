#!/usr/bin/env bash
# Builds the browser build into build-web/ and serves it on 127.0.0.1 for a browser on this machine.
#
#   scripts/web.sh                 build, then serve on http://127.0.0.1:8000/ (Ctrl+C stops)
#   scripts/web.sh --port 8080     the same on another port
#   scripts/web.sh --build-only    build and stop (the test command does this)
#   scripts/web.sh --test          build, then play it in headless Chromium (tests/web)
#
# Emscripten comes from Debian (scripts/bootstrap.sh); its optimiser needs acorn, which Debian keeps
# in /usr/share/nodejs. Debian ships its system libraries prebuilt in a frozen cache, so a clean
# machine builds without writing to any cache. JOBS limits the parallel compiles (default: cores).
set -euo pipefail
cd "$(dirname "$0")/.."

port=8000
mode=serve
while [ $# -gt 0 ]; do
    case "$1" in
    --port) port=$2; shift 2 ;;
    --build-only) mode=build; shift ;;
    --test) mode=test; shift ;;
    *) echo "usage: scripts/web.sh [--port N] [--build-only | --test]" >&2; exit 2 ;;
    esac
done

command -v emcmake >/dev/null || { echo "web: emscripten is not installed (run scripts/bootstrap.sh)" >&2; exit 1; }
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if [ ! -f build-web/build.ninja ]; then
    emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build-web -j "${JOBS:-$(nproc)}"
out=build-web/src/app/web
echo "web: $(du -h "$out/wayfare.wasm" | cut -f1) wasm, $(du -h "$out/wayfare.js" | cut -f1) js, $(du -h "$out/wayfare.data" | cut -f1) data in $out"

case "$mode" in
build) ;;
test)
    cd tests/web
    npm ci --no-audit --no-fund --silent
    # The files run side by side: each serves its own copy on its own port to its own browser, and
    # most of a test is waiting on page loads and frames, so three at once take about half the time
    # of one after another, even on two cores.
    WAYFARE_WEB_DIR="$PWD/../../$out" node --test --test-concurrency=3
    ;;
serve)
    echo "web: open http://127.0.0.1:$port/ (a phone's view: the browser's device toolbar, portrait)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
    ;;
esac
