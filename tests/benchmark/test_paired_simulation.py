#!/usr/bin/env python3
"""The precision run's statistics against a known truth, on frame rates made with what was
measured on this kind of machine over 20 program runs of 8 pairs (2027-01-04): each
headline ratio's pair spread, its run effect and each ratio's profile along its camera
path (early z-out's pairs go from 2.4 at one end of its counted stretch to 0.83 at the
other; the pairs' places go out along it and back, as the program's do). On top, a load
shared by every phase: a slow drift, bursts of a busy loop and a wander in spells of a
few seconds (busy), or the wander alone (quiet). The truth is the ratio over the whole
path, as a phase of the benchmark measures it.

Simulated precision runs under a fixed seed, planned and stopped by the package's own
rule, their blocks paired by its own code and read as the program writes them:
- the intervals must hold the truth in at least 90 % of 1000, with the run effect as
  measured, twice that, and at the upper 90 % bound of what those runs could have hidden;
- on a quiet machine they answer within the main job's limit of 6 minutes;
- and on the same loads, the schedule of rounds (every phase once a round, 6 s each)
  gives wider intervals than the paired blocks for the same minutes."""
import math
import os
import sys
import unittest

import numpy as np
from scipy import signal

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "benchmark"))
from vantorel_benchmark import draws, pairs, runs, statistics, stopping  # noqa: E402

SEED = 35
RUNS = 200
STEP = 0.05  # seconds of the load's grid
MAIN_JOB_MINUTES = 3
LIMIT_MINUTES = 6
# The costs of a program run's start (launch to its first counted block, 0.7 s measured,
# taken at 2 s) and of a block's switch: a pair of 0.5 s blocks took 1.54 s.
START_UP, SWITCH = 2.0, 0.02
SETTLE, BLOCK = pairs.SETTLE_SECONDS, pairs.BLOCK_SECONDS
PAIR = 2 * (SETTLE + BLOCK + SWITCH)
# What this machine showed of each headline ratio, in logs: a pair's spread; the run effect's
# estimate and the upper 90 % bound of what its runs could have hidden; its mean log ratio in
# 16 even parts of its counted stretch, start to end.
MEASURED = {
    "Vantorelled / polygonized at 25x25": (0.0658, 0.0012, 0.0185, "2.0877 2.1150 2.0756 2.1405 2.1147 2.1201 "
                                           "2.1092 2.1118 2.0981 2.1046 2.1400 2.1222 2.1142 2.1114 2.0930 2.0866"),
    "frequency 200 / 10, untextured": (0.0676, 0.0, 0.0088, "0.0062 -0.0099 -0.0196 -0.0297 0.0359 0.0252 0.0037 "
                                       "-0.0161 -0.0005 0.0358 -0.0026 0.0060 -0.0279 -0.0208 0.0154 0.0105"),
    "frequency 200 / 10, textured": (0.0642, 0.0115, 0.0232, "0.1083 0.0971 0.1385 0.0852 0.1530 0.0970 0.0803 "
                                     "0.0675 0.1065 0.1172 0.1215 0.1005 0.0802 0.0603 0.0520 0.1384"),
    "fully textured rooms / VT_DiffuseCube": (0.0684, 0.0170, 0.0290, "-0.3209 -0.2784 -0.2803 -0.3159 -0.2899 "
                                              "-0.2929 -0.2759 -0.3124 -0.3261 -0.3001 -0.2906 -0.3046 -0.3345 "
                                              "-0.2980 -0.3280 -0.2980"),
    "early z-out on / off": (0.0658, 0.0221, 0.0337, "0.8237 0.8689 0.8584 0.8631 0.8569 0.7925 0.5265 0.2500 "
                             "0.0512 -0.1216 -0.1589 -0.1806 -0.1617 -0.1493 -0.1170 0.1228"),
}
HEADLINE = list(MEASURED)
# Frame times (s) of the denominators; the numerators follow from the profiles.
DENOMINATOR_FRAME_TIMES = [1 / 5, 1 / 60, 1 / 42, 1 / 39, 1 / 16]
PLACES = np.arange(10000) / 10000
WARM_UP, PHASE = 1.0, 6.0


class Ratio:
    """One simulated ratio: its profile along the path, its pair spread and its run effect."""

    def __init__(self, name, profile, denominator_time, run_effect):
        self.name, self.profile = name, profile
        self.denominator_time = denominator_time
        self.pair_spread = MEASURED[name][0]
        self.run_effect = run_effect
        self.truth = float(np.mean(1 / self.numerator_time(PLACES)) / (1 / denominator_time))

    def log_ratio(self, place):
        """The profile, linear between its parts of the stretch, where the program holds the camera
        for a pair's place."""
        parts = len(self.profile)
        return np.interp(pairs.stretch_fraction(place), (np.arange(parts) + 0.5) / parts, self.profile)

    def numerator_time(self, place):
        return self.denominator_time / np.exp(self.log_ratio(place))


