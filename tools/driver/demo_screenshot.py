#!/usr/bin/env python3
"""The demo as a user sees it, without a person: starts the program in its run directory,
accepts the configuration dialog, lets it run a few seconds, saves a screenshot (Print
Screen), quits (Escape) and prints where the screenshot is. scripts/run.sh starts it when
there is no display of its own.

  demo_screenshot.py RUN_DIR [PROGRAM OPTIONS...]
"""
import sys
import time
from pathlib import Path

import vantorel_driver as driver

SCREENSHOT = "screenshot_1.png"
RUN_SECONDS = 5
WRITE_SECONDS = 10


def screenshot(run_dir, options):
    target = run_dir / SCREENSHOT
    target.unlink(missing_ok=True)
    with driver.launch([run_dir / "VantorelDemo", *options], run_dir) as program:
        print("The window is up; letting it run for a few seconds")
        time.sleep(RUN_SECONDS)
        program.press("Print")
        deadline = time.monotonic() + WRITE_SECONDS
        while not (target.exists() and target.stat().st_size > 0):
            if time.monotonic() > deadline:
                raise driver.DriverError("No screenshot was written")
            time.sleep(0.1)
        time.sleep(0.5)  # the rest of the file
        program.press("Escape")
        status = program.wait()
        if status != 0:
            raise driver.DriverError(f"the program exited with status {status}")
    print(f"Screenshot: {target}")


def main(arguments):
    if not arguments:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    run_dir = Path(arguments[0]).resolve()
    try:
        screenshot(run_dir, arguments[1:])
    except driver.DriverError as problem:
        print(problem, file=sys.stderr)
        print(f"The program's output is in {run_dir}/stdout.txt and stderr.txt; the last lines:", file=sys.stderr)
        print("\n".join((run_dir / "stderr.txt").read_text(errors="replace").splitlines()[-20:]), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
