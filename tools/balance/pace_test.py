#!/usr/bin/env python3
"""The pace figures of a first continent on small records: what counts as a purchase and a wait,
and each bound a run can break."""

import unittest

import pace
from playcsv import Row


def row(t_min, event="", price=0.0):
    return Row(t_min * 60.0, 1000.0, 0.0, 1, 0, event, price)


def run(reset_min=60.0, every_min=0.2, upgrade=2.0, area=6.0, country=12.0):
    """A first continent that buys a road every `every_min` minutes, with the firsts at the given
    minutes, and resets at `reset_min` (None: no reset)."""
    rows = [row(0.0)]
    firsts = {upgrade: "upgrade 0 2", area: "area 1", country: "country 1"}
    t, n = every_min, 0
    end = reset_min if reset_min is not None else 80.0
    while t < end:
        rows.append(row(t, firsts.get(round(t, 6), f"road {n}-{n + 1}"), 10.0))
        t, n = round(t + every_min, 6), n + 1
    if reset_min is not None:
        rows.append(row(reset_min, "reset"))
    return rows


class PaceTest(unittest.TestCase):
    def test_figures_of_a_first_continent(self):
        rows = [row(0), row(1, "road 0-1", 10), row(2, "area_free 3"), row(4, "upgrade 0 2", 20),
                row(10, "reset"), row(11, "road 0-1", 10)]
        figures = pace.pace(rows)
        self.assertEqual(figures["reset_min"], 10.0)
        self.assertEqual(figures["purchases"], 2)  # the free opening and the next continent do not count
        self.assertAlmostEqual(figures["per_min"], 0.2)
        self.assertAlmostEqual(figures["longest_wait_min"], 6.0)  # from the last purchase to the reset
        self.assertEqual(figures["first_upgrade_min"], 4.0)
        self.assertIsNone(figures["first_country_min"])

    def test_each_bound_broken(self):
        cases = {
            "first reset": run(reset_min=40.0),
            "purchases a minute": run(every_min=0.09),
            "longest wait": run(every_min=6.0, upgrade=6.0, area=6.0, country=12.0),
            "first city upgrade": run(upgrade=5.4),
            "first paid area": run(area=10.2),
            "first country": run(country=15.2),
        }
        for what, rows in cases.items():
            with self.subTest(what=what):
                faults = pace.broken(pace.pace(rows))
                self.assertTrue(any(what in f for f in faults), faults)

    def test_no_reset_breaks_the_reset_bound(self):
        for reset, said in [(None, "not reached"), (80.0, "80.00, must be <= 75")]:
            with self.subTest(reset=reset):
                faults = pace.broken(pace.pace(run(reset_min=reset)))
                self.assertTrue(any(f.startswith("first reset") and said in f for f in faults), faults)

    def test_a_paced_run_keeps_every_bound(self):
        self.assertEqual(pace.broken(pace.pace(run())), [])


if __name__ == "__main__":
    unittest.main()
