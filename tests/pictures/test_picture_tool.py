"""scripts/picture.sh on the real renderers: a kind lays out its renderer's tiles as many
across as its picture has, writes what comes beside it, and prints the picture's path; a
kind given the wrong inputs is refused before anything is built."""

import csv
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
    (["no-such-kind"], "invalid choice: 'no-such-kind'"),
]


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
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(png_size(output)[0], 2 * CELL_WIDTH)  # real polygon rooms | mapped rooms
            with open(output.with_suffix(".csv"), newline="") as figures:
                rows = list(csv.DictReader(figures))
            # A line per facade-following form on stdout, and its figures from every camera.
            forms = {row["form"] for row in rows}
            cameras = {row["camera"] for row in rows}
            self.assertEqual(len(rows), len(forms) * len(cameras))
            for form in forms:
                self.assertRegex(result.stdout, rf"{form}: planes \d\.\d+, edges \d\.\d+")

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
