"""Intervals, verdicts and the rounds a target width needs.

Intervals are 95 % bootstrap intervals: over rounds when a phase ran 3 rounds or more (a
round is one independent repeat; within one, frames follow the same passing load, so they
are not independent draws), else over blocks of consecutive frames within each round,
which only holds the noise inside one run."""
import math

import numpy as np
from scipy import stats

CONFIDENCE = 0.95
BOOTSTRAP_SAMPLES = 20000
MIN_ROUNDS_TO_RESAMPLE = 3
BLOCKS_PER_ROUND = 10
SEED = 20260101
MAX_ROUNDS_ESTIMATED = 200


def resamples_rounds(phase):
    return phase.rounds >= MIN_ROUNDS_TO_RESAMPLE


def round_picks(rng, rounds):
    return rng.integers(0, rounds, size=(BOOTSTRAP_SAMPLES, rounds))


def rate_replicates(phase, rng, picks=None):
    """Bootstrap replicates of the phase's frame rate, or None when nothing can be resampled."""
    frames = np.array(phase.frames, dtype=float)
    if resamples_rounds(phase):
        if picks is None:
            picks = round_picks(rng, phase.rounds)
        seconds = phase.seconds()
        return frames[picks].sum(axis=1) / seconds[picks].sum(axis=1)
    if not phase.has_times or sum(phase.frames) == 0:
        return None
    # Moving blocks of consecutive frames (wrapping round), about a tenth of a round each.
    total_seconds = np.zeros(BOOTSTRAP_SAMPLES)
    for times in phase.times:
        n = len(times)
        if n == 0:
            continue
        length = max(1, math.ceil(n / BLOCKS_PER_ROUND))
        blocks = math.ceil(n / length)
        starts = rng.integers(0, n, size=(BOOTSTRAP_SAMPLES, blocks))
        picks = ((starts[:, :, None] + np.arange(length)) % n).reshape(BOOTSTRAP_SAMPLES, -1)[:, :n]
        total_seconds += times[picks].sum(axis=1) / 1000.0
    return frames.sum() / total_seconds


def expanded_z(rounds):
    """How many standard errors the interval reaches to either side. With few rounds the
    plain percentile interval is too narrow; it is widened as a t interval would be
    (Hesterberg's expanded percentile interval)."""
    return math.sqrt(rounds / (rounds - 1)) * stats.t.ppf(1 - (1 - CONFIDENCE) / 2, rounds - 1)


def tail_share(rounds):
    """Share of replicates below the interval (and above it); rounds None: resampled within one run."""
    if not rounds:
        return (1 - CONFIDENCE) / 2
    return stats.norm.cdf(-expanded_z(rounds))


def interval(replicates, rounds):
    if replicates is None:
        return None
    share = tail_share(rounds)
    low, high = np.quantile(replicates, [share, 1 - share])
    return float(low), float(high)


def phase_interval(phase, rng):
    return interval(rate_replicates(phase, rng), phase.rounds if resamples_rounds(phase) else None)


def ratio_of(numerator, denominator, rng, paired):
    """numerator / denominator of the two phases' frame rates, with its interval. Phases of
    one run share their rounds (paired: the same rounds are drawn for both, so a load that
    slowed a round weighs on both sides); phases of two runs are drawn apart."""
    if denominator.rate() <= 0:
        return None, None
    value = numerator.rate() / denominator.rate()
    both_rounds = resamples_rounds(numerator) and resamples_rounds(denominator)
    picks = round_picks(rng, numerator.rounds) if paired and both_rounds and \
        numerator.rounds == denominator.rounds else None
    top = rate_replicates(numerator, rng, picks)
    bottom = rate_replicates(denominator, rng, picks)
    if top is None or bottom is None:
        return value, None
    resampled = [p.rounds for p in (numerator, denominator) if resamples_rounds(p)]
    return value, interval(top / bottom, min(resampled) if resampled else None)


def within_run_only(*phases):
    """True when an interval of these phases holds only the noise inside one run."""
    return not all(resamples_rounds(phase) for phase in phases)


def rounds_for_target(numerator, denominator, half_width):
    """About how many rounds would bring the ratio's interval to +- half_width (a share of
    the ratio), at the round-to-round spread of its per-round ratios; None when that cannot
    be told (or is beyond MAX_ROUNDS_ESTIMATED)."""
    if not (resamples_rounds(numerator) and resamples_rounds(denominator)) or \
            numerator.rounds != denominator.rounds:
        return None
    per_round = numerator.round_rates() / denominator.round_rates()
    if not np.all(np.isfinite(per_round)):
        return None
    spread = np.std(per_round, ddof=1) / np.mean(per_round)
    for rounds in range(MIN_ROUNDS_TO_RESAMPLE, MAX_ROUNDS_ESTIMATED + 1):
        if expanded_z(rounds) * spread / math.sqrt(rounds) <= half_width:
            return rounds
    return None


def half_width_percent(value, spread):
    return None if value is None or spread is None else 100 * (spread[1] - spread[0]) / 2 / value


# How a precision run's intervals are made, in one sentence, wherever it is told.
OVER_RUNS_METHOD = ("Student's t interval (95 %) over the program runs, each run one draw "
                    "(docs/benchmark-statistics.md)")

# The three verdicts a ratio can have, the same words in every line, file and chart.
MET, NOT_MET, UNDECIDED = "met", "not met", "not yet decided"


def verdict_on_goal(value, spread, goal):
    """Met when the whole interval lies at or above the goal, not met when it lies below, not
    yet decided while it holds the goal; a figure without an interval is judged on its value."""
    if value is None:
        return "n/a"
    low, high = spread if spread is not None else (value, value)
    if low >= goal:
        return MET
    if high < goal:
        return NOT_MET
    return UNDECIDED


def change_verdict(spread):
    """faster or slower only when the interval of B / A leaves 1."""
    if spread is None:
        return "no interval"
    if spread[0] > 1:
        return "faster"
    if spread[1] < 1:
        return "slower"
    return "no change"


def percentiles(phase):
    """Median, 5th and 95th percentile frame time in ms over all counted frames."""
    times = phase.pooled_times()
    if times is None:
        return None
    median, low, high = np.percentile(times, [50, 5, 95])
    return float(median), float(low), float(high)
