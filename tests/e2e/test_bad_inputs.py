"""The real program with one file of its run directory broken, and told to stop while
it waits for the user: it never traps the user. Every failure shows the error box
naming what is wrong, Return closes it, the status is 1, and nothing of the program
is left afterwards."""

import contextlib
import signal
import time
import unittest

import vantorel_app as app


def remove(relative_path):
    return lambda directory: (directory / relative_path).unlink()


def append(relative_path, line):
    def change(directory):
        with open(directory / relative_path, "a") as file:
            file.write(line + "\n")
    return change


def replace_line(relative_path, start, line):
    def change(directory):
        path = directory / relative_path
        lines = [line if old.startswith(start) else old for old in path.read_text().splitlines()]
        path.write_text("\n".join(lines) + "\n")
    return change


def break_fragment_program(directory):
    path = directory / "media/programs/Vantorel.frag"
    source = path.read_text()
    path.unlink()
    path.write_text(source + "\nvoid brokenByTheTest() { undeclaredThing = 1.0; }\n")


def write_bytes(relative_path, data):
    return lambda directory: (directory / relative_path).write_bytes(data)


def make_directory_of(relative_path):
    def change(directory):
        (directory / relative_path).unlink()
        (directory / relative_path).mkdir()
    return change


# (what is broken, how, whether the failure comes after the configuration dialog,
# what the report names)
BAD_INPUTS = [
    ("resources.cfg missing", remove("resources.cfg"), False, "Cannot open file: resources.cfg"),
    ("plugins.cfg missing", remove("plugins.cfg"), False, "Cannot read 'plugins.cfg': No such file or directory"),
    ("a plugin that does not exist", append("plugins.cfg", "Plugin=RenderSystem_Missing"), False,
     "RenderSystem_Missing"),
    ("an impossible video mode", replace_line("ogre.cfg", "Video Mode=", "Video Mode=0 x 0"), False,
     "cannot take the Video Mode '0 x 0'"),
    ("an option the render system lacks", append("ogre.cfg", "Colour Depth=32"), False,
     "has no option 'Colour Depth'"),
    ("ogre.cfg unreadable", make_directory_of("ogre.cfg"), False, "Cannot read 'ogre.cfg': Is a directory"),
    ("the start scene's mesh missing", remove("generated/meshes/Box.mesh"), True, "Box.mesh"),
    ("the HUD overlay script missing", remove("media/overlays/HUD.overlay"), True, "Overlay 'HUD'"),
    ("the overlays' material script missing", remove("media/overlays/Overlays.material"), True,
     "Could not find material Vantorel/TextBacking"),
]

# Faults the program runs through: the engine draws around a broken material (its
# fallback), and a configuration without a usable render system leaves the dialog with
# the one there is chosen. The program runs, and stderr says what was wrong.
# (what is broken, how, what stderr says)
SURVIVABLE_INPUTS = [
    ("ogre.cfg naming a render system no plugin provides",
     replace_line("ogre.cfg", "Render System=", "Render System=Direct3D9 Rendering Subsystem"),
     "names the render system 'Direct3D9 Rendering Subsystem', which no plugin provides"),
    ("ogre.cfg not a configuration file", write_bytes("ogre.cfg", bytes(range(256)) * 4),
     "'ogre.cfg' names no render system"),
    ("a fragment program that does not compile", break_fragment_program,
     "error: `undeclaredThing' undeclared"),
    ("the catalogue's material script missing", remove("media/materials/Vantorel.material"),
     "Can't assign material 'VT_DiffuseCube_VariationTexturedRooms'"),
    # A broken install: the line names the folder, not only what then cannot be found in it.
    ("a resources.cfg location that does not exist", append("resources.cfg", "FileSystem=media/no-such-folder"),
     "VantorelDemo: resources.cfg names the location 'media/no-such-folder' (group "),
]

# Results files on a full disk (links to /dev/full): a run of one phase names the file
# and the cause, still prints its results and ends with status 3.
UNWRITABLE_RESULTS = ["Application.log", "Frames.csv", "Results.csv"]

# (where the program waits, signal, exit status)
SIGNALS = [
    ("dialog", signal.SIGTERM, -signal.SIGTERM),
    ("dialog", signal.SIGINT, -signal.SIGINT),
    ("error box", signal.SIGTERM, 1),
    ("error box", signal.SIGINT, 1),
    # Not asked of it, but the box must not outlive even a killed program.
    ("error box", signal.SIGKILL, -signal.SIGKILL),
]


