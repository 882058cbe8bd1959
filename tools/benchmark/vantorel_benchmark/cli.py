"""The command line: report, compare, join, precision, measure."""
import argparse
import os
import sys

import numpy as np

from . import charts, comparison, figures as figures_of, pairs, runs, statistics, stopping, tables

DESCRIPTION = """Turns a benchmark run into results.csv, ratios.csv, benchmark.png and summary.txt,
compares two runs, joins runs measured apart, or says whether a run's ratios are as
precise as asked.

RUN is a directory holding the program's Results.csv, Frames.csv, phase_table.csv and
ratio_table.csv (what scripts/benchmark.sh writes); a directory or log of an older build
(Application.log, Frames.csv beside it) is read from the log's last "Results:" block."""

COMMANDS = ("report", "compare", "join", "precision", "measure", "rounds", "trial-summary", "frame-levels")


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

    join = commands.add_parser("join", help="make OUTPUT_DIR one run of all the rounds of runs over the same "
                                            "phases (it names them in runs.txt; their files stay as they are)",
                               formatter_class=UsageFormatter)
    join.add_argument("output", metavar="OUTPUT_DIR")
    join.add_argument("runs", metavar="RUN", nargs="+")

    def program_run_options(sub):
        sub.add_argument("--program", required=True)
        sub.add_argument("--run-dir", required=True, help="the build's run directory (media, plugins.cfg)")
        sub.add_argument("--ogre-cfg", required=True)
        sub.add_argument("--phases", required=True, metavar="LIST")
        sub.add_argument("--extended", action="store_true")
        sub.add_argument("--mesh", action="append", default=[], metavar="FILE",
                         help="the user's own building, passed on")
        sub.add_argument("--rooms", metavar="DIR", help="the user's own room set, passed on")

    measure = commands.add_parser("measure", help="program runs of paired blocks until every ratio is answered "
                                                  "over the runs or the time is up, then the report "
                                                  "(scripts/benchmark.sh --precision P or --until settled "
                                                  "launches it)",
                                  formatter_class=UsageFormatter)
    measure.add_argument("output", metavar="OUTPUT_DIR", help="gets the program's tables, run-1/, run-2/, ... (each "
                                                              "program run's working directory and files), "
                                                              "runs.txt and the report")
    program_run_options(measure)
    goal = measure.add_mutually_exclusive_group(required=True)
    goal.add_argument("--precision", type=float, metavar="P", help="until every ratio is within +-P %%")
    goal.add_argument("--until", choices=["settled"], help="until every ratio's interval is on one side of its goal")
    measure.add_argument("--max-minutes", type=float, default=60, metavar="M")
    measure.add_argument("--block-seconds", type=float, default=pairs.BLOCK_SECONDS, metavar="S")
    measure.add_argument("--settle-seconds", type=float, default=pairs.SETTLE_SECONDS, metavar="S")
    measure.add_argument("--started", type=float, help="epoch seconds of the command, for its time limit")

    rounds_ = commands.add_parser("rounds", help="one program run of the chosen phases, round by round, then its "
                                                 "report (scripts/benchmark.sh without --precision launches it)",
                                  formatter_class=UsageFormatter)
    rounds_.add_argument("output", metavar="OUTPUT_DIR", help="gets the program's tables and files, the report and "
                                                              "run/ (its working directory)")
    program_run_options(rounds_)
    rounds_.add_argument("--rounds", type=int, default=1, metavar="K")

    levels = commands.add_parser("frame-levels", help="the two levels of a phase's frame time in the cases of "
                                                      "scripts/frame_levels.sh", formatter_class=UsageFormatter)
    levels.add_argument("levels_dir", metavar="LEVELS_DIR")
    levels.add_argument("--phase", type=int, default=70)

    trial = commands.add_parser("trial-summary", help="the figures of scripts/precision_trial.sh from its directory",
                                formatter_class=UsageFormatter)
    trial.add_argument("trial_dir", metavar="TRIAL_DIR")

    precision = command("precision", "print 'met' or 'short', the rounds done, the rounds every ratio "
                                     "needs for +-P%% and the minutes of phases they take")
    precision.add_argument("run", metavar="RUN")
    precision.add_argument("--percent", type=float, default=figures_of.DEFAULT_HALF_WIDTH_PERCENT, metavar="P")
    return top


