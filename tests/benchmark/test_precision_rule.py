#!/usr/bin/env python3
"""The precision run's arithmetic at its edges: a ratio's interval from the pairs of one run;
a ratio over program runs (the pairs' spread told by neighbours along the path, the kept
run effect and its check, where a run's few places stood on the path's profile); the plan
between two runs (the first from the kept file, more
runs, more pairs, a run shrunk to fit, or the time is up); the kept file; and Blocks.csv
read as the program writes it, by its header's names."""
import math
import os
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "benchmark"))
from scipy import stats  # noqa: E402

from vantorel_benchmark import draws, pairs, placement, stopping  # noqa: E402

PRECISION_5 = stopping.Rule(stopping.PRECISION, 5.0)
SETTLED = stopping.Rule(stopping.SETTLED)


def alternating(size, count, centre=1.0):
    """Pair ratios of centre x e^(+-size), alternating: the logs' spread is known."""
    return pairs.PairedRatio([math.log(centre) + (size if i % 2 == 0 else -size) for i in range(count)])


class PairsOfBlocks(unittest.TestCase):
    def test_pairs_match_their_two_blocks_whatever_the_order(self):
        header = "block,ratio,pair,phase,test,variant,instances,frames,counted_seconds\n"
        lines = ["1,4,1,90,Early z out,Early z-out off,1,20,2.0\n",  # A B
                 "2,4,1,91,Early z out,Early z-out on,1,30,2.0\n",
                 "3,4,2,91,Early z out,Early z-out on,1,33,2.0\n",  # B A
                 "4,4,2,90,Early z out,Early z-out off,1,20,2.0\n",
                 "5,4,3,90,Early z out,Early z-out off,1,20,2.0\n"]  # half a pair: no draw
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "Blocks.csv")
            reader = pairs.BlockReader(path)
            self.assertEqual(reader.new_blocks(), [])
            with open(path, "w") as out:
                out.write(header + lines[0] + lines[1] + lines[2][:9])  # the third line half written
            self.assertEqual([b.number for b in reader.new_blocks()], [1, 2])
            with open(path, "a") as out:
                out.write(lines[2][9:] + "".join(lines[3:]))
            blocks = [*pairs.read_blocks(work)]
            self.assertEqual([b.number for b in reader.new_blocks()], [3, 4, 5])
        logs = pairs.pair_log_ratios(blocks, 4, 91, 90)
        self.assertEqual([round(math.exp(x), 6) for x in logs], [1.5, 1.65])
        self.assertEqual(len(pairs.pair_log_ratios(blocks, 3, 91, 90)), 0)

    def test_interval_and_its_half_width(self):
        # 8 pairs at +-a: the trimmed mean cuts one at each end, which leaves the winsorized
        # spread at a sqrt(8/7); over the 60 % kept and sqrt(8), with t at 5 degrees of
        # freedom, the interval reaches 2.5706 a / (0.6 sqrt 7) = 1.6193 a in logs.
        for size, half_width in ((0.0308, 4.9896), (0.0309, 5.0058), (0.1, 16.2640)):
            with self.subTest(size=size):
                ratio = alternating(size, 8, centre=2.0)
                self.assertAlmostEqual(ratio.half_width_percent(), half_width, places=3)
                self.assertAlmostEqual(ratio.half_width_percent(), 100 * math.sinh(1.6193 * size), places=2)
                low, high = ratio.interval()
                self.assertAlmostEqual(math.sqrt(low * high), 2.0)
                self.assertAlmostEqual(100 * (high - low) / 2 / ratio.value, half_width, places=3)
        self.assertIsNone(pairs.PairedRatio([0.1]).interval())

    def test_one_pair_thrown_off_by_a_load_switch_barely_moves_the_interval(self):
        steady = [0.02 if i % 2 == 0 else -0.02 for i in range(12)]
        thrown = steady[:5] + [0.7] + steady[6:]  # the load came on between its two blocks
        before, after = pairs.PairedRatio(steady), pairs.PairedRatio(thrown)
        self.assertAlmostEqual(after.value, before.value, delta=0.01)
        self.assertLess(after.half_width_percent(), 1.1 * before.half_width_percent())
        # The plain mean's t interval would have grown fivefold on that one pair.
        self.assertGreater(100 * math.sinh(stats.t.ppf(0.975, 11) * stats.sem(thrown)), 5 * before.half_width_percent())


KEPT = draws.Kept(pair_spread=0.05, run_effect=0.01)


def over_runs(*runs, kept=KEPT):
    """A ratio over program runs from each run's pair ratios (the denominator's rate 1), its
    pairs evenly along the path."""
    return draws.RunsRatio([[(ratio, 1.0) for ratio in run] for run in runs], kept)


