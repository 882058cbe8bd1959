#!/usr/bin/env python3
"""The precision run's statistics against a known truth, on frame rates made with what was
measured on this kind of machine: each headline ratio's pair spread and its run effect
(the kept file the program's package reads), and each ratio's profile along its camera
path (the package's path_profiles.csv: early z-out's pairs go from 2.4 at one end of its
counted stretch to 0.83 at the other; the pairs' places go out along it and back, as the
program's do). On top, a load shared by every phase: a slow drift, bursts of a busy loop and a wander in spells
of a few seconds. The truth is the ratio over the whole path, as a phase of the benchmark
measures it.

Simulated precision runs under a fixed seed, planned and stopped by the package's own
plan, their blocks paired by its own code and read as the program writes them:
- the intervals must hold the truth in at least 90 % of 1000, with the run effect as
  measured (the estimate the precision runs take), twice that, and at the upper 90 % bound
  of what the calibration's runs could have hidden;
- today's design before this one (an interval over the runs' values alone, answered after
  four runs) with the main job's 3 minutes answers almost never, so it fails the main
  job;
- and on the same loads, the schedule of rounds (every phase once a round, 6 s each)
  gives wider intervals than the paired blocks for the same minutes."""
import csv
import math
import os
import sys
import unittest

import numpy as np
from scipy import signal, stats

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "benchmark"))
from vantorel_benchmark import draws, pairs, placement, runs, statistics, stopping  # noqa: E402

SEED = 35
RUNS = 200
STEP = 0.05  # seconds of the load's grid
MAIN_JOB_MINUTES = 3
LIMIT_MINUTES = 6
KEPT = draws.read_kept()
# The measured costs of a program run's start (without the dialog) and of a block's switch:
# a pair of 0.5 s blocks took 1.54 s.
START_UP, SWITCH = 6.5, 0.02
SETTLE, BLOCK = pairs.SETTLE_SECONDS, pairs.BLOCK_SECONDS
PAIR = 2 * (SETTLE + BLOCK + SWITCH)
HEADLINE = ["Vantorelled / polygonized at 25x25", "frequency 200 / 10, untextured", "frequency 200 / 10, textured",
            "fully textured rooms / VT_DiffuseCube", "early z-out on / off"]
# Frame times (s) of the denominators; the numerators follow from the profiles.
DENOMINATOR_FRAME_TIMES = [1 / 5, 1 / 60, 1 / 42, 1 / 39, 1 / 16]
PLACES = np.arange(10000) / 10000
WARM_UP, PHASE = 1.0, 6.0


class Ratio:
    """One simulated ratio: its profile along the path, its pair spread and its run effect."""

    def __init__(self, name, profile, denominator_time, run_effect):
        self.name, self.profile = name, profile
        self.denominator_time = denominator_time
        self.pair_spread = KEPT[name].pair_spread
        self.run_effect = run_effect
        self.truth = float(np.mean(1 / self.numerator_time(PLACES)) / (1 / denominator_time))

    def log_ratio(self, place):
        """The profile, linear between its parts of the stretch, where the program holds the camera
        for a pair's place."""
        return pairs.along_stretch(self.profile, place)

    def numerator_time(self, place):
        return self.denominator_time / np.exp(self.log_ratio(place))


def measured_run_effects(column):
    """The run effects as the kept file holds them: the estimates the precision runs take, or the
    upper 90 % bounds of what the calibration's runs could have hidden."""
    with open(draws.KEPT_FILE, newline="") as source:
        return {row["ratio"]: float(row[column])
                for row in csv.DictReader(line for line in source if not line.startswith("#"))}


# The run effects the simulated machine has: as measured, twice that (a ratio measured at
# none keeps none there), and as large as the calibration could have missed.
RUN_EFFECT_CASES = {"as measured": ("run_effect", 1), "twice as measured": ("run_effect", 2),
                    "at the upper 90 % bound": ("run_effect_bound", 1)}


def simulated_ratios(case):
    column, factor = RUN_EFFECT_CASES[case]
    measured = measured_run_effects(column)
    return [Ratio(name, np.array(KEPT[name].profile), time, measured[name] * factor)
            for name, time in zip(HEADLINE, DENOMINATOR_FRAME_TIMES)]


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
    return (placement.place_of(pair) + shift) % 1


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
    """The precision loop as the program's package runs it: the first plan from the kept file,
    then after each program run the plan for the next, or the stop. Returns ({row: RunsRatio},
    its seconds, whether it answered, every run's blocks)."""
    table = Table(ratios).rows
    rows = range(len(ratios))

    def measured(runs_blocks):
        over = draws.ratios_over_runs(runs_blocks, table, rows, KEPT)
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


