"""scripts/picture.sh on the real renderers: a kind lays out its renderer's tiles as many
across as its picture has, writes what comes beside it, and prints the picture's path; a
kind given the wrong inputs is refused before anything is built."""

import csv
import math
import os
import subprocess
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
# The tests run from the build's run directory.
RUN_DIR = Path.cwd()
# A tile of 400 x 300 with 6 pixels round it.
CELL_WIDTH = 412
BOX_HIGH = RUN_DIR / "generated" / "meshes" / "BoxHigh.mesh"

# (kind, tiles across)
KINDS = [("round-tower", 3), ("own-rooms", 2)]

# (arguments, what stderr says)
REFUSED = [
    (["rooms"], "rooms takes DIR [FILE]"),
    (["round-tower", "extra"], "round-tower takes no inputs"),
    (["rooms-vs-polygons", "a.obj", "FORM", "extra"], "rooms-vs-polygons takes FILE [MATERIAL]"),
    (["no-such-kind"], "invalid choice: 'no-such-kind'"),
]


ATLAS = "VT_DiffuseCube_FullyTexturedRooms"
FOLLOWING = ATLAS + "_FollowingFacade"
# Each room picking its own tiles of the atlas.
PER_ROOM = "VT_DiffuseCube_VariationTexturedRooms"


def turned_block_obj(path):
    """A block of 21 x 10.5 m, 30 m high, turned 30 degrees, in metres and without normals, as
    generators write it: the object-space rooms run across its walls at a slant."""
    turn = math.radians(30)
    corners = [(-10.5, -5.25), (10.5, -5.25), (10.5, 5.25), (-10.5, 5.25)]
    corners = [(x * math.cos(turn) - z * math.sin(turn), x * math.sin(turn) + z * math.cos(turn)) for x, z in corners]
    lines = [f"v {x:.4f} {y} {z:.4f}" for y in (0, 30) for x, z in corners]
    # Counter-clockwise seen from outside: walls, then the roof and the floor.
    lines += [f"f {i + 1} {(i + 1) % 4 + 1} {(i + 1) % 4 + 5} {i + 5}" for i in range(4)]
    lines += ["f 5 6 7 8", "f 4 3 2 1"]
    Path(path).write_text("\n".join(lines) + "\n")


def turned_t_obj(path):
    """A T in metres, its bar 30 x 8 m and its stem 10 x 16 m, 27 m high, turned 30 degrees, as
    exporters write one: quads without normals, the roof and the floor two quads each."""
    turn = math.radians(30)
    outline = [(-15, -12), (15, -12), (15, -4), (5, -4), (5, 12), (-5, 12), (-5, -4), (-15, -4)]
    outline = [(x * math.cos(turn) - z * math.sin(turn), x * math.sin(turn) + z * math.cos(turn)) for x, z in outline]
    lines = [f"v {x:.4f} {y} {z:.4f}" for y in (0, 27) for x, z in outline]
    # Counter-clockwise seen from outside: walls, then the roof and the floor.
    lines += [f"f {i + 9} {(i + 1) % 8 + 9} {(i + 1) % 8 + 1} {i + 1}" for i in range(8)]
    lines += ["f 16 11 10 9", "f 1 2 3 8", "f 14 13 12 15", "f 7 4 5 6"]
    Path(path).write_text("\n".join(lines) + "\n")


def picture(*arguments):
    return subprocess.run(["bash", str(ROOT / "scripts" / "picture.sh"), *map(str, arguments),
                           "--build", str(RUN_DIR.parent)], capture_output=True, text=True, timeout=240)


def png_size(path):
    data = Path(path).read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


