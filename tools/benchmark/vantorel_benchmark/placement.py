"""What where a run's pairs stood adds to its value.

A run's value is the ratio at its pairs' places, and a ratio changes along its camera path
(early z-out's falls to half from one end of its stretch to the other). A run's places are
one pattern shifted as a whole, the shift its own, so a run's value is also off by where its
pattern fell on the profile. Going out along the stretch and back, two places half the path
apart balance a profile that changes evenly, and eight places meet early z-out's within
0.2 %; but four or six places, or any odd count, leave a few per cent that no pair's spread
shows. Its variance over the shifts is worked out from a profile: the one kept from many
program runs, or the one the pairs of every run show together, less what that profile's own
noise would add."""
import functools
import random

import numpy as np

from .pairs import along_stretch, stretch_part

# The profile is told in even parts of the stretch, as many as the pairs allow (a run of
# eight places needs finer parts than eight to be seen off), each with this many pairs at
# least: with too few for the coarsest, no run is taken to be off by its places.
FEWEST_PARTS, MOST_PARTS = 8, 64
FEWEST_PAIRS_A_PART = 2
SHIFTS = 256


def shift_of_a_run():
    """Where a program run's places start round the path: drawn anew for each run, so that where
    one run's pattern fell says nothing of another's, as the runs' check takes it (shifts spread
    evenly on purpose would make the runs differ more among themselves than that)."""
    return random.random()


def place_of(pair):
    """Where the pair-th pair of a run (from 1) stands before the run's shift, as the program
    sets it: the bits of pair - 1 mirrored about the binary point."""
    place, digit, n = 0.0, 0.5, pair - 1
    while n:
        place += (n & 1) * digit
        n, digit = n >> 1, digit / 2
    return place


def van_der_corput(count):
    """The first `count` places of a run before its shift."""
    return tuple(place_of(pair) for pair in range(1, count + 1))


@functools.lru_cache(maxsize=None)
def _offsets(pattern, parts):
    """(shifts, parts): how far the pattern's mean over the profile, made of one tent a part, is off
    the stretch's mean at each shift, per unit of each part's value."""
    shifted = ((np.asarray(pattern)[None, :] + (np.arange(SHIFTS) / SHIFTS)[:, None]) % 1).ravel()
    tents = np.column_stack([along_stretch(np.eye(parts)[part], shifted) for part in range(parts)])
    means = tents.reshape(SHIFTS, len(pattern), parts).mean(axis=1)
    return means - means.mean(axis=0)


class Profile:
    """The ratio along the stretch as the pooled pairs show it: the mean share of the pairs in
    each part, with the variance of that mean from a pair's variance."""

    known = False

    def __init__(self, places, shares, pair_variance):
        parts = FEWEST_PARTS
        while parts <= MOST_PARTS and len(places) >= parts * FEWEST_PAIRS_A_PART:
            part = stretch_part(places, parts)
            counts = np.bincount(part, minlength=parts)
            if counts.min() < FEWEST_PAIRS_A_PART:
                break
            self.known, self.parts = True, parts
            self.values = np.bincount(part, weights=shares, minlength=parts) / counts
            self.noise = pair_variance / counts
            parts *= 2

    @classmethod
    def kept(cls, log_ratios, pairs_seen, pair_variance):
        """The profile many program runs showed (log ratios by even parts of the stretch), as shares
        of its mean, with the noise of a part's mean of that many pairs."""
        profile = cls(np.array([]), np.array([]), 0.0)
        rates = np.exp(np.asarray(log_ratios, dtype=float))
        if len(rates) >= 2 and pairs_seen > 0:
            profile.known, profile.parts = True, len(rates)
            profile.values = rates / rates.mean() - 1
            profile.noise = np.full(len(rates), pair_variance * len(rates) / pairs_seen)
        return profile

    def variance(self, pattern):
        """What a run standing at these places (shifted anywhere) takes from the profile, as a
        variance of logs; 0 while the profile is not known."""
        if not self.known or len(pattern) == 0:
            return 0.0
        offsets = _offsets(tuple(round(p, 6) % 1.0 for p in pattern), self.parts)
        seen = float(np.mean((offsets @ self.values) ** 2))
        return max(0.0, seen - float(np.sum(np.mean(offsets ** 2, axis=0) * self.noise)))


def run_pattern(places):
    """A run's places as its pattern: from its first, round the path."""
    places = np.asarray(places, dtype=float)
    return tuple((places - places[0]) % 1) if len(places) else ()
