#!/usr/bin/env bash
# Plays an early start in the window with SDL's disk audio driver (what the game would have sent to
# the speakers goes to a file), through tools/playtest/upgrade.jsonl: a road, a tap on its city and a
# tap on the upgrade popup's button, which clicks. Twice on a store that only a one-frame start has
# made: with sound on (and vibration switched on, so the log shows each vibration's preset kind),
# then with "SoundEnabled" 0. The first file must hold sound, the second none.
#
#     tools/soundcheck/check_disk_audio.sh build/src/app/wayfare
set -euo pipefail
game=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
script=$here/../playtest/upgrade.jsonl
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check_disk_audio: $*" >&2; exit 1; }

# The store a one-frame headless start leaves, with the switches set as a player's earlier settings
# would: prefs DATA SOUND VIBRATION.
prefs() {
    "$game" --headless --frames 1 --data-dir "$1" --log-file "$1.prepare.log" >/dev/null 2>&1 || fail "the store of $1 was not made"
    python3 - "$1/prefs.sqlite" "$2" "$3" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, 0, ?)",
               [("SoundEnabled", int(sys.argv[2])), ("VibrationEnabled", int(sys.argv[3]))])
db.commit()
PY
}

# play NAME: the upgrade script for 600 frames on the data folder NAME, audio into NAME.raw.
play() {
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$1.raw" \
        xvfb-run -a -s "-screen 0 1080x1920x24" "$game" --steady-clock --frames 600 --data-dir "$work/$1" \
        --script "$script" --log-file "$work/$1.log" 2>"$work/$1.err" || fail "the $1 run exited $?"
    grep -q 'sound on the "disk" driver' "$work/$1.log" || fail "the $1 run opened no disk audio"
}

prefs "$work/on" 1 1
play on
python3 "$here/disk_audio_level.py" "$work/on.raw" --expect loud || fail "a button tap made no sound"
grep -F '[Haptics]' "$work/on.log" || fail "no vibration was logged with its preset kind"

prefs "$work/off" 0 0
play off
python3 "$here/disk_audio_level.py" "$work/off.raw" --expect silent || fail "sound switched off still sounded"
echo "check_disk_audio: a tap sounds with sound on and is silent with it off"
