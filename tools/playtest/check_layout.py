#!/usr/bin/env python3
"""Plays each screen headless at each phone, landscape and desktop size and checks its layout.

usage: check_layout.py WAYFARE_PROGRAM [SIZE ...]

Each screen is reached by a script (layout/*.jsonl; the stat buttons by first_country.jsonl, whose
playthrough is checked as check_first_country.py checks it), and the run's --dump-ui lists every
shown UI element and tappable map object. A screen fails on:
- an element clipped by the screen: partly on it, reaching past an edge (map objects are exempt
  except in the game's own framings: the map runs on past the screen);
- two interactive elements overlapping, among those a finger can reach (a popup's backdrop covers
  the screens under it, which are then out of reach); a button over a map object counts where the
  game chose the view (the first start's framing), not after the player panned, nor for a popup
  that stands over the map by design;
- a tap target under 44 points across;
- (the game's own framings: the first start, after the reset) a map tap target cut by an edge;
- (gameplay screens at 1920 x 1080) UI covering a fifth of the screen or more.
Prints a table (size x screen: clipped, overlapping, smallest tap target, UI cover) and exits 1
naming every fault.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_first_country  # noqa: E402

SIZES = ["360x640", "390x844", "430x932", "540x960", "844x390", "1920x1080"]
SCREENS = [
    ("first start", "layout/tutorial.jsonl"),
    ("stat buttons", "first_country.jsonl"),
    ("upgrade popup", "layout/upgrade_popup.jsonl"),
    ("road cost popup", "layout/cost_popup.jsonl"),
    ("settings popup", "layout/settings_popup.jsonl"),
    ("reset popup", "layout/reset_popup.jsonl"),
    ("after the reset", "layout/after_reset.jsonl"),
]
MAXED = ("reset popup", "after the reset")  # screens played on a finished continent
MIN_TAP = 44.0
SLACK = 0.5  # points: rounding of the dump
MAP_POPUPS = ("UIPCityUpgradePopup/", "UIPCostPopup/")
MAX_COVER = 0.2


def run(game, args, what):
    result = subprocess.run([game, "--headless", "--time-scale", "20", "--seed", "11"] + args,
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{what} exited {result.returncode}: {result.stderr.strip()[-300:]}")


def maxed_record(game, content, work, name):
    """A data folder holding a finished continent, as reset.jsonl's README prepares one."""
    maxed = os.path.join(work, "maxed-content")
    if not os.path.isdir(maxed):
        shutil.copytree(content, maxed)
        dev = os.path.join(maxed, "config", "DevConfig.json")
        text = open(dev).read().replace('"OpenAllCountry": false', '"OpenAllCountry": true')
        open(dev, "w").write(text)
    data = os.path.join(work, f"maxed-{name}")
    run(game, ["--window", name.split("-")[0], "--frames", "30", "--data-dir", data, "--content", maxed], "the maxed record")
    return data


def is_map(e):
    return e["name"].split(" ")[0] in ("city", "area", "country")


def box(e):
    x, y, w, h = e["rect"]
    return x, y, x + w, y + h


def overlap(a, b):
    ax0, ay0, ax1, ay1 = box(a)
    bx0, by0, bx1, by1 = box(b)
    return min(ax1, bx1) - max(ax0, bx0) > SLACK and min(ay1, by1) - max(ay0, by0) > SLACK


def reachable(elements, width, height):
    """The interactive elements a finger can reach: those above the topmost backdrop."""
    def backdrop(e):
        x0, y0, x1, y1 = box(e)
        return e["interactive"] and x0 <= SLACK and y0 <= SLACK and x1 >= width - SLACK and y1 >= height - SLACK
    ui = [e for e in elements if not is_map(e)]
    last = max((i for i, e in enumerate(ui) if backdrop(e)), default=None)
    if last is not None:
        screen = ui[last]["name"].split("/")[0]
        return [e for e in ui[last + 1:] if e["interactive"] and e["name"].split("/")[0] == screen]
    return [e for e in elements if e["interactive"]]


