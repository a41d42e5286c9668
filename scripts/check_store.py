#!/usr/bin/env python3
"""Checks (or prepares) the player's store a playtest run left in its data folder.

usage: check_store.py DATA_FOLDER CHECK CONTENT_FOLDER
CHECK is one of:
  road-paid   the road between cities 6 and 5 is built, paired, and the money is the start money
              less the road's price (the economy's formula on the content's numbers)
  trips-paid  as road-paid, plus a whole number (at least one) of the road's trips
  give-upgrade  sets the stored money to city 6's second grade's price (the economy's formula on
              the content's numbers) and 300 more, for the upgrade script
  upgraded    city 6 is at grade 2 and the money is those 300 plus whole trips
  snapshot    keeps the record beside the store, for `unchanged`
  unchanged   roads, grades and money are those of the snapshot
Exits 1 naming what differs.
"""
import json
import math
import sqlite3
import struct
import sys

FROM, TO = 6, 5


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def road_price_and_trip(content):
    core = json.load(open(f"{content}/config/CoreConfig.json"))
    cities = json.load(open(f"{content}/map/continent_0.json"))["Cities"]
    a, b = (cities[i]["Position"] for i in (FROM, TO))
    distance = f32(math.dist([f32(v) for v in a], [f32(v) for v in b]))
    price = f32(f32(core["RoadCostPerUnit"]) * distance)  # the start area's tier raises nothing
    trip = price * f32(core["RoadTripMoneyMultiplier"]) + core["EarlyGameBoost"]
    return core["StartMoney"], price, trip


def second_grade_price(content):
    """A grade-1 city of the start area (tier 1, which raises nothing) to grade 2."""
    core = json.load(open(f"{content}/config/CoreConfig.json"))
    return f32(core["CostToUpgrade"] * 2)


LEFT_AFTER_UPGRADE = 300.0


def whole_trips(extra, trip):
    n = extra / trip
    return n >= 0.999 and abs(n - round(n)) < 1e-6


def main(folder, check, content):
    db = sqlite3.connect(f"{folder}/prefs.sqlite")
    row = db.execute("select value from prefs where key='CD[0]'").fetchone()
    if row is None:
        print(f"{folder}: no continent record", file=sys.stderr)
        return 1
    record = json.loads(row[0])
    start, price, trip = road_price_and_trip(content)
    money, cities = record["Money"], record["CitiesData"]
    faults = []
    if check == "give-upgrade":
        record["Money"] = second_grade_price(content) + LEFT_AFTER_UPGRADE
        db.execute("update prefs set value=? where key='CD[0]'", (json.dumps(record),))
        db.commit()
        return 0
    if check == "snapshot":
        json.dump(record, open(f"{folder}/snapshot.json", "w"))
        return 0
    if check == "unchanged":
        before = json.load(open(f"{folder}/snapshot.json"))
        for key in ("Money", "CurrentLevelProgress", "Level", "CitiesData"):
            if record[key] != before[key]:
                faults.append(f"{key} was {before[key]}, is {record[key]}")
    if check in ("road-paid", "trips-paid", "upgraded"):
        if cities[FROM]["ConnectedCities"] != [TO] or cities[TO]["ConnectedCities"] != [FROM]:
            faults.append(f"roads {cities[FROM]['ConnectedCities']} / {cities[TO]['ConnectedCities']}, "
                          f"not one each way")
    if check == "road-paid" and abs(money - (start - price)) > 1e-3:
        faults.append(f"money {money}, not {start} - {price}")
    if check == "trips-paid" and not whole_trips(money - (start - price), trip):
        faults.append(f"money {money} is not {start} - {price} plus whole trips of {trip}")
    if check == "upgraded":
        if cities[FROM]["Grade"] != 2:
            faults.append(f"city {FROM} at grade {cities[FROM]['Grade']}, not 2")
        left = LEFT_AFTER_UPGRADE
        if not (abs(money - left) < 1e-6 or whole_trips(money - left, trip)):
            faults.append(f"money {money} is not {left} left after the upgrade plus whole trips of {trip}")
    for fault in faults:
        print(f"{folder}: {check}: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
