#!/usr/bin/python3
"""The balance report of an autoplay: PNG plots and a short text summary from its CSV.

Writes into OUT_DIR: money_income.png (money and income per minute over time, the payments for
time away marked), level.png, purchase_gaps.png (the wait before each purchase),
purchases_per_minute.png (purchases in each game minute), openings.png (when each area and country
opened) and summary.txt (times to the first road, upgrade, area bought, key, country and the
reset; the first continent's pace against the bounds of pace.py; how fast income doubles and the
values that set it; the longest stretches with nothing affordable, and for each over 10 minutes
the designer value that would shorten it to 10 minutes; the payments for time away).

Runs with Debian's /usr/bin/python3, which has python3-matplotlib (scripts/bootstrap.sh).
Usage: report.py AUTOPLAY.csv OUT_DIR [--config content/config/CoreConfig.json]
"""

import argparse
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")  # files only, no display
import matplotlib.pyplot as plt  # noqa: E402

import pace  # noqa: E402
import playcsv  # noqa: E402

LONG_WAIT_MIN = 10.0
# The values of content/config/CoreConfig.json that set how fast income grows: what a trip pays for
# the road's price, and how often a car arrives. Prices only shift the curve; these set its slope.
PAYOUT_VALUES = ["RoadTripMoneyMultiplier", "CarSpeed", "MinMaxCarDelay", "IncomePerUpgrade"]
KIND_COLOURS = {"road": "tab:blue", "upgrade": "tab:orange", "stat": "tab:green", "area": "tab:red",
                "area_free": "tab:pink", "country": "tab:purple", "country_free": "tab:brown", "reset": "black"}


def minutes(t):
    return t / 60.0


def first(rows, test):
    for r in rows:
        if test(r):
            return r.time
    return None


def milestones(rows):
    reset = first(rows, lambda r: r.event == "reset")
    return [
        ("first road", first(rows, lambda r: r.kind == "road")),
        ("first city upgrade", first(rows, lambda r: r.kind == "upgrade")),
        ("first stat upgrade", first(rows, lambda r: r.kind == "stat")),
        ("first area bought", first(rows, lambda r: r.kind == "area")),
        ("first key", first(rows, lambda r: r.keys > 0)),
        ("first country bought", first(rows, lambda r: r.kind == "country")),
        ("continent reset", reset),
    ]


def waits(rows):
    """(wait in s, the purchase that ended it) for every purchase, the first from the start."""
    out = []
    last = rows[0].time
    for _, after in playcsv.purchases(rows):
        out.append((after.time - last, after))
        last = after.time
    return out


def suggestion(after, wait_s, config):
    name = playcsv.PRICE_VALUES.get(after.kind)
    if not name:
        return "nothing to buy ended it"
    factor = LONG_WAIT_MIN * 60.0 / wait_s
    if name in config:
        value = config[name]
        return (f"{name} from {value} to {value * factor:.4g} (x{factor:.2f}, {100 * (1 - factor):.0f}% lower) "
                f"brings this wait to {LONG_WAIT_MIN:.0f} min at the same income")
    return f"{name} x{factor:.2f} ({100 * (1 - factor):.0f}% lower) brings this wait to {LONG_WAIT_MIN:.0f} min"


def doubling_minutes(rows):
    """Minutes for the income per minute to double, from its growth over the first continent: the
    time from a tenth of the way to nine tenths of the way up (in log terms), over the doublings
    that took. None when income does not grow."""
    import math

    first = [r for r in pace.first_continent(rows) if r.income > 0]
    if len(first) < 2:
        return None
    low, high = math.log2(first[0].income), math.log2(max(r.income for r in first))
    if high - low < 1:
        return None
    at = lambda share: next(r.time for r in first if math.log2(r.income) >= low + share * (high - low))
    return minutes(at(0.9) - at(0.1)) / (0.8 * (high - low))


