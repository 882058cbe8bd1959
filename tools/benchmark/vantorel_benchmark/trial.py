"""The figures of scripts/precision_trial.sh: minutes to the answer quiet and loaded, the
loaded intervals against the quiet values, and the spread of a pair against that of a round."""
import os
import re

import numpy as np

from . import pairs, runs

STOP_LINE = re.compile(r"^precision: stopped by (?P<why>.*), after (?P<blocks>\d+) blocks .* \((?P<seconds>\d+) s\)$")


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
    """{ratio name: standard deviation of its pairs' log ratios}."""
    run = runs.load_run(directory)
    return {run.ratios[row].name: paired.spread() for row, paired in pairs.paired_ratios(run.blocks, run.ratios).items()
            if paired.spread() is not None}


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
    measured = pairs.paired_ratios(run.blocks, run.ratios)
    per_block = block_seconds(directory)
    needed = [paired.pairs_for_precision(percent) for paired in measured.values()]
    if None in needed or per_block is None:
        return None, per_block
    return sum(2 * n for n in needed) * per_block / 60, per_block


def block_seconds(directory):
    """Wall seconds per block of a paired run: its minutes over its blocks, so the start-up
    of the program run is spread over them."""
    _, count, seconds = stop_of(directory)
    if not count or seconds is None:
        return None
    return seconds / count


def summary(trial_dir, loads):
    """The trial's figures as text. loads: {run name: uptime line when it ended}."""
    lines = []

    def section(title):
        lines.extend(["", title, "-" * len(title)])

    def exists(name):
        return os.path.exists(os.path.join(trial_dir, name, "summary.txt"))

    section("Minutes from the command to the summary")
    for name in ("quiet-headline", "quiet-extended", "loaded-1", "loaded-2", "loaded-3"):
        if not exists(name):
            continue
        why, blocks, seconds = stop_of(os.path.join(trial_dir, name))
        figures = ratio_figures(os.path.join(trial_dir, name))
        widest = max((f[3] for f in figures.values() if f[3] is not None), default=None)
        lines.append(f"{name}: {seconds / 60:.1f} min, {blocks} blocks, stopped by {why}; widest +-{widest:.1f} %"
                     if seconds is not None and widest is not None else f"{name}: no stop line")
        lines.append(f"  load: {loads.get(name, '?')}")

    if exists("quiet-headline"):
        quiet = ratio_figures(os.path.join(trial_dir, "quiet-headline"))
        section("Loaded intervals against the quiet value")
        for name in ("loaded-1", "loaded-2", "loaded-3"):
            if not exists(name):
                continue
            for ratio, (value, low, high, width) in ratio_figures(os.path.join(trial_dir, name)).items():
                if ratio not in quiet or low is None:
                    continue
                holds = low <= quiet[ratio][0] <= high
                lines.append(f"{name}: {ratio}: {value:.3f} [{low:.3f}, {high:.3f}] against quiet "
                             f"{quiet[ratio][0]:.3f}: {'holds it' if holds else 'MISSES it'}")

    if exists("quiet-headline") and exists("rounds"):
        section("Spread of one pair against one round (standard deviation of the log ratio)")
        per_pair = pair_spreads(os.path.join(trial_dir, "quiet-headline"))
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
