"""An export in the engines it is written for, against the program's own pictures: the real
program exports an L building whose rooms are laid at import and draws it in every form
(render_building). three.js as npm installs it, in headless Chromium: three/example.html
loads building.glb with GLTFLoader and each form's material from three/rooms.js, from the
camera the export states for the program's picture, and sends back what it drew. Blender as
Debian installs it: blender/rooms.py imports building.glb, builds its forms' node materials
and renders them with Cycles on the CPU from the same camera."""

import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path
from urllib.parse import unquote, urlencode

import matplotlib.image
import numpy

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
sys.path.insert(0, str(Path(__file__).resolve().parent))
from vantorel_app import make_scratch_dir, remove_scratch_dir, require_display, RUN_DIR  # noqa: E402
from browser_page import CHROMIUM, PostedHandler, capture_pictures  # noqa: E402
from test_export import l_building_obj, run_export  # noqa: E402

NODE_MODULES = Path(os.environ.get("VANTOREL_NODE_MODULES", Path.cwd().parent / "node" / "node_modules"))
WIDTH, HEIGHT = 400, 300  # render_building's
PAGE_SECONDS = 180
THRESHOLD_LEVELS = 24


class ExportAndNodeModules(PostedHandler):
    """The export's files and node_modules/ as `npm install three` in the export's folder would
    leave it, and POST capture/NAME: a picture (or capture/failed: the page's words)."""

    def translate_path(self, path):
        if path.startswith("/node_modules/"):
            return str(NODE_MODULES / unquote(path.split("?")[0].removeprefix("/node_modules/")))
        return super().translate_path(path)


def capture(folder, page, forms, width, height):
    """Opens PAGE of FOLDER once with ?capture=1 and the forms; returns each form's PNG bytes and
    the page's words if it failed."""
    query = urlencode({"capture": 1, "form": ",".join(forms), "width": width, "height": height})
    return capture_pictures(ExportAndNodeModules, folder, f"{page}?{query}", forms, PAGE_SECONDS, (width, height))


def rgb(png):
    """A PNG file or its bytes as levels of 255, red green and blue."""
    image = matplotlib.image.imread(png if isinstance(png, Path) else io.BytesIO(png), format="png")
    return numpy.round(image[:, :, :3] * 255).astype(numpy.int16)


def difference(a, b):
    """The mean absolute difference over every pixel and channel, in levels of 255, and the share
    of pixels where a channel differs by more than THRESHOLD_LEVELS."""
    d = numpy.abs(a - b)
    return float(d.mean()), float((d.max(axis=2) > THRESHOLD_LEVELS).mean())


def against_the_program(test, engine, forms, program, drawn, kept_name):
    """Each form's picture against the program's, with the browser page test's measures."""
    kept = Path(tempfile.gettempdir()) / f"{kept_name}-differences"
    for form in forms:
        with test.subTest(engine=engine, form=form):
            test.assertIn(form, drawn)
            picture = drawn[form]
            test.assertEqual(picture.shape, program[form].shape)
            mean, share = difference(program[form], picture)
            # The building against the background alone: the picture shows rooms, not nothing.
            _, building = difference(program[form], numpy.broadcast_to(program[form][0, 0], picture.shape))
            print(f"{form}: {engine} against the program: mean {mean:.2f} levels, {100 * share:.3f} % of pixels "
                  f"over {THRESHOLD_LEVELS} levels (the building covers {100 * building:.1f} %)")
            if mean >= 2.0 or share >= 0.01:
                kept.mkdir(exist_ok=True)
                matplotlib.image.imsave(kept / f"{form}_{kept_name}.png", picture.astype(numpy.uint8))
                matplotlib.image.imsave(kept / f"{form}_program.png", program[form].astype(numpy.uint8))
                print(f"kept in {kept}")
            test.assertGreater(building, 0.15)
            test.assertLess(mean, 2.0)
            test.assertLess(share, 0.01)


