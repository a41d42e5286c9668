#!/usr/bin/env bash
# Runs the fuzz targets of tests/fuzz: scripts/fuzz.sh [seconds] [target]
#   seconds  how long each target runs (default 60)
#   target   a folder name under tests/fuzz (map_loader, ...); all of them, in parallel, when left out
# Each target starts from its committed corpus and regressions (with its dictionary); new inputs, crash reproducers and the
# log go to $WAYFARE_FUZZ_OUT/<target>/ (default <build>/fuzz). The programs come from the tree in
# $WAYFARE_FUZZ_BUILD (default build-asan, configured with clang and -DWAYFARE_FUZZ=ON). Extra libFuzzer
# flags come from $WAYFARE_FUZZ_FLAGS (a long run past known faults: "-fork=1 -ignore_crashes=1").
# Exits non-zero when any target found a crash, a leak, a time-out or undefined behaviour.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
only=${2:-}
build=${WAYFARE_FUZZ_BUILD:-build-asan}
out=${WAYFARE_FUZZ_OUT:-$build/fuzz}
export WAYFARE_SOURCE_DIR=$PWD
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The store target writes a file and syncs it for every input; in memory the sync costs nothing.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
read -r -a flags <<<"${WAYFARE_FUZZ_FLAGS:-}"

targets=()
for dir in tests/fuzz/*/; do
    name=$(basename "$dir")
    if [ -z "$only" ] || [ "$only" = "$name" ]; then
        targets+=("$name")
    fi
done
if [ ${#targets[@]} -eq 0 ]; then
    echo "fuzz: no target named '$only' under tests/fuzz" >&2
    exit 2
fi

run() { # target
    local name=$1
    local program=$build/tests/fuzz/$name/fuzz_$name
    if [ ! -x "$program" ]; then
        echo "fuzz: $program is not built (configure $build with clang and -DWAYFARE_FUZZ=ON)" >&2
        return 2
    fi
    local seeds=(tests/fuzz/"$name"/corpus)
    if [ -d tests/fuzz/"$name"/regressions ]; then
        seeds+=(tests/fuzz/"$name"/regressions)
    fi
    local dictionary=()
    if [ -f tests/fuzz/"$name"/dictionary ]; then
        dictionary=(-dict=tests/fuzz/"$name"/dictionary) # the format's words, so mutations make whole members
    fi
    mkdir -p "$out/$name/corpus"
    # A unit slower than the time-out is a finding too: hostile input must not stall a loader.
    "$program" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$out/$name/" "${dictionary[@]}" "${flags[@]}" "$out/$name/corpus" "${seeds[@]}"
}

if [ ${#targets[@]} -eq 1 ]; then
    run "${targets[0]}"
    exit
fi

# Several targets: each in the background with its own log, then one line each.
declare -A pids
for name in "${targets[@]}"; do
    mkdir -p "$out/$name"
    run "$name" >"$out/$name/fuzz.log" 2>&1 &
    pids[$name]=$!
done
failed=0
for name in "${targets[@]}"; do
    if wait "${pids[$name]}"; then
        result=ok
    else
        result="FAILED (see $out/$name/fuzz.log)"
        failed=1
    fi
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/$name/fuzz.log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz: $name: $runs runs in ${seconds}s: $result"
done
exit $failed
