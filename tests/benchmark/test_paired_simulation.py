#!/usr/bin/env python3
"""The precision run's statistics against a known truth, on synthetic frame rates: a load
that drifts steadily, comes and goes in bursts (a busy loop on one core, on and off) and
wanders in spells of a few seconds, shared by every phase as a factor on its frame time;
and, on top, an effect of each program run: every phase of a run a few per cent faster
or slower than in the next run, as measured between program runs on the idle machine.
A phase's frame time also changes along its camera path (on one ratio by a factor of two
from one side of the path to the other, as early z-out's orbit does), and the truth is
the ratio over the whole path, as a phase of the benchmark measures it.

200 simulated precision runs under a fixed seed, each of five ratios with known true
values, measured in paired blocks written as the program's Blocks.csv lines, paired by
the package's own code and stopped by its own stopping rule, as several program runs
with an interval over the runs: the 95 % intervals must hold the truth in at least 90 %
of the 1000. The same loads measured as one program run with an interval from its pairs
(the design before runs were draws) must fall short of 90 %: its interval cannot see the
run's own effect. And on the same loads, the schedule of rounds (every phase once a
round, 6 s each) gives per-round intervals; the paired intervals must be the narrower,
for the same minutes."""
import math
import os
import sys
import unittest

import numpy as np
from scipy import signal

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "benchmark"))
from vantorel_benchmark import draws, pairs, runs, statistics, stopping  # noqa: E402

SEED = 22
RUNS = 200
STEP = 0.05  # seconds of the load's grid
MINUTES = 10
# Frame times (s) of the phases, by pairs: the true ratio of frame rates is the second's
# frame time over the first's.
RATIOS = [(1 / 40, 1 / 5), (1 / 60, 1 / 60), (1 / 50, 1 / 42), (1 / 30, 1 / 39), (1 / 12, 1 / 16)]
# Along the path x in [0, 1) a phase's frame time is its own times 1 + a sin(2 pi (x + b)).
ALONG_PATH = [((0.0, 0), (0.1, 0.3)), ((0.0, 0), (0.0, 0)), ((0.2, 0), (0.1, 0.5)), ((0.0, 0), (0.0, 0)),
              ((0.35, 0), (0.35, 0.5))]
PLACES = np.arange(10000) / 10000


def frame_time(row, side, place):
    amplitude, offset = ALONG_PATH[row][side]
    return RATIOS[row][side] * (1 + amplitude * np.sin(2 * np.pi * (place + offset)))


def path_frame_time(row, side):
    """The frame time a phase shows over its whole path: frames over seconds, the camera
    going along the path at an even pace."""
    return 1 / np.mean(1 / frame_time(row, side, PLACES))


TRUTH = [path_frame_time(row, 1) / path_frame_time(row, 0) for row in range(len(RATIOS))]


def pair_place(pair, shift):
    """Where a pair (from 1) holds the camera: the van der Corput sequence, shifted, as the program places it."""
    place, digit, n = 0.0, 0.5, pair - 1
    while n:
        place += (n & 1) * digit
        n, digit = n >> 1, digit / 2
    return (place + shift) % 1
SETTLE, BLOCK, SWITCH = 0.25, 1.0, 0.4  # a block's settle, counted seconds and the switch's cost
WARM_UP, PHASE = 1.0, 6.0
# Each phase's frame time in a program run is off by a factor e^N(0, RUN_EFFECT), so a
# ratio moves by about 3.5 % from run to run; the start-up of a program run.
RUN_EFFECT = 0.025
START_UP = 8.0


def synthetic_load(rng, seconds):
    """Factor on every frame time at each step of the grid."""
    steps = int(seconds / STEP) + 1
    t = np.arange(steps) * STEP
    drift = 1 + 0.3 * t / seconds
    busy = np.ones(steps)
    now, on = rng.uniform(0, 20), False
    while now < seconds:
        length = rng.exponential(20)
        if on:
            busy[int(now / STEP):int((now + length) / STEP)] = rng.uniform(1.3, 1.8)
        now, on = now + length, not on
    # Spells of a few seconds: a log-normal AR(1) wander with a 2 s memory.
    keep = math.exp(-STEP / 2)
    shocks = rng.normal(0, 0.08 * math.sqrt(1 - keep ** 2), steps)
    shocks[0] = rng.normal(0, 0.08)
    wander = signal.lfilter([1], [1, -keep], shocks)
    return drift * busy * np.exp(wander)


