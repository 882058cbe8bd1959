#!/usr/bin/env python3
"""Turns a benchmark run into results.csv, ratios.csv, a chart and a summary, or compares two runs.

Usage: benchmark_report.py RUN OUTPUT_DIR
       benchmark_report.py --compare [--paired] RUN_A RUN_B OUTPUT_DIR
       benchmark_report.py --merge OUTPUT_DIR RUN...

--paired: the two runs were measured in turns, round k of A next to round k of B (as
scripts/benchmark_ab.sh does), so the comparison draws the same rounds from both and a
drift of the machine cancels; without it the runs' rounds are drawn apart.

--merge joins runs of one round each over the same phases (what scripts/benchmark_ab.sh
measures, one program start per round) into one run of as many rounds, in the given order:
OUTPUT_DIR gets its Application.log and Frames.csv.

RUN is a directory holding "Application.log" and "Frames.csv" (what scripts/benchmark.sh
writes), or the log itself with "Frames.csv" beside it. The last "Results:" block of the
log is used; rows without a frame count (a run cut short) are left out.

Frame rates are frames / counted seconds, the sum of the counted frames' times; without
Frames.csv, frames / 5 s. Intervals are 95 % bootstrap intervals: over rounds when a phase
ran 3 rounds or more (a round is one independent repeat; within one, frames follow the
same passing load, so they are not independent draws), else over blocks of consecutive
frames within each round, which only holds the noise inside a run.
"""
import csv
import math
import os
import re
import sys

import numpy as np
from scipy import stats

# Frames are counted from 1 s to 6 s of each phase.
COUNTED_SECONDS = 5.0
CONFIDENCE = 0.95
BOOTSTRAP_SAMPLES = 20000
MIN_ROUNDS_TO_RESAMPLE = 3
BLOCKS_PER_ROUND = 10
SEED = 20260101

# The width a headline ratio's interval should keep to: +- 5 % of the ratio.
TARGET_HALF_WIDTH = 0.05
MAX_ROUNDS_ESTIMATED = 200

ROW = re.compile(r"^  ([^\t]+)\t([^\t]*)\t(\d+)\t(\d+)$")

GRID_TEST = "polygonized versus Vantorelled"
TEXTURED_TEST = "Frequency of the interior walls (with textures)"
UNTEXTURED_TEST = "Frequency of the interior walls (without textures)"
EARLY_Z_TEST = "Early z out"
MATERIALS_TEST = "Different materials"

# The README's figures: numerator and denominator rows (test, variant, instances), goal.
# The program's "headline" phase set runs exactly these rows.
HEADLINE_RATIOS = [
    ("Vantorelled / polygonized at 25x25", (GRID_TEST, "VT", 625), (GRID_TEST, "polygonized", 625), 5.0),
    ("frequency 200 / 10, untextured", (UNTEXTURED_TEST, "200", 1), (UNTEXTURED_TEST, "10", 1), 0.95),
    ("frequency 200 / 10, textured", (TEXTURED_TEST, "200", 1), (TEXTURED_TEST, "10", 1), 0.85),
    ("fully textured rooms / VT_DiffuseCube", (MATERIALS_TEST, "VT_DiffuseCube_FullyTexturedRooms", 1),
     (MATERIALS_TEST, "VT_DiffuseCube", 1), 0.7),
    ("early z-out on / off", (EARLY_Z_TEST, "Early z-out on", 1), (EARLY_Z_TEST, "Early z-out off", 1), 1.3),
]

RESULTS_COLUMNS = ["test", "variant", "instances", "frames", "frames per second", "rounds",
                   "median frame ms", "5th percentile frame ms", "95th percentile frame ms",
                   "frames per second 95% low", "frames per second 95% high"]
RATIOS_COLUMNS = ["ratio", "value", "95% low", "95% high", "half width %", "goal", "verdict",
                  "rounds for +-5%"]
COMPARE_COLUMNS = ["test", "variant", "instances", "frames per second A", "frames per second B", "B / A",
                   "95% low", "95% high", "verdict"]


