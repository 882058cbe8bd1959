"""Ratios measured in paired blocks: the program's Blocks.csv, the pairs it holds, and a
ratio's interval drawn from them.

A pair is two adjacent blocks, one of each side of a ratio, so a load that comes and goes
weighs on both alike; the pairs, not the phases, are the independent draws. A ratio's
pairs alternate their order (A B, B A), so a steady drift cancels over two of them. Each
pair gives the log of its ratio of frame rates (a passing load slows a frame rate by a
factor, so the logs are what add up). The value is their 20 % trimmed mean and the
interval its t interval (Tukey and McLaughlin's, from the winsorized spread), turned back
into a ratio: a load that switches on or off between the two blocks of a pair throws
that one pair far off, to either side alike, and a plain mean would let those few pairs
set the width."""
import csv
import math
import os

import numpy as np
from scipy import stats
from scipy.stats import mstats

BLOCKS = "Blocks.csv"
# A precision run's blocks: counted seconds, after a settle dropped at each switch. Half a
# second counts as well as one (a pair's spread is the same within a per cent or so) for
# three fifths of a pair's cost: precision.md, "Block length".
BLOCK_SECONDS = 0.5
SETTLE_SECONDS = 0.25
# Where a precision run notes the blocks it asked for, beside its runs.
BLOCK_OPTIONS = "block_options.csv"
CONFIDENCE = 0.95
# Fewer pairs say little of their own spread: no ratio is called settled before this many.
MIN_PAIRS = 8
MAX_PAIRS_ESTIMATED = 100000
# Share of the pairs cut at each end before the mean.
TRIM = 0.2


def stretch_fraction(place):
    """Where on its phase's counted stretch (0 its start, 1 its end) a pair's place holds the
    camera, as the program holds it: out along the stretch over the first half of the places,
    back over the second."""
    return 1 - np.abs(1 - 2 * np.asarray(place, dtype=float))


def place_of(pair):
    """Where the pair-th pair of a run (from 1) stands before the run's shift, as the program
    sets it: the bits of pair - 1 mirrored about the binary point."""
    place, digit, n = 0.0, 0.5, pair - 1
    while n:
        place += (n & 1) * digit
        n, digit = n >> 1, digit / 2
    return place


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
        self.place = float(row.get("path_position") or 0)  # the pair's place round the path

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


def pair_rates(blocks, ratio_row, numerator, denominator, places=False):
    """(numerator rate, denominator rate) of every complete pair of that ratio, in pair order;
    with places, the pair's camera place as a third column."""
    sides, where = {}, {}
    for block in blocks:
        if block.ratio == ratio_row and block.rate():
            sides.setdefault(block.pair, {})[block.phase] = block.rate()
            where[block.pair] = block.place
    columns = 3 if places else 2
    return np.array([(rates[numerator], rates[denominator], where[pair])[:columns]
                     for pair, rates in sorted(sides.items())
                     if numerator in rates and denominator in rates]).reshape(-1, columns)


def pair_log_ratios(blocks, ratio_row, numerator, denominator):
    """log(numerator rate / denominator rate) of every complete pair of that ratio, in pair order."""
    rates = pair_rates(blocks, ratio_row, numerator, denominator)
    return np.log(rates[:, 0] / rates[:, 1])


def t_quantile(pairs):
    """For the trimmed mean of that many pairs: its degrees of freedom are the pairs kept, less one."""
    return stats.t.ppf(1 - (1 - CONFIDENCE) / 2, kept_pairs(pairs) - 1)


def kept_pairs(pairs):
    """Pairs left once the trimmed mean has cut TRIM of them at each end (cut as scipy cuts)."""
    return pairs - 2 * int(TRIM * pairs)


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
        return math.exp(stats.trim_mean(self.logs, TRIM)) if self.pairs else None

    def robust_spread(self):
        """The spread a pair has as the trimmed mean's interval sees it: its standard error
        times the square root of the pairs (the winsorized spread over the share kept)."""
        if self.pairs < 2:
            return None
        return float(mstats.trimmed_stde(self.logs, limits=(TRIM, TRIM))) * math.sqrt(self.pairs)

    def reach(self):
        """How far, in logs, the 95 % interval reaches to either side of the trimmed mean."""
        if self.pairs < 2:
            return None
        low, high = mstats.trimmed_mean_ci(self.logs, limits=(TRIM, TRIM), alpha=1 - CONFIDENCE)
        return float(high - low) / 2

    def interval(self):
        reach = self.reach()
        if reach is None:
            return None
        centre = stats.trim_mean(self.logs, TRIM)
        return math.exp(centre - reach), math.exp(centre + reach)

    def half_width_percent(self):
        reach = self.reach()
        return None if reach is None else 100 * math.sinh(reach)

    def pairs_for_reach(self, reach):
        """About how many pairs in all bring the interval's reach to `reach` at the spread seen;
        None when that cannot be told (fewer than 2 pairs, or no finite number would)."""
        spread = self.robust_spread()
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


def paired_ratios(blocks, ratios):
    """{ratio row: PairedRatio} for the ratios of the table (RatioRows, by row) the blocks measured."""
    measured = {block.ratio for block in blocks}
    return {row: PairedRatio(pair_log_ratios(blocks, row, ratio.numerator, ratio.denominator))
            for row, ratio in enumerate(ratios) if row in measured}
