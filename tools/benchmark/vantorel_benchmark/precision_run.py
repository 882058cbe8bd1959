"""A precision run: one program run that measures the ratios of the chosen phases in
paired blocks until the stopping rule says every ratio is answered, or the time is up.

The program is the one writer of its files (Blocks.csv, Frames.csv, Application.log);
this side reads Blocks.csv as each block ends, decides, and tells the program on its
stdin which ratios to measure next ("measure ROW...") and when to stop ("stop"). Closing
that pipe stops it too, so a controller that dies leaves no benchmark running."""
import os
import shutil
import shlex
import signal
import subprocess
import sys
import time

from tqdm import tqdm

from . import pairs, runs, stopping

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "driver"))
import vantorel_driver as driver  # noqa: E402

PROGRAM_FILES = ("Blocks.csv", "Frames.csv", "Application.log")
POLL_SECONDS = 0.25
# Start-up of a program run (dialog, window, shaders, settle), for the estimates.
START_UP_SECONDS = 20.0
STOP_GRACE_SECONDS = 60.0


class Stopped(Exception):
    """SIGTERM or SIGINT reached the controller."""


def on_signal(number, frame):
    raise Stopped()


class BlockClock:
    """Wall seconds a block takes, switch included, from the times its lines arrived."""

    def __init__(self, settle, block):
        self.planned = settle + block
        self.arrivals = []

    def add(self, when, count):
        self.arrivals += [when] * count

    def seconds_per_block(self):
        if len(self.arrivals) < 3:
            return self.planned * 1.1
        gaps = (self.arrivals[-1] - self.arrivals[0]) / (len(self.arrivals) - 1)
        return max(gaps, self.planned)


def measured_ratios(blocks, table_ratios, rows):
    logs = pairs.paired_ratios(blocks, table_ratios)
    return {row: (logs.get(row, pairs.PairedRatio([])), table_ratios[row].goal) for row in rows}


def paired_rows(table_ratios, phases):
    """Rows of the ratios the program measures: both phases among the chosen ones, as it chooses them."""
    return [row for row, ratio in enumerate(table_ratios) if ratio.numerator in phases and ratio.denominator in phases]


def progress_text(decision, measured, rule):
    widths = [paired.half_width_percent() for paired, _ in measured.values() if paired.half_width_percent()]
    text = f"{len(decision.open_rows)} open"
    if widths and rule.mode == stopping.PRECISION:
        text += f", widest +-{max(widths):.1f}%"
    return text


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


def run(options, report):
    """options: program, run_dir, ogre_cfg, phases (numbers), phases_text, extended, rule,
    max_minutes, block_seconds, settle_seconds, output, started (epoch seconds of the command).
    report(output) writes the report and returns its summary path."""
    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGINT, on_signal)
    output = options.output
    work = os.path.join(output, "run")
    driver.prepare_work_dir(options.run_dir, work, options.ogre_cfg)
    _, table_ratios = runs.read_tables(output)
    rows = paired_rows(table_ratios, options.phases)
    if not rows:
        print("no ratio has both its phases among the chosen ones", file=sys.stderr)
        return 1
    deadline = options.started + options.max_minutes * 60
    command = [options.program, "--phases", options.phases_text, "--paired", "--block-seconds",
               f"{options.block_seconds:g}", "--settle-seconds", f"{options.settle_seconds:g}",
               "--max-seconds", f"{max(1, deadline - time.time()) + 60:.0f}", *options.extended]
    with open(os.path.join(work, "stdout.txt"), "w") as out, open(os.path.join(work, "stderr.txt"), "w") as err:
        process = subprocess.Popen(command, cwd=work, stdin=subprocess.PIPE, stdout=out, stderr=err, text=True,
                                   start_new_session=True)
    reader = pairs.BlockReader(os.path.join(work, pairs.BLOCKS))
    clock = BlockClock(options.settle_seconds, options.block_seconds)
    blocks, decision, measuring = [], None, list(rows)
    bar = tqdm(total=None, unit="block", file=sys.stderr, dynamic_ncols=True,
               mininterval=0.5 if sys.stderr.isatty() else 30, desc="blocks")
    try:
        driver.answer_dialog(process, driver.DIALOG_ACCEPT)
        driver.wait_for_window(driver.WINDOW_TITLE, process)
        while True:
            if process.poll() is not None:
                break
            new = reader.new_blocks()
            if new:
                clock.add(time.time(), len(new))
                blocks += new
                bar.update(len(new))
                measured = measured_ratios(blocks, table_ratios, rows)
                decision = stopping.decide(measured, options.rule, deadline - time.time(),
                                           clock.seconds_per_block())
                if decision.blocks_asked is not None:
                    bar.total = len(blocks) + min(decision.blocks_asked, decision.blocks_fit)
                bar.set_postfix_str(progress_text(decision, measured, options.rule))
                if decision.stop:
                    break
                if decision.open_rows != measuring:
                    measuring = decision.open_rows
                    process.stdin.write("measure " + " ".join(map(str, measuring)) + "\n")
                    process.stdin.flush()
            elif time.time() > deadline:
                decision = stopping.Decision(True, stopping.TIME, measuring)
                break
            time.sleep(POLL_SECONDS)
    except (Stopped, driver.DriverError) as problem:
        bar.close()
        stop_program(process, process.stdin)
        copy_program_files(work, output)
        if isinstance(problem, driver.DriverError):
            print(f"the program did not start: {problem}", file=sys.stderr)
            return 1
        print("stopped; every block measured so far is in " + os.path.join(output, pairs.BLOCKS), file=sys.stderr)
        return 130
    bar.close()
    status = process.poll()
    stop_program(process, process.stdin)
    copy_program_files(work, output)
    if status is not None and status != 0:
        sys.stderr.write(open(os.path.join(work, "stderr.txt")).read())
        print(f"the program exited with status {status}", file=sys.stderr)
        return status
    blocks = pairs.read_blocks(output)
    summary = report(output)
    measured = measured_ratios(blocks, table_ratios, rows)
    lines = stop_lines(decision, measured, table_ratios, options, len(blocks), clock.seconds_per_block())
    with open(summary, "a") as out:
        out.write("\n".join(lines) + "\n")
    print("\n".join(lines))
    return 0


