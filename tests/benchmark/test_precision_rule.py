#!/usr/bin/env python3
"""The precision run's arithmetic at its edges: a ratio's interval from the pairs of one run;
a ratio over program runs (each run one draw, Student's t over their values, on a steep
profile along the path too); the plan between two runs (the same pairs of every open ratio,
or the time is up, and what answering would take); and Blocks.csv read as the program
writes it, by its header's names."""
import math
import os
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "benchmark"))
from scipy import stats  # noqa: E402

from vantorel_benchmark import draws, pairs, stopping  # noqa: E402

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


def over_runs(*runs):
    """A ratio over program runs from each run's pair ratios (the denominator's rate 1), its
    pairs evenly along the path."""
    return draws.RunsRatio([[(ratio, 1.0) for ratio in run] for run in runs])


def early_z_out(fraction):
    """Early z-out's kind of profile along its stretch, in logs: high for a third of it, falling
    by a factor of 2.6 over the next quarter, then low."""
    return np.interp(fraction, [0.0, 0.35, 0.6, 1.0], [0.79, 0.79, -0.18, -0.18])


def program_runs(rng, runs, pairs_per_run, noise, run_effect=0.0, profile=early_z_out):
    """Runs as the program places their pairs: the van der Corput places, shifted anywhere, out
    along the stretch and back; each run's own effect and each pair's noise, as logs."""
    found = []
    for _ in range(runs):
        places = (np.array([pairs.place_of(pair) for pair in range(1, pairs_per_run + 1)]) + rng.uniform()) % 1
        effect = rng.normal(0, run_effect)
        found.append([(math.exp(profile(pairs.stretch_fraction(place)) + effect + rng.normal(0, noise)), 1.0, place)
                      for place in places])
    return found


class RatiosOverProgramRuns(unittest.TestCase):
    def test_a_run_is_one_draw_of_its_mean_rates(self):
        # Within a run, the mean rate over the mean rate: pairs of 2 and 1 give 1.5, not sqrt 2.
        self.assertAlmostEqual(over_runs([2.0, 1.0]).value, 1.5)
        self.assertAlmostEqual(over_runs([2.0, 1.0], [2.0, 1.0]).value, 1.5)
        self.assertEqual(over_runs([2.0, 1.0], [2.0, 1.0]).interval(), (1.5, 1.5))

    def test_the_interval_is_students_t_over_the_runs_values(self):
        # Runs of 1.1, 1.0 and 1.2 by their mean rates: logs 0.0953, 0 and 0.1823, whatever the
        # spread of the pairs within each.
        ratio = over_runs([1.2, 1.0], [0.9, 1.1], [1.3, 1.1])
        logs = np.log([1.1, 1.0, 1.2])
        reach = 4.302653 * np.std(logs, ddof=1) / math.sqrt(3)
        low, high = ratio.interval()
        self.assertAlmostEqual(math.log(ratio.value), logs.mean())
        self.assertAlmostEqual(math.log(low), logs.mean() - reach, places=5)
        self.assertAlmostEqual(math.log(high), logs.mean() + reach, places=5)
        self.assertAlmostEqual(ratio.half_width_percent(), 100 * math.sinh(reach), places=3)
        self.assertIsNone(over_runs([1.2, 1.0]).interval())

    def test_it_answers_after_the_fewest_runs_and_not_before(self):
        narrow = [[1.0 + 0.001 * run, 1.0] for run in range(draws.MIN_RUNS)]
        self.assertTrue(stopping.runs_ratio_done(over_runs(*narrow), 0.5, PRECISION_5))
        self.assertFalse(stopping.runs_ratio_done(over_runs(*narrow[:-1]), 0.5, PRECISION_5))
        # Until settled: the interval wholly on one side of the goal.
        self.assertTrue(stopping.runs_ratio_done(over_runs(*narrow), 0.9, SETTLED))
        self.assertFalse(stopping.runs_ratio_done(over_runs(*narrow), 1.001, SETTLED))

    def test_the_runs_it_asks_for_are_the_fewest_the_spread_seen_allows(self):
        rng = np.random.default_rng(5)
        for spread in (0.02, 0.05, 0.1):
            with self.subTest(spread=spread):
                ratio = over_runs(*[[math.exp(rng.normal(0, spread)), 1.0] for _ in range(4)])
                needed = ratio.runs_to_precision(5.0)
                seen = ratio.run_spread()
                reach = lambda n: stats.t.ppf(0.975, n - 1) * seen / math.sqrt(n)  # noqa: E731
                self.assertLessEqual(reach(needed), math.asinh(0.05))
                if needed > max(draws.MIN_RUNS, ratio.runs):
                    self.assertGreater(reach(needed - 1), math.asinh(0.05))

    def test_runs_of_four_pairs_on_a_steep_profile_with_a_run_effect_hold_the_truth(self):
        # Where a run's four places fell on early z-out's kind of profile, and its own effect, are
        # in the spread of the runs' values: the interval over six runs holds the path's ratio.
        rng = np.random.default_rng(11)
        fractions = (np.arange(4096) + 0.5) / 4096
        truth = float(np.mean(np.exp(early_z_out(fractions))))
        trials = 400
        held = sum(pairs_held(draws.RunsRatio(program_runs(rng, 6, draws.PAIRS_PER_RUN, 0.065, 0.02)).interval(),
                              truth)
                   for _ in range(trials))
        self.assertGreaterEqual(held / trials, 0.92)


