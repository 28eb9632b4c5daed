"""The soak's verdict: one line per failure with the command that replays it, then the count."""

import os
import stat
import subprocess
import unittest

import lab

# Stands in for the simulator: seeds 2 and 5 break a rule, seed 4 dies of a signal as a
# sanitizer abort would, the rest pass.
FAKE_SIM = """#!/bin/sh
seed=0
while [ $# -gt 0 ]; do
  case "$1" in --seed) seed=$2; shift;; --version) exit 2;; esac
  shift
done
echo "{\\"seed\\":$seed,\\"days\\":3,\\"lost\\":false,\\"wallSeconds\\":0.1}"
case $seed in
  2|5) echo "cubiklo-sim: broken rule: money went missing on seed $seed" >&2; exit 1;;
  4) kill -ABRT $$;;
esac
exit 0
"""


class SoakTest(unittest.TestCase):
    def setUp(self):
        self.dir = lab.tempfile.mkdtemp(prefix="balance-soak-test-")
        self.addCleanup(lab.shutil.rmtree, self.dir, ignore_errors=True)
        self.sim = lab.write(os.path.join(self.dir, "cubiklo-sim"), FAKE_SIM)
        os.chmod(self.sim, os.stat(self.sim).st_mode | stat.S_IXUSR)

    def soak(self, *args):
        return subprocess.run(lab.balance_argv("soak", "--sim", self.sim, *args), capture_output=True, text=True,
                              timeout=240)

    def test_failures_are_listed_with_their_reproduction(self):
        result = self.soak("--seeds", "6", "--days", "3", "--workers", "2")
        self.assertEqual(result.returncode, 1, result.stderr)
        flags = "--policy random --check --random-tuning --days 3"
        self.assertEqual(result.stdout.splitlines(), [
            "seed 2 failed: cubiklo-sim: broken rule: money went missing on seed 2",
            f"  reproduce: {self.sim} {flags} --seed 2",
            "seed 4 failed: killed by signal 6",
            f"  reproduce: {self.sim} {flags} --seed 4",
            "seed 5 failed: cubiklo-sim: broken rule: money went missing on seed 5",
            f"  reproduce: {self.sim} {flags} --seed 5",
            "3 passed, 3 failed",
        ])

    def test_all_passing_from_a_later_seed(self):
        result = self.soak("--seeds", "2", "--first", "6", "--days", "3", "--serial")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, "2 passed, 0 failed\n")


if __name__ == "__main__":
    unittest.main()
