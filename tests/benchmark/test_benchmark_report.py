#!/usr/bin/env python3
"""The report tool on small fixed runs: CSVs, summary ratios with intervals, charts, and
the comparison of two runs.

The fixtures' runs are read with the program's own phase and ratio tables, as it lists them
(--list-phases, --list-ratios; the program is VANTOREL_PROGRAM). fixtures/Application.log: an F5 log without frame times (an aborted run, then a
selection of rows). fixtures/three_rounds: phases 90 and 91 over 3 rounds; 90 runs at
10, 12.5 and 8 fps (frames of 100, 80 and 125 ms), 91 at four times that in every round.
fixtures/one_round: two phases of steady frames, as F5 writes them. fixtures/compare_a
and compare_b: three phases over rounds 2 % apart; B is 20 % slower on the first, within
0.5 % on the second, 20 % faster on the third.
"""
import atexit
import csv
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "..", "..", "tools", "benchmark", "benchmark_report.py")
FIXTURES = os.path.join(HERE, "fixtures")
FIXTURE = os.path.join(FIXTURES, "Application.log")


def program_tables():
    """A folder with the program's phase_table.csv and ratio_table.csv, as a run writes them."""
    program = os.environ.get("VANTOREL_PROGRAM")
    if not program:
        sys.exit("VANTOREL_PROGRAM must name the VantorelDemo whose tables the fixtures are read with")
    folder = tempfile.mkdtemp(prefix="vantorel_tables_")
    atexit.register(shutil.rmtree, folder, True)
    for name, argument in (("phase_table.csv", "--list-phases"), ("ratio_table.csv", "--list-ratios")):
        with open(os.path.join(folder, name), "w") as table:
            subprocess.run([program, argument], stdout=table, check=True, cwd=os.path.dirname(program))
    return folder


TABLES = program_tables()

sys.path.insert(0, os.path.dirname(TOOL))
import numpy as np  # noqa: E402
from vantorel_benchmark import charts, figures as figures_of, runs, statistics  # noqa: E402  (the tool itself, for what it does not print)

EXPECTED_CSV = """test,variant,instances,frames,frames per second,rounds,median frame ms,5th percentile frame ms,\
95th percentile frame ms,frames per second 95% low,frames per second 95% high,interval
polygonized versus Vantorelled,polygonized,1,400,80,1,,,,,,
polygonized versus Vantorelled,VT,1,900,180,1,,,,,,
polygonized versus Vantorelled,polygonized,625,12,2.4,1,,,,,,
polygonized versus Vantorelled,VT,625,150,30,1,,,,,,
Frequency of the interior walls (with textures),10,1,500,100,1,,,,,,
Frequency of the interior walls (with textures),100,1,470,94,1,,,,,,
Frequency of the interior walls (with textures),200,1,450,90,1,,,,,,
Frequency of the interior walls (without textures),10,1,800,160,1,,,,,,
Frequency of the interior walls (without textures),200,1,790,158,1,,,,,,
Early z out,Early z-out off,1,60,12,1,,,,,,
Early z out,Early z-out on,1,90,18,1,,,,,,
Different materials,VT_Ceiling,1,1000,200,1,,,,,,
Different materials,VT_DiffuseCube,1,700,140,1,,,,,,
Different materials,VT_DiffuseCube_FullyTexturedRooms,1,455,91,1,,,,,,
"""

EXPECTED_SUMMARY = """14 phases measured, 1 round(s) each
no intervals: fewer than 3 rounds and no frame times (Frames.csv)
Vantorelled / polygonized at 25x25: 12.50 (goal >= 5, met)
frequency 200 / 10, untextured: 0.99 (goal >= 0.95, met)
frequency 200 / 10, textured: 0.90 (goal >= 0.85, met)
fully textured rooms / VT_DiffuseCube: 0.65 (goal >= 0.7, not met)
early z-out on / off: 1.50 (goal >= 1.3, met)
fewer than 3 rounds: a repeatable figure needs 3 rounds or more, and every ratio within +-5% usually more \
(scripts/benchmark.sh --precision 5)
"""


def run_tool(*arguments):
    return subprocess.run([sys.executable, TOOL, *arguments], capture_output=True, text=True)


def png_size(path):
    with open(path, "rb") as image:
        header = image.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", header[16:24])


