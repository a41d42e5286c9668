#!/usr/bin/env python3
"""The autoplay record check on small records: each fault it must find, and the sound records it
must pass (a thing bought again after a reset, a drop hidden by the money label's resolution)."""

import unittest

import check
from playcsv import Row


def row(t, money, event="", price=0.0, keys=0):
    return Row(float(t), float(money), 0.0, 1, keys, event, float(price))


class FaultsTest(unittest.TestCase):
    def test_finds_each_fault(self):
        cases = {
            "below 0": [row(0, 500), row(1, -3)],
            "bought twice": [row(0, 500), row(1, 400, "road 0-1", 100), row(2, 400), row(3, 300, "road 0-1", 100)],
            "took": [row(0, 500), row(1, 200, "area 3", 100)],
            "fewer than": [row(0, 500), row(1, 600)],
            "time away of 0": [row(0, 500), row(1, 400, "road 0-1", 100), row(2, 400, "offline", 0)],
        }
        for fault, rows in cases.items():
            with self.subTest(fault=fault):
                found = check.faults(rows, min_purchases=1)
                self.assertTrue(any(fault in f for f in found), found)

    def test_passes_sound_records(self):
        cases = {
            "again after a reset": [row(0, 500), row(1, 400, "road 0-1", 100), row(2, 500, "reset"),
                                    row(3, 500), row(4, 400, "road 0-1", 100)],
            # "1.3b" to "1.2b" for a price of 34m: the counter moves in steps of 0.1b there.
            "a drop within a label step": [row(0, 1.3e9), row(1, 1.2e9, "upgrade 69 3", 3.44e7)],
            "a country paid in keys": [row(0, 500, keys=4), row(1, 500, "country 1", 4)],
            # Two returns pay twice: no purchase, nothing bought twice.
            "payments for time away": [row(0, 500), row(1, 400, "road 0-1", 100), row(2, 9400, "offline", 9000),
                                       row(3, 18400, "offline", 9000)],
        }
        for name, rows in cases.items():
            with self.subTest(name=name):
                self.assertEqual(check.faults(rows, min_purchases=1), [])

    def test_label_step(self):
        for money, step in [(0, 1), (999, 1), (1000, 100), (12345, 1000), (1.2e9, 1e8)]:
            self.assertEqual(check.label_step(money), step, money)


if __name__ == "__main__":
    unittest.main()
