#!/usr/bin/env bash
# The rules the build enforces beyond the compiler. Fails on the first broken one.
#
#   scripts/check.sh              layering of includes, no co_await in a condition, tests/ mirroring
#                                 src/, then clang-format on every tracked source
#   scripts/check.sh tidy BUILD   clang-tidy (.clang-tidy) over what changed in src/ and tools/
#                                 since the commit .ci/tidied names (the last one the test command
#                                 passed on; without it, the day before the last commit), and
#                                 what is not committed yet; BUILD's
#                                 compile_commands.json gives the flags (so it runs after that tree
#                                 is configured). The test command runs this.
#   scripts/check.sh tidy BUILD --all   over every source of src/ and tools/ (a few minutes on two
#                                 cores: run it by hand, weekly, and after a change to .clang-tidy)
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

mirror() {
    echo "== check: tests/ mirrors src/"
    # A unit test lives in the folder of what it tests, tests/<path> for src/<path> (tests/tools/<path>
    # for tools/<path>), so a newcomer finds it and it moves with its code. The folders by kind hold
    # the rest; a folder outside them with no counterpart is a test nobody would look for.
    local strays
    strays=$({ git ls-files tests; git ls-files --others --exclude-standard tests; } | sed 's#/[^/]*$##' |
        sort -u | while read -r dir; do
            case "$dir" in
            tests | tests/e2e | tests/e2e/* | tests/fuzz | tests/fuzz/* | tests/web | tests/web/*) ;;
            tests/support | tests/fixtures | tests/fixtures/*) ;;
            tests/game/cars/alloc) ;; # the car passes' tests that need this program's own operator new
            tests/tools/*) [ -d "${dir#tests/}" ] || echo "$dir" ;;
            *) [ -d "src/${dir#tests/}" ] || echo "$dir" ;;
            esac
        done)
    if [ -n "$strays" ]; then
        echo "$strays" >&2
        echo "mirror: the test folders above have no src/ (or tools/) folder of the same path: move the" \
            "tests beside what they test, or into a folder by kind (see docs/ARCHITECTURE.md, Layers)" >&2
        exit 1
    fi
}

# What the tidy of changes starts from: the commit .ci/tidied names (the last one the whole test
# command passed on, so tidy found nothing there) when it is in HEAD's history; otherwise the last
# commit more than a day before HEAD.
tidy_base() {
    local named since base
    named=$(grep -m1 -E '^[0-9a-f]{40}$' .ci/tidied 2>/dev/null || true)
    if [ -n "$named" ] && git merge-base --is-ancestor "$named" HEAD 2>/dev/null; then
        echo "$named"
        return
    fi
    since=$(($(git log -1 --format=%ct HEAD) - 86400))
    base=$(git rev-list -1 --before="$(date -u -d "@$since" +%Y-%m-%dT%H:%M:%SZ)" HEAD || true)
    [ -n "$base" ] || base=$(git rev-list --max-parents=0 HEAD | tail -n 1)
    echo "$base"
}

# The unity batches of BUILD (as absolute paths, one a line) that hold a source of src/ or tools/
# changed since tidy_base or not committed yet; a changed header brings the batches of its folder.
# A history shorter than a day changes everything.
changed_batches() { # root, build dir (absolute)
    local root=$1 out=$2 base
    base=$(tidy_base)
    { git diff --name-only "$base" -- 'src/*' 'tools/*'; git ls-files --others --exclude-standard -- src tools; } |
        sort -u | while read -r file; do
            case "$file" in
            *.cpp) grep -lF "\"$root/$file\"" -r "$out" --include='unity_*_cxx.cxx' || true ;;
            *.h) grep -lF "\"$root/$(dirname "$file")/" -r "$out" --include='unity_*_cxx.cxx' || true ;;
            esac
        done | sort -u
}

tidy() { # build dir [--all]
    local build=$1 scope=${2:-changed}
    echo "== check: clang-tidy ($scope)"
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
    if [ "$scope" != --all ]; then
        local batches
        batches=$(changed_batches "$root" "$out" | sed 's/[.]/\\./g' | paste -sd '|')
        if [ -z "$batches" ]; then
            echo "tidy: no source of src/ or tools/ changed since $(tidy_base | cut -c1-12)"
            return 0
        fi
        files="($batches)"
    fi
    "$tidier" -quiet -p "$build" -j "$jobs" -header-filter="^$root/(src|tools)/" \
        -extra-arg=-Wno-everything "^$files\$" >"$build/clang-tidy.log" 2>&1 || {
        grep -v '^clang-tidy-\|^[0-9]* warnings\? generated\|^Suppressed\|^Use -header-filter' \
            "$build/clang-tidy.log" >&2
        echo "tidy: clang-tidy found faults (full output in $build/clang-tidy.log)" >&2
        exit 1
    }
}

case "${1:-}" in
"") layers && awaits && mirror && format ;;
tidy) tidy "${2:?usage: check.sh tidy BUILD_DIR [--all]}" "${3:-changed}" ;;
*) echo "usage: check.sh [tidy BUILD_DIR [--all]]" >&2 && exit 2 ;;
esac
