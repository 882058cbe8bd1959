"""Starting the real VantorelDemo on the X server in $DISPLAY and driving it like a person:
the program driver (tools/driver) for its lifecycle, windows, dialog and keys, ImageMagick
for screenshots and their statistics."""

import csv
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "driver"))
from vantorel_driver import (ACCEPT, CANCEL, DIALOG_TITLE, ERROR_BOX_TITLE, NO_DIALOG, UNANSWERED,  # noqa: E402,F401
                             WINDOW_TITLE, find_windows, prepare_work_dir, press_key, program_windows,
                             session_processes, wait_for_window, wait_until_nothing_left)
import vantorel_driver  # noqa: E402

# The tests run from the build's run directory, next to the executable and its media.
RUN_DIR = Path.cwd()
EXECUTABLE = RUN_DIR / "VantorelDemo"
# The catalogue's 29 materials and F5's phases, 92 then one for each of them: fixed, and
# the first of the extended phases.
CATALOGUE_MATERIALS = 29
FIXED_PHASES = 92 + CATALOGUE_MATERIALS
MATERIALS_TEST = "Different materials"


def listing(*arguments, env=None):
    """The rows of one of the program's CSV listings (--list-phases, --list-ratios), as dicts."""
    return listing_with_header(*arguments, env=env)[1]


def listing_with_header(*arguments, env=None):
    """A listing's header line, and its rows as dicts."""
    result = subprocess.run([str(EXECUTABLE), *arguments], cwd=RUN_DIR, capture_output=True, text=True, env=env,
                            timeout=60)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(arguments)} ended with {result.returncode}: {result.stderr}")
    lines = result.stdout.splitlines()
    return lines[0], list(csv.DictReader(lines))


def catalogue_materials(*arguments):
    """The materials in the order the material keys step through them: the phases of the set
    'materials' measure each once, in that order."""
    return [row["material"] for row in listing(*arguments, "--list-phases", "materials")]


def exported_forms():
    """The forms --export writes, in its order: the fully textured rooms, then every row after the 29."""
    return ["VT_DiffuseCube_FullyTexturedRooms", *catalogue_materials("--extended")[CATALOGUE_MATERIALS:]]


def extended_forms(*arguments):
    """The extended catalogue's own forms: after the 29, neither a facade-following copy nor one
    keeping the program's rooms beside a room set."""
    return [name for name in catalogue_materials("--extended", *arguments)[CATALOGUE_MATERIALS:]
            if not name.endswith(("_FollowingFacade", "_GeneratedRooms"))]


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


def launch(directory, arguments=(), dialog=ACCEPT, executable=EXECUTABLE, **options):
    """The program in the scratch directory, launched by the driver (its dialog accepted and
    its window found unless asked otherwise)."""
    require_display()
    return vantorel_driver.launch([executable, *arguments], directory, dialog, **options)


def watch_until_exit(program, titles, timeout=30):
    """Waits for the program to end; returns its status (None if it did not) and which
    of the window titles were shown meanwhile."""
    seen = set()
    deadline = time.monotonic() + timeout
    while program.process.poll() is None and time.monotonic() < deadline:
        seen.update(title for title in titles if find_windows(title))
        time.sleep(0.1)
    return program.process.poll(), seen


def dismiss_box(program, box, tries=10):
    """Presses Return on a message box until the program ends; returns its status."""
    for _ in range(tries):
        press_key(box, "Return", hold=0.1)
        status = program.wait(timeout=3)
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
