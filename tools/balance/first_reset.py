#!/usr/bin/env python3
"""Plays the shipped continent with the autoplayer from a first start to its first reset and
checks the pace against the bounds of pace.py, the record against check.py, and that the game
exited cleanly (a sanitizer report aborts it) and logged no error.

Any python3. Usage: first_reset.py GAME [--seed N] [--keep DIR] [game flags...]
The game's own flags after the known ones go to it (e.g. --content DIR to measure other values).
"""

import argparse
import os
import subprocess
import sys
import tempfile

import check
import pace
import playcsv

# Past the upper bound of the reset with room to spare: a run that has not reset by then has failed.
GAME_SECONDS = 100 * 60


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", help="a folder to keep the data, the log and the CSV in")
    args, game_flags = parser.parse_known_args()
    work = args.keep or tempfile.mkdtemp(prefix="wayfare-first-reset-")
    os.makedirs(work, exist_ok=True)
    csv_path = os.path.join(work, "autoplay.csv")
    command = [args.game, "--headless", "--time-scale", "20", "--autoplay", "--seconds", str(GAME_SECONDS),
               "--autoplay-quit-after-reset", "5", "--seed", str(args.seed), "--data-dir", os.path.join(work, "data"),
               "--log-file", os.path.join(work, "autoplay.log"), "--autoplay-csv", csv_path] + game_flags
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        print(f"first_reset.py: the game exited {done.returncode}: {done.stderr[-2000:]}", file=sys.stderr)
        return 1
    with open(os.path.join(work, "autoplay.log"), errors="replace") as log:
        errors = [line.rstrip() for line in log if line.startswith("[E]")]
    rows = playcsv.read(csv_path)
    figures = pace.pace(rows)
    print(f"seed {args.seed}:")
    print(pace.table(figures))
    faults = pace.broken(figures) + check.faults(pace.first_continent(rows), min_purchases=20)
    faults += [f"the game logged an error: {line}" for line in errors[:10]]
    for line in faults:
        print(f"first_reset.py: {line}", file=sys.stderr)
    if faults:
        print(f"first_reset.py: the run is kept in {work}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