def copy_program_files(work, output):
    for name in PROGRAM_FILES:
        source = os.path.join(work, name)
        if os.path.exists(source):
            shutil.copy(source, os.path.join(output, name))


def minutes(seconds):
    return max(1, round(seconds / 60))


def estimate_line(rule, measured, options, seconds_per_block):
    """The command that would answer every ratio by the rule, and about how long it takes."""
    asked = [stopping.pairs_asked(paired, goal, rule) for paired, goal in measured.values()]
    what = f"--precision {rule.percent:g}" if rule.mode == stopping.PRECISION else "--until settled"
    command = f"bash scripts/benchmark.sh --phases {options.phases_text}" + \
        "".join(" " + shlex.quote(argument) for argument in options.extended) + f" {what}"
    if None in asked:
        why = "a ratio sits on its goal" if rule.mode == stopping.SETTLED else \
            "no number of pairs would bring a ratio there at the spread seen"
        return f"{rule.describe()}: {command} (how long cannot be told: {why})"
    # A new run measures every ratio again from its first pair, in whole turns (A B, B A).
    total = 0
    for (paired, _), more in zip(measured.values(), asked):
        needed = max(paired.pairs + more, pairs.MIN_PAIRS)
        total += 2 * (needed + needed % 2)
    return f"{rule.describe()}: {command} (about {minutes(START_UP_SECONDS + total * seconds_per_block)} minutes)"


def stop_lines(decision, measured, table_ratios, options, block_count, seconds_per_block):
    elapsed = time.time() - options.started
    rule = options.rule
    pair_count = sum(paired.pairs for paired, _ in measured.values())
    if decision is not None and decision.reason == stopping.MET:
        why = rule.describe()
    else:
        why = f"the time limit of {options.max_minutes:g} minutes"
    lines = [f"precision: stopped by {why}, after {block_count} blocks ({pair_count} pairs) in 1 program run, "
             f"about {minutes(elapsed)} minutes ({elapsed:.0f} s)"]
    if decision is not None and decision.reason != stopping.MET:
        for row, (paired, goal) in sorted(measured.items()):
            if stopping.ratio_done(paired, goal, rule):
                continue
            name = table_ratios[row].name
            interval = paired.interval()
            if rule.mode == stopping.SETTLED and interval and interval[0] <= goal <= interval[1]:
                lines.append(f"  {name}: its interval [{interval[0]:.3f}, {interval[1]:.3f}] still holds its goal "
                             f"{goal:g} at the time limit" +
                             (" (it sits on its goal)" if stopping.pairs_asked(paired, goal, rule) is None else ""))
            else:
                width = paired.half_width_percent()
                lines.append(f"  {name}: not yet answered at the time limit" +
                             (f" (+-{width:.1f} % after {paired.pairs} pairs)" if width is not None else ""))
        if decision.blocks_asked is not None:
            lines.append(f"  the estimate asked for {decision.blocks_asked} more blocks; {decision.blocks_fit} fit "
                         "in the time left")
    for other in (stopping.Rule(stopping.PRECISION, rule.percent if rule.mode == stopping.PRECISION else 5.0),
                  stopping.Rule(stopping.SETTLED)):
        if not all(stopping.ratio_done(paired, goal, other) for paired, goal in measured.values()):
            lines.append(estimate_line(other, measured, options, seconds_per_block))
    return lines
