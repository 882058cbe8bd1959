"""A ratio over several program runs, each run one draw.

A program run brings its own noise (memory layout, thread placement, the machine's state
that minute): measured, it moved a ratio by more than one run's pairs could show, so an
interval drawn from the pairs of one run covers only that run. A precision run is
therefore several short program runs. Each run's pairs give that run's value: the mean
frame rate of one side over the mean of the other, over the pairs' camera places, which
cover the path evenly; so the value is the path's ratio, as a phase of the benchmark
measures it, even where the ratio changes along the path (early z-out gains twice as
much on one side of its orbit as on the other). The ratio is the geometric mean of the
runs' values, and its 95 % interval the t interval over their logs, with the runs less
one degrees of freedom. With about as many pairs in every run that is the mixed model's
interval for the mean, and it needs no estimate of the two variances; a bootstrap over
so few runs would be too narrow.

The two variances still steer the run: the spread of the pairs within a run, and what the
runs' values spread beyond it. Where the runs differ most, more runs help; where the pairs
spread most, more pairs in each run do, as far as a run's start-up is worth it."""
import functools
import math

import numpy as np
from scipy import stats

from .pairs import CONFIDENCE, log_target, pair_rates

# Fewer runs say little of how runs differ: no ratio is answered before this many.
MIN_RUNS = 4
# Pairs a ratio gets in a program run: whole turns (A B, B A), from a first guess on.
FIRST_PAIRS_PER_RUN = 4
MIN_PAIRS_PER_RUN = 4
MAX_PAIRS_PER_RUN = 16
MAX_RUNS_ESTIMATED = 200

MORE_RUNS = "more runs"
MORE_PAIRS = "more pairs in each run"


def whole_turns(pairs):
    """Up to an even count of pairs, within the bounds of a run."""
    pairs = max(MIN_PAIRS_PER_RUN, min(MAX_PAIRS_PER_RUN, int(math.ceil(pairs))))
    return pairs + pairs % 2


@functools.lru_cache(maxsize=None)
def t_quantile(runs):
    return stats.t.ppf(1 - (1 - CONFIDENCE) / 2, runs - 1)


class RunsRatio:
    """A ratio as several program runs measured it: each run's pairs, as (numerator rate,
    denominator rate) at the same camera place."""

    def __init__(self, runs):
        self.runs_rates = [np.asarray(rates, dtype=float).reshape(-1, 2) for rates in runs if len(rates)]
        self.runs_logs = [np.log(rates[:, 0] / rates[:, 1]) for rates in self.runs_rates]

    @property
    def runs(self):
        return len(self.runs_logs)

    @property
    def pairs(self):
        return sum(len(logs) for logs in self.runs_logs)

    def run_values(self):
        """Each run's log of its mean numerator rate over its mean denominator rate."""
        return np.array([math.log(rates[:, 0].mean() / rates[:, 1].mean()) for rates in self.runs_rates])

    def centre(self):
        return float(np.mean(self.run_values())) if self.runs else None

    @property
    def value(self):
        return math.exp(self.centre()) if self.runs else None

    def run_spread(self):
        """Standard deviation of the runs' values (logs)."""
        return float(np.std(self.run_values(), ddof=1)) if self.runs >= 2 else None

    def reach(self):
        """How far, in logs, the 95 % interval reaches to either side of the mean of the runs."""
        if self.runs < 2:
            return None
        return float(t_quantile(self.runs) * self.run_spread() / math.sqrt(self.runs))

    def interval(self):
        reach = self.reach()
        if reach is None:
            return None
        return math.exp(self.centre() - reach), math.exp(self.centre() + reach)

    def half_width_percent(self):
        reach = self.reach()
        return None if reach is None else 100 * math.sinh(reach)

    def pairs_per_run_seen(self):
        """The harmonic mean of the runs' pairs: what their values' spread was measured at."""
        return len(self.runs_logs) / sum(1 / len(logs) for logs in self.runs_logs)

    def within_variance(self):
        """What one pair adds to a run's value, as a variance of logs times the pairs (a run
        of m pairs varies by this over m from its pairs alone), from the halves of the runs,
        and never more than the runs' own spread shows; None before a run of two pairs."""
        halves = self.halves_variance()
        if halves is None or self.runs < 2:
            return halves
        return min(halves, self.run_spread() ** 2 * self.pairs_per_run_seen())

    def halves_variance(self):
        """What one pair adds to a run's value, told by the two halves of each run.

        Not the spread of the pairs' own ratios: where the ratio changes along the path, that
        is mostly the path (early z-out's pairs spread by 40 % while its runs agree within
        1 %), and the run's mean over its evenly spread places takes it out. Instead each run
        is cut into its first and second halves, whose places are each spread over the path
        as well, and the halves' difference d tells its noise: a run of 2h pairs varies by
        about d^2 / 4."""
        terms = []
        for rates in self.runs_rates:
            half = len(rates) // 2
            if half == 0:
                continue
            first, second = rates[:half], rates[half:2 * half]
            difference = math.log(first[:, 0].mean() / first[:, 1].mean()) - \
                math.log(second[:, 0].mean() / second[:, 1].mean())
            terms.append(2 * half * difference ** 2 / 4)
        return float(np.mean(terms)) if terms else None

    def between_variance(self):
        """What the runs' values vary by beyond their pairs' own noise (at least 0); None before 2 runs."""
        within = self.within_variance()
        if self.runs < 2 or within is None:
            return None
        return max(0.0, self.run_spread() ** 2 - within / self.pairs_per_run_seen())

    def pairs_per_run(self, start_up_seconds, pair_seconds):
        """The pairs a run should give this ratio: a run's start-up against a pair's cost, as
        the two variances weigh them (sqrt(S w / (c b)) minimises the time to a given width).
        The first guess while the variances are unknown."""
        within, between = self.within_variance(), self.between_variance()
        if within is None or between is None:
            return FIRST_PAIRS_PER_RUN
        if between <= 0:
            return MAX_PAIRS_PER_RUN
        return whole_turns(math.sqrt(start_up_seconds * within / (pair_seconds * between)))

    def runs_needed(self, reach, pairs_per_run):
        """Runs in all, of pairs_per_run pairs each, for the interval to reach no further than
        `reach` at the variances seen; None when that cannot be told."""
        within, between = self.within_variance(), self.between_variance()
        if within is None or between is None:
            return None
        variance = between + within / pairs_per_run
        if variance == 0:
            return max(self.runs, MIN_RUNS)
        for runs in range(MIN_RUNS, MAX_RUNS_ESTIMATED + 1):
            if t_quantile(runs) * math.sqrt(variance / runs) <= reach:
                return max(runs, self.runs)
        return None

    def runs_to_precision(self, half_width_percent, pairs_per_run):
        return self.runs_needed(log_target(half_width_percent), pairs_per_run)

    def runs_to_leave_goal(self, goal, pairs_per_run):
        if not self.runs:
            return None
        return self.runs_needed(abs(self.centre() - math.log(goal)) * 0.999, pairs_per_run)


def ratios_over_runs(runs_blocks, table_ratios, rows=None):
    """{ratio row: RunsRatio} from each program run's blocks (a list of lists of Blocks)."""
    rows = range(len(table_ratios)) if rows is None else rows
    return {row: RunsRatio([pair_rates(blocks, row, table_ratios[row].numerator, table_ratios[row].denominator)
                            for blocks in runs_blocks])
            for row in rows}
