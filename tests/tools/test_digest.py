"""What a run's trace is boiled down to."""

import json
import unittest

import lab  # noqa: F401  puts the lab on the path
from balancelab import digest

# A short game: two hires, an expansion, a pay raise refused twice then granted by a standing
# order, a holiday timed out, one unlock, a firing, a jump, and the loss.
TRACE = [
    {"day": 0, "event": "Sound", "kind": "Main"},
    {"day": 1, "event": "DayPassed", "money": 120},
    {"day": 1, "event": "Hired", "employee": 1, "desk": 0, "moneyCost": 60, "happiness": 0.6},
    {"day": 1, "event": "Request", "employee": 1, "type": "PayRaise", "value": 20},
    {"day": 2, "event": "RequestAnswered", "employee": 1, "accepted": False, "by": "player"},
    {"day": 2, "event": "DayPassed", "money": 90},
    {"day": 2, "event": "Hired", "employee": 2, "desk": 1, "moneyCost": 70, "happiness": 0.7},
    {"day": 2, "event": "Request", "employee": 2, "type": "Holidays", "value": 3},
    {"day": 3, "event": "RequestAnswered", "employee": 1, "accepted": False, "by": "player"},
    {"day": 3, "event": "Unlocked", "group": "approve"},
    {"day": 3, "event": "RequestAnswered", "employee": 1, "accepted": True, "by": "standing"},
    {"day": 3, "event": "RequestAnswered", "employee": 2, "accepted": False, "by": "timeout"},
    {"day": 3, "event": "DayPassed", "money": 400},
    {"day": 3, "event": "Expansion", "size": 4, "cost": 250, "money": 150},
    {"day": 4, "event": "Unlocked", "group": "approve"},
    {"day": 4, "event": "Fired", "employee": 1},
    {"day": 4, "event": "Jumped", "employee": 2},
    {"day": 4, "event": "DayPassed", "money": -10},
    {"day": 4, "event": "NegativeDay", "count": 1},
    {"day": 5, "event": "NegativeDay", "count": 2},
    {"day": 5, "event": "DayPassed", "money": -30},
    {"day": 5, "event": "Lose"},
]


class DigestTest(unittest.TestCase):
    def test_a_short_game(self):
        d = digest.digest_lines(json.dumps(e) + "\n" for e in TRACE)
        self.assertEqual(d["money"], [120, 90, 400, -10, -30])
        self.assertEqual(d["hires"], [1, 2])
        self.assertEqual(d["fires"], [4])
        self.assertEqual(d["jumps"], [4])
        self.assertEqual(d["expansions"], [[3, 4, 250]])
        self.assertEqual(d["requests"], {"PayRaise": 1, "Holidays": 1})
        # A refused request is asked again without a new Request line: its answers stay its kind.
        self.assertEqual(d["answers"], {"PayRaise": {"player-refused": 2, "standing-accepted": 1},
                                        "Holidays": {"timeout-refused": 1}})
        self.assertEqual(d["unlocks"], {"approve": 3}, "the first unlock counts")
        self.assertEqual(d["negativeDays"], 2)
        self.assertEqual(d["lostOnDay"], 5)

    def test_a_game_still_going_has_no_day_of_loss(self):
        d = digest.digest_lines(json.dumps(e) for e in TRACE[:5])
        self.assertIsNone(d["lostOnDay"])
        self.assertEqual(d["unlocks"], {})

    def test_a_line_that_is_not_an_event(self):
        for bad in ('{"day": 1}', "not json", '{"event": "DayPassed"}'):
            with self.subTest(bad):
                with self.assertRaisesRegex(digest.TraceError, "trace line 2 is not an event"):
                    digest.digest_lines(['{"day": 0, "event": "Sound"}', bad])


if __name__ == "__main__":
    unittest.main()
