#!/usr/bin/env bash
# The rules the build enforces beyond the compiler. Fails on the first broken one.
#
#   scripts/check.sh              layering of includes, no co_await in a condition, then clang-format
#                                 on every tracked source
#   scripts/check.sh tidy BUILD   clang-tidy (.clang-tidy) over src/ and tools/, using BUILD's
#                                 compile_commands.json (so it runs after that tree is configured)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

layers() {
    echo "== check: include layers"
    python3 scripts/check_layers.py .
}

format() {
    echo "== check: clang-format"
    git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$jobs" -n 32 clang-format --dry-run -Werror || {
        echo "format: the files above are not in the repository's style: run clang-format -i on them" >&2
        exit 1
    }
}

awaits() {
    echo "== check: co_await outside conditions"
    # GCC 12 resumes a freed coroutine frame when a co_await inside an if or while condition (or a
    # ternary, or a && / || operand) suspends: await into a local, then test the local.
    if git grep -nE '\b(if|while|switch) \(.*co_await|(\?|&&|\|\|) *co_await' -- 'src/*.cpp' 'src/*.h' \
        'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'bench/*.cpp'; then
        echo "awaits: await into a local first, then test it (the lines above)" >&2
        exit 1
    fi
}

tidy() { # build dir
    local build=$1
    echo "== check: clang-tidy"
    [ -f "$build/compile_commands.json" ] || { echo "tidy: $build/compile_commands.json missing" >&2; exit 1; }
    local root out
    root=$(pwd -P)
    out=$(cd "$build" && pwd -P)
    local tidier
    tidier=$(command -v run-clang-tidy || command -v run-clang-tidy-14)
    # The game's own sources and headers, and the developer programs in tools/ (mapgen makes the
    # maps the game ships); the compiler's warnings are GCC's to give, not clang's. In a unity
    # build the compile database lists the batches, not the sources: tidy reads each batch once,
    # and a finding in one of its sources is reported there, as in a header.
    local files="($root/(src|tools)/.*\\.cpp|$out/(src|tools)/.*/unity_[0-9]+_cxx\\.cxx)"
    grep -qE "\"file\": \"$files\"" "$build/compile_commands.json" || {
        echo "tidy: no source of src/ or tools/ in $build/compile_commands.json" >&2
        exit 1
    }
    "$tidier" -quiet -p "$build" -j "$jobs" -header-filter="^$root/(src|tools)/" \
        -extra-arg=-Wno-everything "^$files\$" >"$build/clang-tidy.log" 2>&1 || {
        grep -v '^clang-tidy-\|^[0-9]* warnings\? generated\|^Suppressed\|^Use -header-filter' \
            "$build/clang-tidy.log" >&2
        echo "tidy: clang-tidy found faults (full output in $build/clang-tidy.log)" >&2
        exit 1
    }
}

case "${1:-}" in
"") layers && awaits && format ;;
tidy) tidy "${2:?usage: check.sh tidy BUILD_DIR}" ;;
*) echo "usage: check.sh [tidy BUILD_DIR]" >&2 && exit 2 ;;
esac
