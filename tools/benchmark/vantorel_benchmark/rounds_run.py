"""A run of rounds: one program run of the chosen phases, each round every phase once, as
the program schedules them; it ends by itself after the last phase.

The program runs in run/ below the output folder, the one writer of its files; they are
copied up beside the report once it ends, or once it is stopped (a run cut short keeps
the phases it finished)."""
import os
import shutil
import signal
import subprocess
import sys
import time

from tqdm import tqdm

from . import runs
from .precision_run import TABLES, Stopped, driver, ended_early, on_signal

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
    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGINT, on_signal)
    work = os.path.join(options.output, "run")
    driver.prepare_work_dir(options.run_dir, work, options.ogre_cfg)
    command = [options.program, "--phases", options.phases, "--rounds", str(options.rounds), *options.passed_on]
    with open(os.path.join(work, "stdout.txt"), "w") as out, open(os.path.join(work, "stderr.txt"), "w") as err:
        process = subprocess.Popen(command, cwd=work, stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                   start_new_session=True)
    try:
        driver.answer_dialog(process, driver.DIALOG_ACCEPT)
        driver.wait_for_window(driver.WINDOW_TITLE, process)
        # The program wrote its tables as it started: they say how long the phases take.
        chosen = runs.read_phase_rows(os.path.join(work, runs.CHOSEN_PHASES))
        seconds = round(sum(row.seconds for row in chosen) * options.rounds)
        print(f"{len(chosen)} phases x {options.rounds} rounds, {seconds // 60}:{seconds % 60:02d} of phases",
              file=sys.stderr)
        begun = time.time()
        with tqdm(total=seconds, unit="s", file=sys.stderr, mininterval=0.5 if sys.stderr.isatty() else 60,
                  desc="phases", bar_format="{l_bar}{bar}| {n:.0f}/{total:.0f} s [{elapsed}<{remaining}]") as bar:
            while process.poll() is None:
                elapsed = time.time() - begun
                if elapsed > seconds + GRACE_SECONDS:
                    raise driver.DriverError(f"the program still runs after {elapsed:.0f} s")
                bar.update(min(elapsed, seconds) - bar.n)
                time.sleep(POLL_SECONDS)
    except (Stopped, driver.DriverError) as problem:
        early = ended_early(process, work)
        if early:
            print(str(early), file=sys.stderr)
            return early.status
        driver.stop(process.pid)  # a benchmark asked to stop writes what it measured
        process.wait()
        copy_up(work, options.output, PROGRAM_FILES + TABLES)
        if isinstance(problem, Stopped):
            return 130
        print(f"the program did not run to its end: {problem}", file=sys.stderr)
        return 1
    copy_up(work, options.output, PROGRAM_FILES + TABLES)
    if process.returncode != 0:
        sys.stderr.write(open(os.path.join(work, "stderr.txt")).read())
        print(f"the program exited with status {process.returncode}", file=sys.stderr)
        return process.returncode
    if not os.path.exists(os.path.join(options.output, runs.RESULTS)):
        print("the program wrote no Results.csv", file=sys.stderr)
        return 1
    print(f"measured in {time.time() - begun:.0f} s", file=sys.stderr)
    return 0
