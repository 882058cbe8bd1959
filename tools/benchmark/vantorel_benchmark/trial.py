"""The figures of scripts/precision_trial.sh: minutes to the answer quiet and loaded, how
often a run's interval holds the value pooled over all runs of its kind, how far program
runs differ beyond their pairs, what the load does to each ratio, and the spread of a
pair against that of a round."""
import math
import os
import re

import numpy as np
from scipy import stats

from . import draws, run_effects, runs

STOP_LINE = re.compile(r"^(?P<why>The answer|Calibrated|Not answered in the time limit of [\d.]+ minutes): .*\((?P<runs>\d+) "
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


def pair_spreads(directory):
    """{ratio name: a pair's spread, told by neighbours along the path over every program run}."""
    run = runs.load_run(directory)
    return {run.ratios[row].name: math.sqrt(ratio.pair_variance())
            for row, ratio in draws.ratios_over_runs(run.runs_blocks, run.ratios).items() if ratio.pairs >= 2}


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


def minutes_to_precision(directory, percent=5.0):
    """Minutes of blocks every ratio of a paired run would take to reach +-percent, at the
    spread its pairs showed and the seconds its blocks took."""
    run = runs.load_run(directory)
    measured = draws.ratios_over_runs(run.runs_blocks, run.ratios)
    per_block = block_seconds(directory)
    needed = [ratio.pairs_for_precision(percent) for ratio in measured.values() if ratio.pairs >= 2]
    if not needed or per_block is None:
        return None, per_block
    return sum(2 * n for n in needed) * per_block / 60, per_block


def block_seconds(directory):
    """Wall seconds per block of a paired run: its minutes over its blocks, so the start-up
    of the program run is spread over them."""
    _, count, seconds = stop_of(directory)
    if not count or seconds is None:
        return None
    return seconds / count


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
    (told by neighbouring pairs along the path, as draws.py does), and the rest: the runs' own
    effect, with its upper 90 % bound as the kept file would hold it. Standard deviations of the
    logs, in percent."""
    lines = []
    for name, whole in every.items():
        if whole.runs < 3:
            continue
        per_run = whole.runs / sum(1 / len(rates) for rates in whole.runs_rates)
        total = whole.run_spread() ** 2
        within = whole.pair_variance() / per_run
        between = whole.spread_beyond_pairs()[1]
        lines.append(f"  {name}: a run's value {100 * math.sqrt(total):.1f} % over {whole.runs} program runs of "
                     f"{per_run:.1f} pairs (harmonic mean); its pairs alone {100 * math.sqrt(within):.1f} %; the "
                     f"runs' own effect {100 * math.sqrt(between):.1f} % (at most "
                     f"{100 * run_effects.run_effect_bound(whole):.1f} % at 90 %)")
    return lines


def load_effect_lines(quiet, loaded):
    """Loaded over quiet, each ratio, with the Welch t interval over the two kinds' program runs."""
    lines = []
    for name in quiet:
        if name not in loaded:
            continue
        a, b = loaded[name].run_values(), quiet[name].run_values()
        if len(a) < 2 or len(b) < 2:
            continue
        difference = a.mean() - b.mean()
        va, vb = a.var(ddof=1) / len(a), b.var(ddof=1) / len(b)
        freedom = (va + vb) ** 2 / (va ** 2 / (len(a) - 1) + vb ** 2 / (len(b) - 1)) if va + vb > 0 else 1
        reach = stats.t.ppf(0.975, freedom) * math.sqrt(va + vb)
        lines.append(f"  {name}: loaded / quiet {math.exp(difference):.3f} [{math.exp(difference - reach):.3f}, "
                     f"{math.exp(difference + reach):.3f}] ({len(a)} and {len(b)} program runs)")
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
    block_runs = [name for name in sorted(os.listdir(trial_dir)) if name.startswith("block-") and exists(name)]
    if block_runs:
        section("Block length: the spread of a pair and the minutes to +-5 % it implies")
        for name in block_runs:
            directory = os.path.join(trial_dir, name)
            minutes, per_block = minutes_to_precision(directory)
            spreads = pair_spreads(directory)
            lines.append(f"{name}: {per_block:.2f} s a block (start-up included); every ratio within +-5 % in about "
                         f"{minutes:.1f} min of blocks" if minutes is not None else f"{name}: not enough pairs")
            lines.append("  per pair: " + ", ".join(f"{r}: {100 * s:.1f} %" for r, s in spreads.items()))
            lines.append(f"  load: {loads.get(name, '?')}")
    for name in sorted(os.listdir(trial_dir)):
        if name.startswith("loaded-") and exists(name):
            spreads = pair_spreads(os.path.join(trial_dir, name))
            lines.append(f"per pair, {name}: " + ", ".join(f"{r}: {100 * s:.1f} %" for r, s in spreads.items()))
    return "\n".join(lines).lstrip("\n") + "\n"