def over_run_values(runs_blocks, ratios, row):
    """Today's design before this one: the t interval over the runs' values alone."""
    values = [draws.run_value(draws.with_places(pairs.pair_rates(blocks, row, 2 * row, 2 * row + 1)))
              for blocks in runs_blocks]
    if len(values) < 2:
        return None
    reach = stats.t.ppf(0.975, len(values) - 1) * np.std(values, ddof=1) / math.sqrt(len(values))
    return math.exp(np.mean(values) - reach), math.exp(np.mean(values) + reach)


def runs_of_four_pairs(machine, rng, ratios, seconds):
    """Today's design before this one within the main job's minutes: program runs of four pairs
    of every ratio until the time is up."""
    runs_blocks, now = [], 0.0
    while now + START_UP + PAIR * 4 * len(ratios) <= seconds:
        blocks, now = program_run(machine, rng, ratios, now, {row: 4 for row in range(len(ratios))},
                                  rng.uniform())
        runs_blocks.append(blocks)
    return runs_blocks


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
        for case in RUN_EFFECT_CASES:
            ratios = simulated_ratios(case)
            covered = total = answered = 0
            minutes = []
            old_answered = old_covered = old_total = 0
            paired_widths, round_widths = [], []
            for run in range(RUNS):
                machine = Machine(synthetic_load(rng, LIMIT_MINUTES * 60 + 60))
                measured, seconds, met, _ = precision_run(machine, rng, ratios, rule, LIMIT_MINUTES * 60)
                answered += met
                minutes.append(seconds / 60)
                for row, ratio in measured.items():
                    covered += holds(ratio.interval(), ratios[row].truth)
                    total += 1
                if case != "as measured":
                    continue
                old_runs = runs_of_four_pairs(machine, rng, ratios, MAIN_JOB_MINUTES * 60)
                old_intervals = [over_run_values(old_runs, ratios, row) for row in range(len(ratios))]
                old_answered += len(old_runs) >= 4 and all(
                    interval and 100 * (interval[1] - interval[0]) / 2 / math.sqrt(interval[0] * interval[1]) <= 5
                    for interval in old_intervals)
                for row, interval in enumerate(old_intervals):
                    old_covered += holds(interval, ratios[row].truth)
                    old_total += 1
                if run % 10 == 0:
                    one_run = one_run_of_pairs(machine, against_rounds, ratios, LIMIT_MINUTES * 60)
                    for row, (numerator, denominator) in enumerate(round_run(machine, against_rounds, ratios, LIMIT_MINUTES * 60)):
                        value, spread = statistics.ratio_of(numerator, denominator, bootstrap, paired=True)
                        round_widths.append(statistics.half_width_percent(value, spread))
                        paired_widths.append(one_run[row].half_width_percent())
            cls.found[case] = dict(covered=covered, total=total, answered=answered, minutes=minutes,
                                     old_answered=old_answered, old_covered=old_covered, old_total=old_total,
                                     paired_widths=paired_widths, round_widths=round_widths)

    def test_intervals_hold_the_truth_in_at_least_90_percent_with_the_run_effect_as_measured_twice_it_and_at_its_bound(self):
        for case, found in self.found.items():
            with self.subTest(run_effect=case):
                share = found["covered"] / found["total"]
                print(f"\nrun effect {case}: intervals holding the truth {found['covered']} of "
                      f"{found['total']} ({100 * share:.1f} %); answered within {LIMIT_MINUTES} minutes in "
                      f"{found['answered']} of {RUNS}, in {np.median(found['minutes']):.1f} minutes (median), "
                      f"{np.percentile(found['minutes'], 90):.1f} (90th percentile)")
                self.assertGreaterEqual(share, 0.90)

    def test_todays_design_before_this_one_fails_the_main_job(self):
        found = self.found["as measured"]
        print(f"\nruns of four pairs, interval over the runs' values: answered within {MAIN_JOB_MINUTES} minutes in "
              f"{found['old_answered']} of {RUNS}; its intervals held the truth in {found['old_covered']} of "
              f"{found['old_total']}")
        self.assertLess(found["old_answered"] / RUNS, 0.1)

    def test_paired_intervals_are_narrower_than_per_round_intervals(self):
        found = self.found["as measured"]
        paired, rounds = np.median(found["paired_widths"]), np.median(found["round_widths"])
        print(f"\nmedian half width over the same {LIMIT_MINUTES} minutes: paired +-{paired:.1f} %, "
              f"per round +-{rounds:.1f} %")
        self.assertLess(paired, rounds)
        self.assertGreater(np.mean(np.array(found["paired_widths"]) < np.array(found["round_widths"])), 0.8)


if __name__ == "__main__":
    unittest.main()
