"""scripts/benchmark.sh --precision on the real program under Xvfb: short program runs of
paired blocks, each run one draw. A precision no run reaches ends at the time limit and
the summary says so, with the extended ratio in its own rows and intervals over the
program runs; a precision reached after the fewest runs and pairs ends there, each
program stopped by its controller's "stop" with its log complete, and the program's
tables read from its first run, not from runs of their own."""

import re
import unittest

from script_run import ScriptRun, read_rows


class PrecisionUntilTheTimeIsUp(ScriptRun):
    script = "benchmark.sh"

    @classmethod
    def arguments(cls, output):
        return ["--extended", "--phases", "90,91,105,121", "--precision", "0.001", "--max-minutes", "1.5", output]

    def test_the_time_limit_stops_it_and_the_summary_says_so(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        line = re.compile(r"^precision: stopped by the time limit of 1.5 minutes, after (\d+) blocks \((\d+) pairs\) "
                          r"in (\d+) program runs", re.M)
        match = line.search(self.result.stdout)
        self.assertIsNotNone(match, self.result.stdout)
        self.assertGreaterEqual(int(match[3]), 2)
        self.assertRegex((self.output / "summary.txt").read_text(), line)
        runs = (self.output / "runs.txt").read_text().split()
        self.assertEqual(runs, [f"run-{n}" for n in range(1, int(match[3]) + 1)])
        for run in runs:
            with self.subTest(run):
                blocks = read_rows(self.output / run / "Blocks.csv")
                self.assertGreaterEqual(len(blocks), 4)
                self.assertEqual({row["ratio"] for row in blocks}, {"4", "5"})  # early z-out, the cube-map rooms
        self.assertIn("not yet answered at the time limit", self.result.stdout)

    def test_ratios_of_both_sets_with_intervals_over_program_runs(self):
        ratios = {row["ratio"]: row for row in read_rows(self.output / "ratios.csv")}
        for name, set_ in (("early z-out on / off", "headline"),
                           ("VT_DiffuseCube_CubeMapRooms / fully textured rooms", "extended")):
            with self.subTest(name):
                row = ratios[name]
                self.assertEqual((row["set"], row["interval"]), (set_, "over program runs"))
                self.assertLessEqual(float(row["95% low"]), float(row["value"]))
                self.assertLessEqual(float(row["value"]), float(row["95% high"]))
                self.assertRegex(row["program runs for +-0.001%"], r"^\d*$")
        self.assertRegex(self.result.stdout, re.compile(r"^extended ratios:$", re.M))


class PrecisionReached(ScriptRun):
    script = "benchmark.sh"

    @classmethod
    def arguments(cls, output):
        return ["--phases", "70,89", "--precision", "1000", "--max-minutes", "4", output]

    def test_it_stops_once_every_ratio_is_answered_over_the_fewest_runs(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        # Four runs (the fewest that tell how runs differ) of the fewest pairs, four each.
        match = re.search(r"^precision: stopped by every ratio within \+-1000 %, after (\d+) blocks \(16 pairs\) "
                          r"in 4 program runs", self.result.stdout, re.M)
        self.assertIsNotNone(match, self.result.stdout)
        # The block under way when "stop" arrives is finished too.
        self.assertIn(int(match[1]), range(32, 37))
        for run in ("run-1", "run-2", "run-3", "run-4"):
            with self.subTest(run):
                log = (self.output / run / "Application.log").read_text()
                self.assertNotIn("ABORTED", log)
                self.assertTrue(log.rstrip().endswith("Finished benchmarking!"), log[-200:])
                self.assertRegex(log, r"\nPaired ratios: 1\nBlocks: 1 s counted after 0.25 s\nResults:\n")
        # Each run stood its pairs at other places of the path.
        first_places = {read_rows(self.output / run / "Blocks.csv")[0]["path_position"]
                        for run in ("run-1", "run-2", "run-3", "run-4")}
        self.assertEqual(len(first_places), 4)
        for table in ("phase_table.csv", "ratio_table.csv", "chosen_phases.csv"):
            self.assertTrue((self.output / table).exists(), table)


if __name__ == "__main__":
    unittest.main()
