"""A room set of the user's own (--rooms) on the real program: the listings know its phases
and ratios; in the window the extended forms show it, and their copies the program's own
rooms; a set that cannot be used is one line on stderr, and the program goes on."""

import subprocess
import tempfile
import time
import unittest
from pathlib import Path

import vantorel_app as app

FACES = ["posx", "negx", "posy", "negy", "posz", "negz"]
# The extended forms, as the program lists them: each shows a room set of the user's own.
FORMS = app.extended_forms()
# The middle of the 1280 x 720 window, where the box stands, below the start page's text.
CENTRE = (384, 216, 512, 288)
# The start material's row.
START_ROW = 19

def make_room_set(folder, rooms=2):
    """Flat rooms in loud colours, each face its own, and a pre-projected picture each; the
    second room's faces are JPEG."""
    colours = ["#ff2020", "#20ff20", "#2020ff", "#ffff20", "#ff20ff", "#20ffff"]
    for room in range(rooms):
        kind = "jpg" if room == 1 else "png"
        for face, colour in zip(FACES, colours[room:] + colours[:room]):
            subprocess.run(["convert", "-size", "64x64", f"xc:{colour}", str(folder / f"hall{room}_{face}.{kind}")],
                           check=True)
        subprocess.run(["convert", "-size", "64x48", "xc:#ff8000", str(folder / f"hall{room}_projected.png")],
                       check=True)


def program_lines(*arguments):
    return subprocess.run([str(app.EXECUTABLE), *arguments], capture_output=True, text=True)


class OwnRoomListings(unittest.TestCase):
    def test_the_set_rooms_pairs_each_form_with_its_copy(self):
        with tempfile.TemporaryDirectory() as folder:
            listing = program_lines("--extended", "--rooms", folder, "--list-phases", "rooms")
            self.assertEqual(listing.returncode, 0, listing.stderr)
            rows = listing.stdout.strip().splitlines()[1:]
            self.assertEqual(len(rows), 2 * len(FORMS), listing.stdout)
            for form in FORMS:
                self.assertTrue(any(form + "_GeneratedRooms" in row for row in rows), form)
            ratios = program_lines("--extended", "--rooms", folder, "--list-ratios")
            self.assertEqual(sum(line.startswith("rooms,") for line in ratios.stdout.splitlines()),
                             len(FORMS), ratios.stdout)
        without = program_lines("--extended", "--list-phases", "rooms")
        self.assertEqual(without.returncode, 2)
        self.assertIn("the set 'rooms' holds no phases without --rooms and --extended", without.stderr)


class OwnRoomsInTheWindow(unittest.TestCase):
    def setUp(self):
        self.directory = app.make_scratch_dir()
        self.rooms = Path(tempfile.mkdtemp(prefix="vantorel_rooms_"))
        self.program = None

    def tearDown(self):
        if self.program:
            self.program.kill()
        app.remove_scratch_dir(self.directory)
        subprocess.run(["rm", "-rf", str(self.rooms)], check=False)

    def start(self, rooms):
        self.program = app.launch(self.directory, ["--extended", "--rooms", str(rooms)])
        self.window = self.program.window
        time.sleep(4)

    def stderr(self):
        return (self.directory / "stderr.txt").read_text()

    def go_to_row(self, row, now):
        for _ in range(row - now):
            app.press_key(self.window, "period", hold=0.15)
            time.sleep(0.15)
        time.sleep(1.5)
        return row

    def test_the_forms_show_the_set_and_their_copies_the_programs_rooms(self):
        make_room_set(self.rooms)
        self.start(self.rooms)
        self.assertIn(f"--rooms '{self.rooms}': 2 cube-map rooms (faces 64 x 64), 2 pre-projected rooms", self.stderr())
        app.press_key(self.window, "c")
        # The first form and its copy with the program's own rooms, at their rows.
        rows = app.catalogue_materials("--extended", "--rooms", str(self.rooms))
        row = self.go_to_row(rows.index(FORMS[0]), START_ROW)
        own = app.screenshot(self.window, self.directory / "own.png")
        self.go_to_row(rows.index(FORMS[0] + "_GeneratedRooms"), row)
        theirs = app.screenshot(self.window, self.directory / "theirs.png")
        self.assertGreater(app.changed_share(own, theirs, CENTRE), 0.1, "the set and the program's rooms look alike")
        app.press_key(self.window, "Escape")
        self.assertEqual(self.program.wait(), 0)

    def test_a_set_that_cannot_be_used_is_one_line_and_the_program_goes_on(self):
        (self.rooms / "rooms.json").write_text('{"rooms": {"hall0": {"depth": -1}}}')
        make_room_set(self.rooms, rooms=1)
        self.start(self.rooms)
        lines = [line for line in self.stderr().splitlines() if "--rooms" in line]
        self.assertEqual(len(lines), 1, self.stderr())
        self.assertIn("left out: its rooms.json gives the depth in room 'hall0' as -1", lines[0])
        self.assertIn("the program's own rooms are shown", lines[0])
        app.press_key(self.window, "Escape")
        self.assertEqual(self.program.wait(), 0)


if __name__ == "__main__":
    unittest.main()
