"""How the program ends before the scene is up: the user cancels the configuration
dialog, or the engine cannot start and says why."""

import os
import subprocess
import time
import unittest

import vantorel_app as app


def error_lines(text):
    return [line for line in text.splitlines() if "error" in line.lower() or "exception" in line.lower()]


class Startup(unittest.TestCase):
    def setUp(self):
        self.directory = None
        self.process = None

    def tearDown(self):
        if self.process:
            app.stop_program(self.process)
        if self.directory:
            app.remove_scratch_dir(self.directory)

    def start(self, with_resources_cfg):
        self.directory = app.make_scratch_dir(with_resources_cfg)
        self.process = app.start_program(self.directory)

    def stderr(self):
        return (self.directory / "stderr.txt").read_text()

    def test_cancel_in_the_dialog_exits_quietly(self):
        self.start(with_resources_cfg=True)
        app.answer_dialog(self.process, app.DIALOG_CANCEL)
        status, shown = app.watch_until_exit(self.process, [app.WINDOW_TITLE, app.ERROR_BOX_TITLE])
        self.assertEqual(status, 0)
        self.assertEqual(shown, set())
        self.assertEqual(error_lines(self.stderr()), [])

    def test_missing_resources_cfg_shows_the_error_box(self):
        self.start(with_resources_cfg=False)
        box = app.wait_for_window(app.ERROR_BOX_TITLE, self.process)
        # The box is modal: the program waits for it.
        time.sleep(1)
        self.assertIsNone(self.process.poll())
        self.assertEqual(app.find_windows(app.WINDOW_TITLE), [])
        stderr = self.stderr()
        self.assertIn(app.ERROR_BOX_TITLE, stderr)
        self.assertIn("resources.cfg", stderr)
        self.assertIn("FileNotFoundException", stderr)
        self.assertEqual(app.dismiss_box(self.process, box), 0)

    def test_an_unreachable_display_is_reported_without_a_crash(self):
        # The render system fails inside the engine's own start, with no display to
        # show a box on: the report goes to stderr and the program ends by itself.
        self.directory = app.make_scratch_dir()
        with open(self.directory / "stderr.txt", "w") as stderr:
            self.process = subprocess.Popen([str(app.EXECUTABLE)], cwd=self.directory, stdout=subprocess.DEVNULL,
                                            stderr=stderr, stdin=subprocess.DEVNULL, start_new_session=True,
                                            env=dict(os.environ, DISPLAY=":4097"))
        status = app.wait_for_exit(self.process)
        self.assertIsNotNone(status, "the program did not end")
        self.assertGreaterEqual(status, 0, f"the program died of signal {-status}")
        stderr = self.stderr()
        self.assertIn(app.ERROR_BOX_TITLE, stderr)
        self.assertIn("X display", stderr)


if __name__ == "__main__":
    unittest.main()
