"""scripts/benchmark_ab.sh on the real program under Xvfb: one build against itself, two
phases, two rounds measured in turns; each side's joined run and the comparison."""

import csv
import os
import re
import subprocess
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
# The tests run from the build's run directory.
BUILD_DIR = Path.cwd().parent


def read_csv(path):
    with open(path, newline="") as source:
        return list(csv.DictReader(source))


class TwoBuildsInTurns(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="vantorel_benchmark_ab_")
        cls.output = Path(cls.scratch.name)
        cls.result = subprocess.run(
            ["bash", str(ROOT / "scripts" / "benchmark_ab.sh"), "--phases", "90-91", "--rounds", "2",
             str(BUILD_DIR), str(BUILD_DIR), str(cls.output)],
            capture_output=True, text=True, timeout=280)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_rounds_alternate_which_build_goes_first(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        order = re.findall(r"round (\d) of 2, ([AB])", self.result.stderr)
        self.assertEqual(order, [("1", "A"), ("1", "B"), ("2", "B"), ("2", "A")])

    def test_each_side_is_one_run_of_two_rounds(self):
        for side in "AB":
            log = (self.output / side / "Application.log").read_text()
            self.assertRegex(log, r"\nPhases: 90 91\nRounds: 2\nResults:\n(  Early z out\t[^\n]*\t\d+\n){4}"
                                  r"  Finished benchmarking!\n$")
            visits = {(row["phase"], row["round"]) for row in read_csv(self.output / side / "Frames.csv")}
            self.assertEqual(visits, {("90", "1"), ("91", "1"), ("90", "2"), ("91", "2")})
            self.assertEqual([row["rounds"] for row in read_csv(self.output / side / "results.csv")], ["2", "2"])

    def test_the_comparison_covers_both_phases(self):
        rows = read_csv(self.output / "compare.csv")
        self.assertEqual([row["variant"] for row in rows], ["Early z-out off", "Early z-out on"])
        for row in rows:
            self.assertIn(row["verdict"], ("faster", "slower", "no change"))
            self.assertLessEqual(float(row["95% low"]), float(row["B / A"]))
            self.assertLessEqual(float(row["B / A"]), float(row["95% high"]))
        self.assertIn("2 phases:", self.result.stdout)
        self.assertEqual((self.output / "compare.png").read_bytes()[:8], b"\x89PNG\r\n\x1a\n")


if __name__ == "__main__":
    unittest.main()