@contextlib.contextmanager
def program_in(change, arguments=(), dialog=app.UNANSWERED, window=None):
    """The program in a run directory of its own, changed, launched with its dialog
    answered as asked. Each row cleans up after itself, so a failed row leaves nothing
    for the next one to find."""
    directory = app.make_scratch_dir(linked_files=True)
    try:
        change(directory)
        with app.launch(directory, arguments, dialog, window=window) as program:
            yield program
    finally:
        app.remove_scratch_dir(directory)


class NoDeadEnds(unittest.TestCase):
    def test_each_bad_input_is_shown_in_a_box_that_return_closes(self):
        for name, change, after_dialog, named in BAD_INPUTS:
            dialog = app.ACCEPT if after_dialog else app.UNANSWERED
            with self.subTest(name), program_in(change, dialog=dialog, window=False) as program:
                process = program.process
                box = app.wait_for_window(app.ERROR_BOX_TITLE, process, timeout=120)
                report = program.stderr().split(app.ERROR_BOX_TITLE + "\n", 1)
                self.assertEqual(len(report), 2, "no report on stderr")
                self.assertIn(named, report[1])
                self.assertEqual(app.dismiss_box(program, box), 1)
                self.assertTrue(app.wait_until_nothing_left(process, timeout=5),
                                f"left behind: processes {app.session_processes(process)}, "
                                f"windows {app.program_windows()}")

    def test_a_fault_the_program_runs_through_is_told_on_stderr(self):
        for name, change, told in SURVIVABLE_INPUTS:
            with self.subTest(name), program_in(change, dialog=app.ACCEPT) as program:
                time.sleep(3)
                self.assertIsNone(program.process.poll(), "the program ended")
                self.assertEqual(app.find_windows(app.ERROR_BOX_TITLE), [])
                self.assertIn(told, program.stderr())
                program.press("Escape")
                self.assertEqual(program.wait(), 0)

    def test_results_that_cannot_be_written_are_told_and_still_printed(self):
        for name in UNWRITABLE_RESULTS:
            full_disk = lambda directory: (directory / name).symlink_to("/dev/full")
            with self.subTest(name), program_in(full_disk, ["--phases", "92"], app.ACCEPT, window=False) as \
                    program:
                self.assertEqual(program.wait(timeout=120), 3)
                stderr = program.stderr()
                self.assertIn(f"could not write {name}: No space left on device", stderr)
                self.assertIn("results could not be written", stderr)
                self.assertRegex(program.stdout(),
                                 r"\n  Different materials\tVT_Ceiling\t1\t[1-9]\d*\n  Finished benchmarking!")

    def test_a_screenshot_that_cannot_be_written_is_told_and_the_program_runs(self):
        full_disk = lambda directory: (directory / "screenshot_1.png").symlink_to("/dev/full")
        with program_in(full_disk, dialog=app.ACCEPT) as program:
            told = "could not write screenshot_1.png: No space left on device"
            # The first frames of a busy machine may miss a key; a missed press leaves the count.
            for _ in range(5):
                program.press("Print")
                time.sleep(2)
                if told in program.stderr():
                    break
            self.assertIn(told, program.stderr())
            self.assertIsNone(program.process.poll(), "the program ended")
            program.press("Escape")
            self.assertEqual(program.wait(), 0)

    def test_a_signal_while_the_program_waits_ends_it_at_once(self):
        for stage, signal_number, status in SIGNALS:
            broken = remove("resources.cfg") if stage == "error box" else (lambda directory: None)
            with self.subTest(stage=stage, signal=signal_number.name), program_in(broken) as program:
                process = program.process
                app.wait_for_window(app.ERROR_BOX_TITLE if stage == "error box" else app.DIALOG_TITLE, process)
                time.sleep(0.5)  # the window is up and its loop waits
                process.send_signal(signal_number)
                self.assertTrue(app.wait_until_nothing_left(process, timeout=2),
                                f"after 2 s: status {process.poll()}, processes {app.session_processes(process)}, "
                                f"windows {app.program_windows()}")
                self.assertEqual(process.returncode, status)


if __name__ == "__main__":
    unittest.main()