class Machine:
    """Frames counted by a phase of a given frame time between two moments of one load."""

    def __init__(self, load):
        self.speed = np.concatenate([[0], np.cumsum(STEP / load)])  # frames of unit cost so far

    def frames(self, frame_time, start, end):
        a, b = int(start / STEP), int(end / STEP)
        return (self.speed[b] - self.speed[a]) / frame_time


def block(number, row, pair, phase, frames):
    """A line of Blocks.csv as the program writes it, read by the package's own reader: whole
    frames, and the seconds those frames took."""
    whole = math.floor(frames)
    return pairs.Block({"block": number, "ratio": row, "pair": pair, "phase": phase, "test": "simulated",
                        "variant": str(phase), "instances": 1, "frames": whole,
                        "counted_seconds": repr(BLOCK * whole / frames)})


def run_effects(rng):
    """Each phase's factor on its frame time in one program run."""
    return np.exp(rng.normal(0, RUN_EFFECT, 2 * len(RATIOS)))


def paired_run(machine, rule, seconds, stop_early=True, effects=None):
    """One program run of the precision loop on the machine, as it was before runs were
    draws: paired blocks of the ratios still open, paired by the package's own code, the
    stopping rule after every pair. Returns {row: PairedRatio}. Ratio row r compares phase
    2r (the numerator) with phase 2r + 1."""
    effects = np.ones(2 * len(RATIOS)) if effects is None else effects
    order = {row: 0 for row in range(len(RATIOS))}
    blocks = {row: [] for row in order}
    now, open_rows, number = START_UP, list(order), 0
    while True:
        for row in open_rows:
            sides = (0, 1) if order[row] % 2 == 0 else (1, 0)
            for side in sides:
                now += SWITCH + SETTLE
                # The block swept the whole path in its second: about the path's own rate.
                frames = machine.frames(path_frame_time(row, side) * effects[2 * row + side], now, now + BLOCK)
                blocks[row].append(block(number, row, order[row], 2 * row + side, frames))
                number += 1
                now += BLOCK
            order[row] += 1
        measured = {row: (pairs.PairedRatio(pairs.pair_log_ratios(blocks[row], row, 2 * row, 2 * row + 1)), 1.0)
                    for row in order}
        decision = stopping.decide(measured, rule, seconds - now, SWITCH + SETTLE + BLOCK)
        if decision.stop:
            return {row: paired for row, (paired, _) in measured.items()}
        if stop_early:
            open_rows = decision.open_rows


def program_run(machine, rng, now, pairs_of_rows, shift):
    """One short program run from `now`: its own effect on every phase, then the ratios take
    turns, a pair each, until each has its pairs, both blocks of a pair at one place of the
    path. Returns (the run's blocks by ratio row, the moment it ended)."""
    effects = run_effects(rng)
    now += START_UP
    done = {row: 0 for row in pairs_of_rows}
    blocks = {row: [] for row in pairs_of_rows}
    number = 0
    while any(done[row] < wanted for row, wanted in pairs_of_rows.items()):
        for row, wanted in pairs_of_rows.items():
            if done[row] == wanted:
                continue
            done[row] += 1
            place = pair_place(done[row], shift)
            for side in ((0, 1) if done[row] % 2 else (1, 0)):
                now += SWITCH + SETTLE
                frames = machine.frames(frame_time(row, side, place) * effects[2 * row + side], now, now + BLOCK)
                blocks[row].append(block(number, row, done[row], 2 * row + side, frames))
                number += 1
                now += BLOCK
    return blocks, now


