"""The demo's keys as a user presses them on one running program: information pages,
grid size, material, held wall frequency, and the camera switch. The camera is stopped
first so the only change between two screenshots is the one a key made."""

import statistics
import subprocess
import time
import unittest

import vantorel_app as app

# Boxes are (x, y, width, height) in the 1280 x 720 window.
# Below the start page's three lines and above the frame-rate panel: only the scene.
SCENE = (0, 64, 1280, 532)
CENTRE = (384, 216, 512, 288)
# Everything but the frame-rate panel at the bottom right, which changes every frame.
ALL_BUT_FRAME_STATS = [(0, 0, 1280, 596), (0, 596, 940, 124)]
# The start page's three lines; the detail page's key list on the right and its
# material list on the left, both where the start page shows only the scene.
START_PAGE_TEXT = (6, 6, 560, 51)
DETAIL_KEYS = (888, 6, 386, 480)
DETAIL_MATERIALS = (6, 70, 560, 480)
TEXT_THRESHOLD_PERCENT = 60

# The automatic camera circles the box a quarter radian per second. About 23 s into
# the orbit it stands before the box's front facade (rooms along x), a little to the
# left, where the grid's other three boxes come into view beside the box.
ORBIT_SECONDS_BEFORE_STOP = 23
# A picture that stands still: at most this share of its pixels changes by more than a
# tenth of full brightness (llvmpipe draws the same frame the same way).
STILL_SHARE = 0.002


def text_share(path, box):
    return app.lit_share(path, threshold_percent=TEXT_THRESHOLD_PERCENT, box=box)


def text_kept_share(with_text, without_text, box):
    """Share of the first screenshot's text pixels still bright in the second: 1 for the
    same text, about the scene's own bright share once the text is gone."""
    result = subprocess.run(["convert", app.cropped(with_text, box), app.cropped(without_text, box),
                             "-colorspace", "gray", "-threshold", f"{TEXT_THRESHOLD_PERCENT}%",
                             "-compose", "multiply", "-composite", "-format", "%[fx:mean]", "info:"],
                            check=True, capture_output=True, text=True)
    return float(result.stdout) / text_share(with_text, box)


def mean_colour(path, box):
    result = subprocess.run(["convert", app.cropped(path, box), "-format", "%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]",
                             "info:"], check=True, capture_output=True, text=True)
    return [float(value) for value in result.stdout.split()]


def gray_rows(path, box):
    result = subprocess.run(["convert", app.cropped(path, box), "-colorspace", "gray", "-depth", "8", "gray:-"],
                            check=True, capture_output=True)
    width = box[2]
    return [result.stdout[row * width:(row + 1) * width] for row in range(box[3])]


def edge_count(row, step=40):
    """Strong brightness steps along a row; a step a few pixels wide counts once."""
    count = 0
    inside = False
    for i in range(len(row) - 2):
        strong = abs(row[i + 2] - row[i]) > step
        if strong and not inside:
            count += 1
        inside = strong
    return count


def median_edge_count(path):
    """Vertical edges (room walls, window sides) met by horizontal scanlines through the building."""
    rows = gray_rows(path, SCENE)
    return statistics.median(edge_count(row) for row in rows[::4])


def more_instances(before, after):
    """B: the grid grows to 2 x 2; the new boxes cover background beside the first."""
    gained = app.lit_share(after, box=SCENE) - app.lit_share(before, box=SCENE)
    return gained > 0.03, f"lit share of the scene grew by {gained:.3f}"


def other_material(before, after):
    """Period: the next material has no brick facade; the centre changes colour."""
    changed = app.changed_share(before, after, CENTRE)
    distance = max(abs(a - b) for a, b in zip(mean_colour(before, CENTRE), mean_colour(after, CENTRE)))
    return changed > 0.3 and distance > 0.05, \
        f"{changed:.3f} of the centre changed, mean colour moved by {distance:.3f}"


# Key, what it should do to the picture, and the key that takes it back.
KEYS_AND_THEIR_OPPOSITES = [
    ("b", more_instances, "v"),
    ("period", other_material, "comma"),
]


