"""scripts/benchmark.sh --precision on the real program under Xvfb, with the extended
materials: a precision no run reaches, so the time limit stops it after the first batch
of 3 rounds; the summary says so, and the extended ratio has its own rows."""

import re
import unittest

from script_run import ScriptRun, read_rows


class PrecisionUntilTheTimeIsUp(ScriptRun):
    script = "benchmark.sh"

    @classmethod
    def arguments(cls, output):
        return ["--extended", "--phases", "90,91,105,121", "--precision", "0.001", "--max-minutes", "1", output]

    def test_the_time_limit_stops_it_and_the_summary_says_so(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        self.assertIn("4 phases x 3 rounds, 1:12 of phases", self.result.stderr)
        line = "precision: stopped by the time limit of 1 minutes, after 3 rounds in 1 program runs"
        self.assertIn(line, self.result.stdout)
        self.assertIn(line, (self.output / "summary.txt").read_text())
        self.assertEqual({row["rounds"] for row in read_rows(self.output / "results.csv")}, {"3"})

    def test_ratios_of_both_sets_with_intervals_over_rounds(self):
        ratios = {row["ratio"]: row for row in read_rows(self.output / "ratios.csv")}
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