def precision_by_runs(machine, rng, rule, seconds):
    """The precision loop as program runs: after each, the package's rule plans the next
    (which ratios, how many pairs each) or stops. Returns ({row: RunsRatio}, its seconds)."""
    rows = range(len(RATIOS))
    measured_runs, now = [], 0.0
    pairs_of_rows = {row: draws.FIRST_PAIRS_PER_RUN for row in rows}
    while True:
        shift = len(measured_runs) * 0.6180339887 % 1
        blocks, now = program_run(machine, rng, now, pairs_of_rows, shift)
        measured_runs.append(blocks)
        measured = {row: (draws.RunsRatio([pairs.pair_rates(run.get(row, []), row, 2 * row, 2 * row + 1)
                                           for run in measured_runs]), 1.0) for row in rows}
        plan = stopping.plan_next_run(measured, rule, seconds - now, START_UP, 2 * (SWITCH + SETTLE + BLOCK),
                                      pairs_of_rows)
        if plan.stop:
            return {row: ratio for row, (ratio, _) in measured.items()}, now
        pairs_of_rows = plan.pairs


def round_run(machine, seconds):
    """Today's schedule: every phase once a round, 6 s each, counted after 1 s. Returns the
    runs.Phase objects of each ratio's two phases."""
    phases = [runs.Phase((row, side), None) for row in range(len(RATIOS)) for side in (0, 1)]
    now = 0.0
    while now + len(phases) * PHASE <= seconds:
        for phase in phases:
            row, side = phase.key
            frames = machine.frames(path_frame_time(row, side), now + WARM_UP, now + PHASE)
            phase.add_round(frames, PHASE - WARM_UP)
            now += PHASE
    return [(phases[2 * row], phases[2 * row + 1]) for row in range(len(RATIOS))]


class PairedIntervalsAgainstTheTruth(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        rng = np.random.default_rng(SEED)
        cls.covered, cls.one_run_covered, cls.total, cls.paired_widths, cls.round_widths = 0, 0, 0, [], []
        cls.runs, cls.minutes = [], []
        bootstrap = np.random.default_rng(SEED)
        rule = stopping.Rule(stopping.PRECISION, 5.0)
        for run in range(RUNS):
            machine = Machine(synthetic_load(rng, MINUTES * 60 + 60))
            by_runs, seconds = precision_by_runs(machine, rng, rule, MINUTES * 60)
            cls.minutes.append(seconds / 60)
            one_run = paired_run(machine, rule, MINUTES * 60, effects=run_effects(rng))
            for row in by_runs:
                low, high = by_runs[row].interval()
                cls.covered += low <= TRUTH[row] <= high
                low, high = one_run[row].interval()
                cls.one_run_covered += low <= TRUTH[row] <= high
                cls.total += 1
            cls.runs.append(max(ratio.runs for ratio in by_runs.values()))
            if run % 10 == 0:
                # The same minutes in both schedules, no early stop, on the same load.
                fixed = paired_run(machine, stopping.Rule(stopping.PRECISION, 0.0), MINUTES * 60, stop_early=False)
                for row, (numerator, denominator) in enumerate(round_run(machine, MINUTES * 60)):
                    value, spread = statistics.ratio_of(numerator, denominator, bootstrap, paired=True)
                    cls.round_widths.append(statistics.half_width_percent(value, spread))
                    cls.paired_widths.append(fixed[row].half_width_percent())

    def test_95_percent_intervals_over_program_runs_hold_the_truth_in_at_least_90_percent(self):
        share = self.covered / self.total
        print(f"\nintervals over program runs holding the truth: {self.covered} of {self.total} "
              f"({100 * share:.1f} %); a precision run took {np.median(self.runs):g} program runs and "
              f"{np.median(self.minutes):.1f} minutes (median), {max(self.runs)} and {max(self.minutes):.1f} at most")
        self.assertGreaterEqual(share, 0.90)

    def test_one_program_run_with_an_interval_from_its_pairs_falls_short(self):
        share = self.one_run_covered / self.total
        print(f"\none program run's intervals holding the truth: {self.one_run_covered} of {self.total} "
              f"({100 * share:.1f} %)")
        self.assertLess(share, 0.90)

    def test_paired_intervals_are_narrower_than_per_round_intervals(self):
        paired, rounds = np.median(self.paired_widths), np.median(self.round_widths)
        print(f"\nmedian half width over the same {MINUTES} minutes: paired +-{paired:.1f} %, "
              f"per round +-{rounds:.1f} %")
        self.assertLess(paired, rounds)
        # Not only on the whole: ratio by ratio, run by run.
        self.assertGreater(np.mean(np.array(self.paired_widths) < np.array(self.round_widths)), 0.8)


if __name__ == "__main__":
    unittest.main()