def noisy_runs(rng, runs, pairs, noise, run_effect=0.0, profile=lambda place: 0.0):
    """Runs of pairs at shifted places along the path: a profile, each run's own effect and each
    pair's noise, as logs."""
    found = []
    for run in range(runs):
        places = (np.arange(pairs) / pairs + run * 0.618) % 1
        effect = rng.normal(0, run_effect)
        found.append([(math.exp(profile(place) + effect + rng.normal(0, noise)), 1.0, place) for place in places])
    return found


class RatiosOverProgramRuns(unittest.TestCase):
    def test_a_run_is_one_draw_of_its_mean_rates(self):
        # Within a run, the mean rate over the mean rate: pairs of 2 and 1 give 1.5, not sqrt 2.
        self.assertAlmostEqual(over_runs([2.0, 1.0]).value, 1.5)
        self.assertAlmostEqual(over_runs([2.0, 1.0], [2.0, 1.0]).value, 1.5)

    def test_neighbours_along_the_path_tell_the_noise_and_not_the_profile(self):
        rng = np.random.default_rng(7)
        # Early z-out's kind of profile: twice as fast on one side of the orbit as on the other.
        steep = noisy_runs(rng, 3, 40, 0.04, profile=lambda place: 0.7 * math.cos(2 * math.pi * place))
        ratio = draws.RunsRatio(steep, KEPT)
        logs = np.concatenate(ratio.runs_logs)
        self.assertGreater(np.std(logs), 0.4)  # the plain spread is the profile
        self.assertAlmostEqual(math.sqrt(ratio.pair_variance()), 0.04, delta=0.012)
        # A profile that does not close on itself is counted where the path wraps round.
        jump = draws.RunsRatio(noisy_runs(rng, 1, 20, 0.0, profile=lambda place: 0.3 * (place < 0.5)), KEPT)
        # Each of its two steps (of 0.298 in shares) meets two second differences: 4 J^2 / (6 n).
        self.assertAlmostEqual(jump.pair_variance(), 4 * 0.298 ** 2 / (6 * 20), delta=0.0001)

    def test_the_pairs_variance_is_unbiased_and_its_degrees_of_freedom_are_as_it_spreads(self):
        # Shares measured from their run's means keep (n - 1) / n of the spread; second differences
        # of few pairs bring about half a degree of freedom each.
        for runs, pairs_per_run in ((1, 4), (2, 8), (4, 8)):
            with self.subTest(runs=runs, pairs=pairs_per_run):
                rng = np.random.default_rng(runs)
                ratios = [draws.RunsRatio(program_runs(rng, runs, pairs_per_run, 0.05, lambda u: 0 * u), KEPT)
                          for _ in range(400)]
                variances = np.array([ratio.pair_variance() for ratio in ratios])
                self.assertAlmostEqual(math.sqrt(variances.mean()), 0.05, delta=0.0025)
                spread_as = 2 / (variances.std() / variances.mean()) ** 2
                claimed = float(np.mean([ratio.pair_freedom() for ratio in ratios]))
                self.assertLess(claimed, runs * pairs_per_run - runs)
                self.assertAlmostEqual(claimed / spread_as, 1.0, delta=0.25)

    def test_the_kept_spread_joins_the_pairs_while_they_spread_as_it_says(self):
        kept = draws.Kept(pair_spread=0.05, run_effect=0.0, freedom=60)
        for noise, joined in ((0.05, True), (0.2, False)):
            with self.subTest(noise=noise):
                ratio = draws.RunsRatio(program_runs(np.random.default_rng(4), 2, 8, noise, lambda u: 0 * u), kept)
                own = draws.RunsRatio(ratio.runs_rates, draws.Kept(0.05, 0.0))
                self.assertEqual(ratio.spread_as_kept(), joined)
                if joined:
                    self.assertAlmostEqual(ratio.pair_freedom(), 60 + own.pair_freedom())
                    self.assertAlmostEqual(ratio.pair_variance(), (60 * 0.05 ** 2 + own.pair_freedom() * own.pair_variance())
                                           / ratio.pair_freedom())
                else:
                    self.assertEqual((ratio.pair_variance(), ratio.pair_freedom()),
                                     (own.pair_variance(), own.pair_freedom()))

    def test_the_interval_pools_the_pairs_with_the_kept_run_effect(self):
        rng = np.random.default_rng(8)
        ratio = draws.RunsRatio(noisy_runs(rng, 2, 10, 0.05), KEPT)
        self.assertTrue(ratio.runs_agree())
        # Each run weighs 1 / (its pairs' variance + the kept run effect's), at the degrees of freedom
        # of the pairs' variance: second differences of 20 pairs bring about half of 20 less 2.
        within = ratio.pair_variance() / 10
        weight = 2 / (within + 0.01 ** 2)
        self.assertGreater(ratio.pair_freedom(), 7)
        self.assertLess(ratio.pair_freedom(), 11)
        expected = stats.t.ppf(0.975, ratio.pair_freedom()) * math.sqrt(1 / weight)
        self.assertAlmostEqual(ratio.reach(), expected)
        low, high = ratio.interval()
        self.assertAlmostEqual(math.log(high / low) / 2, expected)
        # Two runs answer when narrow enough; one never does, whatever its pairs.
        self.assertEqual(ratio.fewest_runs(), draws.MIN_RUNS)
        one = draws.RunsRatio(noisy_runs(rng, 1, 40, 0.01), KEPT)
        self.assertFalse(stopping.runs_ratio_done(one, 1, PRECISION_5))
        self.assertTrue(stopping.runs_ratio_done(draws.RunsRatio(noisy_runs(rng, 2, 40, 0.01), KEPT), 1, PRECISION_5))

    def test_runs_that_differ_beyond_the_kept_effect_get_no_interval_until_four_of_them(self):
        ratio = over_runs(*[[value * math.exp(0.01 * (-1) ** i) for i in range(6)] for value in (1.0, 1.3)])
        self.assertFalse(ratio.runs_agree())
        self.assertIsNone(ratio.interval())  # one degree of freedom is no answer
        self.assertEqual((ratio.fewest_runs(), ratio.advice()), (draws.MIN_RUNS_WHEN_RUNS_DIFFER, draws.MORE_RUNS))
        four = over_runs(*[[value * math.exp(0.01 * (-1) ** i) for i in range(6)] for value in (1.0, 1.3, 1.0, 1.3)])
        self.assertFalse(four.runs_agree())
        self.assertEqual(four.freedom(), 3)
        # The run effect is what these runs show, far beyond the kept one.
        self.assertGreater(math.sqrt(four.between_variance()), 0.1)
        self.assertLess(four.interval()[0], 1.0)

    def test_the_kept_file_names_ratios_and_a_ratio_it_lacks_takes_the_largest_run_effect(self):
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "kept.csv")
            with open(path, "w") as out:
                out.write("# a comment line\n" + ",".join(draws.KEPT_COLUMNS) + "\n"
                          "a,0.05,0.0,0.01,12,144,0.5,0.25,2027-01-04\n"
                          "b,0.20,0.02,0.03,12,144,0.5,0.25,2027-01-04\n"
                          "c,0.10,0.00,0.00,12,144,0.5,0.25,2027-01-04\n")
            kept = draws.read_kept(path)
        # The run effect's upper bound, not its estimate, enters the intervals; the spread's degrees
        # of freedom are about half a pair's.
        self.assertEqual(kept["a"], draws.Kept(0.05, 0.01, 0.5, round(0.45 * 144)))
        # A ratio it lacks: the largest run effect; its spread only plans a first run.
        self.assertEqual(draws.kept_for("d", kept), draws.Kept(0.10, 0.03, 0.5))
        self.assertEqual(draws.read_kept(os.path.join(tempfile.gettempdir(), "no such file.csv")), {})


