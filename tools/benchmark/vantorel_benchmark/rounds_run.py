"""A run of rounds: one program run of the chosen phases, each round every phase once, as
the program schedules them; it ends by itself after the last phase.

The program runs in run/ below the output folder, the one writer of its files; they are
copied up beside the report once it ends, or once it is stopped (a run cut short keeps
the phases it finished)."""
import os
import shutil
import sys
import time

from tqdm import tqdm

from . import runs
from .controller import TABLES, Stopped, driver, stop_on_signals

PROGRAM_FILES = ("Application.log", "Frames.csv", "Results.csv")
# Past the phases' own seconds, before the run counts as hung.
GRACE_SECONDS = 120
POLL_SECONDS = 1.0


def copy_up(work, output, names):
    for name in names:
        source = os.path.join(work, name)
        if os.path.exists(source):
            shutil.copy(source, os.path.join(output, name))


def run(options):
    """options: program, run_dir, ogre_cfg, phases, rounds, passed_on, output. The program's
    exit status (3: results could not be written) is passed on."""
    stop_on_signals()
    work = os.path.join(options.output, "run")
    command = [options.program, "--phases", options.phases, "--rounds", str(options.rounds), *options.passed_on]
    try:
        program = driver.launch(command, work, driver.NO_DIALOG, prepare_from=options.run_dir,
                                ogre_cfg=options.ogre_cfg)
    except driver.LaunchFailed as problem:
        copy_up(work, options.output, PROGRAM_FILES + TABLES)
        if problem.status is None:
            print(f"the program did not start: {problem}", file=sys.stderr)
            return 1
        # It ended before its window (a malformed option, say): its stderr, and its status.
        sys.stderr.write(problem.stderr())
        print(f"the program exited with status {problem.status}", file=sys.stderr)
        return problem.status or 1
    with program:
        try:
            # The program wrote its tables as it started: they say how long the phases take.
            chosen = runs.read_phase_rows(os.path.join(work, runs.CHOSEN_PHASES))
            seconds = round(sum(row.seconds for row in chosen) * options.rounds)
            print(f"{len(chosen)} phases x {options.rounds} rounds, {seconds // 60}:{seconds % 60:02d} of phases",
                  file=sys.stderr)
            begun = time.time()
            with tqdm(total=seconds, unit="s", file=sys.stderr, mininterval=0.5 if sys.stderr.isatty() else 60,
                      desc="phases", bar_format="{l_bar}{bar}| {n:.0f}/{total:.0f} s [{elapsed}<{remaining}]") as bar:
                while program.process.poll() is None:
                    elapsed = time.time() - begun
                    if elapsed > seconds + GRACE_SECONDS:
                        raise driver.DriverError(f"the program still runs after {elapsed:.0f} s")
                    bar.update(min(elapsed, seconds) - bar.n)
                    time.sleep(POLL_SECONDS)
        except (Stopped, driver.DriverError) as problem:
            program.stop()  # a benchmark asked to stop writes what it measured
            copy_up(work, options.output, PROGRAM_FILES + TABLES)
            if isinstance(problem, Stopped):
                return 130
            print(f"the program did not run to its end: {problem}", file=sys.stderr)
            return 1
    copy_up(work, options.output, PROGRAM_FILES + TABLES)
    if program.process.returncode != 0:
        sys.stderr.write(program.stderr())
        print(f"the program exited with status {program.process.returncode}", file=sys.stderr)
        return program.process.returncode
    if not os.path.exists(os.path.join(options.output, runs.RESULTS)):
        print("the program wrote no Results.csv", file=sys.stderr)
        return 1
    print(f"measured in {time.time() - begun:.0f} s", file=sys.stderr)
    return 0
