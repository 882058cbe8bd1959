#!/usr/bin/env python3
"""Drives the real VantorelDemo on the X server in $DISPLAY, for the end-to-end tests and the
scripts alike: its working directory, finding its windows (xwininfo), accepting or cancelling
the configuration dialog, holding keys (xdotool), stopping it.

As a command, for the shell scripts:
  vantorel_driver.py work-dir RUN_DIR WORK_DIR OGRE_CFG
  vantorel_driver.py wait-window TITLE PID [SECONDS]     prints the window once it shows
  vantorel_driver.py wait-program-window PID [SECONDS]   the same for the program's own window
  vantorel_driver.py accept-dialog PID
  vantorel_driver.py press-key WINDOW KEY
  vantorel_driver.py stop PID [GRACE_SECONDS]            SIGTERM, then SIGKILL after the grace
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path

WINDOW_TITLE = "Vantorel Demo"
DIALOG_TITLE = "Rendering Settings"
ERROR_BOX_TITLE = "An exception has occured!"
# OgreBites' X11 dialog is 500 x 380 with its buttons at the bottom right.
DIALOG_ACCEPT = (447, 353)
DIALOG_CANCEL = (375, 353)


class DriverError(AssertionError):
    """The program did not do what the driver waited for."""


def running(process):
    """process: a subprocess.Popen, or the id of a process another program started (a
    child that ended and was not waited for yet counts as ended)."""
    if not isinstance(process, int):
        return process.poll() is None
    try:
        state = Path(f"/proc/{process}/stat").read_text().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return False
    return state not in ("Z", "X")


def exit_text(process):
    return f" ({process.returncode})" if not isinstance(process, int) else ""


def prepare_work_dir(run_dir, work_dir, ogre_cfg, with_resources_cfg=True, linked_files=False):
    """A fresh working directory for one run: the run directory's plugin (and resource) lists,
    the given ogre.cfg, and its media linked. With linked_files the media are linked file by
    file, so a test may remove one."""
    run_dir, work_dir = Path(run_dir), Path(work_dir)
    shutil.rmtree(work_dir, ignore_errors=True)
    work_dir.mkdir(parents=True)
    for name in ["plugins.cfg"] + (["resources.cfg"] if with_resources_cfg else []):
        shutil.copy(run_dir / name, work_dir / name)
    shutil.copy(ogre_cfg, work_dir / "ogre.cfg")
    for media in ("media", "generated"):
        if not linked_files:
            (work_dir / media).symlink_to(run_dir / media)
            continue
        for source in (run_dir / media).rglob("*"):
            if source.is_file():
                target = work_dir / source.relative_to(run_dir)
                target.parent.mkdir(parents=True, exist_ok=True)
                target.symlink_to(source)
    return work_dir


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
        if not running(process):
            raise DriverError(f"the program exited{exit_text(process)} before a window '{title}' appeared")
        time.sleep(0.25)
    raise DriverError(f"no window '{title}' after {timeout} s")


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
        if not running(process) or not find_windows(DIALOG_TITLE):
            return
        click_in_window(dialog, button)
        for _ in range(20):
            if not running(process) or not find_windows(DIALOG_TITLE):
                return
            time.sleep(0.1)
    raise DriverError(f"the configuration dialog is still open after {timeout} s")


def press_key(window, key, hold=0.3):
    """Holds the key long enough for a key polled once a frame to see it down."""
    xdotool("windowfocus", "--sync", window)
    xdotool("keydown", key)
    time.sleep(hold)
    xdotool("keyup", key)


def stop(pid, grace=10.0):
    """Asks a program still running to stop (a running benchmark then writes what it
    measured), and kills it after the grace seconds."""
    deadline = time.monotonic() + grace
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    while time.monotonic() < deadline:
        if not running(pid):
            return
        time.sleep(0.2)
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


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


def main(arguments):
    commands = {
        "work-dir": (3, lambda run_dir, work_dir, ogre_cfg: prepare_work_dir(run_dir, work_dir, ogre_cfg)),
        "wait-window": (2, lambda title, pid, seconds="60": print(wait_for_window(title, int(pid), float(seconds)))),
        "wait-program-window": (1, lambda pid, seconds="60": print(wait_for_window(WINDOW_TITLE, int(pid),
                                                                                   float(seconds)))),
        "accept-dialog": (1, lambda pid: answer_dialog(int(pid), DIALOG_ACCEPT)),
        "press-key": (2, press_key),
        "stop": (1, lambda pid, grace="10": stop(int(pid), float(grace))),
    }
    if not arguments or arguments[0] not in commands or len(arguments) - 1 < commands[arguments[0]][0]:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        commands[arguments[0]][1](*arguments[1:])
    except DriverError as error:
        print(error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
