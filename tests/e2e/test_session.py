"""One run of the program as a user has it: accept the dialog, look at the box,
save a screenshot, switch to wireframe, quit. The steps run in order on one program."""

import time
import unittest

import vantorel_app as app


class Session(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.directory = app.make_scratch_dir()
        cls.program = app.launch(cls.directory)
        cls.window = cls.program.window
        # Shaders compile and the first frames settle.
        time.sleep(4)

    @classmethod
    def tearDownClass(cls):
        cls.program.kill()
        app.remove_scratch_dir(cls.directory)

    def test_1_window_shows_the_box(self):
        shot = app.screenshot(self.window, self.directory / "window.png")
        self.assertEqual(app.image_size(shot), (1280, 720))
        self.assertGreater(app.lit_share(shot, centre_percent=30), 0.5, "the middle of the window is mostly black")

    def test_2_print_screen_writes_a_screenshot(self):
        target = self.directory / "screenshot_1.png"
        self.assertFalse(target.exists())
        app.press_key(self.window, "Print")
        deadline = time.monotonic() + 10
        while not target.exists() and time.monotonic() < deadline:
            time.sleep(0.2)
        self.assertTrue(target.exists(), "no screenshot_1.png in the working directory")
        time.sleep(0.5)
        self.assertEqual(app.image_size(target), (1280, 720))
        self.assertGreater(app.lit_share(target, centre_percent=30), 0.5)

    def test_3_r_switches_to_wireframe(self):
        solid = app.lit_share(app.screenshot(self.window, self.directory / "solid.png"))
        app.press_key(self.window, "r")
        time.sleep(1)
        wireframe = app.lit_share(app.screenshot(self.window, self.directory / "wireframe.png"))
        self.assertLess(wireframe, solid / 3, f"lit share {solid:.3f} solid, {wireframe:.3f} in wireframe")

    def test_4_escape_exits_with_status_0(self):
        app.press_key(self.window, "Escape")
        self.assertEqual(self.program.wait(), 0)
        self.assertEqual(app.find_windows(app.WINDOW_TITLE), [])


if __name__ == "__main__":
    unittest.main()
