"""results.csv, ratios.csv and the summary of one run."""
from . import statistics
from .figures import measured, rounds_needed, seconds_per_round

OVER_ROUNDS = "over rounds"
OVER_PAIRS = "over pairs"
OVER_PROGRAM_RUNS = "over program runs"
# A paired run's phase: its blocks stand where a run of rounds has its rounds.
OVER_BLOCKS = "over blocks"
WITHIN_RUN = "within run only"

RESULTS_COLUMNS = ["test", "variant", "instances", "frames", "frames per second", "rounds",
                   "median frame ms", "5th percentile frame ms", "95th percentile frame ms",
                   "frames per second 95% low", "frames per second 95% high", "interval"]


def ratios_columns(half_width_percent, paired=False, over_runs=False):
    needed = "program runs" if over_runs else "pairs" if paired else "rounds"
    return ["ratio", "value", "95% low", "95% high", "half width %", "goal", "verdict",
            f"{needed} for +-{half_width_percent:g}%", "set", "interval"]


def number(value, digits=2):
    return "" if value is None else f"{round(value, digits):g}"


def interval_kind(spread, within_run, paired=False, draws=OVER_ROUNDS, over_runs=False):
    if spread is None:
        return ""
    if over_runs:
        return OVER_PROGRAM_RUNS
    if paired:
        return OVER_PAIRS
    return WITHIN_RUN if within_run else draws


def results_rows(phases, intervals, paired=False):
    rows = []
    for phase in phases:
        spread = statistics.percentiles(phase) or (None, None, None)
        low, high = intervals[phase.key] or (None, None)
        rows.append([*phase.key, sum(phase.frames), number(phase.rate()), phase.rounds,
                     *(number(value, 3) for value in spread), number(low), number(high),
                     interval_kind(intervals[phase.key], statistics.within_run_only(phase),
                                   draws=OVER_BLOCKS if paired else OVER_ROUNDS)])
    return rows


def ratios_rows(figures):
    return [[f.label, number(f.value, 3), number(f.spread and f.spread[0], 3), number(f.spread and f.spread[1], 3),
             number(f.half_width_percent(), 1), f"{f.goal:g}", f.verdict(),
             "" if f.rounds_needed is None else f.rounds_needed, f.ratio.set,
             interval_kind(f.spread, f.within_run, f.pairs is not None, over_runs=f.runs is not None)]
            for f in figures]


def method_text(phases):
    if not any(statistics.within_run_only(phase) for phase in phases):
        return "95% intervals: bootstrap over rounds"
    if all(not statistics.within_run_only(phase) or phase.has_times for phase in phases):
        return "95% intervals: bootstrap over blocks of frames (fewer than 3 rounds: noise within the run only)"
    return "no intervals: fewer than 3 rounds and no frame times (Frames.csv)"


def figure_line(f):
    if f.value is None:
        return f"{f.label}: n/a (goal >= {f.goal:g})"
    shown = f"{f.value:.2f}"
    if f.spread is not None:
        shown += f" [{f.spread[0]:.2f}, {f.spread[1]:.2f}] (+-{f.half_width_percent():.1f}%)"
    line = f"{f.label}: {shown} (goal >= {f.goal:g}, {f.verdict()})"
    if f.runs is not None:
        line += f" [{f.pairs} pairs in {f.runs} program runs]"
    elif f.pairs is not None:
        line += f" [{f.pairs} pairs]"
    if f.spread is not None and f.within_run:
        line += " [within-run interval: not a repeatability interval]"
    return line


def rounds_line(run, figures, half_width_percent):
    """How many rounds a repeatable figure, and one within the target width, needs."""
    if any(statistics.within_run_only(phase) for phase in run.phases):
        return (f"fewer than {statistics.MIN_ROUNDS_TO_RESAMPLE} rounds: a repeatable figure needs "
                f"{statistics.MIN_ROUNDS_TO_RESAMPLE} rounds or more, and every ratio within "
                f"+-{half_width_percent:g}% usually more (scripts/benchmark.sh --precision {half_width_percent:g})")
    needed = rounds_needed(figures)
    if needed is None:
        return None
    line = f"rounds for every ratio within +-{half_width_percent:g}% at this run's spread: about {needed}"
    seconds = seconds_per_round(run)
    if seconds is not None:
        line += f" (about {round(needed * seconds / 60)} minutes of phases)"
    return line


def paired_lines(run):
    if len(run.runs_blocks) > 1:
        return [f"{len(run.phases)} phases measured in {len(run.blocks)} blocks in {len(run.runs_blocks)} program "
                "runs, paired side by side (A B, B A) at matched camera places",
                f"intervals: {statistics.OVER_RUNS_METHOD}"]
    return [f"{len(run.phases)} phases measured in {len(run.blocks)} blocks, paired side by side (A B, B A)",
            "95% intervals: 20% trimmed means of the pairs' log ratios, with their t intervals (each pair one draw)"]


def summary_text(run, figures, half_width_percent):
    rounds = sorted({phase.rounds for phase in run.phases})
    lines = paired_lines(run) if run.paired else \
        [f"{len(run.phases)} phases measured, {'/'.join(map(str, rounds))} round(s) each", method_text(run.phases)]
    sets = list(dict.fromkeys(f.ratio.set for f in figures))
    for set_ in sets:
        if len(sets) > 1:
            lines.append(f"{set_} ratios:")
        lines += [figure_line(f) for f in figures if f.ratio.set == set_]
    if measured(figures) and not run.paired:
        line = rounds_line(run, figures, half_width_percent)
        if line:
            lines.append(line)
    return "\n".join(lines) + "\n"
