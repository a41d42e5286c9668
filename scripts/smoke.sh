#!/usr/bin/env bash
# Runs the built game end to end: headless for 600 frames (twice, on the same data folder), bad
# flags, and the windowed game under Xvfb for 120 frames. Fails on any unexpected exit code or on
# error lines in the log.
set -euo pipefail
game=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "smoke: $*" >&2; exit 1; }

"$game" --headless --frames 600 --data-dir "$work/data" --log-file "$work/first.log" 2>"$work/first.err" \
    || fail "headless run exited $? ($(tail -3 "$work/first.err"))"
if grep -q '^\[E\]' "$work/first.log"; then
    grep '^\[E\]' "$work/first.log" >&2
    fail "the headless run logged errors"
fi
"$game" --headless --frames 600 --data-dir "$work/data" --log-file "$work/second.log" 2>/dev/null \
    || fail "second headless run failed"

set +e
"$game" --no-such-flag >/dev/null 2>"$work/badflag.err"
code=$?
set -e
[ "$code" -eq 2 ] || fail "an unknown flag exited $code, not 2"
grep -q -- "--no-such-flag" "$work/badflag.err" || fail "the bad-flag message does not name the flag"

"$game" --help >/dev/null || fail "--help failed"

if command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1080x1920x24" "$game" --frames 120 --data-dir "$work/data" \
        --log-file "$work/window.log" --screenshot "$work/window.png" 2>"$work/window.err" \
        || fail "the windowed run exited $? ($(tail -3 "$work/window.err"))"
    [ -s "$work/window.png" ] || fail "the windowed run wrote no screenshot"
    # After the launch: the loader is gone, the start area is open in its country's green, the rest
    # of the continent lies in the closed colour.
    xvfb-run -a -s "-screen 0 1080x1920x24" "$game" --frames 300 --data-dir "$work/fresh" \
        --log-file "$work/look.log" --screenshot "$work/look.png" 2>/dev/null || fail "the look run failed"
    python3 "$(dirname "$0")/check_screenshot.py" "$work/look.png" "#9CD67A:0.15" "#2E6F95:0:0.01" "#3A4654:0.03" \
        || fail "the map does not look as it should after the launch"
fi
echo "smoke: passed"
