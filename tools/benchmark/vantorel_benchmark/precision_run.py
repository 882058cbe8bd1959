"""A precision run: several short program runs, each measuring the ratios of the chosen
phases in paired blocks, until the stopping rule says every ratio is answered over the
runs, or the time is up.

A program run is one draw: its pairs give its value of each ratio, and the interval is
a t interval over the runs (draws.py). Each run stands in a folder of its own (run-1, run-2, ...)
where the program is the one writer of its files (Blocks.csv, Frames.csv, Application.log
and the tables it writes at start); runs.txt names them. This side reads Blocks.csv as
each block ends and tells the program on its stdin which ratios to measure next
("measure ROW...") and when to stop ("stop"). Closing that pipe stops it too, so a
controller that dies leaves no benchmark running."""
import os
import random
import shutil
import shlex
import subprocess
import sys
import time

from tqdm import tqdm

from . import draws, pairs, runs, statistics, stopping
from .controller import TABLES, Stopped, driver, stop_on_signals

POLL_SECONDS = 0.25
# Until a run has shown them: a program run's start-up (dialog, window, the one-frame
# warm-up; at most 1.1 s on two cores here, docs/program-start.md), and the wall seconds
# of a block beyond its planned ones (the switch).
START_UP_SECONDS = 2.0
SWITCH_SECONDS = 0.4
STOP_GRACE_SECONDS = 60.0
METHOD = statistics.OVER_RUNS_METHOD


class ProgramFailed(Exception):
    """The program ended with an error status, or did not start."""

    def __init__(self, text, status=1):
        super().__init__(text)
        self.status = status


def paired_rows(table_ratios, phases):
    """Rows of the ratios the program measures: both phases among the chosen ones, as it chooses them."""
    return [row for row, ratio in enumerate(table_ratios) if ratio.numerator in phases and ratio.denominator in phases]


def complete_pairs(blocks, row):
    sides = {}
    for block in blocks:
        if block.ratio == row:
            sides.setdefault(block.pair, set()).add(block.phase)
    return sum(len(phases) == 2 for phases in sides.values())


def stop_program(process, control):
    """Asks the program to stop after its block and waits; SIGTERM then SIGKILL if it does not."""
    try:
        control.write("stop\n")
        control.flush()
        control.close()
    except (BrokenPipeError, ValueError):
        pass
    try:
        process.wait(STOP_GRACE_SECONDS)
    except subprocess.TimeoutExpired:
        driver.stop(process.pid)
        process.wait()


class ProgramRun:
    """One program run of paired blocks until each ratio has its pairs. Its times: start-up
    (from the launch to the end of its first block, less that block) and the wall seconds
    of its pairs once it measures."""

    def __init__(self, options, index, work):
        self.options, self.index, self.work = options, index, work
        self.blocks, self.arrivals = [], []
        self.launched = None

    def command(self, seconds_left):
        options = self.options
        # Where this run's places start round the path: its own, so runs stand at other places.
        shift = random.random()
        # A measuring run starts from the saved configuration: no dialog to answer.
        return [options.program, "--no-dialog", "--phases", options.phases_text, "--paired", "--block-seconds",
                f"{options.block_seconds:g}", "--settle-seconds", f"{options.settle_seconds:g}",
                "--path-shift", f"{shift:.6f}", "--max-seconds", f"{max(1, seconds_left) + 60:.0f}",
                *options.passed_on]

    def start(self, seconds_left):
        self.launched = time.time()
        try:
            self.process = driver.launch(self.command(seconds_left), self.work, driver.NO_DIALOG,
                                         prepare_from=self.options.run_dir, ogre_cfg=self.options.ogre_cfg,
                                         stdin=subprocess.PIPE).process
        except driver.LaunchFailed as problem:
            self.process = problem.process  # ended, or killed by the launch
            if problem.status is None:
                raise ProgramFailed(f"the program did not start: {problem}") from problem
            sys.stderr.write(problem.stderr())
            raise ProgramFailed(f"the program exited with status {problem.status}", problem.status or 1) from problem

    def tables(self):
        return runs.read_tables(self.work)

    def measure(self, pairs_of_rows, bar):
        """Blocks until every row has its pairs, narrowing the program to the rows still short."""
        self.say("measure " + " ".join(map(str, sorted(pairs_of_rows))))
        reader = pairs.BlockReader(os.path.join(self.work, pairs.BLOCKS))
        measuring = sorted(pairs_of_rows)
        while self.process.poll() is None:
            new = reader.new_blocks()
            if not new:
                time.sleep(POLL_SECONDS)
                continue
            self.arrivals += [time.time()] * len(new)
            self.blocks += new
            bar.update(len(new))
            short = [row for row, wanted in sorted(pairs_of_rows.items()) if complete_pairs(self.blocks, row) < wanted]
            if not short:
                break
            if short != measuring:
                measuring = short
                self.say("measure " + " ".join(map(str, short)))
        self.finish()

    def say(self, line):
        try:
            self.process.stdin.write(line + "\n")
            self.process.stdin.flush()
        except (BrokenPipeError, ValueError):
            pass

    def finish(self):
        stop_program(self.process, self.process.stdin)
        status = self.process.returncode
        if status:
            sys.stderr.write(open(os.path.join(self.work, "stderr.txt")).read())
            raise ProgramFailed(f"the program exited with status {status}", status)

    def start_up_seconds(self):
        if not self.arrivals:
            return None
        planned = self.options.settle_seconds + self.options.block_seconds
        return max(0.0, self.arrivals[0] - self.launched - planned)

    def pair_seconds(self):
        if len(self.arrivals) < 3:
            return None
        return 2 * (self.arrivals[-1] - self.arrivals[0]) / (len(self.arrivals) - 1)


