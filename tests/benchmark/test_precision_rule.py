#!/usr/bin/env python3
"""The precision run's arithmetic at its edges: a ratio's interval from its pairs, how many
more pairs (and so blocks) the estimate asks for, whether they fit in the time left, and
why the run stops; a ratio over program runs, and the plan between two runs (more runs,
more pairs in each, or the time is up); and Blocks.csv read as the program writes it, by
its header's names."""
import math
import os
import sys
import tempfile
import unittest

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


class MorePairsTheEstimateAsksFor(unittest.TestCase):
    def test_cases(self):
        cases = [
            # (name, pairs, rule, goal, more pairs asked)
            ("within +-5 % after 8 pairs: done", alternating(0.0308, 8), PRECISION_5, 1, 0),
            ("just wider: 9 pairs would do, and turns are whole", alternating(0.0309, 8), PRECISION_5, 1, 2),
            ("+-16 %: 54 pairs would do", alternating(0.1, 8), PRECISION_5, 1, 46),
            ("narrow enough but half a turn: one more", alternating(0.0308, 9), PRECISION_5, 1, 1),
            ("narrow enough but fewer than the minimum", alternating(0.0001, 6), PRECISION_5, 1, 2),
            ("no spread yet, up to the minimum", pairs.PairedRatio([0.1, 0.1]), PRECISION_5, 1, 6),
            ("fewer than the minimum, and no number of pairs would do", alternating(0.1, 6),
             stopping.Rule(stopping.PRECISION, 0.001), 1, None),
            ("one pair: spread unknown, up to the minimum", pairs.PairedRatio([0.1]), PRECISION_5, 1, 7),
            ("none", pairs.PairedRatio([]), PRECISION_5, 1, 8),
            ("settled: interval wholly above the goal", alternating(0.1, 8, 1.5), SETTLED, 1.2, 0),
            ("settled: interval wholly below the goal", alternating(0.1, 8, 1.5), SETTLED, 1.9, 0),
            ("reaching the goal: more", alternating(0.1, 8, 1.5), SETTLED, 1.3, 4),
            ("closer to the goal: many more", alternating(0.1, 8, 1.5), SETTLED, 1.4, 22),
            ("sitting on its goal: cannot be told", alternating(0.1, 8, 1.5), SETTLED, 1.5, None),
        ]
        for name, ratio, rule, goal, asked in cases:
            with self.subTest(name):
                self.assertEqual(stopping.pairs_asked(ratio, goal, rule), asked)
                self.assertEqual(stopping.ratio_done(ratio, goal, rule), asked == 0)


class StopOrGoOn(unittest.TestCase):
    def test_cases(self):
        done, wide, on_goal = alternating(0.0308, 8), alternating(0.1, 8), alternating(0.1, 8, 1.5)
        cases = [
            # (name, {row: (pairs, goal)}, rule, seconds left, seconds a block, stop, reason, open, asked, fit)
            ("every ratio answered", {0: (done, 1), 3: (done, 1)}, PRECISION_5, 100, 3, True, stopping.MET, [], 0, 33),
            ("answered though the time is up", {0: (done, 1)}, PRECISION_5, 0, 3, True, stopping.MET, [], 0, 0),
            ("one open: 46 pairs asked, 92 blocks, 33 fit", {0: (done, 1), 3: (wide, 1)}, PRECISION_5, 100, 3,
             False, "", [3], 92, 33),
            ("two open: their blocks add up", {1: (wide, 1), 3: (wide, 1)}, PRECISION_5, 1000, 3,
             False, "", [1, 3], 184, 333),
            ("a pair still fits", {3: (wide, 1)}, PRECISION_5, 6, 3, False, "", [3], 92, 2),
            ("the next pair would not fit: the time is up", {3: (wide, 1)}, PRECISION_5, 5.99, 3,
             True, stopping.TIME, [3], 92, 1),
            ("a ratio on its goal: the estimate cannot be told", {2: (on_goal, 1.5), 3: (wide, 1)}, SETTLED, 60, 3,
             False, "", [2, 3], None, 20),
            ("on its goal, the time is up", {2: (on_goal, 1.5)}, SETTLED, 1, 3, True, stopping.TIME, [2], None, 0),
        ]
        for name, measured, rule, left, per_block, stop, reason, open_rows, asked, fit in cases:
            with self.subTest(name):
                decision = stopping.decide(measured, rule, left, per_block)
                self.assertEqual((decision.stop, decision.reason, decision.open_rows, decision.blocks_asked,
                                  decision.blocks_fit), (stop, reason, open_rows, asked, fit))


def over_runs(*runs):
    """A ratio over program runs from each run's pair ratios (the denominator's rate 1)."""
    return draws.RunsRatio([[(ratio, 1.0) for ratio in run] for run in runs])


