"""A sweep file that cannot be run is refused with one line, before anything is written."""

import os
import unittest

import lab
from balancelab import sweep

BAD = [
    ("TOML that does not parse", 'seeds = [1, 2]\ndays = = 3\n', "(at line 2, column 8)"),
    ("an unknown key", 'seeds = [1]\nseed = 4\n', "unknown key 'seed'"),
    ("no seeds", 'days = 10\n', "seeds: missing"),
    ("a negative seed", 'seeds = [-1]\n', "seeds: every seed"),
    ("a seed listed twice", 'seeds = [1, 2, 1]\n', "listed twice"),
    ("no runs of seeds", 'seeds = { first = 1, count = 0 }\n', "count at least 1"),
    ("days as text", 'seeds = [1]\ndays = "ten"\n', "days: expected a whole number"),
    ("an unknown policy", 'seeds = [1]\npolicies = ["greedy"]\n', "unknown policy 'greedy'"),
    ("a setting without its table", 'seeds = [1]\n[variants.a]\nInitialMoney = 5\n', "should be Table.Key"),
    ("a range going down", 'seeds = [1]\n[vary]\n"GameStats.InitialMoney" = { from = 5, to = 1, step = 1 }\n',
     "from <= to"),
    ("a range with no step", 'seeds = [1]\n[vary]\n"GameStats.InitialMoney" = { from = 1, to = 5, step = 0 }\n',
     "step > 0"),
    ("a tuning file that is not there", 'seeds = [1]\ntuning = "nowhere.toml"\n', "cannot be read"),
    # The simulator's own loader judges the values themselves.
    ("a setting the game does not have", 'seeds = [1]\n[variants.a]\n"GameStats.Nope" = 3\n',
     "variant 'a': --set GameStats.Nope: unknown key Nope"),
    ("a value outside its range", 'seeds = [1]\n[variants.short]\n"GameStats.DayDurationInSeconds" = -5\n',
     "variant 'short': --set GameStats.DayDurationInSeconds: must be between"),
    ("a value of the wrong type", 'seeds = [1]\n[variants.x]\n"GameStats.InitialMoney" = "lots"\n',
     "expected an integer"),
]


class BadSweepFileTest(lab.LabTest):
    def test_each_fault_gets_one_clear_line(self):
        for name, text, expected in BAD:
            with self.subTest(name):
                path = lab.write(os.path.join(self.dir, "bad.toml"), text)
                out = os.path.join(self.dir, "bad.results.jsonl")
                result = lab.run_balance("run", path, "--serial", "--out", out, check=False)
                self.assertEqual(result.returncode, 2, result.stderr)
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertTrue(lines[0].startswith(f"balance: {path}: "), lines[0])
                self.assertIn(expected, lines[0])
                self.assertFalse(os.path.exists(out), "nothing is written for a sweep that cannot run")

    def test_a_missing_sweep_file(self):
        result = lab.run_balance("run", os.path.join(self.dir, "none.toml"), "--serial", check=False)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.splitlines(), [f"balance: {self.dir}/none.toml: cannot be read "
                                                      "(No such file or directory)"])

    def test_results_of_another_build_are_not_mixed_in(self):
        out = os.path.join(self.dir, "other.jsonl")
        lab.write(out, '{"record":"sweep","simulatorSha256":"0000","simulatorCommit":"abc1234"}\n')
        result = lab.run_balance("run", self.sweep, "--serial", "--out", out, check=False)
        self.assertEqual(result.returncode, 2)
        self.assertIn("holds runs of another cubiklo-sim build (commit abc1234)", result.stderr)
        with open(out) as f:
            self.assertEqual(f.read().count("\n"), 1, "the file is left as it was")


class ExpansionTest(unittest.TestCase):
    """How a sweep file turns into runs."""

    def expand(self, text):
        path = os.path.join(lab.OUT, "expand.toml")
        lab.write(path, text)
        return sweep.load_sweep(path)

    def test_variants_cross_ranges_seeds_days_and_policies(self):
        s = self.expand('seeds = { first = 5, count = 2 }\ndays = [10, 20]\npolicies = ["idle", "random"]\n'
                        '[variants.base]\n[variants.rich.GameStats]\nInitialMoney = 500\n'
                        '[vary]\n"EmployeeStats.moneyFactor" = { from = 0.1, to = 0.3, step = 0.1 }\n')
        tasks = s.tasks()
        self.assertEqual(len(tasks), 2 * 2 * 2 * 3 * 2)
        self.assertEqual(len({t["key"] for t in tasks}), len(tasks))
        names = [v[0] for v in s.variants]
        self.assertEqual(names[:3], ["base, moneyFactor=0.1", "base, moneyFactor=0.2", "base, moneyFactor=0.3"])
        self.assertEqual(s.variants[4][1], ["GameStats.InitialMoney=500", "EmployeeStats.moneyFactor=0.2"])
        self.assertEqual({t["seed"] for t in tasks}, {5, 6})

    def test_values_reach_the_simulator_in_its_own_syntax(self):
        cases = [(True, "true"), (3, "3"), (2.5, "2.5"), ("a\"b", '"a\\"b"'), ([0, 1.5, 2], "[0, 1.5, 2]")]
        for value, text in cases:
            with self.subTest(value=value):
                self.assertEqual(sweep.toml_literal(value), text)

    def test_a_key_names_what_the_run_computes(self):
        a = sweep.make_task("v", ["GameStats.InitialMoney=5"], "idle", 1, 10)
        self.assertEqual(a["key"], sweep.make_task("v", ["GameStats.InitialMoney=5"], "idle", 1, 10)["key"])
        for changed in (sweep.make_task("v", ["GameStats.InitialMoney=6"], "idle", 1, 10),
                        sweep.make_task("v", ["GameStats.InitialMoney=5"], "idle", 2, 10),
                        sweep.make_task("v", ["GameStats.InitialMoney=5"], "idle", 1, 11),
                        sweep.make_task("v", ["GameStats.InitialMoney=5"], "idle", 1, 10, check=True)):
            self.assertNotEqual(a["key"], changed["key"])


if __name__ == "__main__":
    unittest.main()
