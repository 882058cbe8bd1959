"""scripts/benchmark_ab.sh on the real program under Xvfb: one build against itself, two
phases, two rounds measured in turns; each side's joined run and the comparison."""

import re
import unittest
from pathlib import Path

from script_run import BUILD_DIR, ScriptRun, read_rows


class TwoBuildsInTurns(ScriptRun):
    script = "benchmark_ab.sh"

    @classmethod
    def arguments(cls, output):
        return ["--phases", "90-91", "--rounds", "2", BUILD_DIR, BUILD_DIR, output]

    def test_rounds_alternate_which_build_goes_first(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        order = re.findall(r"round (\d) of 2, ([AB])", self.result.stderr)
        self.assertEqual(order, [("1", "A"), ("1", "B"), ("2", "B"), ("2", "A")])

    def test_each_side_joins_its_rounds_as_the_program_wrote_them(self):
        for side in "AB":
            members = [Path(line) for line in (self.output / side / "runs.txt").read_text().split()]
            self.assertEqual([member.name for member in members], [f"{side}-1", f"{side}-2"])
            for member in members:
                log = (member / "Application.log").read_text()
                self.assertRegex(log, r"\nPhases: 90 91\nRounds: 1\nResults:\n(  Early z out\t[^\n]*\t\d+\n){2}"
                                      r"  Finished benchmarking!\n$")
                visits = {(row["phase"], row["round"]) for row in read_rows(member / "Frames.csv")}
                self.assertEqual(visits, {("90", "1"), ("91", "1")})
            # The program is the one writer of its files: the joined run has none of its own.
            self.assertFalse((self.output / side / "Application.log").exists())
            self.assertEqual([row["rounds"] for row in read_rows(self.output / side / "results.csv")], ["2", "2"])

    def test_the_comparison_covers_both_phases(self):
        rows = read_rows(self.output / "compare.csv")
        self.assertEqual([row["variant"] for row in rows], ["Early z-out off", "Early z-out on"])
        for row in rows:
            self.assertIn(row["verdict"], ("faster", "slower", "no change"))
            self.assertLessEqual(float(row["95% low"]), float(row["B / A"]))
            self.assertLessEqual(float(row["B / A"]), float(row["95% high"]))
        self.assertIn("2 phases:", self.result.stdout)
        self.assertEqual((self.output / "compare.png").read_bytes()[:8], b"\x89PNG\r\n\x1a\n")


if __name__ == "__main__":
    unittest.main()