class Phase:
    """One phase of the table as a run measured it, round by round."""

    def __init__(self, key, number):
        self.key = key  # (test, variant, instances)
        self.number = number  # phase of the table, None when unknown
        self.frames = []  # counted frames per round
        self.times = []  # per round: frame times in ms, or None

    @property
    def rounds(self):
        return len(self.frames)

    @property
    def has_times(self):
        return all(times is not None and len(times) == frames for times, frames in zip(self.times, self.frames))

    def seconds(self):
        """Counted seconds per round."""
        if self.has_times:
            return np.array([times.sum() / 1000.0 for times in self.times])
        return np.full(self.rounds, COUNTED_SECONDS)

    def round_rates(self):
        seconds = self.seconds()
        return np.array(self.frames, dtype=float) / np.where(seconds > 0, seconds, np.nan)

    def rate(self):
        seconds = self.seconds().sum()
        return sum(self.frames) / seconds if seconds > 0 else 0.0

    def pooled_times(self):
        return np.concatenate(self.times) if self.has_times and sum(self.frames) else None

    def resamples_rounds(self):
        return self.rounds >= MIN_ROUNDS_TO_RESAMPLE


# Reading a run

def parse_log(text):
    """(phase numbers of a chosen-phase run or None, rows of the last results block in run order)."""
    lines = text.splitlines()
    starts = [i for i, line in enumerate(lines) if line.rstrip().endswith("Results:")]
    if not starts:
        return None, []
    start = starts[-1]
    chosen = None
    for line in reversed(lines[max(0, start - 2):start]):
        if line.startswith("Phases:"):
            chosen = [int(p) for p in line.split()[1:]]
    rows = []
    for line in lines[start + 1:]:
        match = ROW.match(line)
        if not match:
            break  # the open row of an interrupted phase, or the closing line
        test, variant, instances, frames = match.groups()
        rows.append(((test, variant, int(instances)), int(frames)))
    return chosen, rows


def read_frames(path):
    """Frame times in ms by (phase, round)."""
    times = {}
    if not os.path.exists(path):
        return times
    with open(path, newline="") as source:
        for row in csv.DictReader(source):
            times.setdefault((int(row["phase"]), int(row["round"])), []).append(float(row["milliseconds"]))
    return {visit: np.array(values) for visit, values in times.items()}


def read_run_files(location):
    """(log text, frame times) of a run; location is a directory or the log itself."""
    log = os.path.join(location, "Application.log") if os.path.isdir(location) else location
    with open(log, encoding="utf-8", errors="replace") as source:
        text = source.read()
    return text, read_frames(os.path.join(os.path.dirname(log), "Frames.csv"))


