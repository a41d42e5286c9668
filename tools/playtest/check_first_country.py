#!/usr/bin/env python3
"""Plays first_country.jsonl headless and checks the game's state dump after it.

usage: check_first_country.py WAYFARE_PROGRAM

1. The playthrough on a fresh data folder (--seed 11 --time-scale 20): the script must finish
   (every wait met, every object reached) with no error in the log, and the dump must show the
   tutorial done, city 0 at its second grade, every start-area city connected with paired
   connections, the start area's key, area 1 bought with money, a speed upgrade, and cars and
   money that add up.
2. The same seed and script on another fresh folder give the same dump, byte for byte.
3. --time-scale 1 (every frame drawn) gives the same dump too: skipping drawing changes nothing.
4. Another seed gives another dump: the seed reaches the game's random choices.
5. A run ended by SIGTERM writes its dumps (the state and the UI) on the way out.
Exits 1 naming what failed.
"""
import json
import os
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "first_country.jsonl")
START_AREA_CITIES = range(7)


def fail(message):
    print(f"check_first_country: {message}", file=sys.stderr)
    sys.exit(1)


def play(game, work, name, seed, time_scale):
    data = os.path.join(work, name)
    dump = os.path.join(work, name + ".json")
    log = os.path.join(work, name + ".log")
    # The script quits when it is done; the frame limit only stops a game that never gets there.
    run = subprocess.run([game, "--headless", "--frames", "200000", "--data-dir", data, "--log-file", log,
                          "--seed", str(seed), "--time-scale", str(time_scale), "--script", SCRIPT,
                          "--dump-state", dump], capture_output=True, text=True)
    if run.returncode != 0:
        fail(f"the {name} run exited {run.returncode}: {run.stderr.strip()[-400:]}")
    errors = [line for line in open(log) if line.startswith("[E]")]
    if errors:
        fail(f"the {name} run logged errors: {''.join(errors)}")
    with open(dump) as f:
        text = f.read()
    return text, json.loads(text)


def check_playthrough(state):
    cities = {c["Id"]: c for c in state["Cities"]}
    areas = {a["Id"]: a for a in state["Areas"]}
    checks = [
        (state["Frames"] < 200000 - 1, "the script did not finish before the frame limit"),
        (state["Tutorial"]["RoadDone"] and state["Tutorial"]["UpgradeDone"], "the tutorial is not done"),
        (cities[0]["Grade"] == 2, f"city 0 is at grade {cities[0]['Grade']}, not 2"),
        (all(cities[i]["Grade"] >= 1 for i in START_AREA_CITIES), "a start-area city is not connected"),
        (areas[0]["AllCitiesConnected"], "the start area is not marked all connected"),
        (state["Keys"] >= 1 and state["KeysShown"] >= 1, f"no key earned ({state['Keys']})"),
        (areas[1]["Unlocked"] and areas[1]["State"] == "Unlocked", "area 1 was not bought"),
        (state["AreasBought"] == 2, f"{state['AreasBought']} areas open, not the start area and area 1"),
        (state["StatLevels"]["Speed"] == 1, f"speed upgrade level {state['StatLevels']['Speed']}, not 1"),
        (state["Money"] >= 0, f"money went negative: {state['Money']}"),
        (state["CarsOnRoad"] == sum(c["CarsOnRoad"] for c in cities.values()), "cars on the road do not add up"),
        (all(c["CarsOnRoad"] <= c["Grade"] for c in cities.values()), "a city has more cars out than its grade"),
    ]
    for ok, message in checks:
        if not ok:
            fail(message)
    for city in cities.values():
        for other in city["Connections"]:
            if city["Id"] not in cities[other]["Connections"]:
                fail(f"city {city['Id']}'s road to {other} has no road back")


def check_dump_on_sigterm(game, work):
    data = os.path.join(work, "term")
    dump = os.path.join(work, "term.json")
    ui = os.path.join(work, "term.ui.json")
    log = os.path.join(work, "term.log")
    proc = subprocess.Popen([game, "--headless", "--data-dir", data, "--log-file", log, "--dump-state", dump,
                             "--dump-ui", ui],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        # Wait until the game is up (its log says so), then ask it to stop as a system would.
        for _ in range(600):
            if os.path.exists(log) and "AppInitialized" in open(log).read():
                break
            time.sleep(0.05)
        else:
            fail("the SIGTERM run never started the game")
        proc.send_signal(signal.SIGTERM)
        code = proc.wait(timeout=60)
    finally:
        if proc.poll() is None:
            proc.kill()
    if code != 0:
        fail(f"the SIGTERM run exited {code}")
    if not os.path.exists(dump) or os.path.exists(dump + ".tmp"):
        fail("a run ended by SIGTERM left no dump, or a half-written one")
    state = json.load(open(dump))
    if state["Money"] <= 0 or len(state["Cities"]) == 0:
        fail("the SIGTERM dump holds no game")
    if not os.path.exists(ui) or os.path.exists(ui + ".tmp"):
        fail("a run ended by SIGTERM left no UI dump, or a half-written one")
    elements = json.load(open(ui))
    if not isinstance(elements, list) or not all({"name", "rect", "interactive"} <= set(e) for e in elements):
        fail("the SIGTERM UI dump is not a list of elements")


def main():
    if len(sys.argv) != 2:
        fail("usage: check_first_country.py WAYFARE_PROGRAM")
    game = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="wayfare-first-country-") as work:
        text, state = play(game, work, "first", 11, 20)
        check_playthrough(state)
        again, _ = play(game, work, "again", 11, 20)
        if again != text:
            fail("two runs with the same seed and script gave different dumps")
        drawn, _ = play(game, work, "drawn", 11, 1)
        if drawn != text:
            fail("--time-scale 1 and --time-scale 20 gave different dumps")
        other, _ = play(game, work, "other-seed", 12, 20)
        if other == text:
            fail("another seed gave the same dump: the seed does not reach the game's random choices")
        check_dump_on_sigterm(game, work)
    print(f"check_first_country: passed ({state['PlayTimeSeconds']:.0f} s of play, money {state['Money']:.0f}, "
          f"level {state['Level']}, keys {state['Keys']})")


if __name__ == "__main__":
    main()