class PictureTool(unittest.TestCase):
    def test_each_kind_lays_out_its_tiles(self):
        for kind, across in KINDS:
            with self.subTest(kind), tempfile.TemporaryDirectory(prefix="vantorel_picture_test_") as folder:
                output = Path(folder) / f"{kind}.png"
                result = picture(kind, "--output", output)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout.splitlines()[-1], str(output))
                width, height = png_size(output)
                self.assertEqual(width, across * CELL_WIDTH)
                self.assertGreater(height, 300)

    def test_the_comparison_writes_every_cameras_figures(self):
        with tempfile.TemporaryDirectory(prefix="vantorel_picture_test_") as folder:
            output = Path(folder) / "box.png"
            result = picture("rooms-vs-polygons", BOX_HIGH, "--output", output)
            self.assertIn(result.returncode, (0, 3), result.stderr)
            self.assertEqual(png_size(output)[0], 2 * CELL_WIDTH)  # real polygon rooms | mapped rooms
            with open(output.with_suffix(".csv"), newline="") as figures:
                rows = list(csv.DictReader(figures))
            # A line per facade-following form on stdout with its verdict, and its figures from
            # every camera; the status says whether every form holds.
            forms = {row["form"] for row in rows}
            cameras = {row["camera"] for row in rows}
            self.assertEqual(len(rows), len(forms) * len(cameras))
            for form in forms:
                self.assertRegex(result.stdout, rf"{form}: planes \d\.\d+, edges \d\.\d+: (holds|does not hold) \(")
            self.assertEqual(result.returncode == 3, "does not hold" in result.stdout)

    def test_the_comparison_says_whether_the_rooms_hold(self):
        """The rooms that follow the facade of a turned block hold; its object-space rooms, the
        same pictures on a slanted grid, do not, nor do the object-space rooms that pick their
        tiles per room. A render measured against itself would hold both."""
        with tempfile.TemporaryDirectory(prefix="vantorel_picture_test_") as folder:
            block = Path(folder) / "turned block.obj"
            turned_block_obj(block)
            # (form, status, verdict, the figure far from agreeing from every camera)
            for form, status, verdict, far in [(FOLLOWING, 0, "holds", None), (ATLAS, 3, "does not hold", "planes"),
                                               (PER_ROOM + "_FollowingFacade", 0, "holds", None),
                                               (PER_ROOM, 3, "does not hold", "edges_mapped_to_polygon")]:
                with self.subTest(form):
                    output = Path(folder) / f"{form}.png"
                    result = picture("rooms-vs-polygons", block, form, "--output", output)
                    self.assertEqual(result.returncode, status, result.stdout + result.stderr)
                    self.assertRegex(result.stdout, rf"(?m)^{form}: planes \d\.\d+, edges \d\.\d+: {verdict} \(")
                    self.assertEqual(result.stdout.splitlines()[-1], str(output))
                    self.assertTrue(output.is_file())
                    # The import's own line: the file has no normals.
                    self.assertIn(f"--mesh '{block}' has no normals", result.stderr)
                    with open(output.with_suffix(".csv"), newline="") as figures:
                        rows = list(csv.DictReader(figures))
                    self.assertEqual(len(rows), 5)
                    if status:
                        # Far from agreeing, from every camera.
                        figures = [float(row[far]) for row in rows]
                        self.assertLess(max(figures), 0.8, figures)

    def test_every_form_holds_on_a_users_own_building(self):
        """A T turned 30 degrees, written without normals: every form that follows the facade
        holds against polygon rooms in its own pictures, from every camera."""
        with tempfile.TemporaryDirectory(prefix="vantorel_picture_test_") as folder:
            building = Path(folder) / "turned T.obj"
            turned_t_obj(building)
            output = Path(folder) / "t.png"
            result = picture("rooms-vs-polygons", building, "--output", output)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertIn("rooms laid along 8 walls of 8 flat facades", result.stderr)
            with open(output.with_suffix(".csv"), newline="") as figures:
                rows = list(csv.DictReader(figures))
            forms = {row["form"] for row in rows}
            self.assertIn(PER_ROOM + "_FollowingFacade", forms)
            for form in forms:
                self.assertRegex(result.stdout, rf"(?m)^{form}: planes \d\.\d+, edges \d\.\d+: holds \(every camera "
                                                r"planes >= 0\.950, edges >= 0\.950")
            least = min(float(row[measure]) for row in rows
                        for measure in ("planes", "edges_polygon_to_mapped", "edges_mapped_to_polygon"))
            self.assertGreaterEqual(least, 0.95, rows)
            self.assertIn("every form holds", result.stdout)

    def test_wrong_inputs_are_refused(self):
        for arguments, told in REFUSED:
            with self.subTest(arguments=arguments):
                result = subprocess.run(["bash", str(ROOT / "scripts" / "picture.sh"), *arguments],
                                        capture_output=True, text=True, timeout=30,
                                        env=dict(os.environ, BUILD_DIR="/nonexistent"))
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(told, result.stderr)


if __name__ == "__main__":
    unittest.main()
