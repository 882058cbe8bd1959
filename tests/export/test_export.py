"""--export run as a user runs it: the real program writes a building, its room pictures and
every form's shaders, and tools no one here wrote check each file: the Khronos glTF
Validator, glslangValidator (GLSL, and its HLSL front end) and spirv-val. Then the ways an
export can fail, each with one line on stderr, a non-zero status and nothing left behind."""

import json
import os
import re
import resource
import signal
import subprocess
import sys
import unittest
from pathlib import Path

import matplotlib.image
import numpy

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
from vantorel_app import exported_forms, make_scratch_dir, remove_scratch_dir, require_display, EXECUTABLE  # noqa: E402

HERE = Path(__file__).resolve().parent
NODE_MODULES = Path(os.environ.get("VANTOREL_NODE_MODULES", Path.cwd().parent / "node" / "node_modules"))
EXPORT_SECONDS = 240
STAGES = {"vert": "vert", "frag": "frag"}
FACES = ["posx", "negx", "posy", "negy", "posz", "negz"]
# GL's cube map lookup, face by face: the major axis and its sign, the axes s and t follow
# and their signs.
FACE_AXES = {"posx": (0, 1, 2, -1, 1, -1), "negx": (0, -1, 2, 1, 1, -1), "posy": (1, 1, 0, 1, 2, 1),
             "negy": (1, -1, 0, 1, 2, -1), "posz": (2, 1, 0, 1, 1, -1), "negz": (2, -1, 0, -1, 1, -1)}


def cube_texel(faces, direction):
    """The texel a cube map of six face images shows in a direction."""
    major = int(numpy.argmax(numpy.abs(direction)))
    sign = 1 if direction[major] > 0 else -1
    face = next(f for f, axes in FACE_AXES.items() if axes[:2] == (major, sign))
    _, _, s_axis, s_sign, t_axis, t_sign = FACE_AXES[face]
    image = faces[face]
    size = image.shape[0]
    s = s_sign * direction[s_axis] / abs(direction[major])
    t = t_sign * direction[t_axis] / abs(direction[major])
    return image[min(size - 1, int((t + 1) / 2 * size)), min(size - 1, int((s + 1) / 2 * size)), :3]


def l_building_obj():
    """An L of two boxes in metres, 12 x 6 x 9 m and 6 x 12 x 6 m, without texture coordinates:
    its rooms are laid at import."""
    quads = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    lines, first = [], 1
    for x0, y0, z0, x1, y1, z1 in [(0, 0, 0, 12, 6, 9), (12, 0, 0, 18, 12, 6)]:
        for c in range(8):
            lines.append(f"v {x1 if c & 4 else x0} {y1 if c & 2 else y0} {z1 if c & 1 else z0}")
        lines += ["f " + " ".join(str(first + i) for i in q) for q in quads]
        first += 8
    return "\n".join(lines) + "\n"


def make_room_set(folder, rooms=3):
    """A room set of the user's own: each cube face and pre-projected picture a colour of its own
    with a white mark in its top left corner, so a face turned or flipped would show."""
    colours = ["#c03030", "#30c030", "#3030c0", "#c0c030", "#c030c0", "#30c0c0", "#806040"]
    folder.mkdir()
    for room in range(rooms):
        pictures = [(f"hall{room}_{face}.png", "64x64", colours[(room + i) % len(colours)]) for i, face in enumerate(FACES)]
        pictures.append((f"hall{room}_projected.png", "64x48", colours[room]))
        for name, size, colour in pictures:
            subprocess.run(["convert", "-size", size, f"xc:{colour}", "-fill", "white", "-draw", "rectangle 0,0 19,9",
                            str(folder / name)], check=True)