def load_run(location):
    """The phases of a run in the order they first ran; location is a directory or a log."""
    text, frame_times = read_run_files(location)
    chosen, rows = parse_log(text)
    phases = {}
    for visit, (key, frames) in enumerate(rows):
        # The k-th row is the k-th visit: round by round over the chosen phases, or the whole table once.
        number, round_ = (chosen[visit % len(chosen)], visit // len(chosen) + 1) if chosen else (visit, 1)
        phase = phases.setdefault(key, Phase(key, number))
        phase.frames.append(frames)
        phase.times.append(frame_times.get((number, round_), np.array([])) if frame_times else None)
    return list(phases.values())


def merge_rounds(output_dir, runs):
    """Writes one run of len(runs) rounds from runs of one round each; None, or what is wrong."""
    header, phases, rows, frames = None, None, [], []
    for round_, run in enumerate(runs, 1):
        text, times = read_run_files(run)
        chosen, measured = parse_log(text)
        chosen = chosen or list(range(len(measured)))
        if phases is None:
            phases = chosen
            lines = text.splitlines()
            start = [i for i, line in enumerate(lines) if line.rstrip().endswith("Results:")][-1]
            header = [line for line in lines[:start] if not line.startswith(("Phases:", "Rounds:"))]
            header.append(lines[start])  # the "Results:" line as the program wrote it
        if chosen != phases:
            return f"{run} measured phases {chosen}, not {phases}"
        if len(measured) != len(phases):
            return f"{run} holds {len(measured)} of its {len(phases)} phases (a run cut short)"
        rows += [f"  {test}\t{variant}\t{instances}\t{count}" for (test, variant, instances), count in measured]
        for phase in phases:
            frames += [(phase, round_, frame, ms) for frame, ms in enumerate(times.get((phase, 1), []), 1)]
    os.makedirs(output_dir, exist_ok=True)
    results_line = header.pop()
    with open(os.path.join(output_dir, "Application.log"), "w") as out:
        out.write("\n".join(header + [f"Phases: {' '.join(map(str, phases))}", f"Rounds: {len(runs)}",
                                      results_line] + rows + ["  Finished benchmarking!"]) + "\n")
    write_csv(os.path.join(output_dir, "Frames.csv"), ["phase", "round", "frame", "milliseconds"],
              [(phase, round_, frame, f"{ms:.3f}") for phase, round_, frame, ms in frames])
    return None


# Statistics

def round_picks(rng, rounds):
    return rng.integers(0, rounds, size=(BOOTSTRAP_SAMPLES, rounds))


def rate_replicates(phase, rng, picks=None):
    """Bootstrap replicates of the phase's frame rate, or None when nothing can be resampled."""
    frames = np.array(phase.frames, dtype=float)
    if phase.resamples_rounds():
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
    """Share of replicates below the interval (and above it)."""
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
    return interval(rate_replicates(phase, rng), phase.rounds if phase.resamples_rounds() else None)


def ratio_of(numerator, denominator, rng, paired):
    """numerator / denominator of the two phases' frame rates, with its interval. Phases of
    one run share their rounds (paired: the same rounds are drawn for both, so a load that
    slowed a round weighs on both sides); phases of two runs are drawn apart."""
    value = numerator.rate() / denominator.rate() if denominator.rate() > 0 else None
    if value is None:
        return None, None
    both_rounds = numerator.resamples_rounds() and denominator.resamples_rounds()
    picks = round_picks(rng, numerator.rounds) if paired and both_rounds and \
        numerator.rounds == denominator.rounds else None
    top = rate_replicates(numerator, rng, picks)
    bottom = rate_replicates(denominator, rng, picks)
    if top is None or bottom is None:
        return value, None
    resampled = [p.rounds for p in (numerator, denominator) if p.resamples_rounds()]
    return value, interval(top / bottom, min(resampled) if resampled else None)


def rounds_for_target(numerator, denominator):
    """About how many rounds would bring the ratio's interval to +- TARGET_HALF_WIDTH, at
    the round-to-round spread of its per-round ratios; None when that cannot be told (or
    is beyond MAX_ROUNDS_ESTIMATED)."""
    if not (numerator.resamples_rounds() and denominator.resamples_rounds()) or \
            numerator.rounds != denominator.rounds:
        return None
    per_round = numerator.round_rates() / denominator.round_rates()
    if not np.all(np.isfinite(per_round)):
        return None
    spread = np.std(per_round, ddof=1) / np.mean(per_round)
    for rounds in range(MIN_ROUNDS_TO_RESAMPLE, MAX_ROUNDS_ESTIMATED + 1):
        if expanded_z(rounds) * spread / math.sqrt(rounds) <= TARGET_HALF_WIDTH:
            return rounds
    return None


def percentiles(phase):
    times = phase.pooled_times()
    if times is None:
        return None
    median, low, high = np.percentile(times, [50, 5, 95])
    return float(median), float(low), float(high)


# Writing

def number(value, digits=2):
    return "" if value is None else f"{round(value, digits):g}"


def write_csv(path, columns, rows):
    with open(path, "w", newline="") as out:
        writer = csv.writer(out, lineterminator="\n")
        writer.writerow(columns)
        writer.writerows(rows)


def results_rows(phases, intervals):
    rows = []
    for phase in phases:
        spread = percentiles(phase) or (None, None, None)
        low, high = intervals[phase.key] or (None, None)
        test, variant, instances = phase.key
        rows.append([test, variant, instances, sum(phase.frames), number(phase.rate()), phase.rounds,
                     *(number(value, 3) for value in spread), number(low), number(high)])
    return rows


class Figure:
    """One README ratio as a run measured it; value None when a row is missing."""

    def __init__(self, label, value, spread, goal, rounds_needed=None):
        self.label, self.value, self.spread, self.goal = label, value, spread, goal
        self.rounds_needed = rounds_needed


def headline_ratios(phases, rng):
    by_key = {phase.key: phase for phase in phases}
    figures = []
    for label, top, bottom, goal in HEADLINE_RATIOS:
        if top in by_key and bottom in by_key:
            value, spread = ratio_of(by_key[top], by_key[bottom], rng, paired=True)
            figures.append(Figure(label, value, spread, goal, rounds_for_target(by_key[top], by_key[bottom])))
        else:
            figures.append(Figure(label, None, None, goal))
    return figures


def verdict_on_goal(value, spread, goal):
    if value is None:
        return "n/a"
    if spread is None:
        return "met" if value >= goal else "NOT met"
    if spread[0] >= goal:
        return "met"
    if spread[1] < goal:
        return "NOT met"
    return "met, interval reaches below the goal" if value >= goal else "NOT met, interval reaches the goal"


def half_width_percent(value, spread):
    return None if value is None or spread is None else 100 * (spread[1] - spread[0]) / 2 / value


def ratios_rows(figures):
    return [[f.label, number(f.value, 3), number(f.spread and f.spread[0], 3), number(f.spread and f.spread[1], 3),
             number(half_width_percent(f.value, f.spread), 1), f"{f.goal:g}",
             verdict_on_goal(f.value, f.spread, f.goal), "" if f.rounds_needed is None else f.rounds_needed]
            for f in figures]


def method_text(phases):
    if all(phase.resamples_rounds() for phase in phases):
        return "95% intervals: bootstrap over rounds"
    if all(phase.resamples_rounds() or phase.has_times for phase in phases):
        return "95% intervals: bootstrap over blocks of frames (fewer than 3 rounds: noise within the run only)"
    return "no intervals: fewer than 3 rounds and no frame times (Frames.csv)"


def summary_text(phases, figures):
    rounds = sorted({phase.rounds for phase in phases})
    lines = [f"{len(phases)} phases measured, {'/'.join(map(str, rounds))} round(s) each", method_text(phases)]
    for f in figures:
        if f.value is None:
            lines.append(f"{f.label}: n/a (goal >= {f.goal:g})")
            continue
        shown = f"{f.value:.2f}"
        if f.spread is not None:
            shown += f" [{f.spread[0]:.2f}, {f.spread[1]:.2f}] (+-{half_width_percent(f.value, f.spread):.1f}%)"
        lines.append(f"{f.label}: {shown} (goal >= {f.goal:g}, {verdict_on_goal(f.value, f.spread, f.goal)})")
    needed = [f.rounds_needed for f in figures if f.rounds_needed is not None]
    if needed:
        lines.append(f"rounds for every ratio within +-{100 * TARGET_HALF_WIDTH:g}% at this run's spread: "
                     f"about {max(needed)}")
    return "\n".join(lines) + "\n"


def error_bars(phases, intervals):
    """Distances below and above each phase's rate, for matplotlib's yerr / xerr."""
    below, above = [], []
    for phase in phases:
        spread = intervals[phase.key]
        rate = phase.rate()
        below.append(rate - spread[0] if spread else 0)
        above.append(spread[1] - rate if spread else 0)
    return [below, above]


def pyplot():
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    return plt


def draw_chart(phases, intervals, path):
    plt = pyplot()
    figure, axes = plt.subplots(2, 2, figsize=(15, 10), gridspec_kw={"width_ratios": [1, 1.4]})
    grid_axes, frequency_axes = axes[0][0], axes[1][0]
    materials_axes, early_z_axes = axes[0][1], axes[1][1]

    def of_test(test, variant=None):
        return [p for p in phases if p.key[0] == test and (variant is None or p.key[1] == variant)]

    def plot_series(axes_, chosen, x_of, label):
        chosen = sorted(chosen, key=x_of)
        axes_.errorbar([x_of(p) for p in chosen], [p.rate() for p in chosen], yerr=error_bars(chosen, intervals),
                       marker="o", markersize=3, capsize=3, label=label)

    for variant, label in (("polygonized", "polygonized building"), ("VT", "Vantorelled building")):
        plot_series(grid_axes, of_test(GRID_TEST, variant), lambda p: round(math.sqrt(p.key[2])), label)
    grid_axes.set_title("Frame rate against grid size")
    grid_axes.set_xlabel("grid size N (N x N buildings)")
    grid_axes.set_ylabel("frames per second")
    grid_axes.set_yscale("log")
    grid_axes.legend()
    grid_axes.grid(True, alpha=0.3)

    for test, label in ((TEXTURED_TEST, "with textures"), (UNTEXTURED_TEST, "without textures")):
        plot_series(frequency_axes, of_test(test), lambda p: float(p.key[1]), label)
    frequency_axes.set_title("Frame rate against wall frequency (one box)")
    frequency_axes.set_xlabel("wall frequency (rooms per unit, all three axes)")
    frequency_axes.set_ylabel("frames per second")
    frequency_axes.set_ylim(bottom=0)
    frequency_axes.legend()
    frequency_axes.grid(True, alpha=0.3)

    materials = of_test(MATERIALS_TEST)
    positions = list(range(len(materials)))
    materials_axes.barh(positions, [p.rate() for p in materials], xerr=error_bars(materials, intervals),
                        color="tab:green", capsize=2)
    materials_axes.set_yticks(positions)
    materials_axes.set_yticklabels([p.key[1] for p in materials], fontsize=7)
    materials_axes.invert_yaxis()
    materials_axes.set_title("Frame rate per material (one box)")
    materials_axes.set_xlabel("frames per second")
    materials_axes.grid(True, axis="x", alpha=0.3)

    early_z = of_test(EARLY_Z_TEST)
    early_z_axes.bar([p.key[1] for p in early_z], [p.rate() for p in early_z], yerr=error_bars(early_z, intervals),
                     color=["tab:red", "tab:blue"][:len(early_z)], width=0.5, capsize=6)
    early_z_axes.set_title("Early z-out off and on (many buildings, orbiting camera)")
    early_z_axes.set_ylabel("frames per second")
    early_z_axes.grid(True, axis="y", alpha=0.3)

    figure.suptitle("Vantorel Demo benchmark (error bars: 95% intervals)")
    figure.tight_layout()
    figure.savefig(path, dpi=80)
    plt.close(figure)


def report(run, output_dir):
    phases = load_run(run)
    if not phases:
        print(f"no results rows found in {run}", file=sys.stderr)
        return 1
    rng = np.random.default_rng(SEED)
    intervals = {phase.key: phase_interval(phase, rng) for phase in phases}
    figures = headline_ratios(phases, rng)
    os.makedirs(output_dir, exist_ok=True)
    write_csv(os.path.join(output_dir, "results.csv"), RESULTS_COLUMNS, results_rows(phases, intervals))
    write_csv(os.path.join(output_dir, "ratios.csv"), RATIOS_COLUMNS, ratios_rows(figures))
    draw_chart(phases, intervals, os.path.join(output_dir, "benchmark.png"))
    summary = summary_text(phases, figures)
    with open(os.path.join(output_dir, "summary.txt"), "w") as out:
        out.write(summary)
    print(summary, end="")
    return 0


# Comparing two runs

def change_verdict(spread):
    if spread is None:
        return "no interval"
    if spread[0] > 1:
        return "faster"
    if spread[1] < 1:
        return "slower"
    return "no change"


def comparisons(phases_a, phases_b, rng, paired):
    """(phase A, phase B, B / A of the frame rate, interval, verdict) for every row both runs hold."""
    by_key = {phase.key: phase for phase in phases_a}
    found = []
    for phase_b in phases_b:
        phase_a = by_key.get(phase_b.key)
        if phase_a is None:
            continue
        value, spread = ratio_of(phase_b, phase_a, rng, paired=paired)
        found.append((phase_a, phase_b, value, spread, change_verdict(spread)))
    order = {phase.key: i for i, phase in enumerate(phases_a)}
    return sorted(found, key=lambda c: order[c[0].key])


def compare_table(found, run_a, run_b):
    lines = [f"A: {run_a}", f"B: {run_b}",
             "change of the frame rate B / A with its 95% interval; faster or slower only when the interval "
             "leaves 1"]
    header = f"{'phase':<70} {'fps A':>8} {'fps B':>8} {'B / A':>7}  {'95% interval':<17} verdict"
    lines += [header, "-" * len(header)]
    for phase_a, phase_b, value, spread, verdict in found:
        test, variant, instances = phase_a.key
        name = f"{test} / {variant}" + (f" / {instances}" if instances != 1 else "")
        shown = f"[{spread[0]:.3f}, {spread[1]:.3f}]" if spread else ""
        lines.append(f"{name[:70]:<70} {phase_a.rate():>8.2f} {phase_b.rate():>8.2f} {value:>7.3f}  "
                     f"{shown:<17} {verdict}")
    counts = {v: sum(1 for c in found if c[4] == v) for v in ("faster", "slower", "no change")}
    lines.append(f"{len(found)} phases: {counts['faster']} faster, {counts['slower']} slower, "
                 f"{counts['no change']} no change")
    return "\n".join(lines) + "\n"


def ratios_table(figures_a, figures_b):
    """The README's ratios of both runs, and whether each run's value lies in the other's interval."""
    def shown(f):
        return f"{f.value:.3f}" + (f" [{f.spread[0]:.3f}, {f.spread[1]:.3f}]" if f.spread else "")

    lines = ["", "ratios: A [95% interval] | B [95% interval] | each inside the other's interval"]
    for a, b in zip(figures_a, figures_b):
        if a.value is None or b.value is None:
            lines.append(f"{a.label}: n/a")
            continue
        inside = a.spread is not None and b.spread is not None and \
            a.spread[0] <= b.value <= a.spread[1] and b.spread[0] <= a.value <= b.spread[1]
        lines.append(f"{a.label}: {shown(a)} | {shown(b)} | {'yes' if inside else 'no'}")
    return "\n".join(lines) + "\n"


def draw_compare_chart(found, path):
    plt = pyplot()
    colours = {"faster": "tab:green", "slower": "tab:red"}
    figure, axes = plt.subplots(figsize=(11, 1.5 + 0.28 * len(found)))
    for y, (phase_a, _, value, spread, verdict) in enumerate(found):
        error = [[value - spread[0]], [spread[1] - value]] if spread else None
        axes.errorbar([value], [y], xerr=error, fmt="o", capsize=3, color=colours.get(verdict, "tab:grey"))
    axes.axvline(1.0, color="black", linewidth=0.8)
    axes.set_yticks(list(range(len(found))))
    axes.set_yticklabels([" / ".join(map(str, c[0].key[:2])) + (f" / {c[0].key[2]}" if c[0].key[2] != 1 else "")
                          for c in found], fontsize=7)
    axes.invert_yaxis()
    axes.set_xlabel("frame rate B / A (95% interval); green faster, red slower, grey no change")
    axes.set_title("Vantorel Demo benchmark: B against A")
    axes.grid(True, axis="x", alpha=0.3)
    figure.tight_layout()
    figure.savefig(path, dpi=80)
    plt.close(figure)


def compare(run_a, run_b, output_dir, paired=False):
    phases_a, phases_b = load_run(run_a), load_run(run_b)
    found = comparisons(phases_a, phases_b, np.random.default_rng(SEED), paired)
    if not found:
        print(f"no phase measured in both {run_a} and {run_b}", file=sys.stderr)
        return 1
    os.makedirs(output_dir, exist_ok=True)
    rows = [[*a.key, number(a.rate()), number(b.rate()), number(value, 3), number(spread and spread[0], 3),
             number(spread and spread[1], 3), verdict] for a, b, value, spread, verdict in found]
    write_csv(os.path.join(output_dir, "compare.csv"), COMPARE_COLUMNS, rows)
    rng = np.random.default_rng(SEED)
    table = compare_table(found, run_a, run_b) + ratios_table(headline_ratios(phases_a, rng),
                                                              headline_ratios(phases_b, rng))
    with open(os.path.join(output_dir, "compare.txt"), "w") as out:
        out.write(table)
    draw_compare_chart(found, os.path.join(output_dir, "compare.png"))
    print(table, end="")
    return 0


def merge(output_dir, runs):
    problem = merge_rounds(output_dir, runs)
    if problem:
        print(f"cannot merge: {problem}", file=sys.stderr)
        return 1
    return 0


def main(arguments):
    if len(arguments) == 4 and arguments[0] == "--compare":
        return compare(*arguments[1:])
    if len(arguments) == 5 and arguments[:2] == ["--compare", "--paired"]:
        return compare(*arguments[2:], paired=True)
    if len(arguments) >= 3 and arguments[0] == "--merge":
        return merge(arguments[1], arguments[2:])
    if len(arguments) == 2 and not arguments[0].startswith("--"):
        return report(*arguments)
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