def early_z_out(fraction):
    """Early z-out's kind of profile along its stretch, in logs: high for a third of it, falling
    by a factor of 2.6 over the next quarter, then low."""
    return np.interp(fraction, [0.0, 0.35, 0.6, 1.0], [0.79, 0.79, -0.18, -0.18])


def program_runs(rng, runs, pairs_per_run, noise, profile=early_z_out):
    """Runs as the program places their pairs: the van der Corput places, shifted anywhere, out
    along the stretch and back; no run effect."""
    found = []
    for run in range(runs):
        places = (np.array(placement.van_der_corput(pairs_per_run)) + rng.uniform()) % 1
        found.append([(math.exp(profile(pairs.stretch_fraction(place)) + rng.normal(0, noise)), 1.0, place)
                      for place in places])
    return found


class WhereARunsPairsStood(unittest.TestCase):
    def test_the_variance_over_shifts_is_what_the_profile_makes_of_each_pattern(self):
        fractions = (np.arange(4096) + 0.5) / 4096
        truth = math.log(np.mean(np.exp(early_z_out(fractions))))
        dense = program_runs(np.random.default_rng(1), 4, 64, 0.0)
        profile = draws.RunsRatio(dense, KEPT).profile()
        for count in (4, 5, 6, 8, 12):
            with self.subTest(pairs=count):
                pattern = np.array(placement.van_der_corput(count))
                offs = [math.log(np.mean(np.exp(early_z_out(pairs.stretch_fraction((pattern + s) % 1))))) - truth
                        for s in np.arange(512) / 512]
                self.assertAlmostEqual(math.sqrt(profile.variance(tuple(pattern))), float(np.std(offs)),
                                       delta=0.25 * float(np.std(offs)) + 0.003)
        # Out and back, two places half the path apart balance a profile that changes evenly.
        even = draws.RunsRatio(program_runs(np.random.default_rng(2), 4, 64, 0.0, lambda u: 0.5 * u), KEPT).profile()
        self.assertLess(even.variance(placement.van_der_corput(4)), 1e-5)
        self.assertGreater(even.variance(placement.van_der_corput(5)), 1e-4)
        # Too few pairs to tell the profile: no run is taken to be off by its places.
        self.assertEqual(draws.RunsRatio(program_runs(np.random.default_rng(3), 2, 4, 0.0), KEPT).profile()
                         .variance(placement.van_der_corput(4)), 0.0)

    def test_runs_of_few_pairs_on_a_steep_profile_agree_and_hold_the_truth(self):
        # No run effect at all: the runs differ by their pairs and by where those stood.
        rng = np.random.default_rng(11)
        fractions = (np.arange(4096) + 0.5) / 4096
        truth = math.log(np.mean(np.exp(early_z_out(fractions))))
        # The kept profile tells what the first runs' few pairs cannot.
        kept_profile = tuple(early_z_out((np.arange(16) + 0.5) / 16))
        no_effect = draws.Kept(pair_spread=0.05, run_effect=0.0, profile=kept_profile, profile_pairs=160)
        agreed = held = 0
        trials = 300
        for _ in range(trials):
            ratio = draws.RunsRatio(program_runs(rng, 6, 4, 0.05), no_effect)
            agreed += ratio.runs_agree()
            interval = ratio.interval()
            held += interval is not None and interval[0] <= math.exp(truth) <= interval[1]
        self.assertGreaterEqual(agreed / trials, 0.9)
        self.assertGreaterEqual(held / trials, 0.9)