def glb_position_bounds(glb):
    """POSITION's min and max as building.glb states them (glTF requires them, the validator checks them)."""
    length = int.from_bytes(glb[12:16], "little")
    gltf = json.loads(glb[20:20 + length])
    accessor = gltf["accessors"][gltf["meshes"][0]["primitives"][0]["attributes"]["POSITION"]]
    return numpy.array(accessor["min"]), numpy.array(accessor["max"])


def run_export(directory, arguments, limit_file_bytes=None):
    def limit():
        if limit_file_bytes is not None:
            # A file may grow only so far, as on a full disk: writes past it fail (EFBIG).
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit_file_bytes, limit_file_bytes))
    require_display()
    return subprocess.run([str(EXECUTABLE), *arguments], cwd=directory, capture_output=True, text=True,
                          stdin=subprocess.DEVNULL, timeout=EXPORT_SECONDS, preexec_fn=limit)


def tool(*arguments):
    return subprocess.run([str(a) for a in arguments], capture_output=True, text=True)


class GoodExports(unittest.TestCase):
    """An L building whose rooms are laid at import, with a room set of the user's own."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = make_scratch_dir()
        (cls.scratch / "l_building.obj").write_text(l_building_obj())
        cls.rooms = cls.scratch / "hotel"
        make_room_set(cls.rooms)
        cls.exports = {}
        # One export keeps the suite short; the round trip (tests/model) validates the
        # building.glb of the round tower and the arc building.
        for name, arguments in [("L building", ["--mesh", "l_building.obj", "--rooms", "hotel",
                                                "--export-form", "VT_DiffuseCube_CubeMapRooms"])]:
            folder = cls.scratch / name.replace(" ", "_")
            result = run_export(cls.scratch, ["--export", str(folder), *arguments])
            cls.exports[name] = (folder, result)

    @classmethod
    def tearDownClass(cls):
        remove_scratch_dir(cls.scratch)

    def test_each_export_says_what_it_wrote(self):
        for name, (folder, result) in self.exports.items():
            with self.subTest(name):
                print(f"{name}: {result.stdout.strip().splitlines()[-1] if result.stdout.strip() else ''}")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertRegex(result.stdout, r"Exported \d+ files, \d+ bytes, to ")
                description = json.loads((folder / "description.json").read_text())
                self.assertEqual([form["name"] for form in description["forms"]], exported_forms())
                for form in description["forms"]:
                    for file in form["files"].values():
                        self.assertTrue((folder / file).is_file(), file)
                self.assertIn("wallFrequencies", description["forms"][0]["parameters"])
                self.assertIn("hotel", description["roomSet"])
                self.assertTrue((folder / "textures" / "room_layers.png").is_file())
                readme = (folder / "README.md").read_text()
                for fact in ["VT_DiffuseCube_CubeMapRooms", "flipY = false", "NoColorSpace", "exported = source *",
                             "column-major", "packoffset", "view.html", "three/rooms.js", "setFromUnitVectors"]:
                    self.assertIn(fact, readme)
                self.assertEqual(description["formNames"], [form["name"] for form in description["forms"]])
                self.assertTrue((folder / "view.html").is_file())
                self.assertEqual([p.name for p in self.scratch.iterdir() if p.name.startswith(".")], [])

    def test_the_cut_out_stands_as_deep_in_a_room_in_every_form(self):
        """The cut-out's distance is a length: times the rooms per unit deep it is the share of a room's
        depth, the same in the object-space forms (in metres) as in those following the facade."""
        folder = self.exports["L building"][0]
        forms = json.loads((folder / "description.json").read_text())["forms"]
        shares = {f["name"]: f["parameters"]["alphaPlaneDistance"][0] * f["parameters"]["wallFrequencies"][2]
                  for f in forms if "alphaPlaneDistance" in f["parameters"]}
        print("the cut-out's share of a room's depth:", shares)
        # The layered forms have a cut-out.
        self.assertEqual(set(shares), {f["name"] for f in forms if "DepthLayers" in f["name"]})
        # The facade-following forms keep the program's units.
        program = shares["VT_DiffuseCube_DepthLayers_FollowingFacade"]
        for name, share in shares.items():
            self.assertAlmostEqual(share, program, delta=1e-3 * program, msg=name)

    def test_the_readme_gives_each_picture_the_mip_levels_of_the_description(self):
        """The README's table of pictures against description.json's samplers: the same levels, filtering
        and addressing for every picture a form reads, and no picture left out."""
        folder = self.exports["L building"][0]
        description = json.loads((folder / "description.json").read_text())
        row = re.compile(r"^\| `([^`]+)`(?: \(and its other faces\))? \| (\d+) \| (\w+), (\w+), (\w+) \| (\w+) \|$")
        table = {m[1]: (int(m[2]), m[3], m[4], m[5], m[6])
                 for m in map(row.match, (folder / "README.md").read_text().splitlines()) if m}
        print("README:", table)
        for form in description["forms"]:
            for sampler in form["samplers"]:
                with self.subTest(form=form["name"], sampler=sampler["name"]):
                    f = sampler["filtering"]
                    self.assertEqual(table.get(sampler["files"][0]),
                                     (sampler["mipLevelsBelowPicture"], f["minifying"], f["magnifying"],
                                      f["betweenMipLevels"], sampler["addressing"]))
        self.assertEqual(table["textures/room_surfaces_256.png"][0], 4)

    def test_each_room_on_its_own_is_the_room_the_shader_reads(self):
        """rooms/room<k>_*.png against the packed cube map read as the cube-map shaders read it:
        a room's direction shrunk on the face's other two axes into its cell."""
        folder = next(iter(self.exports.values()))[0]
        description = json.loads((folder / "description.json").read_text())
        form = next(f for f in description["forms"] if f["name"] == "VT_DiffuseCube_CubeMapRooms")
        faces = next(s for s in form["samplers"] if s["name"] == "roomMap")["files"]
        packed = {f: matplotlib.image.imread(folder / file) for f, file in zip(FACES, faces)}
        random = numpy.random.default_rng(7)
        for k in range(3):
            room = {f: matplotlib.image.imread(folder / "rooms" / f"room{k}_{f}.png") for f in FACES}
            # Room k = i + 2 j of three in a 2 x 2 packing lies in the cell (i, j, (i + j) mod 2).
            i, j = k % 2, k // 2
            cell = numpy.array([i, j, (i + j) % 2])
            worst = 0.0
            for _ in range(500):
                direction = random.uniform(-1, 1, 3)
                major = int(numpy.argmax(numpy.abs(direction)))
                direction = numpy.clip(direction / abs(direction[major]), -0.98, 0.98)
                direction[major] = numpy.sign(direction[major])
                inside = (direction + 1 + 2 * cell) / 2 - 1
                inside[major] = direction[major]
                worst = max(worst, float(numpy.abs(cube_texel(room, direction) - cube_texel(packed, inside)).max()))
            self.assertEqual(worst, 0.0, f"room {k}")

    def test_the_room_set_comes_out_room_by_room_as_it_went_in(self):
        folder = next(iter(self.exports.values()))[0]
        pairs = [(f"hall{k}_{face}.png", f"room{k}_{face}.png") for k in range(3) for face in FACES]
        pairs += [(f"hall{k}_projected.png", f"room_image{k}.png") for k in range(3)]
        for given, exported in pairs:
            with self.subTest(exported):
                original = matplotlib.image.imread(self.rooms / given)[:, :, :3]
                written = matplotlib.image.imread(folder / "rooms" / exported)[:, :, :3]
                self.assertEqual(original.shape, written.shape)
                self.assertLessEqual(float(numpy.abs(original - written).max()), 1 / 255)
        self.assertFalse((folder / "rooms" / "room3_posx.png").exists())

    def test_the_khronos_gltf_validator_finds_no_error(self):
        # Godot's copy carries the facade's scale also as COLOR_0.
        files = [folder / name for folder, _ in self.exports.values() for name in ("building.glb", "godot/building.glb")]
        result = tool("node", HERE / "validate_gltf.js", NODE_MODULES, *files)
        print(result.stdout, result.stderr)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_the_description_says_where_the_building_went(self):
        """The L's corners in its file, taken through building.fromSource, are the corners of building.glb."""
        folder = self.exports["L building"][0]
        transform = json.loads((folder / "description.json").read_text())["building"]["fromSource"]
        corners = numpy.array([[0, 0, 0], [18, 12, 9]], dtype=float)
        placed = corners * transform["scale"] + numpy.array(transform["offset"])
        low, high = glb_position_bounds((folder / "building.glb").read_bytes())
        print(f"fromSource: scale {transform['scale']}, offset {transform['offset']}; building.glb {low} to {high}")
        numpy.testing.assert_allclose(placed[0], low, atol=1e-3)
        numpy.testing.assert_allclose(placed[1], high, atol=1e-3)

    def test_the_hlsl_constant_buffer_is_where_the_description_says(self):
        """Each HLSL file as written, compiled again and reflected: its constant buffer's members, in order
        and at their offsets, are description.json's hlslGlobals, and its matrices take OpenGL's bytes."""
        folder = self.exports["L building"][0]
        description = json.loads((folder / "description.json").read_text())
        scratch = make_scratch_dir()
        try:
            for form in description["forms"]:
                for stage in ("vertex", "fragment"):
                    with self.subTest(form=form["name"], stage=stage):
                        spirv, reflection = scratch / "hlsl.spv", scratch / "hlsl.json"
                        result = tool("glslangValidator", "-D", "-V", "-e", "main", "-S", stage[:4], "-o", spirv,
                                      folder / form["files"][f"{stage} hlsl"])
                        self.assertEqual(result.returncode, 0, result.stdout)
                        self.assertEqual(tool("spirv-cross", spirv, "--reflect", "json", "--output", reflection).returncode, 0)
                        reflected = json.loads(reflection.read_text())
                        block = reflected["types"][reflected["ubos"][0]["type"]]
                        self.assertEqual([(m["name"], m["offset"]) for m in block["members"]],
                                         [(c["name"], c["offset"]) for c in form["hlslGlobals"][stage]])
                        self.assertFalse(any(m.get("row_major") for m in block["members"]))
                        self.assertEqual(reflected["ubos"][0]["binding"], 0)
        finally:
            remove_scratch_dir(scratch)
        # The README's tables of the chosen form, which a Direct3D user copies, say the same.
        chosen = next(form for form in description["forms"] if form["name"] == description["form"])
        readme = (folder / "README.md").read_text()
        for stage in ("vertex", "fragment"):
            with self.subTest(readme=stage):
                lines = readme.split(f"\n{stage} shader:\n", 1)[1].lstrip("\n").splitlines()
                table = lines[:next((i for i, line in enumerate(lines) if not line.startswith("|")), len(lines))]
                rows = [line.strip("|").split("|") for line in table[2:]]
                self.assertEqual([(cells[2].strip().strip("`"), int(cells[0])) for cells in rows],
                                 [(c["name"], c["offset"]) for c in chosen["hlslGlobals"][stage]])

    def test_the_shaders_headers_give_the_values_the_description_gives(self):
        """What a user reads at the top of a shader, the parameter values for this building, is what
        description.json gives: in every file of every form, each named value once at least."""
        folder = self.exports["L building"][0]
        description = json.loads((folder / "description.json").read_text())
        said = re.compile(r"^//   uniform \w+ (\w+): .*; default with building\.glb:((?: \S+)+)$", re.MULTILINE)
        for form in description["forms"]:
            with self.subTest(form["name"]):
                named = set()
                for file in form["files"].values():
                    if file.endswith(".spv"):
                        continue
                    for name, values in said.findall((folder / file).read_text()):
                        named.add(name)
                        numpy.testing.assert_allclose([float(v) for v in values.split()], form["parameters"][name],
                                                      rtol=1e-5, err_msg=f"{file}: {name}")
                self.assertEqual(named, set(form["parameters"]))

    def test_every_shader_compiles_in_every_language(self):
        for name, (folder, _) in self.exports.items():
            shaders = sorted((folder / "shaders").glob("*.glsl"))
            self.assertEqual(len(shaders), 2 * len(exported_forms()))  # a vertex and a fragment shader a form
            for glsl in shaders:
                stage = STAGES[glsl.name.split(".")[-2]]
                with self.subTest(name=name, shader=glsl.name):
                    self.assertTrue(glsl.with_suffix(".essl").read_text().startswith("#version 300 es\n"))
                    checks = [
                        ("GLSL", ["glslangValidator", "-S", stage, glsl]),
                        ("GLSL ES 3.00", ["glslangValidator", "-S", stage, glsl.with_suffix(".essl")]),
                        ("SPIR-V", ["spirv-val", glsl.with_suffix(".spv")]),
                        ("HLSL", ["glslangValidator", "-D", "-V", "-e", "main", "-S", stage, "-o", os.devnull,
                                  glsl.with_suffix(".hlsl")]),
                    ]
                    for language, command in checks:
                        result = tool(*command)
                        self.assertEqual(result.returncode, 0, f"{language}: {result.stdout}{result.stderr}")
                    self.assertIn("main0", glsl.with_suffix(".metal").read_text())


