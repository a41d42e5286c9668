#!/usr/bin/env python3
"""The pace of an autoplay's first continent, and the bounds a well-paced continent keeps.

From a first start to the first reset: when the reset came, how many things were bought a minute,
the longest wait between two purchases (or from the last one to the reset), and when the first
city upgrade, the first paid area and the first country were bought. Free openings are not
purchases. `--check` exits 1 when the run has no reset or breaks a bound, naming each.

Any python3. Usage: pace.py AUTOPLAY.csv [--check]
"""

import argparse
import operator
import sys

import playcsv

PAID = {"road", "upgrade", "stat", "area", "country"}

# (figure, what it is, the limit and the comparison a sound first continent passes)
BOUNDS = [
    ("reset_min", "first reset (game minutes)", operator.ge, 45.0),
    ("reset_min", "first reset (game minutes)", operator.le, 75.0),
    ("per_min", "purchases a minute before the reset", operator.le, 10.0),
    ("longest_wait_min", "longest wait between purchases (minutes)", operator.le, 5.0),
    ("first_upgrade_min", "first city upgrade (game minutes)", operator.le, 5.0),
    ("first_area_min", "first paid area (game minutes)", operator.le, 10.0),
    ("first_country_min", "first country (game minutes)", operator.le, 15.0),
]
SYMBOLS = {operator.ge: ">=", operator.le: "<="}


def first_continent(rows):
    """The rows up to the first reset (the reset's own row included), or all of them."""
    for i, r in enumerate(rows):
        if r.event == "reset":
            return rows[: i + 1]
    return rows


def pace(rows):
    """The figures of the first continent; a figure the run never reached is None."""
    rows = first_continent(rows)
    reset = rows[-1].time if rows and rows[-1].event == "reset" else None
    bought = [after for _, after in playcsv.purchases(rows) if after.kind in PAID]

    def first(kind):
        return next((r.time / 60.0 for r in bought if r.kind == kind), None)

    figures = {"reset_min": reset / 60.0 if reset is not None else None, "purchases": len(bought),
               "per_min": None, "longest_wait_min": None, "first_upgrade_min": first("upgrade"),
               "first_area_min": first("area"), "first_country_min": first("country")}
    if reset is not None and reset > 0:
        figures["per_min"] = len(bought) / (reset / 60.0)
        moments = [rows[0].time] + [r.time for r in bought] + [reset]
        figures["longest_wait_min"] = max(b - a for a, b in zip(moments, moments[1:])) / 60.0
    return figures


def broken(figures):
    """The bounds the figures break, as lines; a figure never reached breaks its bound."""
    out = []
    for key, what, compare, limit in BOUNDS:
        value = figures[key]
        if value is None:
            out.append(f"{what}: not reached, must be {SYMBOLS[compare]} {limit:g}")
        elif not compare(value, limit):
            out.append(f"{what}: {value:.2f}, must be {SYMBOLS[compare]} {limit:g}")
    return out


def table(figures):
    lines = []
    seen = set()
    for key, what, _, _ in BOUNDS:
        if key in seen:
            continue
        seen.add(key)
        limits = " and ".join(f"{SYMBOLS[c]} {lim:g}" for k, _, c, lim in BOUNDS if k == key)
        value = figures[key]
        shown = f"{value:.2f}" if value is not None else "not reached"
        lines.append(f"{what + ':':44} {shown:>12}   (bound {limits})")
    lines.append(f"{'purchases before the reset:':44} {figures['purchases']:>12}")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("csv")
    parser.add_argument("--check", action="store_true", help="exit 1 when a bound is broken")
    args = parser.parse_args()
    try:
        rows = playcsv.read(args.csv)
    except (OSError, ValueError) as e:
        print(f"pace.py: {e}", file=sys.stderr)
        return 1
    if not rows:
        print(f"pace.py: {args.csv} has no rows", file=sys.stderr)
        return 1
    figures = pace(rows)
    print(table(figures))
    faults = broken(figures)
    for line in faults:
        print(f"pace.py: {line}", file=sys.stderr)
    return 1 if args.check and faults else 0


if __name__ == "__main__":
    sys.exit(main())
