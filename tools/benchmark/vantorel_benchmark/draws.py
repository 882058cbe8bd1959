"""A ratio over several program runs, each run one draw, as pyperf treats its worker processes.

A run's value of a ratio is the log of its mean frame rate of one side over its mean of the
other, over its pairs' camera places, which cover the path evenly: the path's ratio, as a
phase of the benchmark measures it. The interval is Student's t over the runs' values, so
whatever a program run brings of its own (which of the rasterizer's speeds it settles at,
where its pairs stood on the path) is in the spread it is drawn from; nothing is kept from
another machine or another day."""
import math

import numpy as np
from scipy import stats

from .pairs import CONFIDENCE, log_target, pair_rates

# Pairs a ratio gets in a program run: whole turns (A B, B A) at four places, which balance a
# profile along the path far better than two or three (the simulation, precision.md).
PAIRS_PER_RUN = 4
# Fewer runs stop too often on two that happen to agree: the intervals then hold the truth in
# fewer than 90 % of simulated precision runs.
MIN_RUNS = 3
MAX_RUNS_ESTIMATED = 200


def with_places(rates):
    """(n, 3) rows of numerator rate, denominator rate and camera place; pairs without places are
    taken as evenly spread in their order."""
    rates = np.asarray(rates, dtype=float)
    if rates.size == 0:
        return rates.reshape(0, 3)
    if rates.ndim == 2 and rates.shape[1] == 3:
        return rates
    rates = rates.reshape(-1, 2)
    return np.column_stack([rates, np.arange(len(rates)) / len(rates)])


def run_value(rates):
    """A run's log of its mean numerator rate over its mean denominator rate."""
    return math.log(rates[:, 0].mean() / rates[:, 1].mean())


def t_reach(spread, runs):
    """How far, in logs, the 95 % t interval of that many runs of that spread reaches to either side."""
    return float(stats.t.ppf(1 - (1 - CONFIDENCE) / 2, runs - 1)) * spread / math.sqrt(runs)


class RunsRatio:
    """A ratio as several program runs measured it: each run's pairs, as (numerator rate,
    denominator rate[, camera place]) rows."""

    def __init__(self, runs):
        self.runs_rates = [with_places(rates) for rates in runs if len(rates)]
        self.run_values = np.array([run_value(rates) for rates in self.runs_rates])

    @property
    def runs(self):
        return len(self.runs_rates)

    @property
    def pairs(self):
        return sum(len(rates) for rates in self.runs_rates)

    def centre(self):
        return float(self.run_values.mean()) if self.runs else None

    @property
    def value(self):
        return math.exp(self.centre()) if self.runs else None

    def run_spread(self):
        """Standard deviation of the runs' values (logs); None below two runs."""
        return float(np.std(self.run_values, ddof=1)) if self.runs >= 2 else None

    def reach(self):
        return None if self.runs < 2 else t_reach(self.run_spread(), self.runs)

    def interval(self):
        if self.runs < 2:
            return None
        scale = stats.sem(self.run_values)
        if scale == 0:
            return self.value, self.value
        low, high = stats.t.interval(CONFIDENCE, self.runs - 1, loc=self.centre(), scale=scale)
        return math.exp(low), math.exp(high)

    def half_width_percent(self):
        reach = self.reach()
        return None if reach is None else 100 * math.sinh(reach)

    def runs_for_reach(self, reach):
        """Runs in all for an interval of that reach at the spread the runs showed; None below two
        runs or beyond MAX_RUNS_ESTIMATED."""
        spread = self.run_spread()
        if spread is None or reach <= 0:
            return None
        for runs in range(max(MIN_RUNS, self.runs), MAX_RUNS_ESTIMATED + 1):
            if t_reach(spread, runs) <= reach:
                return runs
        return None

    def runs_to_precision(self, half_width_percent):
        return self.runs_for_reach(log_target(half_width_percent))

    def runs_to_leave_goal(self, goal):
        """Runs for an interval wholly on one side of the goal at the spread and mean seen."""
        if self.runs < 2:
            return None
        return self.runs_for_reach(abs(self.centre() - math.log(goal)) * 0.999)


def ratios_over_runs(runs_blocks, table_ratios, rows=None):
    """{ratio row: RunsRatio} from each program run's blocks (a list of lists of Blocks)."""
    rows = range(len(table_ratios)) if rows is None else rows
    return {row: RunsRatio([pair_rates(blocks, row, table_ratios[row].numerator, table_ratios[row].denominator,
                                       places=True)
                            for blocks in runs_blocks])
            for row in rows}
