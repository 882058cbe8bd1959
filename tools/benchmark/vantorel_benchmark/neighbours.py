"""What one pair adds to its run's value, told by each pair against its neighbours along the
path, and how much that estimate can be trusted.

Each pair's log ratio (less its run's mean) against the mean of its two neighbours', with
the pairs of every run sorted by their places together, round the path: a second-difference
estimate for a systematic sample, turned into what a pair pulls on its run's value by how
fast its sides ran there. The path's profile runs nearly
straight from one place to the next, so it drops out, and its slope with it (a difference
from one neighbour would keep the slope: early z-out's profile falls by half between a third
and a half of the path). Where few pairs stand far apart its bends still count, so a kept
profile is taken off each log ratio first.

Two things make the plain count of pairs wrong for it. Each pair is measured from its own
run's mean, which takes a part of the spread away (a quarter in a run of four pairs). And
second differences of few pairs are a poor estimate: from 16 pairs they spread as a
variance of 7 degrees of freedom would, not 14. Both are worked out for the pairs as they stand: the
estimate is made unbiased for them, and its degrees of freedom are Satterthwaite's."""
from dataclasses import dataclass

import numpy as np

from .pairs import along_stretch


def shares(rates):
    """Each pair's pull on its run's log(mean numerator rate / mean denominator rate): relative to
    the run's own means, so a run's own effect drops out of it."""
    a, b = rates[:, 0], rates[:, 1]
    return a / a.mean() - b / b.mean()


def share_weights(rates):
    """How much more a pair's share spreads than a pair at the run's mean rates would: a block's
    noise is a factor on its rate, so a side that runs fast there pulls by more."""
    a, b = rates[:, 0], rates[:, 1]
    return ((a / a.mean()) ** 2 + (b / b.mean()) ** 2) / 2


@dataclass(frozen=True)
class Estimate:
    variance: float  # a pair's, as a variance of logs times the pairs of its run
    freedom: float


def estimate(runs_rates, profile=None):
    """The neighbours' estimate over these runs' pairs, as (numerator rate, denominator rate,
    place) rows; a kept profile (log ratios by even parts of the stretch), when given, is taken
    off each pair's log ratio first. None below two pairs."""
    places = np.concatenate([rates[:, 2] for rates in runs_rates]) if runs_rates else np.array([])
    if len(places) < 2:
        return None

    def residuals(rates):
        # A block's noise is a factor on its rate, so the pairs spread alike in logs; their pull
        # on the run's value is weighed in below.
        logs = np.log(rates[:, 0] / rates[:, 1])
        if profile:
            logs = logs - along_stretch(profile, rates[:, 2])
        return logs - logs.mean()

    order = np.argsort(places, kind="stable")
    along = np.concatenate([residuals(rates) for rates in runs_rates])[order]
    count = len(along)
    second = np.eye(count) * -2 + np.roll(np.eye(count), 1, axis=1) + np.roll(np.eye(count), -1, axis=1)
    # Each pair less its run's mean.
    run_of = np.concatenate([np.full(len(rates), run) for run, rates in enumerate(runs_rates)])[order]
    same_run = run_of[:, None] == run_of[None, :]
    spread = second @ (np.eye(count) - same_run / same_run.sum(axis=1)[:, None])
    shape = spread @ spread.T  # of the second differences, per unit of a pair's variance
    seen = float(np.sum((second @ along) ** 2))
    expected = float(np.trace(shape))
    weights = np.concatenate([share_weights(rates) for rates in runs_rates])
    return Estimate(seen / expected * float(weights.mean()), expected ** 2 / float(np.sum(shape * shape)))
