"""A ratio over several program runs: the pairs of every run pooled, with an honest part for
what a run adds of its own.

A run's value of a ratio is its mean frame rate of one side over its mean of the other,
over its pairs' camera places, which cover the path evenly: the path's ratio, as a phase
of the benchmark measures it, even where the ratio changes along the path (early z-out
gains twice as much on one side of its orbit as on the other).

What a run's pairs say of its value's noise is told by each pair against its neighbours
along the path (neighbours.py), with its honest degrees of freedom: the plain spread of the
pairs' ratios is mostly the path (early z-out's pairs spread by 40 %, against their
neighbours by about 10 %). Where the run's few places stood on the profile adds to its
value's variance too (placement.py).

A program run also brings noise of its own that no number of pairs within it shows (which
of the rasterizer's two speeds it settles at, where its memory and threads land). Two or
three runs cannot measure it: an interval over their values alone has one or two degrees
of freedom. So the run effect measured on this kind of machine over many program runs is
kept as data (run_effects.csv, with the pairs' spread it saw) and enters every interval,
and each precision run checks it: when its runs differ more than their pairs and the kept
effect allow (a test of their spread), the kept effect is not trusted there,
the run effect is estimated from these runs (DerSimonian and Laird's moment estimate) and
the interval is a t interval with the runs less one degrees of freedom, which needs more
runs, as it should. The check weighs the runs' spread against F, since the pairs' variance
in it is itself estimated."""
import csv
import functools
import math
import os
from dataclasses import dataclass

import numpy as np
from scipy import stats

from . import neighbours, placement
from .pairs import CONFIDENCE, log_target, pair_rates

KEPT_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "run_effects.csv")
PROFILES_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "path_profiles.csv")
KEPT_COLUMNS = ["ratio", "pair_spread", "run_effect", "run_effect_bound", "program_runs", "pairs", "block_seconds",
                "settle_seconds", "measured_on"]

# The check needs two runs; with fewer the kept run effect is taken on trust, so no ratio
# is answered before two.
MIN_RUNS = 2
# Where the runs differ more than the kept effect allows, the interval is over the runs
# alone: fewer than this many say little of how they differ.
MIN_RUNS_WHEN_RUNS_DIFFER = 4
# A run whose spread has this little chance under the kept effect fails the check.
CHECK_LEVEL = 0.05
# Pairs whose spread has this little chance under the kept spread keep to their own.
SPREAD_CHECK_LEVEL = 0.10
# Pairs a ratio gets in a program run: whole turns (A B, B A).
MIN_PAIRS_PER_RUN = 4
# Below this many pairs in all, the runs to come are planned by the kept pair spread.
FEWEST_PAIRS_TO_PLAN_BY = 8
MAX_PAIRS_PER_RUN = 48
# What a pair brings to the degrees of freedom of the pairs' variance, until they tell it:
# second differences of evenly spread pairs bring about half a degree each.
FREEDOM_A_PAIR = 0.45
MAX_RUNS_ESTIMATED = 200
# What a ratio is taken to spread by, in logs, on a machine with no kept file at all.
UNKNOWN_PAIR_SPREAD = 0.15
UNKNOWN_RUN_EFFECT = 0.03

MORE_RUNS = "more runs"
MORE_PAIRS = "more pairs in each run"


def whole_turns(pairs):
    """Up to an even count of pairs, within the bounds of a run."""
    pairs = max(MIN_PAIRS_PER_RUN, min(MAX_PAIRS_PER_RUN, int(math.ceil(pairs))))
    return pairs + pairs % 2


@functools.lru_cache(maxsize=None)
def t_quantile(freedom):
    return float(stats.t.ppf(1 - (1 - CONFIDENCE) / 2, freedom))


@dataclass(frozen=True)
class Kept:
    """What this kind of machine showed for one ratio over many program runs, in logs: a pair's
    spread (neighbouring pairs' differences) and the run effect at its upper 90 % bound; and
    its profile along the stretch (log ratios in even parts, from start to end) over so many pairs."""
    pair_spread: float
    run_effect: float
    block_seconds: float = 1.0
    freedom: int = 0  # of the pair spread: about half a degree a pair it saw
    profile: tuple = ()
    profile_pairs: int = 0


def _rows(path):
    with open(path, newline="") as source:
        return list(csv.DictReader(line for line in source if not line.startswith("#")))