def summary(rows, config):
    lines = [f"Autoplay balance summary ({len(rows)} rows, {minutes(rows[-1].time):.1f} game minutes)", ""]
    for name, t in milestones(rows):
        lines.append(f"{name + ':':24} " + (f"{minutes(t):7.2f} min" if t is not None else "not reached"))
    figures = pace.pace(rows)
    lines += ["", "pace of the first continent:", pace.table(figures)]
    lines += [f"  breaks: {fault}" for fault in pace.broken(figures)]
    doubling = doubling_minutes(rows)
    if doubling is not None:
        values = ", ".join(f"{name} {config[name]}" for name in PAYOUT_VALUES if name in config)
        lines += ["", f"income doubles every {doubling:.2f} game minutes on the first continent. The payout "
                  f"rates set that slope: {values}; a lower trip rate or speed, or longer car delays, "
                  f"double it more slowly and so stretch the whole continent. Prices shift the curve "
                  f"by a fixed time instead. Measure each change with the autoplayer."]
    bought = playcsv.purchases(rows)
    lines += ["", f"purchases: {len(bought)}; final level {rows[-1].level}, keys {rows[-1].keys}, "
              f"money {rows[-1].money:.0f}, income {rows[-1].income:.0f}/min"]
    ranked = sorted(waits(rows), key=lambda w: -w[0])
    last = bought[-1][1].time if bought else rows[0].time
    still = rows[-1].time - last
    if ranked and still > ranked[0][0]:
        lines.append(f"longest stretch with nothing affordable: {minutes(still):.2f} min, from "
                     f"{minutes(last):.2f} min to the end of the run, nothing bought")
    elif ranked:
        wait, after = ranked[0]
        lines.append(f"longest stretch with nothing affordable: {minutes(wait):.2f} min, "
                     f"ended at {minutes(after.time):.2f} min by '{after.event}' for {after.price:.0f}")
    paid = playcsv.offline_payments(rows)
    lines += ["", f"payments for time away: {len(paid)}"]
    for r in paid:
        lines.append(f"  {r.price:.0f} at {minutes(r.time):.2f} min, income then {r.income:.0f}/min")
    long_waits = [w for w in ranked if minutes(w[0]) > LONG_WAIT_MIN]
    lines += ["", f"stretches over {LONG_WAIT_MIN:.0f} min: {len(long_waits) + (minutes(still) > LONG_WAIT_MIN)}"]
    if minutes(still) > LONG_WAIT_MIN:
        lines.append(f"  {minutes(still):6.2f} min at the end of the run with nothing bought, "
                     f"money {rows[-1].money:.0f}, keys {rows[-1].keys}, income {rows[-1].income:.0f}/min")
    for wait, after in long_waits:
        lines.append(f"  {minutes(wait):6.2f} min before '{after.event}' ({after.price:.0f}) at "
                     f"{minutes(after.time):.2f} min: {suggestion(after, wait, config)}")
    return "\n".join(lines) + "\n"


def mark_resets(ax, rows):
    for r in rows:
        if r.event == "reset":
            ax.axvline(minutes(r.time), color="black", linestyle="--", linewidth=1, label="reset")


def mark_offline(ax, rows):
    paid = playcsv.offline_payments(rows)
    if paid:
        ax.scatter([minutes(r.time) for r in paid], [max(r.money, 1.0) for r in paid], marker="^", s=60,
                   color="tab:orange", zorder=3, label="paid for time away")
        for r in paid:
            ax.annotate(f"+{r.price:.3g}", (minutes(r.time), max(r.money, 1.0)), textcoords="offset points",
                        xytext=(4, 6), fontsize=7, color="tab:orange")


def finish(fig, ax, path, title, xlabel, ylabel=None, grid_axis="both"):
    """Labels, titles and grids a plot the same way as the others, then writes it and frees it."""
    ax.set_xlabel(xlabel)
    if ylabel:
        ax.set_ylabel(ylabel)
    ax.set_title(title)
    ax.grid(True, axis=grid_axis, alpha=0.3)
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def plot_money(rows, path):
    fig, ax = plt.subplots(figsize=(10, 5))
    t = [minutes(r.time) for r in rows]
    ax.plot(t, [max(r.money, 1.0) for r in rows], color="tab:green", label="money")
    ax.plot(t, [max(r.income, 1.0) for r in rows], color="tab:blue", label="income per minute")
    ax.set_yscale("log")
    mark_resets(ax, rows)
    mark_offline(ax, rows)
    ax.legend(loc="upper left")
    finish(fig, ax, path, "Money and income per minute", "game minutes", "money (log)")


