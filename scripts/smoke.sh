#!/usr/bin/env bash
# Runs the built game end to end: headless for 600 frames (twice, on the same data folder), bad
# flags, the windowed game under Xvfb for 120 frames, and the playtest scripts of the game loop
# (a road and its cars, an upgrade, a restart) with their screenshots and stores checked. Fails on
# any unexpected exit code or on error lines in the log.
#
# A window draws at the display's pace, so the windowed runs are mostly waiting: the ones on
# separate data folders play side by side on one X server (the road, upgrade and restart runs
# share a folder and play one after another).
set -euo pipefail
game=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "smoke: $*" >&2; exit 1; }
scripts=$(dirname "$0")
playtests=$scripts/../tools/playtest

# A region where privacy consent does not apply, so no consent popup stands over the map these runs
# look at and play (an unknown region, LANG=C.UTF-8 among them, asks).
unset LC_ALL LC_MESSAGES
export LANG=en_US.UTF-8

# Plays a script in the window on a steady clock (the same game moment at the same frame on any
# machine): play NAME SCRIPT FRAMES DATA. Fails on an exit code or an error line.
play() {
    "$game" --steady-clock --frames "$3" --data-dir "$work/$4" \
        --script "$2" --log-file "$work/$1.log" --screenshot "$work/$1.png" 2>"$work/$1.err" \
        || fail "the $1 run exited $? ($(tail -3 "$work/$1.err"))"
    if grep -q '^\[E\]' "$work/$1.log"; then
        grep '^\[E\]' "$work/$1.log" >&2
        fail "the $1 run logged errors"
    fi
}

# Checks or prepares the store of a data folder: store DATA CHECK MESSAGE (see check_store.py).
store() { python3 "$scripts/check_store.py" "$work/$1" "$2" "$scripts/../content" || fail "$3"; }

# The road script: the road between cities 6 and 5 is paid at its price; ten seconds in, both cars
# are on it; then (on another folder) both have arrived, each label is up and each trip paid.
check_road_cars() {
    play road-cars "$playtests/road.jsonl" 600 road-cars
    python3 "$scripts/check_screenshot.py" "$work/road-cars.png" --region 0.35,0.55,0.65,0.62 \
        "#4A90E2:0.001" "#9B6ADE:0.0005" || fail "no cars of cities 5 and 6 on their road"
    store road-cars road-paid "the road's price was not what the store lost"
}
check_road() {
    play road "$playtests/road.jsonl" 760 road
    # The labels' dark green pill (it carries each trip's amount); nothing else there is that green.
    python3 "$scripts/check_screenshot.py" "$work/road.png" --region 0.2,0.55,0.8,0.68 "#207034:0.005" \
        || fail "no income label over the arriving cars"
    store road trips-paid "the store does not hold the road's price and whole trips"
}

# The upgrade script on the road's data, given the price first: city 6 is bought its second grade
# and its popup is open again in the screenshot.
check_upgrade() {
    store road give-upgrade "the money could not be given"
    play upgrade "$playtests/upgrade.jsonl" 600 road
    # The white card above city 6 (taller since it says what the grade gives) with its purple car
    # and the gold star and coin (kept inside the screen, it stands a little right of the city near
    # the left edge).
    python3 "$scripts/check_screenshot.py" "$work/upgrade.png" --region 0.03,0.6,0.53,0.81 \
        "#FFFFFF:0.3" "#F7AE2A:0.0015" "#9B6ADE:0.002" || fail "the upgrade popup is not on the screen"
    store road upgraded "city 6 was not bought its second grade"
}

# A restart on the same data: the roads come back once each way, grades and money as stored.
check_restart() {
    store road snapshot "the store could not be read"
    play restart "$playtests/restart.jsonl" 300 road
    store road unchanged "the restart changed what was stored"
}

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

# The first windowed run: the console reads as a player sees it, no log markup, and no sound
# library talking for itself (ALSA prints eight lines of its own where there is no sound device).
check_window() {
    "$game" --frames 120 --data-dir "$work/data" --log-file "$work/window.log" \
        --screenshot "$work/window.png" 2>"$work/window.err" \
        || fail "the windowed run exited $? ($(tail -3 "$work/window.err"))"
    [ -s "$work/window.png" ] || fail "the windowed run wrote no screenshot"
    ! grep -E '<b>|</b>|^ALSA lib' "$work/window.err" || fail "the console shows markup or ALSA's own lines"
}

# After the launch: the loader is gone, the start area is open in its country's green, the rest of
# the continent lies in the closed colour.
check_look() {
    "$game" --frames 300 --data-dir "$work/fresh" --log-file "$work/look.log" \
        --screenshot "$work/look.png" 2>/dev/null || fail "the look run failed"
    python3 "$scripts/check_screenshot.py" "$work/look.png" "#9CD67A:0.15" "#2E6F95:0:0.01" "#3A4654:0.03" \
        || fail "the map does not look as it should after the launch"
}

if command -v Xvfb >/dev/null; then
    # One server for every window; it writes its display number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start ($(tail -3 "$work/xvfb.err"))"
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb gave no display in 10 s"
    export DISPLAY=":$(head -1 "$work/display")"
    runs=()
    for check in check_window check_look check_road_cars "check_road; check_upgrade; check_restart"; do
        (eval "$check") &
        runs+=($!)
    done
    failed=0
    for run in "${runs[@]}"; do wait "$run" || failed=1; done
    [ "$failed" -eq 0 ] || fail "a windowed run failed (above)"
fi
echo "smoke: passed"