class PlanBetweenProgramRuns(unittest.TestCase):
    START_UP, PAIR = 6.5, 1.55

    def plan(self, measured, left=600.0):
        return stopping.plan_next_run(measured, PRECISION_5, left, self.START_UP, self.PAIR)

    def test_cases(self):
        rng = np.random.default_rng(9)
        answered = draws.RunsRatio(noisy_runs(rng, 2, 40, 0.01), KEPT)
        nothing_yet = draws.RunsRatio([], KEPT)
        wide = draws.RunsRatio([], draws.Kept(0.15, 0.01))
        runs_differ = over_runs(*[[value * math.exp(0.01 * (-1) ** i) for i in range(6)] for value in (1.0, 1.3)])
        # (name, measured, seconds left, stop, reason, {row: pairs}, {row: advice})
        cases = [
            ("every ratio answered", {0: (answered, 1)}, 600, True, stopping.MET, {}, {}),
            ("before any run: at least two runs share the work, each the fewest pairs that answer",
             {0: (nothing_yet, 1)}, 600, False, "", {0: 6}, {0: draws.MORE_PAIRS}),
            ("a ratio that spreads more gets more pairs", {0: (nothing_yet, 1), 1: (wide, 1)}, 600, False, "",
             {0: 6, 1: 22}, {0: draws.MORE_PAIRS, 1: draws.MORE_PAIRS}),
            ("runs that differ beyond the kept effect: more runs", {2: (runs_differ, 1)}, 600, False, "",
             {2: 4}, {2: draws.MORE_RUNS}),
            ("a run that would not fit gets fewer pairs", {1: (wide, 1)}, 6.5 + 1.55 * 10, False, "",
             {1: 10}, {1: draws.MORE_PAIRS}),
            ("not even two turns fit: the time is up", {1: (wide, 1)}, 6.5 + 1.55 * 4 - 0.1, True, stopping.TIME,
             {1: 4}, {1: draws.MORE_PAIRS}),
        ]
        for name, measured, left, stop, reason, pairs_of_rows, advice in cases:
            with self.subTest(name):
                plan = self.plan(measured, left)
                self.assertEqual((plan.stop, plan.reason), (stop, reason))
                self.assertEqual(plan.pairs, pairs_of_rows)
                self.assertEqual(plan.advice, advice)

    def test_more_runs_when_they_cost_less_than_more_pairs(self):
        # The kept run effect is as large as a run's pairs: pairs alone cannot narrow it, runs can.
        large_effect = draws.RunsRatio([], draws.Kept(0.05, 0.03))
        plan = self.plan({0: (large_effect, 1)})
        self.assertGreater(plan.runs_asked, 2)
        cheap_runs = stopping.plan_next_run({0: (large_effect, 1)}, PRECISION_5, 600, 0.1, self.PAIR)
        self.assertGreaterEqual(cheap_runs.runs_asked, plan.runs_asked)


if __name__ == "__main__":
    unittest.main()
