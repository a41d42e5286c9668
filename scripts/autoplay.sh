#!/usr/bin/env bash
# Lets the autoplayer play a fresh game headless for a stretch of game time (30 minutes unless
# given) and checks the run: a clean exit (a sanitizer report aborts it), no error line in the log,
# and a sound time series (money never below 0, nothing bought twice, some purchases at all).
# Usage: autoplay.sh GAME [GAME_SECONDS]
set -euo pipefail
game=$(realpath "$1")
seconds=${2:-1800}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "autoplay: $*" >&2; exit 1; }
tools=$(dirname "$0")/../tools/balance

python3 "$tools/check_test.py" -q 2>/dev/null || { python3 "$tools/check_test.py"; fail "the record check fails its own tests"; }
start=$(date +%s)
# One frame drawn in 20: the game runs every frame's step, so the run is the same, only faster.
"$game" --headless --time-scale 20 --autoplay --seconds "$seconds" --data-dir "$work/data" --log-file "$work/autoplay.log" \
    --autoplay-csv "$work/autoplay.csv" 2>"$work/autoplay.err" \
    || fail "the run exited $? ($(tail -5 "$work/autoplay.err"))"
if grep -q '^\[E\]' "$work/autoplay.log"; then
    grep '^\[E\]' "$work/autoplay.log" >&2
    fail "the run logged errors"
fi
python3 "$tools/check.py" "$work/autoplay.csv" --min-purchases 20 || fail "the time series is not sound"
grep 'Autoplay: [0-9]* purchases' "$work/autoplay.log" | sed 's/^\[I\] /autoplay: /'
echo "autoplay: $seconds game seconds in $(($(date +%s) - start)) s"