class EnginesAgainstTheProgram(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = make_scratch_dir()
        (cls.scratch / "l_building.obj").write_text(l_building_obj())
        started = time.monotonic()
        cls.export = cls.scratch / "export"
        cls.exported = run_export(cls.scratch, ["--export", str(cls.export), "--mesh", "l_building.obj"])
        cls.export_seconds = time.monotonic() - started
        require_display()
        cls.program = cls.scratch / "program"
        cls.rendered = subprocess.run([str(RUN_DIR / "render_building"), str(cls.scratch / "l_building.obj"),
                                       str(cls.program)], cwd=RUN_DIR, capture_output=True, text=True,
                                      stdin=subprocess.DEVNULL, timeout=240)

    @classmethod
    def tearDownClass(cls):
        remove_scratch_dir(cls.scratch)

    def test_three_js_draws_what_the_program_draws(self):
        """Every form, one page load, against the program's picture of the same view."""
        self.assertEqual(self.exported.returncode, 0, self.exported.stderr)
        self.assertEqual(self.rendered.returncode, 0, self.rendered.stderr)
        self.assertTrue((NODE_MODULES / "three" / "package.json").is_file(),
                        f"three.js is not installed in {NODE_MODULES} (scripts/install-deps.sh installs it)")
        self.assertIsNotNone(shutil.which(CHROMIUM[0]), "no chromium (scripts/install-deps.sh installs it)")
        forms = json.loads((self.export / "description.json").read_text())["formNames"]
        started = time.monotonic()
        pictures, why = capture(self.export, "three/example.html", forms, WIDTH, HEIGHT)
        print(f"export {self.export_seconds:.1f} s; three.js in chromium, {len(forms)} forms: "
              f"{time.monotonic() - started:.1f} s")
        self.assertEqual(sorted(pictures), sorted(forms), why)
        against_the_program(self, "three.js", forms, self.program_pictures(forms),
                            {form: rgb(png) for form, png in pictures.items()}, "three")

    def test_blender_draws_what_the_program_draws(self):
        """The forms blender/rooms.py carries, in Cycles on the CPU, in one Blender run."""
        self.assertEqual(self.exported.returncode, 0, self.exported.stderr)
        self.assertEqual(self.rendered.returncode, 0, self.rendered.stderr)
        self.assertIsNotNone(shutil.which("blender"), "no blender (scripts/install-deps.sh installs it)")
        forms = json.loads((self.export / "description.json").read_text())["engines"]["blender"]["forms"]
        # At least the forms a street or a city is rendered with.
        for form in ["VT_DiffuseCube_FullyTexturedRooms_FollowingFacade", "VT_DiffuseCube_CubeMapRooms_FollowingFacade",
                     "VT_NightRooms_FollowingFacade"]:
            self.assertIn(form, forms)
        drawn = self.scratch / "blender"
        started = time.monotonic()
        run = subprocess.run(["blender", "-b", "--factory-startup", "--python-exit-code", "1", "-P",
                              str(self.export / "blender" / "rooms.py"), "--", "--render", str(drawn),
                              "--width", str(WIDTH), "--height", str(HEIGHT)],
                             capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=300)
        print(f"blender, {len(forms)} forms: {time.monotonic() - started:.1f} s")
        self.assertEqual(run.returncode, 0, run.stdout[-2000:] + run.stderr[-2000:])
        against_the_program(self, "Blender (Cycles)", forms, self.program_pictures(forms),
                            {form: rgb(drawn / f"{form}.png") for form in forms if (drawn / f"{form}.png").is_file()},
                            "blender")

    def program_pictures(self, forms):
        """render_building draws the forms in the export's order: NN_<form> (<rooms>).png."""
        order = json.loads((self.export / "description.json").read_text())["formNames"]
        pictures = {}
        for form in forms:
            number = order.index(form)
            files = sorted(self.program.glob(f"{number:02d}_*.png"))
            self.assertEqual(len(files), 1, f"{number}: {files}")
            self.assertTrue(files[0].name[3:].startswith(form.removesuffix("_FollowingFacade") + " ("), files[0].name)
            pictures[form] = rgb(files[0])
        return pictures

if __name__ == "__main__":
    unittest.main()
