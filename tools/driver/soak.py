#!/usr/bin/env python3
"""Soak: complete F5 benchmark runs back to back in one program, its resident memory
sampled every few seconds into rss.csv (seconds since start, RSS in kB, event); the RSS at
the start of each run and at the end is printed. scripts/soak.sh starts it.

  soak.py RUN_DIR OUTPUT_DIR RUNS
"""
import csv
import io
import subprocess
import sys
import time
from pathlib import Path

import vantorel_driver as driver

SAMPLE_SECONDS = 10
# A busy machine gets this much longer than the phases' own seconds for each run.
RUN_GRACE_SECONDS = 120
FINISHED = "Finished benchmarking!"


def say(text):
    print(f"soak: {text}", file=sys.stderr)


def phase_seconds(program):
    """The seconds of every phase of the program's own table: one F5 run."""
    listing = subprocess.run([str(program), "--list-phases"], capture_output=True, text=True, check=True).stdout
    return sum(float(row["seconds"]) for row in csv.DictReader(io.StringIO(listing)))


def rss_kb(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    raise driver.DriverError("the program has no resident memory: it ended")


def finished_runs(work):
    log = work / "Application.log"
    return log.read_text(errors="replace").count(FINISHED) if log.exists() else 0


def soak(run_dir, output, runs):
    run_timeout = phase_seconds(run_dir / "VantorelDemo") + RUN_GRACE_SECONDS
    work = output / "run"
    started = time.time()
    samples = open(output / "rss.csv", "w")
    samples.write("seconds,rss_kb,event\n")

    def sample(pid, event=""):
        rss = rss_kb(pid)
        samples.write(f"{int(time.time() - started)},{rss},{event}\n")
        samples.flush()
        if event:
            say(f"{event}: RSS {rss // 1024} MB ({rss} kB)")

    say(f"samples into {output / 'rss.csv'}")
    with samples, driver.launch([run_dir / "VantorelDemo"], work, prepare_from=run_dir) as program:
        time.sleep(3)  # shaders compile and the first frames settle
        for run in range(1, runs + 1):
            sample(program.pid, f"start of run {run}")
            program.press("F5")
            run_started = time.time()
            next_sample = run_started + SAMPLE_SECONDS
            while finished_runs(work) < run:
                if program.process.poll() is not None:
                    raise driver.DriverError(f"the program exited during run {run}")
                if time.time() - run_started > run_timeout:
                    raise driver.DriverError(f"run {run} did not finish in {run_timeout:.0f} s")
                if time.time() >= next_sample:
                    sample(program.pid)
                    next_sample += SAMPLE_SECONDS
                time.sleep(1)
            time.sleep(2)  # the finished run is destroyed in the frame after its last phase
        sample(program.pid, "end")
        program.press("Escape")
        status = program.wait()
    if status != 0:
        raise driver.DriverError(f"the program exited with status {status}")
    say(f"done; {output / 'rss.csv'}")


def main(arguments):
    if len(arguments) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        soak(Path(arguments[0]), Path(arguments[1]), int(arguments[2]))
    except driver.DriverError as problem:
        say(str(problem))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
