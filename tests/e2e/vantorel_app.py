"""Starting the real VantorelDemo on the X server in $DISPLAY and driving it like a person:
the program driver (tools/driver) for its windows, dialog and keys, ImageMagick for
screenshots and their statistics."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "driver"))
from vantorel_driver import (DIALOG_ACCEPT, DIALOG_CANCEL, DIALOG_TITLE, ERROR_BOX_TITLE, WINDOW_TITLE,  # noqa: E402,F401
                             answer_dialog, click_in_window, find_windows, prepare_work_dir, press_key,
                             program_windows, session_processes, stop_program, wait_for_window,
                             wait_until_nothing_left, xdotool)

# The tests run from the build's run directory, next to the executable and its media.
RUN_DIR = Path.cwd()
EXECUTABLE = RUN_DIR / "VantorelDemo"


def require_display():
    if not os.environ.get("DISPLAY"):
        raise RuntimeError("DISPLAY is not set: run the end-to-end tests through scripts/test.sh")


def make_scratch_dir(with_resources_cfg=True, linked_files=False):
    """A working directory of its own: fresh ogre.cfg, no old screenshots or logs.
    With linked_files the media are linked file by file, so a test may remove one."""
    directory = Path(tempfile.mkdtemp(prefix="vantorel_e2e_"))
    return prepare_work_dir(RUN_DIR, directory, RUN_DIR / "ogre.cfg", with_resources_cfg, linked_files)


def remove_scratch_dir(directory):
    shutil.rmtree(directory, ignore_errors=True)


def start_program(directory, arguments=()):
    require_display()
    with open(directory / "stdout.txt", "w") as stdout, open(directory / "stderr.txt", "w") as stderr:
        return subprocess.Popen([str(EXECUTABLE), *arguments], cwd=directory, stdout=stdout, stderr=stderr,
                                stdin=subprocess.DEVNULL, start_new_session=True)


def wait_for_exit(process, timeout=30):
    """The exit status, or None if the program is still running after timeout seconds."""
    try:
        return process.wait(timeout)
    except subprocess.TimeoutExpired:
        return None


def watch_until_exit(process, titles, timeout=30):
    """Waits for the program to end; returns its status (None if it did not) and which
    of the window titles were shown meanwhile."""
    seen = set()
    deadline = time.monotonic() + timeout
    while process.poll() is None and time.monotonic() < deadline:
        seen.update(title for title in titles if find_windows(title))
        time.sleep(0.1)
    return process.poll(), seen


def dismiss_box(process, box, tries=10):
    """Presses Return on a message box until the program ends; returns its status."""
    for _ in range(tries):
        press_key(box, "Return", hold=0.1)
        status = wait_for_exit(process, timeout=3)
        if status is not None:
            return status
    return None


def screenshot(window, path):
    subprocess.run(["import", "-window", window, str(path)], check=True, capture_output=True)
    return path


def image_size(path):
    result = subprocess.run(["identify", "-format", "%w %h", str(path)], check=True, capture_output=True,
                            text=True)
    width, height = result.stdout.split()
    return int(width), int(height)


def cropped(path, box):
    """The image, or only its box (x, y, width, height), as ImageMagick reads it."""
    if box is None:
        return str(path)
    x, y, width, height = box
    return f"{path}[{width}x{height}+{x}+{y}]"


def lit_share(path, centre_percent=100, threshold_percent=5, box=None):
    """Share of pixels brighter than the threshold, over the whole image, a box or a centred crop."""
    command = ["convert", cropped(path, box)]
    if centre_percent < 100:
        command += ["-gravity", "center", "-crop", f"{centre_percent}%x{centre_percent}%+0+0", "+repage"]
    command += ["-colorspace", "gray", "-threshold", f"{threshold_percent}%", "-format", "%[fx:mean]", "info:"]
    result = subprocess.run(command, check=True, capture_output=True, text=True)
    return float(result.stdout)


def changed_share(first, second, box=None, threshold_percent=10):
    """Share of pixels whose brightness differs by more than the threshold between two screenshots."""
    command = ["convert", cropped(first, box), cropped(second, box), "-compose", "difference", "-composite",
               "-colorspace", "gray", "-threshold", f"{threshold_percent}%", "-format", "%[fx:mean]", "info:"]
    result = subprocess.run(command, check=True, capture_output=True, text=True)
    return float(result.stdout)
