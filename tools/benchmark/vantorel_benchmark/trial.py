"""The figures of scripts/precision_trial.sh: minutes to the answer quiet and loaded, how
often a run's interval holds the value pooled over all runs of its kind, how far program
runs differ beyond their pairs, what the load does to each ratio, and the spread of a
pair against that of a round."""
import math
import os
import re

import numpy as np
from scipy import stats
from statsmodels.stats.meta_analysis import combine_effects

from . import draws, runs

STOP_LINE = re.compile(r"^(?P<why>The answer|Not answered in the time limit of [\d.]+ minutes): .*\((?P<runs>\d+) "
                       r"program runs, (?P<pairs>\d+) pairs, (?P<blocks>\d+) blocks, (?P<seconds>\d+) s\)$")


def ratio_figures(directory):
    """{ratio name: (value, low, high, half width %)} from a report's ratios.csv."""
    figures = {}
    for row in runs.read_csv_rows(os.path.join(directory, "ratios.csv")):
        if row["value"]:
            figures[row["ratio"]] = tuple(float(row[c]) if row[c] else None
                                          for c in ("value", "95% low", "95% high", "half width %"))
    return figures


def stop_of(directory):
    with open(os.path.join(directory, "summary.txt")) as source:
        for line in source:
            match = STOP_LINE.match(line.strip())
            if match:
                return match["why"], int(match["blocks"]), int(match["seconds"])
    return None, None, None


def within_run_logs(ratio):
    """Each run's pairs' log ratios less their run's mean, pooled, and the degrees of freedom left."""
    logs = [np.log(rates[:, 0] / rates[:, 1]) for rates in ratio.runs_rates]
    return np.concatenate([values - values.mean() for values in logs]), ratio.pairs - ratio.runs


def pair_spreads(directory):
    """{ratio name: a pair's spread about its run's mean} (the path's profile is in it)."""
    run = runs.load_run(directory)
    spreads = {}
    for row, ratio in draws.ratios_over_runs(run.runs_blocks, run.ratios).items():
        residuals, freedom = within_run_logs(ratio)
        if freedom > 0:
            spreads[run.ratios[row].name] = math.sqrt(float(np.sum(residuals ** 2)) / freedom)
    return spreads


def round_spreads(directory):
    """{ratio name: standard deviation of its per-round log ratios} of a run of rounds."""
    run = runs.load_run(directory)
    spreads = {}
    for ratio in run.ratios:
        top, bottom = run.phase(ratio.numerator), run.phase(ratio.denominator)
        if top is None or bottom is None or top.rounds < 2:
            continue
        spreads[ratio.name] = float(np.std(np.log(top.round_rates() / bottom.round_rates()), ddof=1))
    return spreads


def over_runs(directory):
    """(ratio names by row, {row: RunsRatio}) of a precision run's program runs."""
    run = runs.load_run(directory)
    return [ratio.name for ratio in run.ratios], draws.ratios_over_runs(run.runs_blocks, run.ratios)


def pooled(precision_runs):
    """{ratio name: RunsRatio of every program run of all these precision runs}, and each
    precision run's own {ratio name: RunsRatio}."""
    each, every = [], {}
    for directory in precision_runs:
        names, measured = over_runs(directory)
        own = {names[row]: ratio for row, ratio in measured.items() if ratio.runs}
        each.append(own)
        for name, ratio in own.items():
            every.setdefault(name, []).extend(ratio.runs_rates)
    return {name: draws.RunsRatio(rates) for name, rates in every.items()}, each


def coverage_lines(kind, precision_runs):
    """For each ratio: the value pooled over every program run of the kind, and how many of
    the precision runs' intervals hold it."""
    every, each = pooled(precision_runs)
    lines = [f"{kind}: {len(precision_runs)} precision runs, {max(r.runs for r in every.values())} program runs in all"]
    for name, whole in every.items():
        held = [own[name].interval() for own in each if name in own and own[name].interval()]
        holds = sum(low <= whole.value <= high for low, high in held)
        shown = ", ".join(f"{own[name].value:.3f} [{own[name].interval()[0]:.3f}, {own[name].interval()[1]:.3f}]"
                          for own in each if name in own and own[name].interval())
        lines.append(f"  {name}: pooled {whole.value:.3f}; {holds} of {len(held)} intervals hold it: {shown}")
    return lines, every