# The run effects the simulated machine has: as measured, twice that (a ratio measured at
# none keeps none there), and as large as the measuring runs could have missed.
RUN_EFFECT_CASES = {"as measured": (1, 1), "twice as measured": (1, 2), "at the upper 90 % bound": (2, 1)}


def simulated_ratios(case):
    column, factor = RUN_EFFECT_CASES[case]
    return [Ratio(name, np.array([float(v) for v in MEASURED[name][3].split()]), time, MEASURED[name][column] * factor)
            for name, time in zip(HEADLINE, DENOMINATOR_FRAME_TIMES)]


def synthetic_load(rng, seconds, quiet=False):
    """Factor on every frame time at each step of the grid."""
    steps = int(seconds / STEP) + 1
    t = np.arange(steps) * STEP
    drift = 1 + (0 if quiet else 0.3) * t / seconds
    busy = np.ones(steps)
    now, on = rng.uniform(0, 20), False
    while now < seconds and not quiet:
        length = rng.exponential(20)
        if on:
            busy[int(now / STEP):int((now + length) / STEP)] = rng.uniform(1.3, 1.8)
        now, on = now + length, not on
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


def block(number, row, pair, phase, frames, place):
    """A line of Blocks.csv as the program writes it, read by the package's own reader."""
    whole = max(1, math.floor(frames))
    return pairs.Block({"block": number, "ratio": row, "pair": pair, "phase": phase, "test": "simulated",
                        "variant": str(phase), "instances": 1, "frames": whole,
                        "counted_seconds": repr(BLOCK * whole / frames), "path_position": repr(place)})


def pair_place(pair, shift):
    """Where a pair (from 1) holds the camera: its place in the run, shifted, as the program places it."""
    return (pairs.place_of(pair) + shift) % 1


def program_run(machine, rng, ratios, now, pairs_of_rows, shift):
    """One short program run from `now`: its own effect on each ratio, then the ratios take
    turns, a pair each, both blocks of a pair at one place of the path, each block off by the
    pairs' measured spread. Returns (the run's blocks, the moment it ended)."""
    effects = [rng.normal(0, ratio.run_effect) for ratio in ratios]
    now += START_UP
    done = {row: 0 for row in pairs_of_rows}
    blocks, number = [], 0
    while any(done[row] < wanted for row, wanted in pairs_of_rows.items()):
        for row, wanted in pairs_of_rows.items():
            if done[row] == wanted:
                continue
            done[row] += 1
            place = pair_place(done[row], shift)
            ratio = ratios[row]
            for side in ((0, 1) if done[row] % 2 else (1, 0)):
                now += SWITCH + SETTLE
                # A pair's spread, half on each block; the run effect on the numerator.
                noise = rng.normal(0, ratio.pair_spread / math.sqrt(2))
                time = ratio.numerator_time(place) * math.exp(-effects[row]) if side == 0 else ratio.denominator_time
                frames = machine.frames(time * math.exp(noise), now, now + BLOCK)
                blocks.append(block(number, row, done[row], 2 * row + side, frames, place))
                number += 1
                now += BLOCK
    return blocks, now


class Table:
    """The ratio table the package reads: row r compares phase 2r with phase 2r + 1."""

    def __init__(self, ratios):
        self.rows = [runs.RatioRow({"set": "headline", "name": ratio.name, "numerator": 2 * row,
                                    "denominator": 2 * row + 1, "goal": 0}) for row, ratio in enumerate(ratios)]


def precision_run(machine, rng, ratios, rule, seconds):
    """The precision loop as the program's package runs it: the plan for the first program run,
    then after each the plan for the next, or the stop. Returns ({row: RunsRatio}, its seconds,
    whether it answered, every run's blocks)."""
    table = Table(ratios).rows
    rows = range(len(ratios))

    def measured(runs_blocks):
        over = draws.ratios_over_runs(runs_blocks, table, rows)
        return {row: (over[row], 0.0) for row in rows}

    runs_blocks, now = [], 0.0
    plan = stopping.plan_next_run(measured([]), rule, seconds, START_UP, PAIR)
    while not plan.stop:
        shift = rng.uniform()
        blocks, now = program_run(machine, rng, ratios, now, plan.pairs, shift)
        runs_blocks.append(blocks)
        plan = stopping.plan_next_run(measured(runs_blocks), rule, seconds - now, START_UP, PAIR)
    return {row: ratio for row, (ratio, _) in measured(runs_blocks).items()}, now, plan.reason == stopping.MET, \
        runs_blocks


def one_run_of_pairs(machine, rng, ratios, seconds):
    """One program run of paired blocks for the whole time, its interval from its pairs."""
    pairs_each = int((seconds - START_UP) / PAIR / len(ratios))
    blocks, _ = program_run(machine, rng, ratios, 0.0, {row: pairs_each for row in range(len(ratios))}, 0.0)
    return {row: pairs.PairedRatio(pairs.pair_log_ratios(blocks, row, 2 * row, 2 * row + 1))
            for row in range(len(ratios))}