def cover(elements, width, height):
    """The share of the screen the UI (not the map, not a backdrop) covers, on a 4-point grid."""
    step = 4
    cells = set()
    for e in elements:
        if is_map(e):
            continue
        x0, y0, x1, y1 = box(e)
        if x1 - x0 >= width - SLACK and y1 - y0 >= height - SLACK:
            continue
        for gx in range(max(0, int(x0 // step)), min(int(width // step), int(x1 // step) + 1)):
            for gy in range(max(0, int(y0 // step)), min(int(height // step), int(y1 // step) + 1)):
                cells.add((gx, gy))
    return len(cells) * step * step / (width * height)


def check(elements, width, height, desktop_gameplay, framed):
    faults = []
    clipped = []
    for e in elements:
        if is_map(e) and not framed:
            continue
        x0, y0, x1, y1 = box(e)
        if x1 <= 0 or y1 <= 0 or x0 >= width or y0 >= height:
            continue  # wholly off the screen: nothing of it is drawn, nothing cut
        if x0 < -SLACK or y0 < -SLACK or x1 > width + SLACK or y1 > height + SLACK:
            clipped.append(e["name"])
            faults.append(f"{e['name']} {e['rect']} is clipped by the {width:g} x {height:g} screen")
    reach = reachable(elements, width, height)
    pairs = []
    for i, a in enumerate(reach):
        for b in reach[i + 1:]:
            if is_map(a) != is_map(b) and (not framed or any(e["name"].startswith(MAP_POPUPS) for e in (a, b))):
                continue
            # A button inside a button's face is one target.
            if a["name"].startswith(b["name"] + "/") or b["name"].startswith(a["name"] + "/"):
                continue
            if overlap(a, b):
                pairs.append((a["name"], b["name"]))
                faults.append(f"{a['name']} {a['rect']} overlaps {b['name']} {b['rect']}")
    smallest = None
    for e in reach:
        side = min(e["rect"][2], e["rect"][3])
        smallest = side if smallest is None else min(smallest, side)
        if side < MIN_TAP - SLACK:
            faults.append(f"{e['name']} {e['rect']} is a tap target of {side:g} points, under {MIN_TAP:g}")
    share = cover(elements, width, height)
    if desktop_gameplay and share >= MAX_COVER:
        faults.append(f"the UI covers {share:.0%} of the screen, a fifth or more")
    return faults, len(clipped), len(pairs), smallest, share


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    game = os.path.abspath(sys.argv[1])
    sizes = sys.argv[2:] or SIZES
    content = os.path.join(os.path.dirname(os.path.dirname(HERE)), "content")
    faults = []
    rows = []
    with tempfile.TemporaryDirectory(prefix="wayfare-layout-") as work:
        for size in sizes:
            width, height = (float(v) for v in size.split("x"))
            for screen, script in SCREENS:
                tag = f"{size} {screen}"
                name = f"{size}-{screen.replace(' ', '-')}"
                dump = os.path.join(work, name + ".ui.json")
                state = os.path.join(work, name + ".state.json")
                log = os.path.join(work, name + ".log")
                try:
                    data = maxed_record(game, content, work, f"{size}-{len(rows)}") if screen in MAXED \
                        else os.path.join(work, name)
                    run(game, ["--window", size, "--frames", "200000", "--data-dir", data, "--log-file", log,
                               "--script", os.path.join(HERE, script), "--dump-ui", dump,
                               "--dump-state", state], tag)
                except RuntimeError as e:
                    faults.append(str(e))
                    rows.append((size, screen, "-", "-", "-", "-", "script stopped"))
                    continue
                if script == "first_country.jsonl":
                    check_first_country.check_playthrough(json.load(open(state)))
                elements = json.load(open(dump))
                found, clipped, pairs, smallest, share = check(
                    elements, width, height, size == "1920x1080" and screen in ("first start", "stat buttons"),
                    screen in ("first start", "after the reset"))
                faults += [f"{tag}: {f}" for f in found]
                rows.append((size, screen, str(clipped), str(pairs),
                             "-" if smallest is None else f"{smallest:.0f}", f"{share:.0%}",
                             "ok" if not found else "FAIL"))
    header = ("size", "screen", "clipped", "overlapping", "smallest tap", "UI cover", "")
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
    for r in [header] + rows:
        print("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())
    if faults:
        print("\n".join(["", "check_layout: faults:"] + faults), file=sys.stderr)
        sys.exit(1)
    print("check_layout: passed")


if __name__ == "__main__":
    main()