def read_profiles(path=PROFILES_FILE):
    """{ratio name: (its log ratios by even parts of the stretch, the pairs they are of)}; {} without the file."""
    if not os.path.exists(path):
        return {}
    return {row["ratio"]: (tuple(float(value) for value in row["log_ratio_by_place"].split()), int(row["pairs"]))
            for row in _rows(path)}


def read_kept(path=KEPT_FILE, profiles_path=PROFILES_FILE):
    """{ratio name: Kept} from the kept files; {} without the run effects."""
    if not os.path.exists(path):
        return {}
    profiles = read_profiles(profiles_path)
    return {row["ratio"]: Kept(float(row["pair_spread"]), float(row["run_effect_bound"]), float(row["block_seconds"]),
                               int(round(FREEDOM_A_PAIR * int(row["pairs"]))),
                               *profiles.get(row["ratio"], ((), 0)))
            for row in _rows(path)}


def kept_for(name, kept):
    """A ratio's kept row. One this machine has none for takes the largest run effect kept, which
    enters its interval, and the middle pair spread, which only plans its first run (from then on
    its own pairs tell it)."""
    if name in kept:
        return kept[name]
    if not kept:
        return Kept(UNKNOWN_PAIR_SPREAD, UNKNOWN_RUN_EFFECT)
    return Kept(float(np.median([k.pair_spread for k in kept.values()])), max(k.run_effect for k in kept.values()),
                max(k.block_seconds for k in kept.values()))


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


