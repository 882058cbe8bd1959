"""Where a measuring program run's start goes, part by part: the engine up to its
configuration dialog, the dialog answered by the driver, the window, and the warm-up of
every phase up to the first counted block. Starts with and without the dialog take turns,
so a load that comes and goes weighs on both alike."""
import os
import subprocess
import time

import numpy as np

from . import pairs
from .controller import driver

PARTS = ("to the dialog", "the dialog answered", "to the window", "warm-up to the first block")


def one_start(options, work, with_dialog):
    """{part: seconds} of one start, then the program is stopped."""
    driver.prepare_work_dir(options.run_dir, work, options.ogre_cfg)
    command = [options.program, "--phases", options.phases, "--paired", "--block-seconds",
               f"{options.block_seconds:g}", *([] if with_dialog else ["--no-dialog"]), *options.passed_on]
    launched = time.monotonic()
    process = subprocess.Popen(command, cwd=work, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, text=True, start_new_session=True)
    times = {}
    try:
        if with_dialog:
            driver.wait_for_window(driver.DIALOG_TITLE, process)
            times[PARTS[0]] = time.monotonic() - launched
            driver.answer_dialog(process, driver.DIALOG_ACCEPT)
            times[PARTS[1]] = time.monotonic() - launched - times[PARTS[0]]
        shown = time.monotonic()
        driver.wait_for_window(driver.WINDOW_TITLE, process)
        times[PARTS[2]] = time.monotonic() - (shown if with_dialog else launched)
        window = time.monotonic()
        reader = pairs.BlockReader(os.path.join(work, pairs.BLOCKS))
        while not reader.new_blocks():
            time.sleep(0.02)
        # The first block's own settle and count are no start-up.
        times[PARTS[3]] = time.monotonic() - window - options.block_seconds - pairs.SETTLE_SECONDS
    finally:
        driver.stop_program(process)
    return times


def summary(options):
    """Text: each part's median and range over the starts of each kind."""
    found = {True: [], False: []}
    for turn in range(options.starts):
        for with_dialog in (True, False):
            found[with_dialog].append(one_start(options, os.path.join(options.output, f"start-{turn}"), with_dialog))
    lines = [f"{options.starts} starts of each kind, taking turns ({options.phases}):"]
    for with_dialog, starts in found.items():
        lines.append("  with the dialog:" if with_dialog else "  with --no-dialog:")
        totals = []
        for part in PARTS:
            seconds = [start[part] for start in starts if part in start]
            if seconds:
                lines.append(f"    {part}: {np.median(seconds):.2f} s ({min(seconds):.2f} to {max(seconds):.2f})")
        totals = [sum(start.values()) for start in starts]
        lines.append(f"    in all: {np.median(totals):.2f} s ({min(totals):.2f} to {max(totals):.2f})")
    return "\n".join(lines) + "\n"
