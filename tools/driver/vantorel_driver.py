"""Drives the real VantorelDemo on the X server in $DISPLAY, for the end-to-end tests, the
measuring runs and the scripts alike. launch() is the program's one lifecycle: its
working directory, its start, the configuration dialog answered (or --no-dialog), its
window found; the Program it returns holds keys down (xdotool) and stops it, and as a
context manager leaves nothing of it behind.
"""
import os
import re
import shutil
import signal
import subprocess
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


# How launch() meets the configuration dialog: click Accept or Cancel, start without it
# (--no-dialog: the saved ogre.cfg), or leave it to the caller.
ACCEPT, CANCEL, NO_DIALOG, UNANSWERED = "accept", "cancel", "no dialog", "unanswered"


class LaunchFailed(DriverError):
    """The program did not get as far as launch() waited for; what is left of it is killed.
    status is its own exit status when it ended by itself, else None."""

    def __init__(self, text, program, status):
        super().__init__(text)
        self.program, self.process, self.status = program, program.process, status

    def stderr(self):
        return self.program.stderr()


class Program:
    """The running program launch() started: its process, working directory and window."""

    def __init__(self, process, work_dir):
        self.process, self.work_dir = process, Path(work_dir)
        self.window = None

    @property
    def pid(self):
        return self.process.pid

    def stdout(self):
        return (self.work_dir / "stdout.txt").read_text()

    def stderr(self):
        return (self.work_dir / "stderr.txt").read_text()

    def press(self, key, hold=0.3):
        press_key(self.window, key, hold)

    def wait(self, timeout=30):
        """The exit status, or None if the program is still running after timeout seconds."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self, grace=10.0):
        """SIGTERM (a running benchmark then writes what it measured), and after the grace
        seconds everything left of it; its exit status."""
        stop(self.pid, grace)
        self.kill()
        return self.process.returncode

    def kill(self):
        stop_program(self.process)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.kill()


def launch(command, work_dir, dialog=ACCEPT, window=None, prepare_from=None, ogre_cfg=None, stdin=subprocess.DEVNULL,
           env=None, timeout=60):
    """Starts command (the program and its arguments) in work_dir, its stdout and stderr in
    stdout.txt and stderr.txt there, as a session of its own; answers the dialog as asked
    and, by default once the dialog is accepted or skipped, waits for the window. With
    prepare_from (a run directory) work_dir is made afresh from it first, with ogre_cfg
    (default: the run directory's). A program that does not get that far is killed and
    LaunchFailed raised."""
    if not os.environ.get("DISPLAY") and not (env and env.get("DISPLAY")):
        raise DriverError("DISPLAY is not set: the program needs an X server")
    if prepare_from is not None:
        prepare_work_dir(prepare_from, work_dir, ogre_cfg or Path(prepare_from) / "ogre.cfg")
    command = [str(part) for part in command]
    if dialog == NO_DIALOG and "--no-dialog" not in command:
        command.insert(1, "--no-dialog")
    with open(Path(work_dir) / "stdout.txt", "w") as out, open(Path(work_dir) / "stderr.txt", "w") as err:
        process = subprocess.Popen(command, cwd=work_dir, stdin=stdin, stdout=out, stderr=err, text=True, env=env,
                                   start_new_session=True)
    program = Program(process, work_dir)
    try:
        if dialog in (ACCEPT, CANCEL):
            answer_dialog(process, DIALOG_ACCEPT if dialog == ACCEPT else DIALOG_CANCEL, timeout)
        if window or (window is None and dialog in (ACCEPT, NO_DIALOG)):
            program.window = wait_for_window(WINDOW_TITLE, process, timeout)
    except DriverError as problem:
        status = process.poll()
        program.kill()
        raise LaunchFailed(str(problem), program, status) from problem
    return program
