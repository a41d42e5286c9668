"""The autoplay's CSV time series, read into rows and purchases.

Columns: game_time (s), money, income_per_min, level, keys, event, price. A row with an empty
event is a reading of the screen; a row naming an event is the moment after a purchase (the row
before it holds the money just before). Event names: "road A-B", "upgrade CITY GRADE",
"stat NAME LEVEL", "area N", "area_free N", "country N" (price in keys), "country_free N", "reset",
and "offline": money the game paid for time away (price: the amount its popup showed), no purchase.
"""

import csv
from dataclasses import dataclass


@dataclass
class Row:
    time: float
    money: float
    income: float
    level: int
    keys: int
    event: str
    price: float

    @property
    def kind(self):
        return self.event.split(" ", 1)[0] if self.event else ""


def read(path):
    """The rows of the file, in order; raises ValueError naming the line of a malformed row."""
    rows = []
    with open(path, newline="") as f:
        reader = csv.DictReader(f)
        expected = ["game_time", "money", "income_per_min", "level", "keys", "event", "price"]
        if reader.fieldnames != expected:
            raise ValueError(f"{path}: expected the columns {','.join(expected)}, found {reader.fieldnames}")
        for number, r in enumerate(reader, start=2):
            try:
                rows.append(Row(float(r["game_time"]), float(r["money"]), float(r["income_per_min"]),
                                int(r["level"]), int(r["keys"]), r["event"], float(r["price"])))
            except (TypeError, ValueError) as e:
                raise ValueError(f"{path}:{number}: {e}") from None
    return rows


def purchases(rows):
    """The (row before, row of the event) pairs of every event but the payments for time away."""
    return [(rows[i - 1] if i > 0 else rows[i], rows[i]) for i in range(len(rows))
            if rows[i].event and rows[i].kind != "offline"]


def offline_payments(rows):
    """The rows of the payments for time away, in order."""
    return [r for r in rows if r.kind == "offline"]


# What a purchase of each kind costs is set by this value of content/config/CoreConfig.json
# (prices are linear in it); countries cost keys, set per country in the map.
PRICE_VALUES = {
    "road": "RoadCostPerUnit",
    "upgrade": "CostToUpgrade",
    "area": "CostToUnlock",
    "stat": "CostPerUpgrade",
    "country": "the country's UnlockCost (keys) in content/map",
}
