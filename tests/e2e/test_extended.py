"""The opt-in extended catalogue on the real program: its materials follow the catalogue's
own under the material keys, and a run of the phase set "extended" measures and logs them."""

import csv
import subprocess
import time
import unittest

import vantorel_app as app

# The middle of the 1280 x 720 window, where the box stands, below the start page's text.
CENTRE = (384, 216, 512, 288)
# Start material and the rows after it: the catalogue's 29, then the extended ones (as the
# program lists them), among them the layered rooms at night.
START_ROW = 19
EXTENDED_MATERIALS = app.extended_forms()
NIGHT = "VT_NightRooms_DepthLayers"
# A picture that stands still: at most this share of its pixels changes by more than a tenth.
STILL_SHARE = 0.002


def mean_brightness(path, box):
    result = subprocess.run(["convert", app.cropped(path, box), "-colorspace", "gray", "-format", "%[fx:mean]",
                             "info:"], check=True, capture_output=True, text=True)
    return float(result.stdout)


class ExtendedCatalogueByKey(unittest.TestCase):
    def setUp(self):
        self.directory = app.make_scratch_dir()
        self.program = None

    def tearDown(self):
        if self.program:
            self.program.kill()
        app.remove_scratch_dir(self.directory)

    def shoot(self, name):
        return app.screenshot(self.window, self.directory / f"{name}.png")

    def press(self, key, times):
        for _ in range(times):
            app.press_key(self.window, key, hold=0.15)
            time.sleep(0.15)
        # A few frames to show the last material.
        time.sleep(1.5)

    def test_period_steps_past_the_29_into_the_night(self):
        self.program = app.launch(self.directory, ["--extended"])
        self.window = self.program.window
        time.sleep(5)
        # The free camera holds still, so only the material changes the picture.
        app.press_key(self.window, "c")
        time.sleep(1)
        day = self.shoot("start")
        night_row = app.CATALOGUE_MATERIALS + EXTENDED_MATERIALS.index(NIGHT)
        self.press("period", night_row - START_ROW)
        night = self.shoot("night")
        self.press("period", 1)
        after = self.shoot("after_night")
        self.press("comma", 1)
        back = self.shoot("back_to_night")

        day_brightness = mean_brightness(day, CENTRE)
        night_brightness = mean_brightness(night, CENTRE)
        # The night facade is dark but for its windows; the engine's fallback for a
        # material it cannot find would be white.
        self.assertLess(night_brightness, 0.6 * day_brightness,
                        f"mean brightness {day_brightness:.3f} at the start, {night_brightness:.3f} on the last row")
        self.assertGreater(app.lit_share(night, threshold_percent=30, box=CENTRE), 0.005, "no lit window at night")
        # Period goes on to the next row, and comma comes back to the night.
        self.assertGreater(app.changed_share(night, after, CENTRE), 0.1, "the row after the night did not change")
        self.assertLess(app.changed_share(night, back, CENTRE), STILL_SHARE, "comma did not return to the night")


class ExtendedPhases(unittest.TestCase):
    def setUp(self):
        self.directory = app.make_scratch_dir()

    def tearDown(self):
        app.remove_scratch_dir(self.directory)

    def test_the_set_extended_is_measured_and_logged(self):
        with app.launch(self.directory, ["--extended", "--phases", "extended"], window=False) as program:
            # Settling, then one phase of 6 s for each extended material and their denominator.
            status = program.wait(timeout=180)
        self.assertEqual(status, 0, (self.directory / "stderr.txt").read_text())

        log = (self.directory / "Application.log").read_text()
        for material in EXTENDED_MATERIALS:
            with self.subTest(material=material):
                self.assertRegex(log, rf"\n  Different materials\t{material}\t1\t[1-9][0-9]*\n")
        with open(self.directory / "Results.csv", newline="") as results:
            measured = {int(row["phase"]): row for row in csv.DictReader(results)}
        for offset, material in enumerate(EXTENDED_MATERIALS):
            row = measured.get(app.FIXED_PHASES + offset)
            self.assertIsNotNone(row, f"no result for phase {app.FIXED_PHASES + offset}")
            self.assertEqual(row["variant"], material)
            self.assertGreater(int(row["frames"]), 0)


if __name__ == "__main__":
    unittest.main()
