"""scripts/benchmark.sh --precision on the real program under Xvfb: short program runs of
paired blocks, started without the dialog, each run one draw of every ratio, a t
interval over the runs. A precision no run reaches ends at the time limit and its
last lines say plainly that it is not answered, with the extended ratio in its own rows
and intervals over the program runs; a precision reached after the fewest runs and pairs
ends there with the answer, each program stopped by its controller's "stop" with its log
complete, and the program's tables read from its first run, not from runs of their own."""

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
        line = re.compile(r"^Not answered in the time limit of 1.5 minutes: 0 of 2 ratios answered "
                          r"\(every ratio within \+-0.001 %\) \((\d+) program runs, (\d+) pairs, (\d+) blocks", re.M)
        match = line.search(self.result.stdout)
        self.assertIsNotNone(match, self.result.stdout)
        self.assertGreaterEqual(int(match[1]), 1)
        self.assertRegex((self.output / "summary.txt").read_text(), line)
        runs = (self.output / "runs.txt").read_text().split()
        self.assertEqual(runs, [f"run-{n}" for n in range(1, int(match[1]) + 1)])
        for run in runs:
            with self.subTest(run):
                blocks = read_rows(self.output / run / "Blocks.csv")
                self.assertGreaterEqual(len(blocks), 4)
                self.assertEqual({row["ratio"] for row in blocks}, {"4", "5"})  # early z-out, the cube-map rooms
        self.assertIn("not answered: ", self.result.stdout)
        # The answer is the last lines: no line of the build or the report after it.
        tail = self.result.stdout.rstrip().splitlines()
        self.assertRegex(tail[-1], r"^every ratio.*: bash scripts/benchmark.sh --phases 90,91,105,121 --extended")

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
        # The fewest runs of four pairs each.
        match = re.search(r"^The answer: every ratio within \+-1000 %, in [\d.]+ minutes \((\d+) program runs, "
                          r"(\d+) pairs, (\d+) blocks", self.result.stdout, re.M)
        self.assertIsNotNone(match, self.result.stdout)
        runs = int(match[1])
        self.assertEqual(runs, 3)
        self.assertEqual(int(match[2]), 4 * runs)
        # The block under way when "stop" arrives is finished too.
        self.assertIn(int(match[3]), range(8 * runs, 8 * runs + 5))
        self.assertRegex(self.result.stdout, re.compile(r"^  frequency 200 / 10, untextured +[\d.]+  \[[\d.]+, [\d.]+\] "
                                                        r"+[\d.]+ %  >= 0.95 ", re.M))
        for run in [f"run-{n}" for n in range(1, runs + 1)]:
            with self.subTest(run):
                log = (self.output / run / "Application.log").read_text()
                self.assertNotIn("ABORTED", log)
                self.assertTrue(log.rstrip().endswith("Finished benchmarking!"), log[-200:])
                self.assertRegex(log, r"\nPaired ratios: 1\nBlocks: 0.5 s counted after 0.25 s\nResults:\n")
                # Its start part by part, each from where the one before ended: a paired run
                # starts with its first frame (no settle) and draws each phase once.
                start = re.search(r"Start-up: (.*); ([\d.]+) s after the process started\n",
                                  (self.output / run / "Ogre.log").read_text())
                self.assertIsNotNone(start)
                parts = [part.rsplit(" ", 2) for part in start[1].split(", ")]
                self.assertEqual([name for name, _, _ in parts],
                                 ["program", "engine and plugins", "window", "scripts", "scene", "first frame",
                                  "warm-up"])
                self.assertAlmostEqual(sum(float(seconds) for _, seconds, _ in parts), float(start[2]), delta=0.05)
        # Each run stood its pairs at other places of the path.
        first_places = {read_rows(self.output / run / "Blocks.csv")[0]["path_position"] for run in ("run-1", "run-2")}
        self.assertEqual(len(first_places), 2)
        for table in ("phase_table.csv", "ratio_table.csv", "chosen_phases.csv"):
            self.assertTrue((self.output / table).exists(), table)


if __name__ == "__main__":
    unittest.main()