class RatiosOverProgramRuns(unittest.TestCase):
    def test_a_run_is_one_draw_of_its_mean_rates_and_the_interval_is_over_the_runs(self):
        # Within a run, the mean rate over the mean rate: pairs of 2 and 1 give 1.5, not sqrt 2.
        self.assertAlmostEqual(over_runs([2.0, 1.0]).value, 1.5)
        # Four runs at 1.5 e^(+-a): t at 3 degrees of freedom, the runs' spread over 2.
        a = 0.02
        ratio = over_runs(*[[1.5 * math.exp(a if i % 2 else -a)] * 4 for i in range(4)])
        self.assertAlmostEqual(ratio.value, 1.5)
        spread = a * math.sqrt(4 / 3)
        low, high = ratio.interval()
        self.assertAlmostEqual(math.log(high / 1.5), stats.t.ppf(0.975, 3) * spread / 2)
        self.assertAlmostEqual(math.log(1.5 / low), stats.t.ppf(0.975, 3) * spread / 2)
        # However many pairs each run has, one run says nothing of how runs differ.
        self.assertIsNone(over_runs([1.0, 1.1, 0.9, 1.05] * 10).interval())

    def test_the_variance_split_within_and_between_runs(self):
        runs_differ = over_runs([1.0] * 4, [1.2] * 4, [1.0] * 4, [1.2] * 4)
        self.assertEqual(runs_differ.within_variance(), 0)
        self.assertGreater(runs_differ.between_variance(), 0)
        # Each run's halves differ (first two pairs against the last two) by far more than the
        # runs' values do: the pairs' noise is all the runs show, and no more than they show.
        pairs_spread = over_runs(*[[r * math.exp(0.05 if k % 2 else -0.05) for r in (1.2, 1.2, 1 / 1.2, 1 / 1.2)]
                                   for k in range(3)])
        self.assertGreater(pairs_spread.halves_variance(), pairs_spread.within_variance())
        self.assertAlmostEqual(pairs_spread.within_variance(), pairs_spread.run_spread() ** 2 * 4)
        self.assertEqual(pairs_spread.between_variance(), 0)


class PlanBetweenProgramRuns(unittest.TestCase):
    START_UP, PAIR = 8.0, 2.7

    def plan(self, measured, left=600.0, last=None):
        return stopping.plan_next_run(measured, PRECISION_5, left, self.START_UP, self.PAIR, last)

    def test_cases(self):
        answered = over_runs(*[[1.0, 1.01, 0.99, 1.0]] * 4)
        narrow_but_few = over_runs(*[[1.0, 1.01, 0.99, 1.0]] * 2)
        runs_differ = over_runs([1.0] * 4, [1.25] * 4, [0.85] * 4, [1.1] * 4)
        # The runs' values spread no more than four such pairs would make them (their halves differ).
        pairs_spread = over_runs(*[[r * math.exp(0.1 if k % 2 else -0.1) for r in (1.3, 1.25, 0.8, 0.78)]
                                   for k in range(4)])
        cases = [
            # (name, measured, seconds left, last pairs, stop, reason, {row: pairs}, {row: advice})
            ("every ratio answered", {0: (answered, 1)}, 600, None, True, stopping.MET, {}, {}),
            ("narrow, but fewer runs than the minimum: more runs, the fewest pairs",
             {0: (narrow_but_few, 1), 1: (answered, 1)}, 600, {0: 4}, False, "", {0: 4}, {0: draws.MORE_RUNS}),
            ("narrow, and 8 pairs last time: 8 again, never fewer",
             {0: (narrow_but_few, 1)}, 600, {0: 8}, False, "", {0: 8}, {0: draws.MORE_RUNS}),
            ("the runs differ and their pairs agree: more runs, not more pairs",
             {2: (runs_differ, 1)}, 600, {2: 4}, False, "", {2: 4}, {2: draws.MORE_RUNS}),
            ("the pairs spread and the runs agree beyond them: more pairs, at most twice as many",
             {3: (pairs_spread, 1)}, 600, {3: 4}, False, "", {3: 8}, {3: draws.MORE_PAIRS}),
            # What it needs stays what the estimate asks, whatever fits.
            ("a run that would not fit gets fewer pairs", {3: (pairs_spread, 1)}, 8 + 2.7 * 4, {3: 4},
             False, "", {3: 4}, {3: draws.MORE_PAIRS}),
            ("not even the fewest pairs fit: the time is up", {3: (pairs_spread, 1)}, 8 + 2.7 * 4 - 0.1, {3: 4},
             True, stopping.TIME, {3: 4}, {3: draws.MORE_PAIRS}),
        ]
        for name, measured, left, last, stop, reason, pairs_of_rows, advice in cases:
            with self.subTest(name):
                plan = self.plan(measured, left, last)
                self.assertEqual((plan.stop, plan.reason), (stop, reason))
                self.assertEqual(plan.pairs, pairs_of_rows)
                self.assertEqual(plan.advice, advice)

    def test_the_runs_asked_follow_the_hardest_ratio(self):
        pairs_spread = over_runs(*[[r * math.exp(0.1 if k % 2 else -0.1) for r in (1.3, 1.25, 0.8, 0.78)]
                                   for k in range(4)])
        easy = over_runs(*[[1.0, 1.01, 0.99, 1.0]] * 3)
        plan = self.plan({0: (easy, 1), 3: (pairs_spread, 1)}, last={0: 4, 3: 4})
        self.assertGreater(plan.runs_asked, 1)
        # The easy ratio rides along with the fewest pairs a run; the hard one gets its pairs.
        self.assertEqual(plan.pairs[0], draws.MIN_PAIRS_PER_RUN)
        self.assertGreater(plan.pairs[3], plan.pairs[0])


if __name__ == "__main__":
    unittest.main()
