"""scripts/benchmark.sh --precision on the real program under Xvfb: one program run of
paired blocks. A precision no run reaches ends at the time limit and the summary says so,
with the extended ratio in its own rows; a precision reached after the fewest pairs ends
there, the program stopped by its controller's "stop" with its log complete."""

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
        line = re.compile(r"^precision: stopped by the time limit of 1 minutes, after (\d+) blocks \((\d+) pairs\) "
                          r"in 1 program run", re.M)
        self.assertRegex(self.result.stdout, line)
        self.assertRegex((self.output / "summary.txt").read_text(), line)
        blocks = read_rows(self.output / "Blocks.csv")
        self.assertGreaterEqual(len(blocks), 8)
        self.assertEqual({row["ratio"] for row in blocks}, {"4", "5"})  # early z-out, the cube-map rooms
        self.assertIn("not yet answered at the time limit", self.result.stdout)

    def test_ratios_of_both_sets_with_intervals_over_pairs(self):
        ratios = {row["ratio"]: row for row in read_rows(self.output / "ratios.csv")}
        for name, set_ in (("early z-out on / off", "headline"),
                           ("VT_DiffuseCube_CubeMapRooms / fully textured rooms", "extended")):
            with self.subTest(name):
                row = ratios[name]
                self.assertEqual((row["set"], row["interval"]), (set_, "over pairs"))
                self.assertLessEqual(float(row["95% low"]), float(row["value"]))
                self.assertLessEqual(float(row["value"]), float(row["95% high"]))
                self.assertRegex(row["pairs for +-0.001%"], r"^\d*$")
        self.assertRegex(self.result.stdout, re.compile(r"^extended ratios:$", re.M))


class PrecisionReached(ScriptRun):
    script = "benchmark.sh"

    @classmethod
    def arguments(cls, output):
        return ["--phases", "70,89", "--precision", "1000", "--max-minutes", "3", output]

    def test_it_stops_once_every_ratio_is_answered(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        match = re.search(r"^precision: stopped by every ratio within \+-1000 %, after (\d+) blocks \(8 pairs\)",
                          self.result.stdout, re.M)
        self.assertIsNotNone(match, self.result.stdout)
        # The block under way when "stop" arrives is finished too.
        self.assertIn(int(match[1]), (16, 17))
        log = (self.output / "Application.log").read_text()
        self.assertNotIn("ABORTED", log)
        self.assertTrue(log.rstrip().endswith("Finished benchmarking!"), log[-200:])
        self.assertRegex(log, r"\nPaired ratios: 1\nBlocks: 1 s counted after 0.25 s\nResults:\n")


if __name__ == "__main__":
    unittest.main()