class RunsRatio:
    """A ratio as several program runs measured it: each run's pairs, as (numerator rate,
    denominator rate[, camera place]) at the same place, and what the machine keeps of it.
    It never changes once made, so what it works out is kept."""

    def __init__(self, runs, kept=None):
        self.runs_rates = [with_places(rates) for rates in runs if len(rates)]
        self.kept = kept or Kept(UNKNOWN_PAIR_SPREAD, UNKNOWN_RUN_EFFECT)

    @property
    def runs(self):
        return len(self.runs_rates)

    @property
    def pairs(self):
        return sum(len(rates) for rates in self.runs_rates)

    @property
    def runs_logs(self):
        """Each run's pairs' log ratios."""
        return [np.log(rates[:, 0] / rates[:, 1]) for rates in self.runs_rates]

    @functools.lru_cache(maxsize=None)
    def run_values(self):
        return np.array([run_value(rates) for rates in self.runs_rates])

    def run_spread(self):
        """Standard deviation of the runs' values (logs)."""
        return float(np.std(self.run_values(), ddof=1)) if self.runs >= 2 else None

    @functools.lru_cache(maxsize=None)
    def neighbours(self):
        return neighbours.estimate(self.runs_rates, self.kept.profile)

    @functools.lru_cache(maxsize=None)
    def spread_as_kept(self):
        """Whether the pairs are not seen to spread more than the kept spread says (against F), so
        that the kept spread, of many more pairs, may join theirs. One way only, and at a level that
        sees a little excess: a machine is noisier on the day than the quiet one it was measured
        on far more often than quieter, and a smaller spread joined errs wide. True before two pairs."""
        seen = self.neighbours()
        if seen is None or self.kept.freedom < 1 or seen.freedom <= 0:
            return self.kept.freedom >= 1
        share = stats.f.cdf(seen.variance / self.kept.pair_spread ** 2, seen.freedom, self.kept.freedom)
        return share <= 1 - SPREAD_CHECK_LEVEL

    def pair_variance(self):
        """A pair's variance: from the neighbours along the path of every run, joined by the kept
        spread while the two agree; the kept spread alone before two pairs."""
        seen = self.neighbours()
        if seen is None:
            return self.kept.pair_spread ** 2
        if not self.spread_as_kept():
            return seen.variance
        kept = self.kept.freedom
        return (kept * self.kept.pair_spread ** 2 + seen.freedom * seen.variance) / (kept + seen.freedom)

    def pair_freedom(self):
        """The degrees of freedom of that variance; 0 before two pairs."""
        seen = self.neighbours()
        if seen is None:
            return 0.0
        return seen.freedom + (self.kept.freedom if self.spread_as_kept() else 0)

    def future_freedom(self, more_pairs):
        """The pairs' degrees of freedom once `more_pairs` more are measured, at what a pair has
        brought so far (half a degree until there are pairs enough to tell), the kept spread's
        joining while it agrees."""
        seen = self.neighbours()
        efficiency = FREEDOM_A_PAIR if self.pairs < FEWEST_PAIRS_TO_PLAN_BY else seen.freedom / self.pairs
        kept = self.kept.freedom if self.spread_as_kept() else 0
        return kept + efficiency * (self.pairs + more_pairs)

    @functools.lru_cache(maxsize=None)
    def planning_pair_variance(self):
        """What a pair of the runs to come is taken to add: the spread seen here, but the kept one
        while these runs have too few pairs to tell it. Few pairs stand far apart on the path and
        see its profile between them (early z-out's four places a quarter of the path apart
        showed a pair spread of 45 %, the 144 of the calibration 9.7 %)."""
        if self.pairs < FEWEST_PAIRS_TO_PLAN_BY:
            return self.kept.pair_spread ** 2
        return self.pair_variance()

    @functools.lru_cache(maxsize=None)
    def profile(self):
        """The ratio along the stretch as the pairs of every run show it."""
        if not self.runs:
            return placement.Profile(np.array([]), np.array([]), 0.0)
        return placement.Profile(np.concatenate([rates[:, 2] for rates in self.runs_rates]),
                                 np.concatenate([neighbours.shares(rates) for rates in self.runs_rates]), self.pair_variance())

    @functools.lru_cache(maxsize=None)
    def kept_profile(self):
        return placement.Profile.kept(self.kept.profile, self.kept.profile_pairs, self.kept.pair_spread ** 2)

    def placement_variance(self, pattern):
        """What a run at these places takes from where they fell on the profile: by the profile these
        pairs show or the kept one, whichever says more (the few pairs of the first runs cannot tell
        a profile's fine shape, and this machine's may differ from the kept one)."""
        return max(self.profile().variance(pattern), self.kept_profile().variance(pattern))

    @functools.lru_cache(maxsize=None)
    def within_variances(self):
        """Each run's value's variance from its pairs: their spread, and where they stood on the profile."""
        pair = self.pair_variance()
        return np.array([pair / len(rates) + self.placement_variance(placement.run_pattern(rates[:, 2]))
                         for rates in self.runs_rates])

    @functools.lru_cache(maxsize=None)
    def spread_with(self, between):
        """Cochran's Q of the runs' values about their weighted mean, each weighed by one over its
        pairs' variance plus `between`: about the runs less one when `between` is what the runs'
        own effect really is."""
        weights = 1 / (self.within_variances() + between)
        values = self.run_values()
        centre = np.sum(weights * values) / np.sum(weights)
        return float(np.sum(weights * (values - centre) ** 2))

    def spread_beyond_pairs(self):
        """Cochran's Q of the runs' values with their pairs' variances alone, and the moment
        estimate of the run effect's variance it gives (at least 0)."""
        weights = 1 / self.within_variances()
        q = self.spread_with(0.0)
        scale = np.sum(weights) - np.sum(weights ** 2) / np.sum(weights)
        return q, max(0.0, (q - (self.runs - 1)) / scale) if scale > 0 else 0.0

    @functools.lru_cache(maxsize=None)
    def runs_agree(self):
        """The check of the kept run effect: the runs' values spread as their pairs and the kept
        effect say they would. True below two runs, where nothing can be checked."""
        if self.runs < 2 or self.pair_freedom() < 1:
            return True
        # The pairs' variance in the weights is itself estimated from these pairs: against F, not
        # chi-squared, or a few runs of few pairs would fail the check by that alone.
        q = self.spread_with(self.kept.run_effect ** 2)
        return stats.f.sf(q / (self.runs - 1), self.runs - 1, self.pair_freedom()) >= CHECK_LEVEL

    @functools.lru_cache(maxsize=None)
    def between_variance(self):
        """The run effect's variance the interval takes: the kept one while the runs agree with it,
        else the one these runs show (never less than the kept one)."""
        if self.runs_agree():
            return self.kept.run_effect ** 2
        return max(self.kept.run_effect ** 2, self.spread_beyond_pairs()[1])

    def freedom(self):
        """Degrees of freedom of the interval: the pairs' while the kept effect holds, the runs' when not."""
        return max(1, self.pair_freedom()) if self.runs_agree() else self.runs - 1

    @functools.lru_cache(maxsize=None)
    def weights(self):
        return 1 / (self.within_variances() + self.between_variance())

    def centre(self):
        if not self.runs:
            return None
        weights = self.weights()
        return float(np.sum(weights * self.run_values()) / np.sum(weights))

    @property
    def value(self):
        return math.exp(self.centre()) if self.runs else None

    def reach(self):
        """How far, in logs, the 95 % interval reaches to either side; None without a pair's spread,
        and None while runs that differ beyond the kept effect are too few to say by how much (an
        interval of one or two degrees of freedom is no answer)."""
        if not self.runs or self.pair_freedom() < 1:
            return None
        if not self.runs_agree() and self.runs < MIN_RUNS_WHEN_RUNS_DIFFER:
            return None
        return t_quantile(self.freedom()) * math.sqrt(1 / float(np.sum(self.weights())))

    def interval(self):
        reach = self.reach()
        if reach is None:
            return None
        return math.exp(self.centre() - reach), math.exp(self.centre() + reach)

    def half_width_percent(self):
        reach = self.reach()
        return None if reach is None else 100 * math.sinh(reach)

    def kept_as_seen(self):
        """What these runs saw, as a kept row would hold it: for planning a precision run anew."""
        return Kept(math.sqrt(self.pair_variance()), math.sqrt(self.between_variance()), self.kept.block_seconds,
                    self.pair_freedom(), self.kept.profile, self.kept.profile_pairs)

    def fewest_runs(self):
        """Runs before the interval may answer: more when the runs differ beyond the kept effect."""
        return MIN_RUNS if self.runs_agree() else MIN_RUNS_WHEN_RUNS_DIFFER

    def advice(self):
        return MORE_PAIRS if self.runs_agree() else MORE_RUNS

    def reach_with(self, more_runs, pairs_per_run):
        """The reach after `more_runs` further runs of `pairs_per_run` pairs each, at the variances seen."""
        pair, between = self.planning_pair_variance(), self.between_variance()
        weight = float(np.sum(self.weights())) if self.runs else 0.0
        places = self.placement_variance(placement.van_der_corput(pairs_per_run))
        weight += more_runs / (between + pair / pairs_per_run + places)
        if weight == 0:
            return math.inf
        runs = self.runs + more_runs
        freedom = self.future_freedom(more_runs * pairs_per_run) if self.runs_agree() else runs - 1
        if freedom < 1:
            return math.inf
        return t_quantile(freedom) * math.sqrt(1 / weight)

    def pairs_within(self, reach, more_runs):
        """The fewest pairs a run (whole turns) that bring the interval to `reach` in `more_runs`
        further runs; None when even the most would not."""
        for pairs in range(MIN_PAIRS_PER_RUN, MAX_PAIRS_PER_RUN + 1, 2):
            if self.reach_with(more_runs, pairs) <= reach:
                return pairs
        return None

    def pairs_for_precision(self, half_width_percent):
        """Pairs in all that the pairs' spread alone asks for +-half_width_percent, with no run
        effect and the normal's quantile: the floor no design of runs goes below."""
        reach = log_target(half_width_percent)
        return math.ceil(self.pair_variance() * (stats.norm.ppf(1 - (1 - CONFIDENCE) / 2) / reach) ** 2)

    def runs_to_precision(self, half_width_percent, pairs_per_run):
        """Runs in all, of pairs_per_run pairs each, for +-half_width_percent; None when that cannot be told."""
        reach = log_target(half_width_percent)
        for more in range(0, MAX_RUNS_ESTIMATED + 1):
            if self.runs + more >= self.fewest_runs() and self.reach_with(more, pairs_per_run) <= reach:
                return self.runs + more
        return None


def ratios_over_runs(runs_blocks, table_ratios, rows=None, kept=None):
    """{ratio row: RunsRatio} from each program run's blocks (a list of lists of Blocks), each with
    what the machine keeps of it."""
    rows = range(len(table_ratios)) if rows is None else rows
    kept = read_kept() if kept is None else kept
    return {row: RunsRatio([pair_rates(blocks, row, table_ratios[row].numerator, table_ratios[row].denominator,
                                       places=True)
                            for blocks in runs_blocks], kept_for(table_ratios[row].name, kept))
            for row in rows}