def plot_level(rows, path):
    fig, ax = plt.subplots(figsize=(10, 4))
    ax.step([minutes(r.time) for r in rows], [r.level for r in rows], where="post", color="tab:purple")
    mark_resets(ax, rows)
    finish(fig, ax, path, "Level over time", "game minutes", "level")


def plot_gaps(rows, path):
    fig, ax = plt.subplots(figsize=(10, 5))
    for kind, colour in KIND_COLOURS.items():
        pts = [(minutes(a.time), minutes(w)) for w, a in waits(rows) if a.kind == kind]
        if pts:
            ax.scatter([p[0] for p in pts], [p[1] for p in pts], s=14, color=colour, label=kind)
    ax.axhline(LONG_WAIT_MIN, color="red", linestyle=":", label=f"{LONG_WAIT_MIN:.0f} min")
    ax.legend(loc="upper left", fontsize=8)
    finish(fig, ax, path, "Time between purchases", "game minutes (when bought)",
           "minutes since the purchase before")


def plot_purchases_per_minute(rows, path):
    fig, ax = plt.subplots(figsize=(10, 4))
    bought = [after for _, after in playcsv.purchases(rows) if after.kind in pace.PAID]
    span = int(minutes(rows[-1].time)) + 1
    counts = [0] * span
    for r in bought:
        counts[min(int(minutes(r.time)), span - 1)] += 1
    ax.bar(range(span), counts, width=1.0, align="edge", color="tab:blue", label="purchases in the minute")
    bound = next(limit for key, _, _, limit in pace.BOUNDS if key == "per_min")
    ax.axhline(bound, color="red", linestyle=":", label=f"{bound:g} a minute")
    mark_resets(ax, rows)
    ax.legend(loc="upper right", fontsize=8)
    finish(fig, ax, path, "Purchases a minute", "game minutes", "purchases")


def plot_openings(rows, path):
    opened = [r for r in rows if r.kind in ("area", "area_free", "country", "country_free")]
    fig, ax = plt.subplots(figsize=(10, max(3.0, 0.25 * len(opened) + 1)))
    for i, r in enumerate(opened):
        ax.barh(i, minutes(r.time), color=KIND_COLOURS[r.kind])
        ax.text(minutes(r.time), i, f" {minutes(r.time):.1f}", va="center", fontsize=7)
    ax.set_yticks(range(len(opened)))
    ax.set_yticklabels([r.event for r in opened], fontsize=7)
    ax.invert_yaxis()
    finish(fig, ax, path, "Time to each area and country", "game minutes to open", grid_axis="x")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("csv")
    parser.add_argument("out_dir")
    parser.add_argument("--config", default=os.path.join(here, "..", "..", "content", "config", "CoreConfig.json"))
    args = parser.parse_args()
    try:
        rows = playcsv.read(args.csv)
        with open(args.config) as f:
            config = json.load(f)
    except (OSError, ValueError) as e:
        print(f"report.py: {e}", file=sys.stderr)
        return 1
    if not rows:
        print(f"report.py: {args.csv} has no rows", file=sys.stderr)
        return 1
    os.makedirs(args.out_dir, exist_ok=True)
    plot_money(rows, os.path.join(args.out_dir, "money_income.png"))
    plot_level(rows, os.path.join(args.out_dir, "level.png"))
    plot_gaps(rows, os.path.join(args.out_dir, "purchase_gaps.png"))
    plot_purchases_per_minute(rows, os.path.join(args.out_dir, "purchases_per_minute.png"))
    plot_openings(rows, os.path.join(args.out_dir, "openings.png"))
    text = summary(rows, config)
    with open(os.path.join(args.out_dir, "summary.txt"), "w") as f:
        f.write(text)
    sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