class Clock:
    """What program runs have cost so far, for the plan of the next."""

    def __init__(self, options):
        self.start_ups = []
        self.pairs = []
        self.planned_pair = 2 * (options.settle_seconds + options.block_seconds + SWITCH_SECONDS)

    def add(self, run):
        if run.start_up_seconds() is not None:
            self.start_ups.append(run.start_up_seconds())
        if run.pair_seconds() is not None:
            self.pairs.append(run.pair_seconds())

    def start_up(self):
        return max(self.start_ups) if self.start_ups else START_UP_SECONDS

    def pair(self):
        return max(self.pairs[-3:]) if self.pairs else self.planned_pair


def write_run_list(output, works):
    with open(os.path.join(output, runs.JOINED), "w") as out:
        out.write("".join(os.path.basename(work) + "\n" for work in works))


def measured_ratios(runs_blocks, table_ratios, rows):
    over_runs = draws.ratios_over_runs(runs_blocks, table_ratios, rows)
    return {row: (over_runs[row], table_ratios[row].goal) for row in rows}


def progress_text(measured, rule, open_rows):
    widths = [ratio.half_width_percent() for ratio, _ in measured.values() if ratio.half_width_percent()]
    text = f"{len(open_rows)} open"
    if widths and rule.mode == stopping.PRECISION:
        text += f", widest +-{max(widths):.1f}%"
    return text


def next_plan(options, measured, seconds_left, clock):
    return stopping.plan_next_run(measured, options.rule, seconds_left, clock.start_up(), clock.pair())


def run(options, report):
    """options: program, run_dir, ogre_cfg, phases_text, passed_on (--extended, --mesh FILE,
    --rooms DIR as given), rule, max_minutes, block_seconds, settle_seconds, output, started
    (epoch seconds of the command). report(output) writes the report and returns its
    summary path."""
    stop_on_signals()
    output = options.output
    deadline = options.started + options.max_minutes * 60
    clock = Clock(options)
    runs.write_csv(os.path.join(output, pairs.BLOCK_OPTIONS), ["block_seconds", "settle_seconds"],
                   [[f"{options.block_seconds:g}", f"{options.settle_seconds:g}"]])
    works, runs_blocks, rows, table_ratios = [], [], None, None
    plan_pairs, plan = None, None
    bar = tqdm(total=None, unit="block", file=sys.stderr, dynamic_ncols=True,
               mininterval=0.5 if sys.stderr.isatty() else 30, desc="blocks")
    current = None
    try:
        while True:
            index = len(works) + 1
            current = ProgramRun(options, index, os.path.join(output, f"run-{index}"))
            works.append(current.work)
            write_run_list(output, works)
            current.start(deadline - time.time())
            if rows is None:
                # The program wrote its tables as it started: the building is read once a run.
                _, table_ratios = current.tables()
                for table in TABLES:
                    shutil.copy(os.path.join(current.work, table), os.path.join(output, table))
                chosen = [row.number for row in runs.read_phase_rows(os.path.join(output, runs.CHOSEN_PHASES))]
                rows = paired_rows(table_ratios, chosen)
                if not rows:
                    current.finish()
                    print("no ratio has both its phases among the chosen ones", file=sys.stderr)
                    return 1
                plan = next_plan(options, measured_ratios([], table_ratios, rows), deadline - time.time(), clock)
                plan_pairs = plan.pairs
            current.measure(plan_pairs, bar)
            clock.add(current)
            runs_blocks.append(current.blocks)
            current = None
            measured = measured_ratios(runs_blocks, table_ratios, rows)
            plan = next_plan(options, measured, deadline - time.time(), clock)
            bar.set_postfix_str(f"{len(runs_blocks)} runs, " + progress_text(measured, options.rule, plan.pairs))
            if plan.stop:
                break
            plan_pairs = plan.pairs
    except (Stopped, ProgramFailed) as problem:
        bar.close()
        if current is not None and current.process.poll() is None:
            stop_program(current.process, current.process.stdin)
        if isinstance(problem, ProgramFailed):
            print(str(problem), file=sys.stderr)
            return problem.status
        print("stopped; every block measured so far is in the program runs' Blocks.csv under " + output,
              file=sys.stderr)
        return 130
    bar.close()
    summary = report(output)
    measured = measured_ratios(runs_blocks, table_ratios, rows)
    lines = stop_lines(plan, measured, table_ratios, options, runs_blocks, clock)
    with open(summary, "a") as out:
        out.write("\n".join(lines) + "\n")
    print("\n".join(lines))
    return 0


