"""Ratios measured in paired blocks: the program's Blocks.csv, the pairs it holds, and a
ratio's interval drawn from them.

A pair is two adjacent blocks, one of each side of a ratio, so a load that comes and goes
weighs on both alike; the pairs, not the phases, are the independent draws. A ratio's
pairs alternate their order (A B, B A), so a steady drift cancels over two of them. Each
pair gives the log of its ratio of frame rates; the interval is a t interval on their
mean, turned back into a ratio (a passing load slows a frame rate by a factor, so the
logs are what add up)."""
import csv
import math
import os

import numpy as np
from scipy import stats

BLOCKS = "Blocks.csv"
CONFIDENCE = 0.95
# Fewer pairs say little of their own spread: no ratio is called settled before this many.
MIN_PAIRS = 4
MAX_PAIRS_ESTIMATED = 100000


class Block:
    """One line of Blocks.csv."""

    def __init__(self, row):
        self.number = int(row["block"])
        self.ratio = int(row["ratio"])
        self.pair = int(row["pair"])
        self.phase = int(row["phase"])
        self.key = row["test"], row["variant"], int(row["instances"])
        self.frames = int(row["frames"])
        self.seconds = float(row["counted_seconds"])

    def rate(self):
        return self.frames / self.seconds if self.seconds > 0 else None


class BlockReader:
    """Reads Blocks.csv as the program writes it, a line at a time: each call returns the
    blocks completed since the last one. Columns are found by the header's names."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.columns = None

    def new_blocks(self):
        if not os.path.exists(self.path):
            return []
        with open(self.path, newline="") as source:
            source.seek(self.offset)
            text = source.read()
        complete = text[:text.rfind("\n") + 1]  # a line being written waits for the next call
        self.offset += len(complete.encode())
        lines = complete.splitlines()
        if self.columns is None and lines:
            self.columns = next(csv.reader([lines.pop(0)]))
        return [Block(dict(zip(self.columns, fields))) for fields in csv.reader(lines)]


def read_blocks(directory):
    return BlockReader(os.path.join(directory, BLOCKS)).new_blocks()


def pair_log_ratios(blocks, ratio_row, numerator, denominator):
    """log(numerator rate / denominator rate) of every complete pair of that ratio, in pair order."""
    sides = {}
    for block in blocks:
        if block.ratio == ratio_row and block.rate():
            sides.setdefault(block.pair, {})[block.phase] = block.rate()
    return np.array([math.log(rates[numerator] / rates[denominator])
                     for _, rates in sorted(sides.items()) if numerator in rates and denominator in rates])


def t_quantile(pairs):
    return stats.t.ppf(1 - (1 - CONFIDENCE) / 2, pairs - 1)


def log_target(half_width_percent):
    """The reach of the interval in logs that is +- half_width_percent as the report states it
    (half the interval's width over the value: (e^h - e^-h) / 2)."""
    return math.asinh(half_width_percent / 100)


class PairedRatio:
    """A ratio as its pairs measured it."""

    def __init__(self, logs):
        self.logs = np.asarray(logs, dtype=float)

    @property
    def pairs(self):
        return len(self.logs)

    @property
    def value(self):
        return math.exp(self.logs.mean()) if self.pairs else None

    def spread(self):
        """Standard deviation of the pairs' logs (about the relative spread of a pair's ratio)."""
        return float(np.std(self.logs, ddof=1)) if self.pairs >= 2 else None

    def reach(self):
        """How far, in logs, the 95 % interval reaches to either side of the mean."""
        if self.pairs < 2:
            return None
        return t_quantile(self.pairs) * self.spread() / math.sqrt(self.pairs)

    def interval(self):
        reach = self.reach()
        if reach is None:
            return None
        mean = self.logs.mean()
        return math.exp(mean - reach), math.exp(mean + reach)

    def half_width_percent(self):
        reach = self.reach()
        return None if reach is None else 100 * math.sinh(reach)

    def pairs_for_reach(self, reach):
        """About how many pairs in all bring the interval's reach to `reach` at the spread seen;
        None when that cannot be told (fewer than 2 pairs, or no finite number would)."""
        spread = self.spread()
        if spread is None or reach <= 0:
            return None
        if spread == 0:
            return max(self.pairs, MIN_PAIRS)
        # t shrinks with n, so start from the normal's answer and step up.
        n = max(2, math.ceil((stats.norm.ppf(1 - (1 - CONFIDENCE) / 2) * spread / reach) ** 2))
        if n > MAX_PAIRS_ESTIMATED:
            return None
        while t_quantile(n) * spread / math.sqrt(n) > reach:
            n += 1
            if n > MAX_PAIRS_ESTIMATED:
                return None
        return max(n, MIN_PAIRS)

    def pairs_for_precision(self, half_width_percent):
        return self.pairs_for_reach(log_target(half_width_percent))

    def pairs_to_leave_goal(self, goal):
        """Pairs for an interval wholly on one side of the goal at the spread and mean seen;
        None when the mean sits on the goal."""
        if not self.pairs:
            return None
        return self.pairs_for_reach(abs(self.logs.mean() - math.log(goal)) * 0.999)


def paired_ratios(blocks, ratios):
    """{ratio row: PairedRatio} for the ratios of the table (RatioRows, by row) the blocks measured."""
    measured = {block.ratio for block in blocks}
    return {row: PairedRatio(pair_log_ratios(blocks, row, ratio.numerator, ratio.denominator))
            for row, ratio in enumerate(ratios) if row in measured}