def variance_lines(every):
    """How far a program run's value of each ratio strays, how much of that its own pairs explain
    (their spread about the run's mean over the pairs of a run), and the rest: the runs' own
    effect, DerSimonian and Laird's estimate (statsmodels). Standard deviations of the logs, in percent."""
    lines = []
    for name, whole in every.items():
        if whole.runs < 3:
            continue
        within = np.array([np.var(np.log(rates[:, 0] / rates[:, 1]), ddof=1) / len(rates)
                           for rates in whole.runs_rates if len(rates) >= 2])
        if len(within) < whole.runs:
            continue
        pooled_ = combine_effects(whole.run_values, within, method_re="dl")
        lines.append(f"  {name}: a run's value {100 * whole.run_spread():.1f} % over {whole.runs} program runs; "
                     f"its pairs alone {100 * math.sqrt(float(np.mean(within))):.1f} %; the runs' own effect "
                     f"{100 * math.sqrt(max(0.0, pooled_.tau2)):.1f} %")
    return lines


def load_effect_lines(quiet, loaded):
    """Loaded over quiet, each ratio, with the Welch t interval over the two kinds' program runs."""
    lines = []
    for name in quiet:
        if name not in loaded:
            continue
        a, b = loaded[name].run_values, quiet[name].run_values
        if len(a) < 2 or len(b) < 2:
            continue
        low, high = stats.ttest_ind(a, b, equal_var=False).confidence_interval(0.95)
        lines.append(f"  {name}: loaded / quiet {math.exp(a.mean() - b.mean()):.3f} [{math.exp(low):.3f}, "
                     f"{math.exp(high):.3f}] ({len(a)} and {len(b)} program runs)")
    return lines


def summary(trial_dir, loads):
    """The trial's figures as text. loads: {run name: uptime line when it ended}."""
    lines = []

    def section(title):
        lines.extend(["", title, "-" * len(title)])

    def exists(name):
        return os.path.exists(os.path.join(trial_dir, name, "summary.txt"))

    def numbered(kind):
        """kind-1, kind-2, ... that have a summary, in their order."""
        return sorted((name for name in os.listdir(trial_dir) if re.fullmatch(kind + r"-\d+", name) and exists(name)),
                      key=lambda name: int(name.split("-")[1]))

    quiet_runs, loaded_runs = numbered("quiet"), numbered("loaded")
    section("Minutes from the command to the summary")
    for name in quiet_runs + loaded_runs + ["quiet-extended"]:
        if not exists(name):
            continue
        why, blocks, seconds = stop_of(os.path.join(trial_dir, name))
        figures = ratio_figures(os.path.join(trial_dir, name))
        widest = max((f[3] for f in figures.values() if f[3] is not None), default=None)
        lines.append(f"{name}: {seconds / 60:.1f} min, {blocks} blocks, {why.lower()}; widest +-{widest:.1f} %"
                     if seconds is not None and widest is not None else f"{name}: no stop line")
        lines.append(f"  load: {loads.get(name, '?')}")

    quiet, loaded = None, None
    for kind, names in (("quiet", quiet_runs), ("loaded", loaded_runs)):
        if not names:
            continue
        section(f"Intervals against the value pooled over every {kind} program run")
        found, every = coverage_lines(kind, [os.path.join(trial_dir, name) for name in names])
        lines += found
        section(f"The variance of a ratio, {kind}: within a program run and between runs")
        lines += variance_lines(every)
        quiet, loaded = (every, loaded) if kind == "quiet" else (quiet, every)
    if quiet and loaded:
        section("What the load does to each ratio")
        lines += load_effect_lines(quiet, loaded)

    if quiet_runs and exists("rounds"):
        section("Spread of one pair against one round (standard deviation of the log ratio)")
        per_pair = pair_spreads(os.path.join(trial_dir, quiet_runs[0]))
        per_round = round_spreads(os.path.join(trial_dir, "rounds"))
        for ratio in per_round:
            if ratio in per_pair:
                lines.append(f"{ratio}: per pair {100 * per_pair[ratio]:.1f} %, per round {100 * per_round[ratio]:.1f} %")
        lines.append(f"  load during the rounds: {loads.get('rounds', '?')}")
    for name in sorted(os.listdir(trial_dir)):
        if name.startswith("loaded-") and exists(name):
            spreads = pair_spreads(os.path.join(trial_dir, name))
            lines.append(f"per pair, {name}: " + ", ".join(f"{r}: {100 * s:.1f} %" for r, s in spreads.items()))
    return "\n".join(lines).lstrip("\n") + "\n"