def pairs_held(interval, truth):
    return interval is not None and interval[0] <= truth <= interval[1]


class PlanBetweenProgramRuns(unittest.TestCase):
    START_UP, PAIR = 2.0, 1.55

    def plan(self, measured, left=600.0):
        return stopping.plan_next_run(measured, PRECISION_5, left, self.START_UP, self.PAIR)

    def test_cases(self):
        answered = over_runs(*[[1.0 + 0.001 * run, 1.0] for run in range(3)])
        nothing_yet = draws.RunsRatio([])
        one_run_cost = self.START_UP + self.PAIR * draws.PAIRS_PER_RUN
        # (name, measured, seconds left, stop, reason, {row: pairs})
        cases = [
            ("every ratio answered", {0: (answered, 1)}, 600, True, stopping.MET, {}),
            ("before any run: the same pairs of every ratio", {0: (nothing_yet, 1), 1: (nothing_yet, 1)}, 600,
             False, "", {0: 4, 1: 4}),
            ("an answered ratio gets no more pairs", {0: (answered, 1), 3: (nothing_yet, 1)}, 600, False, "", {3: 4}),
            ("the next run just fits", {1: (nothing_yet, 1)}, one_run_cost, False, "", {1: 4}),
            ("the next run does not fit: the time is up", {1: (nothing_yet, 1)}, one_run_cost - 0.1, True,
             stopping.TIME, {1: 4}),
        ]
        for name, measured, left, stop, reason, pairs_of_rows in cases:
            with self.subTest(name):
                plan = self.plan(measured, left)
                self.assertEqual((plan.stop, plan.reason), (stop, reason))
                self.assertEqual(plan.pairs, pairs_of_rows)

    def test_what_answering_takes_counts_only_the_ratios_still_wanting_runs(self):
        rng = np.random.default_rng(3)
        tight = over_runs(*[[math.exp(rng.normal(0, 0.01)), 1.0] for _ in range(2)])
        loose = over_runs(*[[math.exp(rng.normal(0, 0.08)), 1.0] for _ in range(2)])
        plan = self.plan({0: (tight, 1), 1: (loose, 1)})
        more = [tight.runs_to_precision(5.0) - 2, loose.runs_to_precision(5.0) - 2]
        self.assertEqual(plan.runs_asked, max(more))
        self.assertAlmostEqual(plan.seconds_asked, sum(
            self.START_UP + self.PAIR * draws.PAIRS_PER_RUN * ((k < more[0]) + (k < more[1]))
            for k in range(max(more))))
        # Before two runs there is no spread to tell it by.
        self.assertIsNone(self.plan({0: (draws.RunsRatio([]), 1)}).runs_asked)


if __name__ == "__main__":
    unittest.main()
