"""The same sweep gives the same results on a cluster as one game after another, even when a
worker dies in the middle of a game."""

import os
import signal
import unittest

import pandas
import psutil

import lab


def worker_running_a_game(balance_pid):
    """A worker process of the local cluster with a simulator running under it, or None."""
    try:
        children = psutil.Process(balance_pid).children(recursive=False)
    except psutil.NoSuchProcess:
        return None, None
    for worker in children:
        try:
            # Only the cluster's worker processes: the simulator's leak checker also shows as
            # a child process named like the game.
            if "spawn_main" not in " ".join(worker.cmdline()):
                continue
            for game in worker.children(recursive=False):
                # A game that has just ended lingers as a zombie with no command line.
                if game.name() == "cubiklo-sim" and "--seed" in game.cmdline():
                    return worker, game.cmdline()
        except psutil.NoSuchProcess:
            continue
    return None, None


class ClusterTest(lab.LabTest):
    def test_two_workers_match_one_after_another(self):
        reference = self.serial_reference()
        out = os.path.join(self.dir, "two.jsonl")
        lab.run_balance("run", self.sweep, "--workers", "2", "--out", out)
        results = lab.results_by_key(out)
        self.assertEqual(len(reference), 12)
        self.assertEqual(sorted(results), sorted(reference))
        for key, record in reference.items():
            self.assertEqual(results[key], record, f"run {record['variant']} / {record['policy']} / {record['seed']}")
        workers = {r["timing"]["worker"] for r in lab.run_lines(out)}
        self.assertEqual(len(workers), 2, "both workers should have run games")
        # Designers read the file with pandas as it is.
        frame = pandas.read_json(out, lines=True)
        runs = frame[frame["record"] == "run"]
        self.assertEqual(len(runs), 12)
        self.assertEqual(sorted(runs["seed"].unique()), [1, 2, 3])
        self.assertEqual(frame[frame["record"] == "sweep"]["sweepText"].iloc[0], lab.SMALL_SWEEP)

    def test_worker_killed_mid_game_loses_nothing(self):
        reference = self.serial_reference()
        out = os.path.join(self.dir, "killed.jsonl")
        proc = lab.start_balance("run", self.sweep, "--workers", "2", "--out", out)
        found = {}

        def caught():
            worker, game = worker_running_a_game(proc.pid)
            if worker is not None:
                found.update(pid=worker.pid, game=game)
            return worker is not None

        lab.wait_for(caught, 120, "a worker running a game")
        os.kill(found["pid"], signal.SIGKILL)
        _, err = proc.communicate(timeout=240)
        self.assertEqual(proc.returncode, 0, err)
        results = lab.results_by_key(out)
        self.assertEqual(results, reference)
        # The game the killed worker was playing was played again, by another worker.
        seed = int(found["game"][found["game"].index("--seed") + 1])
        policy = found["game"][found["game"].index("--policy") + 1]
        sets = [found["game"][i + 1] for i, a in enumerate(found["game"]) if a == "--set"]
        replayed = [r for r in lab.run_lines(out)
                    if r["seed"] == seed and r["policy"] == policy and r["sets"] == sets]
        self.assertEqual(len(replayed), 1, found)
        self.assertNotEqual(replayed[0]["timing"]["worker"].split(":")[-1], str(found["pid"]))


if __name__ == "__main__":
    unittest.main()