class FailedExports(unittest.TestCase):
    """Each bad case: one stderr line naming the folder, a non-zero status, nothing half-written."""

    def setUp(self):
        self.scratch = make_scratch_dir()
        (self.scratch / "a_file").write_text("not a folder\n")
        (self.scratch / "full").mkdir()
        (self.scratch / "full" / "keep.txt").write_text("mine\n")

    def tearDown(self):
        remove_scratch_dir(self.scratch)

    def test_each_bad_case_is_one_line_and_leaves_nothing(self):
        tower = ["--export-mesh", "RoundTower.mesh"]
        cases = [
            # what, arguments, limit on file size, status, words the line holds
            ("a folder that cannot be written", ["--export", "a_file/out", *tower], None, 3, "cannot write"),
            ("a folder that holds files", ["--export", "full", *tower], None, 3, "already holds files"),
            ("no building", ["--export", "out"], None, 2, "needs one building"),
            # The line lists the forms, up to the last of them.
            ("a form the export does not hold", ["--export", "out", *tower, "--export-form", "VT_Nothing"], None, 2,
             "the forms are: VT_DiffuseCube_FullyTexturedRooms, VT_DiffuseCube_CubeMapRooms, "),
            ("a disk that fills, in folders yet to be made", ["--export", "new/deeper/out", *tower], 64 * 1024, 3,
             "File too large"),
            ("a disk that fills", ["--export", "out", *tower], 64 * 1024, 3, "File too large"),
        ]
        before = sorted(p.name for p in self.scratch.iterdir())
        for what, arguments, limit, status, words in cases:
            with self.subTest(what):
                result = run_export(self.scratch, arguments, limit)
                ours = [line for line in result.stderr.splitlines() if line.startswith("VantorelDemo:")]
                print(f"{what}: status {result.returncode}: {ours}")
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertEqual(len(ours), 1, result.stderr)
                self.assertIn(words, ours[0])
                after = sorted(p.name for p in self.scratch.iterdir() if p.name not in ("Ogre.log",))
                self.assertEqual([n for n in after if n not in before], [])
                self.assertEqual((self.scratch / "full" / "keep.txt").read_text(), "mine\n")
                self.assertEqual(sorted(p.name for p in (self.scratch / "full").iterdir()), ["keep.txt"])


if __name__ == "__main__":
    unittest.main()
