"""The report page opens in a headless browser without errors and shows every chart."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

import lab

CHARTS = 6


def chromium(*args):
    browser = shutil.which("chromium")
    # Chromium's sandbox refuses to start as root; elsewhere it stays on.
    sandbox = ["--no-sandbox"] if os.geteuid() == 0 else []
    return subprocess.run([browser, "--headless", "--disable-gpu", "--hide-scrollbars", "--enable-logging=stderr",
                           "--v=0", *sandbox, *args], capture_output=True, text=True, timeout=120)


class ReportTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if shutil.which("chromium") is None:
            raise unittest.SkipTest("chromium is not installed")
        if not os.access(lab.SIM, os.X_OK):
            raise unittest.SkipTest(f"no simulator at {lab.SIM}")
        cls.dir = tempfile.mkdtemp(prefix="balance-report-test-")
        sweep = lab.write(os.path.join(cls.dir, "small.toml"), lab.SMALL_SWEEP)
        poorer = lab.write(os.path.join(cls.dir, "poorer.toml"), lab.SMALL_SWEEP.replace("600", "100"))
        cls.results = os.path.join(cls.dir, "this.jsonl")
        cls.baseline = os.path.join(cls.dir, "baseline.jsonl")
        lab.run_balance("run", sweep, "--serial", "--out", cls.results)
        lab.run_balance("run", poorer, "--serial", "--out", cls.baseline)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, ignore_errors=True)

    def open_in_browser(self, page, shot):
        dom = chromium("--dump-dom", f"file://{page}")
        self.assertEqual(dom.returncode, 0, dom.stderr)
        console = [line for line in dom.stderr.splitlines() if ":CONSOLE" in line]
        self.assertEqual(console, [], "the page logs nothing, errors least of all")
        shown = re.search(r'data-charts="(\d+)/(\d+)"', dom.stdout)
        self.assertIsNotNone(shown, "the page's load handler did not run")
        self.assertEqual(shown.groups(), (str(CHARTS), str(CHARTS)), "every chart decodes and shows")
        png = os.path.join(lab.OUT, shot)
        if os.path.exists(png):
            os.remove(png)
        snap = chromium("--window-size=1200,5200", f"--screenshot={png}", f"file://{page}")
        self.assertEqual(snap.returncode, 0, snap.stderr)
        self.assertGreater(os.path.getsize(png), 50_000, "a page of charts, not a blank one")
        return dom.stdout

    def test_against_a_baseline(self):
        page = os.path.join(lab.OUT, "balance-report.html")
        lab.run_balance("report", self.results, "--against", self.baseline, "--out", page)
        dom = self.open_in_browser(page, "balance-report.png")
        for heading in ("How long players last", "Money over days", "Office size over days", "Hires and firings",
                        "Request outcomes", "Standing orders"):
            self.assertIn(heading, dom)
        # 600 against 100 dollars to start with shows in the money; the unchanged variant's
        # runs are the very same games, so nothing of it is marked.
        rich = dom[dom.index("<h3>rich · attentive</h3>"):]
        rich = rich[: rich.index("</table>")]
        self.assertRegex(rich, r'money at the end</td><td>[^<]*</td><td>[^<]*</td><td class="marked">')
        base = dom[dom.index("<h3>base · attentive</h3>"):]
        base = base[: base.index("</table>")]
        self.assertNotIn("marked", base)

    def test_alone(self):
        page = os.path.join(lab.OUT, "balance-report-alone.html")
        lab.run_balance("report", self.results, "--out", page)
        dom = self.open_in_browser(page, "balance-report-alone.png")
        self.assertNotIn("<th>baseline", dom)
        self.assertNotIn("Dashed: the baseline", dom)
        self.assertNotIn('class="marked"', dom)


if __name__ == "__main__":
    unittest.main()
