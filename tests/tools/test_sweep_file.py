"""A sweep file that cannot be run is refused with one line, before anything is written."""

import os
import subprocess
import tempfile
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
     "variant 'short': --set GameStats.DayDurationInSeconds: must be between 1 and 86400 (got -5)"),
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

    def test_a_scheduler_that_cannot_be_reached(self):
        for address, reason in (("tcp://127.0.0.1:1", "Timed out trying to connect"), ("nowhere", "missing port")):
            with self.subTest(address):
                out = os.path.join(self.dir, "unreached.jsonl")
                result = subprocess.run(lab.balance_argv("run", self.sweep, "--scheduler", address, "--out", out),
                                        capture_output=True, text=True, timeout=120,
                                        env=dict(os.environ, SIM=lab.SIM, BALANCE_CONNECT_TIMEOUT="2s"))
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertNotIn("Traceback", result.stderr)
                self.assertTrue(result.stderr.splitlines()[-1].startswith(f"balance: --scheduler {address}: "))
                self.assertIn(reason, result.stderr.splitlines()[-1])
                self.assertEqual(lab.run_lines(out), [], "no run is recorded")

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
        with tempfile.TemporaryDirectory() as tmp:
            return sweep.load_sweep(lab.write(os.path.join(tmp, "expand.toml"), text))

    def test_variants_cross_ranges_seeds_days_and_policies(self):
        s = self.expand('seeds = { first = 5, count = 2 }\ndays = [10, 20]\npolicies = ["idle", "random"]\n'
                        '[variants.base]\n[variants.rich.GameStats]\nInitialMoney = 500\n'
                        '[vary]\n"EmployeeStats.moneyFactor" = { from = 0.1, to = 0.3, step = 0.1 }\n')
        runs = s.runs()
        self.assertEqual(len(runs), 2 * 2 * 2 * 3 * 2)
        self.assertEqual(len({t["key"] for t in runs}), len(runs))
        names = [v[0] for v in s.variants]
        self.assertEqual(names[:3], ["base, moneyFactor=0.1", "base, moneyFactor=0.2", "base, moneyFactor=0.3"])
        self.assertEqual(s.variants[4][1], ["GameStats.InitialMoney=500", "EmployeeStats.moneyFactor=0.2"])
        self.assertEqual({t["seed"] for t in runs}, {5, 6})

    def test_values_reach_the_simulator_in_its_own_syntax(self):
        cases = [(True, "true"), (3, "3"), (2.5, "2.5"), ("a\"b", '"a\\"b"'), ([0, 1.5, 2], "[0, 1.5, 2]")]
        for value, text in cases:
            with self.subTest(value=value):
                self.assertEqual(sweep.toml_literal(value), text)

    def test_a_key_names_what_the_run_computes(self):
        a = sweep.make_run("v", ["GameStats.InitialMoney=5"], "idle", 1, 10)
        self.assertEqual(a["key"], sweep.make_run("v", ["GameStats.InitialMoney=5"], "idle", 1, 10)["key"])
        for changed in (sweep.make_run("v", ["GameStats.InitialMoney=6"], "idle", 1, 10),
                        sweep.make_run("v", ["GameStats.InitialMoney=5"], "idle", 2, 10),
                        sweep.make_run("v", ["GameStats.InitialMoney=5"], "idle", 1, 11),
                        sweep.make_run("v", ["GameStats.InitialMoney=5"], "idle", 1, 10, check=True)):
            self.assertNotEqual(a["key"], changed["key"])


if __name__ == "__main__":
    unittest.main()


class SimulatorIdentityTest(unittest.TestCase):
    """Every results file says which build made it, from --version when the build has it."""

    CASES = [
        ("a build that knows its version", 'echo "cubiklo-sim 0.3 (commit 0123456789ab)"; echo "data: /x"',
         "0.3", "0123456789ab", "cubiklo-sim --version"),
        ("a build with local changes", 'echo "cubiklo-sim 0.3 (commit 0123456789ab-modified)"',
         "0.3", "0123456789ab-modified", "cubiklo-sim --version"),
        ("an older build", 'echo "cubiklo-sim: The following argument was not expected: --version" >&2; exit 2',
         None, None, "git commit of the source tree"),
    ]

    def test_each_kind_of_build(self):
        from balancelab import simulator

        with tempfile.TemporaryDirectory() as tmp:
            for name, body, version, commit, source in self.CASES:
                with self.subTest(name):
                    sim = lab.write(os.path.join(tmp, "cubiklo-sim"), f"#!/bin/sh\n{body}\n")
                    os.chmod(sim, 0o755)
                    info = simulator.identify(sim)
                    self.assertEqual(info["simulatorVersion"], version)
                    self.assertTrue(info["versionFrom"].startswith(source), info["versionFrom"])
                    if commit:
                        self.assertEqual(info["simulatorCommit"], commit)
                    else:
                        # The tree's own commit, marked when it has local changes.
                        self.assertRegex(info["simulatorCommit"], r"^[0-9a-f]{40}(-dirty)?$")
                    self.assertRegex(info["simulatorSha256"], r"^[0-9a-f]{64}$")
