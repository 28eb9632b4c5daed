"""Helpers for the balance lab's tests: run the command line, read and compare results."""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, "..", ".."))
BALANCE = os.path.join(REPO, "tools", "balance", "balance")
sys.path.insert(0, os.path.join(REPO, "tools", "balance"))

from balancelab.game import VOLATILE  # noqa: E402

SIM = os.environ.get("SIM") or os.path.join(REPO, "build", "debug", "apps", "sim", "cubiklo-sim")
OUT = os.environ.get("BALANCE_TEST_OUT") or tempfile.gettempdir()

# Two policies, two variants and a few seeds: enough for runs to land on both workers in
# different orders, small enough for a CI machine with two cores.
SMALL_SWEEP = """
seeds = [3, 1, 2]
days = 25
policies = ["attentive", "random"]

[variants.base]

[variants.rich]
"GameStats.InitialMoney" = 600
"""


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def balance_argv(*args):
    return [sys.executable, BALANCE, *args]


def run_balance(*args, timeout=240, check=True):
    out = subprocess.run(balance_argv(*args), capture_output=True, text=True, timeout=timeout,
                         env=dict(os.environ, SIM=SIM))
    if check and out.returncode != 0:
        raise AssertionError(f"balance {' '.join(args)} exited {out.returncode}:\n{out.stderr}")
    return out


def start_balance(*args):
    """A running balance in a session of its own, so that the whole tree can be stopped."""
    return subprocess.Popen(balance_argv(*args), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            env=dict(os.environ, SIM=SIM), start_new_session=True, preexec_fn=_as_on_a_terminal)


def _as_on_a_terminal():
    # A shell running the tests in the background ignores Ctrl-C for its children; a person
    # at a terminal does not.
    signal.signal(signal.SIGINT, signal.SIG_DFL)


def run_lines(path):
    """The run records of the complete lines of a results file."""
    with open(path, "rb") as f:
        data = f.read()
    records = [json.loads(line) for line in data[: data.rfind(b"\n") + 1].splitlines() if line.strip()]
    return [r for r in records if r["record"] == "run"]


def results_by_key(path):
    """Every run by its key, without the fields that say where and how fast it ran."""
    out = {}
    for r in run_lines(path):
        if r["key"] in out:
            raise AssertionError(f"{path}: run {r['key']} recorded twice")
        out[r["key"]] = {k: v for k, v in r.items() if k not in VOLATILE}
    return out


def wait_for(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


def count_runs(path):
    if not os.path.exists(path):
        return 0
    with open(path, "rb") as f:
        return f.read().count(b'"record":"run"')


def stop_group(proc, sig):
    try:
        os.killpg(proc.pid, sig)
    except ProcessLookupError:
        pass
    try:
        proc.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.communicate()


class LabTest(unittest.TestCase):
    def setUp(self):
        if not os.access(SIM, os.X_OK):
            self.skipTest(f"no simulator at {SIM}")
        self.dir = tempfile.mkdtemp(prefix="balance-test-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        self.sweep = write(os.path.join(self.dir, "small.toml"), SMALL_SWEEP)

    def serial_reference(self, sweep=None):
        out = os.path.join(self.dir, "serial.jsonl")
        if not os.path.exists(out):
            run_balance("run", sweep or self.sweep, "--serial", "--out", out)
        return results_by_key(out)
