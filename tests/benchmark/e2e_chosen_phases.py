"""scripts/benchmark.sh on the real program under Xvfb: two phases, two rounds, round by
round; the log, the frame times, the results file, the program's tables beside them, and
the report files with their columns."""

import os
import re
import subprocess
import unittest

from script_run import BUILD_DIR, ROOT, ScriptRun, read_csv

RESULTS_COLUMNS = ["test", "variant", "instances", "frames", "frames per second", "rounds", "median frame ms",
                   "5th percentile frame ms", "95th percentile frame ms", "frames per second 95% low",
                   "frames per second 95% high", "interval"]
RATIOS_COLUMNS = ["ratio", "value", "95% low", "95% high", "half width %", "goal", "verdict",
                  "rounds for +-5%", "set", "interval"]
ROWS = ["Early z out\tEarly z-out off\t1\t", "Early z out\tEarly z-out on\t1\t"] * 2


class ChosenPhasesEndToEnd(ScriptRun):
    script = "benchmark.sh"

    @classmethod
    def arguments(cls, output):
        return ["--phases", "90-91", "--rounds", "2", output]

    def test_the_script_succeeds_and_prints_the_summary(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        self.assertIn("2 phases x 2 rounds, 0:24 of phases", self.result.stderr)
        self.assertRegex(self.result.stdout, r"early z-out on / off: \d+\.\d\d \[\d+\.\d\d, \d+\.\d\d\]")

    def test_log_rows_run_round_by_round(self):
        log = (self.output / "Application.log").read_text()
        match = re.search(r"\nPhases: 90 91\nRounds: 2\nResults:\n((?:  [^\n]*\n){4})  Finished benchmarking!\n$", log)
        self.assertIsNotNone(match, log)
        rows = match.group(1).splitlines()
        for row, expected in zip(rows, ROWS):
            self.assertTrue(row.startswith("  " + expected), row)
            self.assertGreater(int(row.rsplit("\t", 1)[1]), 0, row)

    def test_frame_times_of_every_counted_frame(self):
        log = (self.output / "Application.log").read_text()
        counts = [int(row.rsplit("\t", 1)[1]) for row in log.splitlines()[-5:-1]]
        columns, lines = read_csv(self.output / "Frames.csv")
        self.assertEqual(columns, ["phase", "round", "frame", "milliseconds"])
        visits = {}
        for line in lines:
            visits.setdefault((int(line["phase"]), int(line["round"])), []).append(
                (int(line["frame"]), float(line["milliseconds"])))
        self.assertEqual(list(visits), [(90, 1), (91, 1), (90, 2), (91, 2)])
        for (visit, frames), count in zip(visits.items(), counts):
            self.assertEqual([number for number, _ in frames], list(range(1, count + 1)), visit)
            # The counted frames fill the 5 s from 1 s to 6 s of the phase, to within a frame.
            total = sum(milliseconds for _, milliseconds in frames)
            longest = max(milliseconds for _, milliseconds in frames)
            self.assertLessEqual(abs(total - 5000), longest + 1, visit)

    def test_results_file_and_the_programs_tables(self):
        columns, lines = read_csv(self.output / "Results.csv")
        self.assertEqual(columns, ["phase", "round", "test", "variant", "instances", "frames", "counted_seconds"])
        self.assertEqual([(line["phase"], line["round"]) for line in lines],
                         [("90", "1"), ("91", "1"), ("90", "2"), ("91", "2")])
        program = BUILD_DIR / "run" / "VantorelDemo"
        for name, arguments in (("phase_table.csv", ["--list-phases"]), ("ratio_table.csv", ["--list-ratios"])):
            with self.subTest(name):
                listed = subprocess.run([str(program), *arguments], capture_output=True, text=True, check=True)
                self.assertEqual((self.output / name).read_text(), listed.stdout)

    def test_every_interval_of_two_rounds_is_marked_as_within_the_run(self):
        _, rows = read_csv(self.output / "results.csv")
        self.assertEqual([row["interval"] for row in rows], ["within run only"] * 2)
        self.assertRegex(self.result.stdout, r"early z-out on / off: [^\n]*\[within-run interval: not a "
                                             r"repeatability interval\]\n")
        self.assertIn("a repeatable figure needs 3 rounds or more", self.result.stdout)

    def test_report_files_and_their_columns(self):
        columns, rows = read_csv(self.output / "results.csv")
        self.assertEqual(columns, RESULTS_COLUMNS)
        self.assertEqual([row["variant"] for row in rows], ["Early z-out off", "Early z-out on"])
        for row in rows:
            self.assertEqual(row["rounds"], "2")
            rate, low, high = (float(row[name]) for name in
                               ("frames per second", "frames per second 95% low", "frames per second 95% high"))
            self.assertLessEqual(low, rate)
            self.assertLessEqual(rate, high)
            self.assertLessEqual(float(row["5th percentile frame ms"]), float(row["median frame ms"]))
            self.assertLessEqual(float(row["median frame ms"]), float(row["95th percentile frame ms"]))

        columns, ratios = read_csv(self.output / "ratios.csv")
        self.assertEqual(columns, RATIOS_COLUMNS)
        self.assertEqual(len(ratios), 5)
        early_z = ratios[-1]
        self.assertEqual(early_z["ratio"], "early z-out on / off")
        self.assertLessEqual(float(early_z["95% low"]), float(early_z["value"]))
        self.assertLessEqual(float(early_z["value"]), float(early_z["95% high"]))
        self.assertEqual([ratio["verdict"] for ratio in ratios[:-1]], ["n/a"] * 4)

        self.assertIn("early z-out on / off: ", (self.output / "summary.txt").read_text())
        self.assertEqual((self.output / "benchmark.png").read_bytes()[:8], b"\x89PNG\r\n\x1a\n")


class RefusedBeforeAnyWindow(unittest.TestCase):
    """What benchmark.sh refuses, and the program's own refusal passed on with its status."""

    def test_cases(self):
        cases = [
            # (arguments, exit status, message on stderr)
            (["--phases", "999"], 2, "VantorelDemo: '999' is not a phase number"),
            (["--rounds", "0"], 1, "benchmark: --rounds takes a whole number from 1, not '0'"),
            (["--precision", "x"], 1, "benchmark: --precision takes a number above 0, not 'x'"),
            (["--phases"], 1, "benchmark: --phases needs a value"),
            (["--bogus"], 1, "benchmark: unknown option --bogus"),
        ]
        for arguments, status, message in cases:
            with self.subTest(arguments=arguments):
                result = subprocess.run(["bash", str(ROOT / "scripts" / "benchmark.sh"), *arguments],
                                        env=dict(os.environ, BUILD_DIR=str(BUILD_DIR)), capture_output=True,
                                        text=True, timeout=60)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(message, result.stderr)


if __name__ == "__main__":
    unittest.main()
