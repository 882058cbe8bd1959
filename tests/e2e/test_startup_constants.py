"""What the shell sets up before the first frame, read from the program's own start-up
(configuration dialog accepted, real window) by tests/e2e/StartUpProbe.cpp."""

import unittest

import vantorel_app as app

PROBE = app.RUN_DIR / "startup_probe"


def numbers(text):
    return [float(value) for value in text.split()]


class StartUpConstants(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.directory = app.make_scratch_dir()
        # The probe stops before the first frame: its window may be gone before it is found.
        cls.program = app.launch(cls.directory, executable=PROBE, window=False)
        cls.status = cls.program.wait(timeout=120)
        cls.lines = {}
        # The engine logs to stdout too; the probe's lines start with "probe ".
        for line in (cls.directory / "stdout.txt").read_text().splitlines():
            if line.startswith("probe "):
                key, _, value = line[len("probe "):].partition(": ")
                cls.lines[key] = value

    @classmethod
    def tearDownClass(cls):
        cls.program.kill()
        app.remove_scratch_dir(cls.directory)

    def value(self, key):
        self.assertIn(key, self.lines, f"the probe printed no '{key}' (status {self.status}): {self.lines}")
        return self.lines[key]

    def test_constants_after_the_real_start_up(self):
        self.assertEqual(self.status, 0)
        self.assertEqual(self.value("scene manager"), "ExampleSMInstance")
        self.assertEqual(self.value("scene manager is the shell's"), "1")
        self.assertEqual(self.value("camera is the shell's"), "1")
        self.assertEqual(numbers(self.value("camera position")), [0, 0, 5])
        # Looking at (0, 0, -3) from (0, 0, 5): straight down -z.
        for got, expected in zip(numbers(self.value("camera direction")), [0, 0, -1]):
            self.assertAlmostEqual(got, expected, places=6)
        self.assertAlmostEqual(float(self.value("near clip")), 0.05, places=6)
        self.assertEqual(self.value("default mipmaps"), "5")
        self.assertEqual(numbers(self.value("background")), [0, 0, 0, 1])
        self.assertEqual(self.value("viewports"), "1")
        self.assertEqual(self.value("viewport camera is PlayerCam"), "1")
        self.assertEqual(self.value("viewport z-order"), "0")
        self.assertEqual(numbers(self.value("viewport area")), [0, 0, 1, 1])
        self.assertEqual(self.value("window title"), app.WINDOW_TITLE)
        # The aspect ratio comes from the viewport's pixels: the window the dialog's
        # video mode (ogre.cfg, 1280 x 720) opened.
        width, height = numbers(self.value("viewport pixels"))
        self.assertEqual(numbers(self.value("window pixels")), [width, height])
        self.assertEqual((width, height), (1280, 720))
        self.assertAlmostEqual(float(self.value("aspect ratio")), width / height, places=5)


if __name__ == "__main__":
    unittest.main()
