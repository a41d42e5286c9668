#!/usr/bin/env python3
"""Checks an autoplay's CSV: money never negative, no purchase paid twice (the same thing bought
twice on one continent, or money falling by more than the price at a purchase), at least one
purchase, and every payment for time away above 0. Prints each fault and exits 1 on any; 0 when the record is sound.

Usage: check.py AUTOPLAY.csv [--min-purchases N]
"""

import argparse
import math
import sys

import playcsv


def label_step(money):
    """The money counter's resolution at an amount: whole units below 1000, then one decimal of
    the magnitude's first digit at worst ("1.2b" moves in steps of 0.1b)."""
    if money < 1000:
        return 1.0
    return 10.0 ** (math.floor(math.log10(money)) - 1)


def faults(rows, min_purchases):
    found = []
    if not rows:
        return ["the record has no rows"]
    for r in rows:
        if r.money < 0:
            found.append(f"money {r.money} below 0 at {r.time:.1f} s")
    seen = set()
    bought = 0
    for before, after in playcsv.purchases(rows):
        if after.event == "reset":
            seen.clear()
            continue
        if after.event in seen:
            found.append(f"'{after.event}' bought twice on one continent (again at {after.time:.1f} s)")
        seen.add(after.event)
        bought += 1
        if after.kind in ("country", "country_free", "area_free"):
            continue  # keys or nothing: the money does not pay
        # The income of the few frames between the two readings is small next to a second payment;
        # a short price label may read up to 5% low, and each money reading is off by up to a step.
        drop = before.money - after.money
        if drop > after.price * 1.5 + label_step(max(before.money, after.money)):
            found.append(f"'{after.event}' at {after.time:.1f} s took {drop:.2f} for a price of {after.price:.2f}")
    for r in playcsv.offline_payments(rows):
        if not r.price > 0:
            found.append(f"a payment for time away of {r.price} at {r.time:.1f} s")
    if bought < min_purchases:
        found.append(f"only {bought} purchases, fewer than {min_purchases}")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("csv")
    parser.add_argument("--min-purchases", type=int, default=1)
    args = parser.parse_args()
    try:
        rows = playcsv.read(args.csv)
    except (OSError, ValueError) as e:
        print(f"check.py: {e}", file=sys.stderr)
        return 1
    found = faults(rows, args.min_purchases)
    for f in found:
        print(f"check.py: {args.csv}: {f}", file=sys.stderr)
    if not found:
        print(f"{args.csv}: {len(rows)} rows, {len(playcsv.purchases(rows))} events, sound")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
