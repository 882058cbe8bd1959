"""Starting the real VantorelDemo on the X server in $DISPLAY and driving it like a person:
xdotool for the mouse and keys, ImageMagick for screenshots and their statistics."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path

# The tests run from the build's run directory, next to the executable and its media.
RUN_DIR = Path.cwd()
EXECUTABLE = RUN_DIR / "VantorelDemo"
WINDOW_TITLE = "Vantorel Demo"
DIALOG_TITLE = "Rendering Settings"
ERROR_BOX_TITLE = "An exception has occured!"
# OgreBites' X11 dialog is 500 x 380 with its buttons at the bottom right.
DIALOG_ACCEPT = (447, 353)
DIALOG_CANCEL = (375, 353)


def require_display():
    if not os.environ.get("DISPLAY"):
        raise RuntimeError("DISPLAY is not set: run the end-to-end tests through scripts/test.sh")


def make_scratch_dir(with_resources_cfg=True, linked_files=False):
    """A working directory of its own: fresh ogre.cfg, no old screenshots or logs.
    With linked_files the media are linked file by file, so a test may remove one."""
    directory = Path(tempfile.mkdtemp(prefix="vantorel_e2e_"))
    names = ["plugins.cfg", "ogre.cfg"] + (["resources.cfg"] if with_resources_cfg else [])
    for name in names:
        shutil.copy(RUN_DIR / name, directory / name)
    for media in ("media", "generated"):
        if not linked_files:
            (directory / media).symlink_to(RUN_DIR / media)
            continue
        for source in (RUN_DIR / media).rglob("*"):
            if source.is_file():
                target = directory / source.relative_to(RUN_DIR)
                target.parent.mkdir(parents=True, exist_ok=True)
                target.symlink_to(source)
    return directory


def remove_scratch_dir(directory):
    shutil.rmtree(directory, ignore_errors=True)


def start_program(directory, arguments=()):
    require_display()
    with open(directory / "stdout.txt", "w") as stdout, open(directory / "stderr.txt", "w") as stderr:
        return subprocess.Popen([str(EXECUTABLE), *arguments], cwd=directory, stdout=stdout, stderr=stderr,
                                stdin=subprocess.DEVNULL, start_new_session=True)


def stop_program(process):
    """Kills what is left of the program, with the processes of its error box."""
    for group_or_process in [-process.pid] + session_processes(process):
        try:
            os.kill(group_or_process, signal.SIGKILL)
        except ProcessLookupError:
            pass
    process.wait()


def session_processes(process):
    """Processes still alive in the program's session (it is started as a session of
    its own), such as a message box's child."""
    alive = []
    for stat in Path("/proc").glob("[0-9]*/stat"):
        try:
            fields = stat.read_text().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue
        # After the command name: state, parent, process group, session.
        if int(fields[3]) == process.pid and fields[0] != "Z":
            alive.append(int(stat.parent.name))
    return alive


def program_windows():
    """Shown windows of the program: render window, dialog or error box."""
    return [window for title in (WINDOW_TITLE, DIALOG_TITLE, ERROR_BOX_TITLE) for window in find_windows(title)]


def wait_until_nothing_left(process, timeout):
    """True once the program has ended and left no process and no window, within timeout seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if process.poll() is not None and not session_processes(process) and not program_windows():
            return True
        time.sleep(0.1)
    return False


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


def xdotool(*arguments):
    result = subprocess.run(["xdotool", *map(str, arguments)], capture_output=True, text=True)
    return result.stdout.strip()


def is_viewable(window):
    result = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True)
    return "Map State: IsViewable" in result.stdout


def find_windows(title):
    """Shown top-level windows whose title is exactly title. xwininfo, not xdotool's
    search: SDL's error box has only UTF-8 titles, which xdotool does not match."""
    result = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True)
    pattern = re.compile(r'^\s*(0x[0-9a-f]+) "' + re.escape(title) + r'":')
    windows = [match.group(1) for match in map(pattern.match, result.stdout.splitlines()) if match]
    return [window for window in windows if is_viewable(window)]


def wait_for_window(title, process, timeout=60):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        windows = find_windows(title)
        if windows:
            return windows[0]
        if process.poll() is not None:
            raise AssertionError(f"the program exited ({process.returncode}) before a window '{title}' appeared")
        time.sleep(0.25)
    raise AssertionError(f"no window '{title}' after {timeout} s")


def click_in_window(window, position):
    xdotool("mousemove", "--sync", "--window", window, position[0], position[1])
    xdotool("click", "1")


def answer_dialog(process, button, timeout=60):
    """Clicks the button until the dialog goes: a busy machine may map the dialog
    before it draws and listens to its buttons."""
    dialog = wait_for_window(DIALOG_TITLE, process)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        time.sleep(0.5)
        if process.poll() is not None or not find_windows(DIALOG_TITLE):
            return
        click_in_window(dialog, button)
        for _ in range(20):
            if process.poll() is not None or not find_windows(DIALOG_TITLE):
                return
            time.sleep(0.1)
    raise AssertionError(f"the configuration dialog is still open after {timeout} s")


def press_key(window, key, hold=0.3):
    """Holds the key long enough for a key polled once a frame to see it down."""
    xdotool("windowfocus", "--sync", window)
    xdotool("keydown", key)
    time.sleep(hold)
    xdotool("keyup", key)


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