def minutes(seconds):
    return max(1, round(seconds / 60))


def command_for(rule, options):
    what = f"--precision {rule.percent:g}" if rule.mode == stopping.PRECISION else "--until settled"
    return f"bash scripts/benchmark.sh --phases {options.phases_text}" + \
        "".join(" " + shlex.quote(argument) for argument in options.passed_on) + f" {what}"


def estimate_line(rule, measured, options, clock):
    """The command that would answer every ratio by the rule, and about how long it takes."""
    command = command_for(rule, options)
    # A new precision run starts again from nothing: every run it takes, at the spreads seen.
    needed = [stopping.runs_needed(ratio, goal, rule) for ratio, goal in measured.values()]
    if None in needed:
        why = "a ratio sits on its goal" if rule.mode == stopping.SETTLED else \
            f"fewer than 2 program runs, or more than {draws.MAX_RUNS_ESTIMATED} needed"
        return f"{rule.describe()}: {command} (how long cannot be told: {why})"
    seconds = stopping.seconds_of_runs(needed, clock.start_up(), clock.pair())
    return f"{rule.describe()}: {command} (about {minutes(seconds)} minutes)"


def verdict_text(ratio, goal, rule):
    """Its goal's verdict, and why it is not answered yet when it is not."""
    interval = ratio.interval()
    verdict = statistics.UNDECIDED if interval is None else statistics.verdict_on_goal(ratio.value, interval, goal)
    if stopping.runs_ratio_done(ratio, goal, rule):
        return verdict
    if ratio.runs < draws.MIN_RUNS:
        why = f"fewer than {draws.MIN_RUNS} program runs"
    else:
        why = "too wide" if rule.mode == stopping.PRECISION else "its interval holds the goal"
    return f"{verdict}; not answered: {why}"


def answer_lines(measured, table_ratios, rule):
    """One line a ratio: its value, its interval (none before two runs), its goal and verdict."""
    width = max(len(table_ratios[row].name) for row in measured)
    lines = [f"  {'ratio':<{width}}  {'value':>7}  {'95 % interval':<17} {'+-':>7}  {'goal':<7} verdict"]
    for row, (ratio, goal) in sorted(measured.items()):
        name = table_ratios[row].name
        if not ratio.runs:
            lines.append(f"  {name:<{width}}  {'n/a':>7}  {'':<17} {'':>7}  >= {goal:<4g} not measured")
            continue
        interval = ratio.interval()
        shown = f"[{interval[0]:.3f}, {interval[1]:.3f}]" if interval else "none yet"
        width_text = f"{ratio.half_width_percent():.1f} %" if interval else ""
        verdict = verdict_text(ratio, goal, rule)
        lines.append(f"  {name:<{width}}  {ratio.value:>7.3f}  {shown:<17} {width_text:>7}  >= {goal:<4g} {verdict}")
    return lines


def stop_lines(plan, measured, table_ratios, options, runs_blocks, clock):
    elapsed = time.time() - options.started
    rule = options.rule
    block_count = sum(len(blocks) for blocks in runs_blocks)
    pair_count = sum(ratio.pairs for ratio, _ in measured.values())
    answered = sum(stopping.runs_ratio_done(ratio, goal, rule) for ratio, goal in measured.values())
    if plan is not None and plan.reason == stopping.MET:
        head = f"The answer: {rule.describe()}, in {elapsed / 60:.1f} minutes"
    else:
        head = (f"Not answered in the time limit of {options.max_minutes:g} minutes: {answered} of {len(measured)} "
                f"ratios answered ({rule.describe()})")
    lines = [head + f" ({len(runs_blocks)} program runs, {pair_count} pairs, {block_count} blocks, {elapsed:.0f} s)",
             *answer_lines(measured, table_ratios, rule),
             f"  intervals: {METHOD}",
             f"  a program run started in {clock.start_up():.1f} s at most; a pair took {clock.pair():.2f} s",
             f"  chart: {os.path.join(options.output, 'benchmark.png')}; every figure: "
             f"{os.path.join(options.output, 'summary.txt')}, ratios.csv, results.csv; each program run's files in "
             "run-1, run-2, ..."]
    if plan is not None and plan.reason != stopping.MET and plan.runs_asked is not None:
        lines.append(f"  the estimate asked for {plan.runs_asked} more program runs of about "
                     f"{plan.seconds_next:.0f} s each")
    for other in (stopping.Rule(stopping.PRECISION, rule.percent if rule.mode == stopping.PRECISION else 5.0),
                  stopping.Rule(stopping.SETTLED)):
        if not all(stopping.runs_ratio_done(ratio, goal, other) for ratio, goal in measured.values()):
            lines.append(estimate_line(other, measured, options, clock))
    return lines
