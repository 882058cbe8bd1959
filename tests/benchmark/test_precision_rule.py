#!/usr/bin/env python3
"""The precision run's arithmetic at its edges: a ratio's interval from its pairs, how many
more pairs (and so blocks) the estimate asks for, whether they fit in the time left, and
why the run stops; and Blocks.csv read as the program writes it, by its header's names."""
import math
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "benchmark"))
from scipy import stats  # noqa: E402

from vantorel_benchmark import pairs, stopping  # noqa: E402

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


if __name__ == "__main__":
    unittest.main()