def read_rows(path):
    with open(path, newline="") as source:
        return list(csv.DictReader(source))


class ToolRun(unittest.TestCase):
    """Runs the tool once for the class into a directory of its own."""
    arguments = ()

    @classmethod
    def setUpClass(cls):
        cls.output = tempfile.TemporaryDirectory()
        cls.result = run_tool(cls.arguments[0], "--tables", TABLES, *cls.arguments[1:], cls.output.name)

    @classmethod
    def tearDownClass(cls):
        cls.output.cleanup()

    def path(self, name):
        return os.path.join(self.output.name, name)

    def read(self, name):
        with open(self.path(name)) as source:
            return source.read()


class ReportOnLogWithoutFrameTimes(ToolRun):
    arguments = ("report", FIXTURE)

    def test_tool_succeeds_and_prints_the_summary(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        self.assertEqual(self.result.stdout, EXPECTED_SUMMARY)
        self.assertEqual(self.read("summary.txt"), EXPECTED_SUMMARY)

    def test_csv_holds_the_last_block_with_frames_per_second(self):
        self.assertEqual(self.read("results.csv"), EXPECTED_CSV)

    def test_ratios_without_intervals(self):
        rows = read_rows(self.path("ratios.csv"))
        self.assertEqual([(r["ratio"], r["value"], r["95% low"], r["goal"], r["verdict"]) for r in rows], [
            ("Vantorelled / polygonized at 25x25", "12.5", "", "5", "met"),
            ("frequency 200 / 10, untextured", "0.988", "", "0.95", "met"),
            ("frequency 200 / 10, textured", "0.9", "", "0.85", "met"),
            ("fully textured rooms / VT_DiffuseCube", "0.65", "", "0.7", "not met"),
            ("early z-out on / off", "1.5", "", "1.3", "met"),
        ])

    def test_chart_is_a_png_of_four_panels_size(self):
        self.assertEqual(png_size(self.path("benchmark.png")), (1200, 800))


class ReportOnThreeRounds(ToolRun):
    arguments = ("report", os.path.join(FIXTURES, "three_rounds"))

    def test_frame_time_percentiles_and_the_interval_over_rounds(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        rows = read_rows(self.path("results.csv"))
        got = [(r["variant"], r["frames"], r["frames per second"], r["rounds"], r["median frame ms"],
                r["5th percentile frame ms"], r["95th percentile frame ms"], r["frames per second 95% low"],
                r["frames per second 95% high"]) for r in rows]
        # 30 frames in 3.05 s; with three rounds the interval runs from the slowest round
        # to the fastest.
        self.assertEqual(got, [
            ("Early z-out off", "30", "9.84", "3", "100", "80", "125", "8", "12.5"),
            ("Early z-out on", "60", "39.34", "3", "25", "20", "31.25", "32", "50"),
        ])

    def test_a_ratio_of_interleaved_phases_draws_both_from_the_same_rounds(self):
        # Each round's ratio is exactly 4, however far apart the rounds are.
        ratio = read_rows(self.path("ratios.csv"))[-1]
        self.assertEqual((ratio["ratio"], ratio["value"], ratio["95% low"], ratio["95% high"], ratio["verdict"],
                          ratio["rounds for +-5%"]), ("early z-out on / off", "4", "4", "4", "met", "3"))
        self.assertIn("early z-out on / off: 4.00 [4.00, 4.00] (+-0.0%) (goal >= 1.3, met)\n",
                      self.read("summary.txt"))
        self.assertIn("95% intervals: bootstrap over rounds\n", self.result.stdout)


class ReportOnOneRound(ToolRun):
    arguments = ("report", os.path.join(FIXTURES, "one_round"))

    def test_steady_frames_give_an_interval_of_no_width(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        rows = read_rows(self.path("results.csv"))
        self.assertEqual([(r["frames per second"], r["median frame ms"], r["frames per second 95% low"],
                           r["frames per second 95% high"]) for r in rows],
                         [("20", "50", "20", "20"), ("40", "25", "40", "40")])
        self.assertIn("bootstrap over blocks of frames", self.result.stdout)


class RoundsForTheTargetWidth(unittest.TestCase):
    """How many rounds a ratio would need for +- 5 %, from its per-round spread (5 s rounds)."""

    def phase(self, frames):
        phase = runs.Phase(("test", "variant", 1), 0)
        for count in frames:
            phase.add_round(count)
        return phase

    def test_cases(self):
        cases = [
            # (name, numerator frames per round, denominator frames per round, rounds)
            ("no spread needs the fewest rounds that are resampled", [50, 60, 70], [25, 30, 35], 3),
            # Per-round ratios 1.0, 1.1, 0.9: 10 % spread. 19 rounds reach
            # sqrt(19/18) t(0.975, 18) 0.1 / sqrt(19) = 0.0495; 18 rounds 0.0512.
            ("10 % spread", [50, 55, 45], [50, 50, 50], 19),
            ("the same spread from the denominator", [50, 50, 50], [50, 50 / 1.1, 50 / 0.9], 19),
            ("too few rounds to tell", [50, 55], [50, 50], None),
            ("rounds that do not pair", [50, 55, 45], [50, 50, 50, 50], None),
        ]
        for name, top, bottom, rounds in cases:
            with self.subTest(name):
                self.assertEqual(statistics.rounds_for_target(self.phase(top), self.phase(bottom), 0.05), rounds)


class CompareTwoRuns(ToolRun):
    arguments = ("compare", os.path.join(FIXTURES, "compare_a"), os.path.join(FIXTURES, "compare_b"))

    def test_verdicts_follow_the_change_against_the_noise(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        rows = read_rows(self.path("compare.csv"))
        self.assertEqual([(r["variant"], r["frames per second A"], r["frames per second B"], r["B / A"], r["verdict"])
                          for r in rows], [
            ("VT_Ceiling", "10", "8.33", "0.833", "slower"),
            ("VT_CeilingFloor", "10", "9.95", "0.995", "no change"),
            ("Reflector", "10", "12.5", "1.25", "faster"),
        ])
        for row in rows:
            self.assertLess(float(row["95% low"]), float(row["B / A"]))
            self.assertGreater(float(row["95% high"]), float(row["B / A"]))

    def test_table_and_chart(self):
        table = self.read("compare.txt")
        self.assertEqual(self.result.stdout, table)
        self.assertIn("3 phases: 1 faster, 1 slower, 1 no change\n", table)
        self.assertIsNotNone(png_size(self.path("compare.png")))


class CompareRunsMeasuredInTurns(unittest.TestCase):
    """B is 3 % faster than A in every round, while the machine slows both by 20 % in one
    round and speeds both by 20 % in another (frames of 5 s, no frame times)."""

    @staticmethod
    def write_run(directory, frames_per_round):
        os.makedirs(directory)
        rows = "".join(f"  Different materials\tVT_Ceiling\t1\t{frames}\n" for frames in frames_per_round)
        with open(os.path.join(directory, "Application.log"), "w") as log:
            log.write(f"10:00:00: \nBENCHMARK\nSystem information:\nPhases: 92\n"
                      f"Rounds: {len(frames_per_round)}\nResults:\n{rows}  Finished benchmarking!\n")

    def test_pairing_the_rounds_tells_the_change_from_the_drift(self):
        with tempfile.TemporaryDirectory() as work:
            run_a, run_b = os.path.join(work, "a"), os.path.join(work, "b")
            self.write_run(run_a, [500, 400, 600])
            self.write_run(run_b, [515, 412, 618])
            for arguments, verdict in (([], "no change"), (["--paired"], "faster")):
                with self.subTest(arguments=arguments):
                    out = os.path.join(work, "out" + "".join(arguments))
                    result = run_tool("compare", *arguments, run_a, run_b, out)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    row = read_rows(os.path.join(out, "compare.csv"))[0]
                    self.assertEqual((row["B / A"], row["verdict"]), ("1.03", verdict))


class JoinRunsOfOneRound(unittest.TestCase):
    """Runs of one round each, as scripts/benchmark_ab.sh measures them, joined into one
    without writing any of the program's files: the program stays their one writer."""

    def test_two_runs_become_two_rounds(self):
        run = os.path.join(FIXTURES, "one_round")
        with tempfile.TemporaryDirectory() as work:
            joined = os.path.join(work, "joined")
            result = run_tool("join", joined, run, run)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(sorted(os.listdir(joined)), ["runs.txt"])

            report = run_tool("report", "--tables", TABLES, joined, os.path.join(work, "report"))
            self.assertEqual(report.returncode, 0, report.stderr)
            self.assertEqual([(r["rounds"], r["frames per second"])
                              for r in read_rows(os.path.join(work, "report", "results.csv"))],
                             [("2", "20"), ("2", "40")])
            # Each round keeps its own frame times.
            phases = runs.load_run(joined, TABLES).phases
            self.assertEqual([len(times) for times in phases[0].times], [len(phases[0].times[0])] * 2)

    def test_runs_of_other_phases_are_refused(self):
        with tempfile.TemporaryDirectory() as work:
            result = run_tool("join", os.path.join(work, "joined"), os.path.join(FIXTURES, "one_round"),
                              os.path.join(FIXTURES, "three_rounds"))
            self.assertEqual(result.returncode, 1)
            self.assertIn("cannot join:", result.stderr)
            self.assertFalse(os.path.exists(os.path.join(work, "joined")))


class ToolOnOtherInput(unittest.TestCase):
    def test_cases(self):
        cases = [
            # (name, log text, exit code, summary lines expected in stdout)
            ("no results block", "10:00:00: Creating resource group General\n", 1, []),
            ("only an interrupted run",
             "10:00:00: \nBENCHMARK\nSystem information:\nResults:\n"
             "  polygonized versus Vantorelled\tpolygonized\t1\t7\n"
             "  polygonized versus Vantorelled\tVT\t1\t\nBENCHMARKING ABORTED, NOT FINISHED!\n",
             0, ["1 phases measured, 1 round(s) each", "Vantorelled / polygonized at 25x25: n/a (goal >= 5)"]),
        ]
        for name, text, exit_code, lines in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as work:
                log = os.path.join(work, "Application.log")
                with open(log, "w") as out:
                    out.write(text)
                result = run_tool("report", "--tables", TABLES, log, os.path.join(work, "out"))
                self.assertEqual(result.returncode, exit_code, result.stderr)
                for line in lines:
                    self.assertIn(line + "\n", result.stdout)

    def test_a_run_against_itself_has_no_change(self):
        run = os.path.join(FIXTURES, "three_rounds")
        with tempfile.TemporaryDirectory() as work:
            result = run_tool("compare", "--tables", TABLES, run, run, work)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual([r["verdict"] for r in read_rows(os.path.join(work, "compare.csv"))],
                             ["no change", "no change"])
            self.assertIn("early z-out on / off: 4.000 [4.000, 4.000] | 4.000 [4.000, 4.000] | yes\n",
                          result.stdout)
            self.assertIn("frequency 200 / 10, textured: n/a\n", result.stdout)

    def test_wrong_arguments_show_the_usage(self):
        for arguments in ([], ["--compare", "a", "b"], ["a"], ["report", "a"], ["compare", "a", "b"], ["join", "a"],
                          ["precision"]):
            result = run_tool(*arguments)
            self.assertEqual(result.returncode, 2)
            self.assertIn("Usage:", result.stderr)


def write_results_run(directory, visits, ratios=None):
    """A run as the program writes it: Results.csv from (phase, round, frames, counted seconds),
    the fixture phase table, and the fixture ratio table or the given (set, name, numerator,
    denominator, goal) rows."""
    os.makedirs(directory)
    table = {row.number: row for row in runs.read_tables(TABLES)[0].values()}
    runs.write_csv(os.path.join(directory, "Results.csv"),
                   ["phase", "round", "test", "variant", "instances", "frames", "counted_seconds"],
                   [(phase, round_, *table[phase].key, frames, seconds) for phase, round_, frames, seconds in visits])
    shutil.copy(os.path.join(TABLES, "phase_table.csv"), directory)
    if ratios is None:
        shutil.copy(os.path.join(TABLES, "ratio_table.csv"), directory)
    else:
        runs.write_csv(os.path.join(directory, "ratio_table.csv"), ["set", "name", "numerator", "denominator", "goal"],
                       ratios)
    return directory


def interleaved(rates_by_phase, seconds=5.0):
    """Visits round by round of phases with the given frame rate per round."""
    rounds = len(next(iter(rates_by_phase.values())))
    return [(phase, round_ + 1, round(rates[round_] * seconds), seconds)
            for round_ in range(rounds) for phase, rates in rates_by_phase.items()]


class IntervalBounds(unittest.TestCase):
    """The statistics' own numbers on known replicates and rounds."""

    def phase(self, frames, seconds):
        phase = runs.Phase(("test", "variant", 1), 0)
        for count, counted in zip(frames, seconds):
            phase.add_round(count, counted)
        return phase

    def test_within_a_run_the_bounds_are_the_2_5th_and_97_5th_percentiles(self):
        # 4001 evenly spread replicates: the 2.5th percentile is the 101st, the 97.5th the 3901st
        # (to the rounding of 0.025 in binary).
        low, high = statistics.interval(np.arange(4001.0), None)
        self.assertEqual((round(low, 9), round(high, 9)), (100.0, 3900.0))

    def test_three_rounds_span_the_slowest_to_the_fastest_round(self):
        cases = [
            # (name, frames per round, counted seconds per round, interval)
            ("rates 10, 20, 30", [50, 100, 150], [5, 5, 5], (10.0, 30.0)),
            ("rates from counted seconds 10, 20, 20", [40, 60, 100], [4, 3, 5], (10.0, 20.0)),
            ("the fastest round first", [300, 30, 120], [10, 3, 6], (10.0, 30.0)),
        ]
        for name, frames, seconds, expected in cases:
            with self.subTest(name):
                rng = np.random.default_rng(statistics.SEED)
                self.assertEqual(statistics.phase_interval(self.phase(frames, seconds), rng), expected)

    def test_a_ratio_over_three_rounds_spans_the_per_round_ratios(self):
        # Per-round ratios 1, 2 and 3: the same rounds are drawn for both sides.
        top, bottom = self.phase([50, 100, 150], [5] * 3), self.phase([50, 50, 50], [5] * 3)
        value, spread = statistics.ratio_of(top, bottom, np.random.default_rng(statistics.SEED), paired=True)
        self.assertEqual((value, spread), (2.0, (1.0, 3.0)))

    def test_verdict_on_the_goal_at_its_edges(self):
        cases = [
            # (value, interval, goal, verdict)
            (1.5, (1.3, 1.7), 1.3, "met"),
            (1.5, (1.29, 1.7), 1.3, "not yet decided"),
            (1.2, (1.1, 1.3), 1.3, "not yet decided"),
            (1.2, (1.1, 1.2999), 1.3, "not met"),
            (1.3, None, 1.3, "met"),
            (1.2999, None, 1.3, "not met"),
            (None, None, 1.3, "n/a"),
        ]
        for value, spread, goal, verdict in cases:
            with self.subTest(value=value, spread=spread):
                self.assertEqual(statistics.verdict_on_goal(value, spread, goal), verdict)


class PairedComparisonAtItsEdges(unittest.TestCase):
    """B against A, 5 rounds measured in turns, while the machine moves both by up to 20 %."""
    DRIFT = [1.0, 0.8, 1.2, 0.9, 1.1]

    def phase(self, factor):
        phase = runs.Phase(("test", "variant", 1), 0)
        for drift in self.DRIFT:
            phase.add_round(round(1000 * drift * factor), 5.0)
        return phase

    def test_verdicts(self):
        cases = [
            # (B's frame rate over A's in every round, verdict)
            (1.0, "no change"),
            (1.002, "faster"),
            (0.998, "slower"),
        ]
        for factor, verdict in cases:
            with self.subTest(factor=factor):
                value, spread = statistics.ratio_of(self.phase(factor), self.phase(1.0),
                                                    np.random.default_rng(statistics.SEED), paired=True)
                self.assertEqual(statistics.change_verdict(spread), verdict)

    def test_an_interval_touching_1_is_no_change(self):
        cases = [((1.0, 1.2), "no change"), ((1.0001, 1.2), "faster"), ((0.8, 1.0), "no change"),
                 ((0.8, 0.9999), "slower"), (None, "no interval")]
        for spread, verdict in cases:
            with self.subTest(spread=spread):
                self.assertEqual(statistics.change_verdict(spread), verdict)


class RunOfTheProgramsFiles(unittest.TestCase):
    """A run read from the program's Results.csv and tables: counted seconds as written,
    ratios named by the ratio table, its sets and the interval's kind on every line."""

    def report(self, work, visits, ratios=None):
        run = write_results_run(os.path.join(work, "run"), visits, ratios)
        result = run_tool("report", run, os.path.join(work, "out"))
        self.assertEqual(result.returncode, 0, result.stderr)
        return result, read_rows(os.path.join(work, "out", "results.csv")), \
            read_rows(os.path.join(work, "out", "ratios.csv"))

    def test_counted_seconds_and_ratio_sets(self):
        ratios = [("headline", "on / off", 91, 90, 1.3), ("extended", "off / on", 90, 91, 0.2)]
        with tempfile.TemporaryDirectory() as work:
            result, results, ratio_rows = self.report(work, [(90, 1, 40, 4.0), (91, 1, 90, 4.5)] * 3, ratios)
        self.assertEqual([(r["variant"], r["frames per second"], r["rounds"], r["interval"]) for r in results],
                         [("Early z-out off", "10", "3", "over rounds"), ("Early z-out on", "20", "3", "over rounds")])
        self.assertEqual([(r["set"], r["ratio"], r["value"], r["verdict"]) for r in ratio_rows],
                         [("headline", "on / off", "2", "met"), ("extended", "off / on", "0.5", "met")])
        self.assertIn("headline ratios:\non / off: 2.00 [2.00, 2.00] (+-0.0%) (goal >= 1.3, met)\n"
                      "extended ratios:\noff / on: 0.50 [0.50, 0.50] (+-0.0%) (goal >= 0.2, met)\n", result.stdout)

    def test_fewer_than_three_rounds_mark_every_interval_as_within_the_run(self):
        with tempfile.TemporaryDirectory() as work:
            run = os.path.join(FIXTURES, "one_round")
            shutil.copytree(run, os.path.join(work, "run"))
            runs.write_csv(os.path.join(work, "run", "ratio_table.csv"),
                           ["set", "name", "numerator", "denominator", "goal"], [("headline", "VT / polygonized", 1, 0, 1)])
            shutil.copy(os.path.join(TABLES, "phase_table.csv"), os.path.join(work, "run"))
            result = run_tool("report", os.path.join(work, "run"), os.path.join(work, "out"))
            self.assertEqual(result.returncode, 0, result.stderr)
            results = read_rows(os.path.join(work, "out", "results.csv"))
            ratio = read_rows(os.path.join(work, "out", "ratios.csv"))[0]
        self.assertEqual([r["interval"] for r in results], ["within run only"] * 2)
        self.assertEqual((ratio["value"], ratio["95% low"], ratio["interval"]), ("2", "2", "within run only"))
        self.assertIn("\nVT / polygonized: 2.00 [2.00, 2.00] (+-0.0%) (goal >= 1, met) "
                      "[within-run interval: not a repeatability interval]\n", result.stdout)
        self.assertIn("\nfewer than 3 rounds: a repeatable figure needs 3 rounds or more", result.stdout)

    def test_joining_runs_of_several_rounds_numbers_the_rounds_on(self):
        with tempfile.TemporaryDirectory() as work:
            first = write_results_run(os.path.join(work, "first"), interleaved({90: [10, 12], 91: [20, 24]}))
            second = write_results_run(os.path.join(work, "second"), interleaved({90: [8], 91: [16]}))
            joined = os.path.join(work, "joined")
            result = run_tool("join", joined, first, second)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertFalse(os.path.exists(os.path.join(joined, "Results.csv")))
            self.assertTrue(os.path.exists(os.path.join(joined, "ratio_table.csv")))
            phase = runs.load_run(joined).phase(90)
            self.assertEqual(phase.frames, [50, 60, 40])
            result = run_tool("report", joined, os.path.join(work, "out"))
            self.assertIn("early z-out on / off: 2.00 [2.00, 2.00] (+-0.0%) (goal >= 1.3, met)\n", result.stdout)


class ReportOfAPairedRun(unittest.TestCase):
    """A precision run's Blocks.csv: each ratio from its pairs, each phase from its blocks."""

    def test_ratios_from_pairs_and_phases_from_blocks(self):
        # Early z-out on / off (row 4): pairs of 2.0, 2.2, 1.8, 2.0 (A B, B A, ...).
        lines = []
        for pair, (on, off) in enumerate([(40, 20), (44, 20), (36, 20), (40, 20)], 1):
            sides = [(91, "Early z-out on", on), (90, "Early z-out off", off)]
            for side in sides if pair % 2 else sides[::-1]:
                lines.append(f"{len(lines) + 1},4,{pair},{side[0]},Early z out,{side[1]},1,{side[2]},2.0")
        with tempfile.TemporaryDirectory() as work:
            run = os.path.join(work, "run")
            os.makedirs(run)
            with open(os.path.join(run, "Blocks.csv"), "w") as out:
                out.write("block,ratio,pair,phase,test,variant,instances,frames,counted_seconds\n" +
                          "\n".join(lines) + "\n")
            result = run_tool("report", "--tables", TABLES, run, os.path.join(work, "out"))
            self.assertEqual(result.returncode, 0, result.stderr)
            ratios = {row["ratio"]: row for row in read_rows(os.path.join(work, "out", "ratios.csv"))}
            results = read_rows(os.path.join(work, "out", "results.csv"))
        row = ratios["early z-out on / off"]
        # Four pairs are too few for the trimmed mean to cut one: the geometric mean of the pairs,
        # exp(0.6906), with its interval reaching t(3) x 0.0820 / (0.6 x 2) = 3.182 x 0.0683 = 0.2174
        # either side; 33 pairs (21 kept after the cut) bring 2.086 x 0.1366 / sqrt(33) under asinh(0.05).
        self.assertEqual((row["value"], row["interval"], row["pairs for +-5%"]), ("1.995", "over pairs", "33"))
        self.assertEqual((row["95% low"], row["95% high"], row["half width %"]), ("1.605", "2.479", "21.9"))
        self.assertEqual(ratios["frequency 200 / 10, untextured"]["value"], "")
        self.assertEqual([(r["variant"], r["rounds"], r["frames per second"]) for r in results],
                         [("Early z-out on", "4", "20"), ("Early z-out off", "4", "10")])
        self.assertEqual({r["interval"] for r in results}, {"over blocks"})
        self.assertIn("early z-out on / off: 1.99 [1.61, 2.48] (+-21.9%) (goal >= 1.3, met) [4 pairs]", result.stdout)


def write_precision_run(directory, runs_pairs):
    """A precision run's folder as benchmark_report.py measure leaves it: run-1, run-2, ... each
    with the Blocks.csv of early z-out's pairs (frames of on and off over 2 s), runs.txt, the tables."""
    os.makedirs(directory)
    for table in ("phase_table.csv", "ratio_table.csv"):
        shutil.copy(os.path.join(TABLES, table), directory)
    names = []
    for index, pairs in enumerate(runs_pairs, 1):
        lines = []
        for pair, (on, off) in enumerate(pairs, 1):
            sides = [(91, "Early z-out on", on), (90, "Early z-out off", off)]
            for side in sides if pair % 2 else sides[::-1]:
                lines.append(f"{len(lines) + 1},4,{pair},{side[0]},Early z out,{side[1]},1,{side[2]},2.0,"
                             f"{(pair - 1) / len(pairs)}")
        names.append(f"run-{index}")
        os.makedirs(os.path.join(directory, names[-1]))
        with open(os.path.join(directory, names[-1], "Blocks.csv"), "w") as out:
            out.write("block,ratio,pair,phase,test,variant,instances,frames,counted_seconds,path_position\n" +
                      "\n".join(lines) + "\n")
    with open(os.path.join(directory, "runs.txt"), "w") as out:
        out.write("".join(name + "\n" for name in names))
    return directory


class ReportOfAPrecisionRun(unittest.TestCase):
    """Program runs of paired blocks: each run one draw, Student's t over them, one verdict."""

    def test_the_interval_is_over_the_runs_and_says_how_in_one_sentence(self):
        # Runs of mean rates 42 / 20, 40 / 20 and 38 / 20 whatever their pairs: logs of 2.1, 2.0, 1.9.
        runs_pairs = [[(44, 20), (40, 20)], [(40, 20), (40, 20)], [(36, 20), (40, 20)]]
        with tempfile.TemporaryDirectory() as work:
            run = write_precision_run(os.path.join(work, "precision"), runs_pairs)
            result = run_tool("report", run, run)
            self.assertEqual(result.returncode, 0, result.stderr)
            row = {r["ratio"]: r for r in read_rows(os.path.join(run, "ratios.csv"))}["early z-out on / off"]
        logs = np.log([2.1, 2.0, 1.9])
        reach = 4.302653 * np.std(logs, ddof=1) / np.sqrt(3)
        self.assertEqual((row["interval"], row["verdict"]), ("over program runs", statistics.MET))
        self.assertEqual((row["95% low"], row["95% high"]),
                         (f"{np.exp(logs.mean() - reach):.3f}", f"{np.exp(logs.mean() + reach):.3f}"))
        self.assertIn("\nintervals: Student's t interval (95 %) over the program runs, each run one draw "
                      "(docs/benchmark-statistics.md)\n", result.stdout)
        self.assertIn("early z-out on / off: 2.00 [1.76, 2.26] (+-12.5%) (goal >= 1.3, met) "
                      "[6 pairs in 3 program runs]", result.stdout)

    def test_the_trial_counts_the_intervals_holding_the_value_pooled_over_every_run(self):
        with tempfile.TemporaryDirectory() as work:
            trial_dir = os.path.join(work, "trial")
            # The first precision run's runs agree closely on 2.0; the second's on 2.4: the value
            # pooled over all six runs, 2.19, lies in neither narrow interval.
            for name, centre in (("quiet-1", 20), ("quiet-2", 24)):
                run = write_precision_run(os.path.join(trial_dir, name),
                                          [[(2 * centre + d, 20), (2 * centre - d, 20)] for d in (1, 2, 3)])
                self.assertEqual(run_tool("report", run, run).returncode, 0)
                with open(os.path.join(run, "summary.txt"), "a") as out:
                    out.write("The answer: every ratio within +-5 %, in 2.0 minutes (3 program runs, 6 pairs, "
                              "12 blocks, 120 s)\n")
            result = run_tool("trial-summary", trial_dir)
            self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("quiet-1: 2.0 min, 12 blocks, the answer", result.stdout)
        self.assertRegex(result.stdout, r"early z-out on / off: pooled 2\.19\d; 0 of 2 intervals hold it")
        self.assertRegex(result.stdout, r"early z-out on / off: a run's value [\d.]+ % over 6 program runs; its pairs "
                                        r"alone [\d.]+ %; the runs' own effect [\d.]+ %")


class PrecisionOfARun(unittest.TestCase):
    """The line scripts/benchmark.sh reads: met or short, rounds done, rounds needed, minutes."""

    def test_cases(self):
        cases = [
            # (name, frame rates per round of phases 90 and 91, percent, line)
            ("no spread", {90: [10, 12, 8], 91: [20, 24, 16]}, 5, "met 3 3 1"),
            # Per-round ratios 2, 2.2, 1.8: 10 % spread needs 19 rounds of 12 s.
            ("10 % spread", {90: [10, 10, 10], 91: [20, 22, 18]}, 5, "short 3 19 4"),
            # The interval over 3 rounds spans 1.8 to 2.2, +-10 %: within +-20 % already.
            ("the same at +-20 %", {90: [10, 10, 10], 91: [20, 22, 18]}, 20, "met 3 4 1"),
            ("one round", {90: [10], 91: [20]}, 5, "short 1 ? ?"),
        ]
        for name, rates, percent, line in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as work:
                run = write_results_run(os.path.join(work, "run"), interleaved(rates))
                result = run_tool("precision", "--percent", str(percent), run)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout, line + "\n")


class ChartPanels(unittest.TestCase):
    """The chart's panels: the ratios first, then only what the run measured."""

    def test_cases(self):
        table = runs.read_tables(TABLES)[0]
        headline = [number for number, row in table.items() if "headline" in row.sets]
        cases = [
            # (name, phases measured, panels)
            ("every phase", list(table), ["ratios", "Frame rate against grid size",
                                          "Frame rate against wall frequency", "phases"]),
            ("headline", headline, ["ratios", "Frame rate against wall frequency", "phases"]),
            ("one material", [92], ["ratios", "phases"]),
        ]
        for name, numbers, panels in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as work:
                run = runs.load_run(write_results_run(os.path.join(work, "run"),
                                                      [(number, 1, 100, 5.0) for number in numbers]))
                figures = figures_of.run_figures(run, np.random.default_rng(statistics.SEED))
                self.assertEqual(charts.panel_titles(run, figures), panels)


if __name__ == "__main__":
    unittest.main()
