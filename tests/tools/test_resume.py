"""A sweep stopped part way runs only what is missing when started again."""

import os
import signal
import unittest

import lab


def stop_by_signal(sig):
    def stop(case, out):
        proc = lab.start_balance("run", case.sweep, "--workers", "2", "--out", out)
        lab.wait_for(lambda: lab.count_runs(out) >= 3 or proc.poll() is not None, 180, "three finished runs")
        lab.stop_group(proc, sig)
    return stop


def stop_mid_line(case, out):
    # As if the machine went down while a line was being written.
    lab.run_balance("run", case.sweep, "--serial", "--out", out)
    with open(out, "rb") as f:
        lines = f.read().splitlines(keepends=True)
    with open(out, "wb") as f:
        f.writelines(lines[:5])
        f.write(lines[5][: len(lines[5]) // 2])


STOPS = [
    ("interrupted (Ctrl-C)", stop_by_signal(signal.SIGINT)),
    ("killed with its workers", stop_by_signal(signal.SIGKILL)),
    ("cut off in the middle of a line", stop_mid_line),
]


class ResumeTest(lab.LabTest):
    def test_resumes_without_rerunning_finished_runs(self):
        reference = self.serial_reference()
        for name, stop in STOPS:
            with self.subTest(name):
                out = os.path.join(self.dir, f"stopped-{len(name)}.jsonl")
                stop(self, out)
                before = {r["key"]: r for r in lab.run_lines(out)} if os.path.exists(out) else {}
                self.assertLess(len(before), len(reference), "the sweep should have been stopped part way")
                again = lab.run_balance("run", self.sweep, "--workers", "2", "--out", out)
                self.assertIn(f"{len(before)} already in", again.stderr)
                self.assertIn(f"{len(reference) - len(before)} to go", again.stderr)
                self.assertEqual(lab.results_by_key(out), reference)
                after = {r["key"]: r for r in lab.run_lines(out)}
                for key, record in before.items():
                    # Same timing and worker: the run was kept, not played again.
                    self.assertEqual(after[key]["timing"], record["timing"])

    def test_a_finished_sweep_runs_nothing_again(self):
        out = os.path.join(self.dir, "done.jsonl")
        lab.run_balance("run", self.sweep, "--serial", "--out", out)
        with open(out, "rb") as f:
            first = f.read()
        again = lab.run_balance("run", self.sweep, "--workers", "2", "--out", out)
        self.assertIn("12 already in", again.stderr)
        self.assertNotIn("cluster:", again.stderr, "no cluster is needed when nothing is left")
        with open(out, "rb") as f:
            self.assertEqual(f.read(), first)


if __name__ == "__main__":
    unittest.main()
