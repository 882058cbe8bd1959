"""scripts/benchmark.sh --precision on the real program under Xvfb, with the extended
materials: a precision no run reaches, so the time limit stops it after the first batch
of 3 rounds; the summary says so, and the extended ratio has its own rows."""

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


class PrecisionUntilTheTimeIsUp(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="vantorel_precision_")
        cls.output = Path(cls.scratch.name)
        cls.result = subprocess.run(
            ["bash", str(ROOT / "scripts" / "benchmark.sh"), "--extended", "--phases", "90,91,105,121",
             "--precision", "0.001", "--max-minutes", "1", str(cls.output)],
            env=dict(os.environ, BUILD_DIR=str(BUILD_DIR)), capture_output=True, text=True, timeout=280)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_the_time_limit_stops_it_and_the_summary_says_so(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        self.assertIn("4 phases x 3 rounds, 1:12 of phases", self.result.stderr)
        line = "precision: stopped by the time limit of 1 minutes, after 3 rounds in 1 program runs"
        self.assertIn(line, self.result.stdout)
        self.assertIn(line, (self.output / "summary.txt").read_text())
        self.assertEqual({row["rounds"] for row in read_csv(self.output / "results.csv")}, {"3"})

    def test_ratios_of_both_sets_with_intervals_over_rounds(self):
        ratios = {row["ratio"]: row for row in read_csv(self.output / "ratios.csv")}
        for name, set_ in (("early z-out on / off", "headline"),
                           ("VT_DiffuseCube_CubeMapRooms / fully textured rooms", "extended")):
            with self.subTest(name):
                row = ratios[name]
                self.assertEqual((row["set"], row["interval"]), (set_, "over rounds"))
                self.assertLessEqual(float(row["95% low"]), float(row["value"]))
                self.assertLessEqual(float(row["value"]), float(row["95% high"]))
                self.assertRegex(row["rounds for +-0.001%"], r"^\d*$")
        self.assertRegex(self.result.stdout, re.compile(r"^extended ratios:$", re.M))


if __name__ == "__main__":
    unittest.main()