class Interaction(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.directory = app.make_scratch_dir()
        cls.program = app.launch(cls.directory)
        cls.window = cls.program.window
        cls.shots = 0
        # The orbit starts with the first frame, which shows once the shaders are compiled.
        first_frame = cls.wait_for_first_frame()
        time.sleep(max(0.0, first_frame + ORBIT_SECONDS_BEFORE_STOP - time.monotonic()))
        app.press_key(cls.window, "c")
        time.sleep(1)

    @classmethod
    def tearDownClass(cls):
        cls.program.kill()
        app.remove_scratch_dir(cls.directory)

    @classmethod
    def wait_for_first_frame(cls, timeout=60):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if app.lit_share(cls.shoot("first"), centre_percent=30) > 0.2:
                return time.monotonic()
            time.sleep(0.2)
        raise AssertionError(f"the window shows no scene after {timeout} s")

    @classmethod
    def shoot(cls, name):
        cls.shots += 1
        return app.screenshot(cls.window, cls.directory / f"{cls.shots:02d}_{name}.png")

    def press_and_shoot(self, key, name, hold=0.3):
        app.press_key(self.window, key, hold)
        # A few frames to show what the key did.
        time.sleep(1)
        return self.shoot(name)

    def assertStill(self, first, second, box, message):
        changed = app.changed_share(first, second, box)
        self.assertLess(changed, STILL_SHARE, f"{message}: {changed:.4f} of the pixels changed")

    def test_1_f1_cycles_start_detail_and_no_information(self):
        start = self.shoot("page0")
        detail = self.press_and_shoot("F1", "page1")
        nothing = self.press_and_shoot("F1", "page2")
        again = self.press_and_shoot("F1", "page0_again")

        self.assertGreater(app.changed_share(start, detail, DETAIL_KEYS), 0.05, "no key list on the detail page")
        self.assertGreater(app.changed_share(start, detail, DETAIL_MATERIALS), 0.2,
                           "no material list on the detail page")

        self.assertGreater(text_share(start, START_PAGE_TEXT), 0.02, "no text on the start page")
        kept = text_kept_share(start, nothing, START_PAGE_TEXT)
        scene_bright = text_share(nothing, START_PAGE_TEXT)
        self.assertLess(kept, min(0.5, scene_bright + 0.15),
                        f"{kept:.3f} of the start page's text pixels still bright on the empty page "
                        f"(its own bright share {scene_bright:.3f})")
        # Where the start page shows only the scene, the empty page shows it unchanged: no backing, no text.
        for box in (DETAIL_KEYS, DETAIL_MATERIALS):
            self.assertStill(start, nothing, box, f"the empty page in {box}")

        for box in ALL_BUT_FRAME_STATS:
            self.assertStill(start, again, box, f"the start page again in {box}")

    def test_2_keys_change_the_scene_and_their_opposites_restore_it(self):
        for key, effect, opposite in KEYS_AND_THEIR_OPPOSITES:
            with self.subTest(key=key):
                before = self.shoot(f"before_{key}")
                after = self.press_and_shoot(key, f"after_{key}")
                happened, description = effect(before, after)
                self.assertTrue(happened, f"{key}: {description}")
                restored = self.press_and_shoot(opposite, f"after_{opposite}")
                self.assertStill(before, restored, SCENE, f"{opposite} after {key}")

    def test_3_held_u_makes_more_narrower_rooms(self):
        before = self.shoot("before_u")
        after = self.press_and_shoot("u", "after_u", hold=2)
        edges_before = median_edge_count(before)
        edges_after = median_edge_count(after)
        self.assertGreater(edges_after, 1.4 * edges_before,
                           f"edges per scanline {edges_before} before, {edges_after} after holding U")

    def test_4_c_switches_between_orbit_and_free_camera(self):
        # The camera stands still since the class began; C lets it orbit again.
        for phase, moving in (("orbit", True), ("free", False), ("orbit_again", True)):
            with self.subTest(phase=phase):
                first = self.press_and_shoot("c", phase)
                time.sleep(1)
                second = self.shoot(f"{phase}_later")
                if not moving:
                    self.assertStill(first, second, SCENE, "the free camera")
                    continue
                changed = app.changed_share(first, second, SCENE)
                self.assertGreater(changed, 0.05, f"the orbit did not move the camera: {changed:.4f} changed")


if __name__ == "__main__":
    unittest.main()