def older_form(arguments):
    """The command lines before subcommands: RUN OUT, --compare [--paired] A B OUT, --merge OUT RUN..."""
    if arguments[:1] == ["--compare"]:
        return ["compare", *arguments[1:]]
    if arguments[:1] in (["--merge"], ["merge"]):
        return ["join", *arguments[1:]]
    if arguments and not arguments[0].startswith("-") and arguments[0] not in COMMANDS:
        return ["report", *arguments]
    return arguments


def write_text(path, text):
    with open(path, "w") as out:
        out.write(text)


def report(options):
    try:
        run = runs.load_run(options.run, options.tables)
    except (OSError, ValueError, KeyError) as problem:
        print(f"cannot read {options.run}: {problem}", file=sys.stderr)
        return 1
    if not run.phases:
        print(f"no results found in {options.run}", file=sys.stderr)
        return 1
    rng = np.random.default_rng(statistics.SEED)
    intervals = {phase.key: statistics.phase_interval(phase, rng) for phase in run.phases}
    figures = figures_of.run_figures(run, rng, options.precision)
    os.makedirs(options.output, exist_ok=True)
    runs.write_csv(os.path.join(options.output, "results.csv"), tables.RESULTS_COLUMNS,
                   tables.results_rows(run.phases, intervals, run.paired))
    runs.write_csv(os.path.join(options.output, "ratios.csv"),
                   tables.ratios_columns(options.precision, run.paired, run.paired and len(run.runs_blocks) > 1),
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


def join(options):
    problem = runs.join_runs(options.output, options.runs)
    if problem:
        print(f"cannot join: {problem}", file=sys.stderr)
        return 1
    return 0


def trial_summary(options):
    from . import trial
    loads = {}
    path = os.path.join(options.trial_dir, "loads.txt")
    if os.path.exists(path):
        with open(path) as source:
            loads = dict(line.rstrip("\n").split(": ", 1) for line in source if ": " in line)
    text = trial.summary(options.trial_dir, loads)
    write_text(os.path.join(options.trial_dir, "precision_trial.txt"), text)
    print(text, end="")
    return 0


def passed_on(options):
    """--extended, each --mesh FILE and --rooms DIR as given: the program decides what they bring."""
    arguments = ["--extended"] if options.extended else []
    for building in options.mesh:
        arguments += ["--mesh", building]
    if options.rooms:
        arguments += ["--rooms", options.rooms]
    return arguments


def frame_levels(options):
    from . import levels
    text = levels.summary(options.levels_dir, options.phase)
    write_text(os.path.join(options.levels_dir, "frame_levels.txt"), text)
    print(text, end="")
    return 0


def measure(options):
    import time
    from . import precision_run
    os.makedirs(options.output, exist_ok=True)
    options.phases_text = options.phases
    options.passed_on = passed_on(options)
    options.rule = stopping.Rule(stopping.PRECISION, options.precision) if options.precision else \
        stopping.Rule(stopping.SETTLED)
    options.started = options.started or time.time()
    precision = options.precision or figures_of.DEFAULT_HALF_WIDTH_PERCENT

    def write_report(output):
        report(argparse.Namespace(run=output, output=output, tables=None, precision=precision))
        return os.path.join(output, "summary.txt")

    return precision_run.run(options, write_report)


def rounds(options):
    from . import rounds_run
    os.makedirs(options.output, exist_ok=True)
    options.passed_on = passed_on(options)
    status = rounds_run.run(options)
    if status != 0:
        return status
    return report(argparse.Namespace(run=options.output, output=options.output, tables=None,
                                     precision=figures_of.DEFAULT_HALF_WIDTH_PERCENT))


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
    return {"report": report, "compare": compare, "join": join, "precision": precision,
            "measure": measure, "rounds": rounds, "trial-summary": trial_summary,
            "frame-levels": frame_levels}[options.command](options)
