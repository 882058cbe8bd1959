"""The command line: report, compare, merge, precision."""
import argparse
import os
import sys

import numpy as np

from . import charts, comparison, figures as figures_of, runs, statistics, tables

DESCRIPTION = """Turns a benchmark run into results.csv, ratios.csv, benchmark.png and summary.txt,
compares two runs, joins runs measured apart, or says whether a run's ratios are as
precise as asked.

RUN is a directory holding the program's Results.csv, Frames.csv, phase_table.csv and
ratio_table.csv (what scripts/benchmark.sh writes); a directory or log of an older build
(Application.log, Frames.csv beside it) is read from the log's last "Results:" block."""

COMMANDS = ("report", "compare", "merge", "precision")


class UsageFormatter(argparse.RawDescriptionHelpFormatter):
    def add_usage(self, usage, actions, groups, prefix=None):
        super().add_usage(usage, actions, groups, prefix or "Usage: ")


def parser():
    top = argparse.ArgumentParser(prog="benchmark_report.py", description=DESCRIPTION,
                                  formatter_class=UsageFormatter)
    commands = top.add_subparsers(dest="command", required=True, metavar="{" + ",".join(COMMANDS) + "}")

    def command(name, help_):
        sub = commands.add_parser(name, help=help_, description=help_, formatter_class=UsageFormatter)
        sub.add_argument("--tables", help="directory of phase_table.csv and ratio_table.csv "
                                          "(default: each run's own)")
        return sub

    report = command("report", "write the report of one run")
    report.add_argument("run", metavar="RUN")
    report.add_argument("output", metavar="OUTPUT_DIR")
    report.add_argument("--precision", type=float, default=figures_of.DEFAULT_HALF_WIDTH_PERCENT, metavar="P",
                        help="the half width, in percent, the rounds estimate aims at (default 5)")

    compare = command("compare", "compare two runs phase by phase")
    compare.add_argument("--paired", action="store_true",
                         help="the runs were measured in turns, round k of A next to round k of B (as "
                              "scripts/benchmark_ab.sh does): draw the same rounds from both")
    compare.add_argument("run_a", metavar="RUN_A")
    compare.add_argument("run_b", metavar="RUN_B")
    compare.add_argument("output", metavar="OUTPUT_DIR")

    merge = commands.add_parser("merge", help="join runs over the same phases into one run of all their rounds",
                                formatter_class=UsageFormatter)
    merge.add_argument("output", metavar="OUTPUT_DIR")
    merge.add_argument("runs", metavar="RUN", nargs="+")

    precision = command("precision", "print 'met' or 'short', the rounds done, the rounds every ratio "
                                     "needs for +-P%% and the minutes of phases they take")
    precision.add_argument("run", metavar="RUN")
    precision.add_argument("--percent", type=float, default=figures_of.DEFAULT_HALF_WIDTH_PERCENT, metavar="P")
    return top


def older_form(arguments):
    """The command lines before subcommands: RUN OUT, --compare [--paired] A B OUT, --merge OUT RUN..."""
    if arguments[:1] == ["--compare"]:
        return ["compare", *arguments[1:]]
    if arguments[:1] == ["--merge"]:
        return ["merge", *arguments[1:]]
    if arguments and not arguments[0].startswith("-") and arguments[0] not in COMMANDS:
        return ["report", *arguments]
    return arguments


def write_text(path, text):
    with open(path, "w") as out:
        out.write(text)


def report(options):
    run = runs.load_run(options.run, options.tables)
    if not run.phases:
        print(f"no results found in {options.run}", file=sys.stderr)
        return 1
    rng = np.random.default_rng(statistics.SEED)
    intervals = {phase.key: statistics.phase_interval(phase, rng) for phase in run.phases}
    figures = figures_of.run_figures(run, rng, options.precision)
    os.makedirs(options.output, exist_ok=True)
    runs.write_csv(os.path.join(options.output, "results.csv"), tables.RESULTS_COLUMNS,
                   tables.results_rows(run.phases, intervals))
    runs.write_csv(os.path.join(options.output, "ratios.csv"), tables.ratios_columns(options.precision),
                   tables.ratios_rows(figures))
    charts.draw_report_chart(run, figures, intervals, os.path.join(options.output, "benchmark.png"))
    summary = tables.summary_text(run, figures, options.precision)
    write_text(os.path.join(options.output, "summary.txt"), summary)
    print(summary, end="")
    return 0


def compare(options):
    run_a, run_b = runs.load_run(options.run_a, options.tables), runs.load_run(options.run_b, options.tables)
    found = comparison.comparisons(run_a, run_b, np.random.default_rng(statistics.SEED), options.paired)
    if not found:
        print(f"no phase measured in both {options.run_a} and {options.run_b}", file=sys.stderr)
        return 1
    os.makedirs(options.output, exist_ok=True)
    number = tables.number
    rows = [[*a.key, number(a.rate()), number(b.rate()), number(value, 3), number(spread and spread[0], 3),
             number(spread and spread[1], 3), verdict] for a, b, value, spread, verdict in found]
    runs.write_csv(os.path.join(options.output, "compare.csv"), comparison.COMPARE_COLUMNS, rows)
    rng = np.random.default_rng(statistics.SEED)
    text = comparison.compare_table(found, options.run_a, options.run_b) + comparison.ratios_table(
        figures_of.run_figures(run_a, rng), figures_of.run_figures(run_b, rng))
    write_text(os.path.join(options.output, "compare.txt"), text)
    charts.draw_compare_chart(found, os.path.join(options.output, "compare.png"))
    print(text, end="")
    return 0


def merge(options):
    problem = runs.merge_runs(options.output, options.runs)
    if problem:
        print(f"cannot merge: {problem}", file=sys.stderr)
        return 1
    return 0


def precision(options):
    """One line for the scripts: met|short, rounds done, rounds needed (? unknown), minutes of phases (?)."""
    run = runs.load_run(options.run, options.tables)
    if not run.phases:
        print(f"no results found in {options.run}", file=sys.stderr)
        return 1
    figures = figures_of.run_figures(run, np.random.default_rng(statistics.SEED), options.percent)
    done = min(phase.rounds for phase in run.phases)
    needed = figures_of.rounds_needed(figures)
    seconds = figures_of.seconds_per_round(run)
    minutes = "?" if needed is None or seconds is None else f"{needed * seconds / 60:.0f}"
    met = figures_of.precision_reached(figures, options.percent)
    print("met" if met else "short", done, "?" if needed is None else needed, minutes)
    return 0


def main(arguments=None):
    arguments = sys.argv[1:] if arguments is None else arguments
    options = parser().parse_args(older_form(arguments))
    return {"report": report, "compare": compare, "merge": merge, "precision": precision}[options.command](options)