def round_run(machine, rng, ratios, seconds):
    """The schedule of rounds: every phase once a round, 6 s each, counted after 1 s, the camera
    going along the whole path in each; a phase's own noise as a block's, over its longer count."""
    phases = [runs.Phase((row, side), None) for row in range(len(ratios)) for side in (0, 1)]
    now = 0.0
    while now + len(phases) * PHASE <= seconds:
        for phase in phases:
            row, side = phase.key
            ratio = ratios[row]
            time = 1 / np.mean(1 / ratio.numerator_time(PLACES)) if side == 0 else ratio.denominator_time
            noise = rng.normal(0, ratio.pair_spread / math.sqrt(2) * math.sqrt(BLOCK / (PHASE - WARM_UP)))
            phase.add_round(machine.frames(time * math.exp(noise), now + WARM_UP, now + PHASE), PHASE - WARM_UP)
            now += PHASE
    return [(phases[2 * row], phases[2 * row + 1]) for row in range(len(ratios))]


def holds(interval, truth):
    return interval is not None and interval[0] <= truth <= interval[1]


class PrecisionRunsAgainstTheTruth(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        rng = np.random.default_rng(SEED)
        bootstrap = np.random.default_rng(SEED)
        # The rounds against the pairs draw from their own stream, so what the precision runs
        # draw does not move them.
        against_rounds = np.random.default_rng(SEED + 1)
        rule = stopping.Rule(stopping.PRECISION, 5.0)
        cls.found = {}
        for case, quiet in [*((case, False) for case in RUN_EFFECT_CASES), ("as measured", True)]:
            ratios = simulated_ratios(case)
            covered = total = answered = within_aim = 0
            minutes = []
            paired_widths, round_widths = [], []
            for run in range(RUNS):
                machine = Machine(synthetic_load(rng, LIMIT_MINUTES * 60 + 60, quiet))
                measured, seconds, met, _ = precision_run(machine, rng, ratios, rule, LIMIT_MINUTES * 60)
                answered += met
                within_aim += met and seconds <= MAIN_JOB_MINUTES * 60
                minutes.append(seconds / 60)
                for row, ratio in measured.items():
                    covered += holds(ratio.interval(), ratios[row].truth)
                    total += 1
                if case == "as measured" and not quiet and run % 10 == 0:
                    one_run = one_run_of_pairs(machine, against_rounds, ratios, LIMIT_MINUTES * 60)
                    for row, (numerator, denominator) in enumerate(round_run(machine, against_rounds, ratios, LIMIT_MINUTES * 60)):
                        value, spread = statistics.ratio_of(numerator, denominator, bootstrap, paired=True)
                        round_widths.append(statistics.half_width_percent(value, spread))
                        paired_widths.append(one_run[row].half_width_percent())
            cls.found[case, quiet] = dict(covered=covered, total=total, answered=answered, within_aim=within_aim,
                                          minutes=minutes, paired_widths=paired_widths, round_widths=round_widths)

    def describe(self, case, quiet):
        found = self.found[case, quiet]
        share = found["covered"] / found["total"]
        print(f"\n{'quiet' if quiet else 'busy'}, run effect {case}: intervals holding the truth {found['covered']} of "
              f"{found['total']} ({100 * share:.1f} %); answered within {MAIN_JOB_MINUTES} minutes in "
              f"{found['within_aim']} of {RUNS}, within {LIMIT_MINUTES} in {found['answered']}, in "
              f"{np.median(found['minutes']):.1f} minutes (median), {np.percentile(found['minutes'], 90):.1f} "
              "(90th percentile)")
        return found, share

    def test_intervals_hold_the_truth_in_at_least_90_percent_with_the_run_effect_as_measured_twice_it_and_at_its_bound(self):
        for case, quiet in self.found:
            with self.subTest(run_effect=case, quiet=quiet):
                _, share = self.describe(case, quiet)
                self.assertGreaterEqual(share, 0.90)

    def test_a_quiet_machine_answers_within_the_main_jobs_limit(self):
        found, _ = self.describe("as measured", True)
        self.assertGreaterEqual(found["answered"] / RUNS, 0.95)

    def test_paired_intervals_are_narrower_than_per_round_intervals(self):
        found = self.found["as measured", False]
        paired, rounds = np.median(found["paired_widths"]), np.median(found["round_widths"])
        print(f"\nmedian half width over the same {LIMIT_MINUTES} minutes: paired +-{paired:.1f} %, "
              f"per round +-{rounds:.1f} %")
        self.assertLess(paired, rounds)
        self.assertGreater(np.mean(np.array(found["paired_widths"]) < np.array(found["round_widths"])), 0.8)


if __name__ == "__main__":
    unittest.main()
