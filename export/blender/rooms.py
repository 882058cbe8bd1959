"""The rooms in Blender: imports building.glb and builds a node material per room form from
the facade coordinates (UVMap.001) and the facade's scale (UVMap.002), for EEVEE and Cycles.
Written by VantorelDemo --export beside building.glb and description.json, which it reads.

    blender -b --factory-startup --python-exit-code 1 -P blender/rooms.py -- [--form NAME]
        [--render DIR] [--engine CYCLES|BLENDER_EEVEE] [--width 400] [--height 300] [--save FILE.blend]

--render DIR renders the form (each form it carries, without --form) to DIR/<form>.png; --save
keeps the scene as a .blend.

or from Blender's text editor (Run Script): the building comes in with the form given (or the
export's first form it carries), the camera of the program's own picture and the program's
background. Every form it carries gets a material; assign another in the material slot.

The node trees are made from the table FORMS below, one row per form: how the room is seen
(the textured room or a cube map of rooms), how it is lit, how the glass and the facade mix.
Blender keeps neither the file's tangents nor any attribute it does not know, so the facade's
frame is worked out here from UVMap.001 on each face and stored as attributes on the face
corners. Pictures are read as Non-Color (plain numbers), their rows as the program reads them.
Each texel comes from the program's own mip level (three/mips/), chosen as GL chooses it from
the steps between pixels of the program's camera (another camera keeps those levels), in Cycles
and EEVEE alike; a cube map's six faces lie side by side in one picture a level, as EEVEE has
samplers for that. The rooms' random choices are the program's integer hash, worked out here per
room and read from a small float picture, which is made each time the script runs (a saved
.blend does not keep it). The emission is the colour: with the view transform Raw the rendered
numbers are the program's."""

import json
import math
import sys
from pathlib import Path

import numpy

# Debian's glTF importer still says numpy.bool, which Debian's numpy no longer has.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

import bpy  # noqa: E402
import mathutils  # noqa: E402


def export_folder():
    """The export this script is in: from -P, its file; from the text editor, the text's file."""
    places = [Path(__file__)] if "__file__" in globals() else []
    places += [Path(bpy.path.abspath(text.filepath)) for text in bpy.data.texts if text.filepath]
    for place in places:
        folder = place.resolve().parent.parent
        if (folder / "description.json").is_file():
            return folder
    raise SystemExit("rooms.py: open it from the export's blender/ folder, beside building.glb and description.json")


EXPORT = export_folder()

# The forms carried here: how each sees its room, how the room is lit, and the glass and wall.
FORMS = [
    # form, room, light, wall light, sky share at the glass (head-on; + 0.6 grazing)
    ("VT_DiffuseCube_FullyTexturedRooms_FollowingFacade", "textured", "day", "facade", 0.12),
    ("VT_DiffuseCube_CubeMapRooms_FollowingFacade", "cube", "day", "facade", 0.12),
    ("VT_NightRooms_FollowingFacade", "cube", "night", "night", 0.10),
]

# glTF's y up is Blender's z up: Blender (x, y, z) is glTF (x, z, -y).
TO_GLTF = mathutils.Matrix(((1, 0, 0), (0, 0, 1), (0, -1, 0)))
# The program's light on the facade, in glTF's axes.
SUN = mathutils.Vector((0.450586140155792236328125, 0.35045588016510009765625, -0.821068108081817626953125))
# GL's cube map faces: the major axis and its sign, then the axes s and t follow and their signs.
CUBE_FACES = [(0, 1, 2, -1, 1, -1), (0, -1, 2, 1, 1, -1), (1, 1, 0, 1, 2, 1), (1, -1, 0, 1, 2, -1),
              (2, 1, 0, 1, 1, -1), (2, -1, 0, -1, 1, -1)]
NIGHT_DARK = (0.03, 0.035, 0.06)
NIGHT_WARM = (1.4, 1.02, 0.62)
NIGHT_COLD = (0.8, 0.98, 1.35)


def room_random(cx, cy, cz, salt=50):
    """The program's hash of a room's cell, as its shaders work it in 32-bit unsigned integers."""
    m = 0xFFFFFFFF
    h = ((cx & m) * 2376512323 & m) ^ ((cy & m) * 3625334849 & m) ^ ((cz & m) * 3407524639 & m) ^ (salt * 2654435769 & m)
    h = ((h ^ (h >> 16)) * 2146121005) & m
    h = ((h ^ (h >> 15)) * 2221713035) & m
    h ^= h >> 16
    return float(h >> 8) * 5.9604644775390625e-08


class Tree:
    """A node tree written as expressions: each call adds a node and gives its output."""

    def __init__(self, material):
        material.use_nodes = True
        self.nodes = material.node_tree.nodes
        self.links = material.node_tree.links
        self.nodes.clear()

    def node(self, kind, **settings):
        node = self.nodes.new(kind)
        for key, value in settings.items():
            setattr(node, key, value)
        return node

    def put(self, socket, value):
        if isinstance(value, bpy.types.NodeSocket):
            self.links.new(value, socket)
        elif isinstance(value, (tuple, list)):
            socket.default_value = tuple(value)
        else:
            socket.default_value = value

    def math(self, operation, *values):
        node = self.node("ShaderNodeMath", operation=operation)
        for socket, value in zip(node.inputs, values):
            self.put(socket, value)
        return node.outputs[0]

    def vector(self, operation, *values):
        node = self.node("ShaderNodeVectorMath", operation=operation)
        for socket, value in zip(node.inputs, values):
            self.put(socket, value)
        return node.outputs["Value" if operation in ("DOT_PRODUCT", "LENGTH", "DISTANCE") else "Vector"]

    def split(self, v):
        node = self.node("ShaderNodeSeparateXYZ")
        self.put(node.inputs[0], v)
        return node.outputs[0], node.outputs[1], node.outputs[2]

    def join(self, x, y, z=0.0):
        node = self.node("ShaderNodeCombineXYZ")
        for socket, value in zip(node.inputs, (x, y, z)):
            self.put(socket, value)
        return node.outputs[0]

    def mix(self, factor, a, b):
        """a where factor is 0, b where it is 1 (vectors or colours)."""
        node = self.node("ShaderNodeMix", data_type="VECTOR")
        self.put(node.inputs["Factor"], factor)
        self.put(node.inputs[4], a)
        self.put(node.inputs[5], b)
        return node.outputs[1]

    def scale(self, v, factor):
        node = self.node("ShaderNodeVectorMath", operation="SCALE")
        self.put(node.inputs[0], v)
        self.put(node.inputs["Scale"], factor)
        return node.outputs["Vector"]

    def attribute(self, name):
        return self.node("ShaderNodeAttribute", attribute_type="GEOMETRY", attribute_name=name).outputs["Vector"]

    def picture(self, picture, point, repeat, coordinates):
        """A picture's texel at GL's texture coordinates (t = 0 its first row)."""
        node = self.node("ShaderNodeTexImage", image=picture, interpolation="Closest" if point else "Linear",
                         extension="REPEAT" if repeat else "EXTEND")
        s, t, _ = self.split(coordinates)
        self.put(node.inputs[0], self.join(s, self.math("SUBTRACT", 1.0, t)))
        return node.outputs["Color"], node.outputs["Alpha"]

    def image(self, levels, repeat, coordinates, lod=None):
        """A texel as the program samples it: levels[k] is the picture's level k. Below a level of
        detail of 0 the magnifying filter on the picture (linear), above it the nearest level's
        texel (GL's nearest mipmap: ceil(lod + 1/2) - 1, at most the last level)."""
        if lod is None:
            return self.picture(levels[0], False, repeat, coordinates)
        magnified = self.math("LESS_THAN", lod, 1e-30)
        level = self.math("MINIMUM", self.math("MAXIMUM", self.math("SUBTRACT", self.math("CEIL", self.math(
            "ADD", lod, 0.5)), 1.0), 0.0), float(len(levels) - 1))
        colour, alpha = self.picture(levels[0], False, repeat, coordinates)
        colour, alpha = self.scale(colour, magnified), self.math("MULTIPLY", alpha, magnified)
        for k, file in enumerate(levels):
            on = self.math("MULTIPLY", self.math("COMPARE", level, float(k), 0.1), self.math("SUBTRACT", 1.0, magnified))
            texel, cover = self.picture(file, True, repeat, coordinates)
            colour = self.vector("ADD", colour, self.scale(texel, on))
            alpha = self.math("MULTIPLY_ADD", cover, on, alpha)
        return colour, alpha

    def cube(self, faces, direction, lod=None):
        """A cube map in a direction: faces[level] is the level's six faces (+x -x +y -y +z -z) side
        by side, 3 x 2, as GL would take each face (see cube_levels)."""
        axes = self.split(direction)
        size = [self.math("ABSOLUTE", a) for a in axes]
        major = self.math("MAXIMUM", size[0], self.math("MAXIMUM", size[1], size[2]))
        across, down = 0.0, 0.0
        taken = 0.0
        for face, (axis, sign, s_axis, s_sign, t_axis, t_sign) in enumerate(CUBE_FACES):
            along = self.math("MULTIPLY", axes[axis], sign)
            # The face whose axis is the largest, on its side; ties go to the first.
            on = self.math("MULTIPLY", self.math("COMPARE", size[axis], major, 0.0),
                           self.math("GREATER_THAN", along, 0.0))
            on = self.math("MULTIPLY", on, self.math("SUBTRACT", 1.0, taken))
            taken = self.math("ADD", taken, on)
            s = self.math("DIVIDE", self.math("MULTIPLY", axes[s_axis], s_sign), major)
            t = self.math("DIVIDE", self.math("MULTIPLY", axes[t_axis], t_sign), major)
            # The face's cell: column face % 3, row face // 3 from the top.
            cell_s = self.math("DIVIDE", self.math("ADD", self.math("MULTIPLY_ADD", s, 0.5, 0.5), float(face % 3)), 3.0)
            cell_t = self.math("DIVIDE", self.math("ADD", self.math("MULTIPLY_ADD", t, 0.5, 0.5), float(face // 3)), 2.0)
            across = self.math("MULTIPLY_ADD", cell_s, on, across)
            down = self.math("MULTIPLY_ADD", cell_t, on, down)
        colour, _ = self.image(faces, False, self.join(across, down), lod)
        return colour

def plain_picture(file):
    """A picture of the export as the program reads it: plain numbers, alpha a channel of its own."""
    picture = bpy.data.images.load(str(EXPORT / file), check_existing=True)
    picture.colorspace_settings.name = "Non-Color"
    picture.alpha_mode = "CHANNEL_PACKED"
    return picture


CUBE_LEVELS = {}


def cube_levels(faces):
    """One picture per level of a cube map, its six faces side by side, 3 x 2 (+x -x +y on top):
    EEVEE has samplers for one picture a level, not six."""
    key = tuple(faces[0])
    if key not in CUBE_LEVELS:
        levels = []
        for level in range(len(faces[0])):
            pictures = [plain_picture(face[level]) for face in faces]
            w, h = pictures[0].size
            pixels = numpy.zeros((2 * h, 3 * w, 4), dtype=numpy.float32)
            for face, picture in enumerate(pictures):
                data = numpy.empty(w * h * 4, dtype=numpy.float32)
                picture.pixels.foreach_get(data)
                # Blender's rows run up: the top row of cells is the upper half.
                row, column = 1 - face // 3, face % 3
                pixels[row * h:(row + 1) * h, column * w:(column + 1) * w] = data.reshape(h, w, 4)
            atlas = bpy.data.images.new(f"{Path(faces[0][level]).stem} cube", 3 * w, 2 * h, alpha=True)
            atlas.colorspace_settings.name = pictures[0].colorspace_settings.name
            atlas.alpha_mode = "CHANNEL_PACKED"
            atlas.pixels.foreach_set(pixels.ravel())
            atlas.pack()
            levels.append(atlas)
        CUBE_LEVELS[key] = levels
    return CUBE_LEVELS[key]


def levels_of(form, name):
    """The sampler's pictures by level: the picture, then the program's levels below it
    (three/mips/); a cube map's as cube_levels makes them. And whether it repeats."""
    found = next(s for s in form["samplers"] if s["name"] == name)
    faces = [[file] + [f"three/mips/{Path(file).stem}_{k}.png" for k in range(1, found["mipLevelsBelowPicture"] + 1)]
             for file in found["files"]]
    repeat = found["addressing"] == "wrap"
    if len(faces) == 6:
        return cube_levels(faces), repeat
    return [plain_picture(file) for file in faces[0]], repeat


def picture_size(picture):
    return picture.size[0], picture.size[1]


def build_material(form, row, seeds, camera_axes):
    name, room_kind, light_kind, wall_kind, sky_share = row
    material = bpy.data.materials.new(name)
    tree = Tree(material)
    frequencies = form["parameters"]["wallFrequencies"]
    # The facade's frame on each face corner, from UVMap.001 and UVMap.002 (see facade_frames).
    tangent, bitangent, normal = (tree.attribute(n) for n in ("facadeTangent", "facadeBitangent", "facadeNormal"))
    facade = tree.node("ShaderNodeUVMap", uv_map="UVMap.001").outputs[0]
    geometry = tree.node("ShaderNodeNewGeometry")
    seen = tree.node("ShaderNodeCameraData")
    # From the camera to the point, in metres, as the program's shaders take it.
    view = tree.scale(geometry.outputs["Incoming"], tree.math("MULTIPLY", seen.outputs["View Distance"], -1.0))
    in_frame = lambda w: tree.join(tree.vector("DOT_PRODUCT", w, tangent), tree.vector("DOT_PRODUCT", w, bitangent),
                                   tree.vector("DOT_PRODUCT", w, normal))
    # The view ray in the facade's frame: along u, up v (in units of u) and into the wall.
    ray = in_frame(view)
    u, v, _ = tree.split(facade)
    start = tree.vector("MULTIPLY", tree.join(u, v, 0.0), frequencies)
    # The steps of the facade point and of the ray from one pixel to the next, across and up
    # the picture, for the level of detail GL works out from them (the program's camera's pixels).
    units_per_metre = tree.split(tree.node("ShaderNodeUVMap", uv_map="UVMap.002").outputs[0])[0]
    depth_seen = seen.outputs["View Z Depth"]
    towards = tree.scale(view, tree.math("DIVIDE", 1.0, depth_seen))
    steps = []
    for axis in (camera_axes["right"], camera_axes["up"]):
        slide = tree.math("DIVIDE", tree.vector("DOT_PRODUCT", geometry.outputs["Normal"], axis),
                          tree.vector("DOT_PRODUCT", geometry.outputs["Normal"], towards))
        moved = tree.scale(tree.vector("SUBTRACT", axis, tree.scale(towards, slide)),
                           tree.math("MULTIPLY", depth_seen, camera_axes["pixel"]))
        along = in_frame(moved)
        ax, ay, _ = tree.split(along)
        steps.append((tree.vector("MULTIPLY", tree.scale(tree.join(ax, ay, 0.0), units_per_metre), frequencies),
                      tree.vector("MULTIPLY", along, frequencies)))
    ray = tree.vector("ADD", tree.vector("MULTIPLY", ray, frequencies), (1e-7, 1e-7, 1e-7))
    cell = tree.vector("FLOOR", tree.vector("SUBTRACT", start, (0.0, 0.0, frequencies[2] * 1e-4)))
    entry = tree.vector("SUBTRACT", start, cell)
    rx, ry, rz = tree.split(ray)
    ex, ey, ez = tree.split(entry)
    t = [tree.math("DIVIDE", tree.math("SUBTRACT", tree.math("GREATER_THAN", r, 0.0), e), r)
         for r, e in ((rx, ex), (ry, ey), (rz, ez))]
    exit_distance = tree.math("MINIMUM", t[0], tree.math("MINIMUM", t[1], t[2]))
    # The axis whose plane the ray leaves the room by.
    on_axis = [tree.math("SUBTRACT", 1.0, tree.math("GREATER_THAN", ti, exit_distance)) for ti in t]
    exit_point = tree.vector("ADD", entry, tree.scale(ray, exit_distance))
    lx, ly, lz = tree.split(exit_point)
    # The room's random choices, in the program's order.
    cx, cy, _ = tree.split(cell)
    seed_picture = seeds["image"]
    seed_node = tree.node("ShaderNodeTexImage", image=seed_picture, interpolation="Closest", extension="EXTEND")
    tree.put(seed_node.inputs[0], tree.join(tree.math("DIVIDE", tree.math("ADD", tree.math("SUBTRACT", cx, seeds["u0"]), 0.5), seeds["width"]),
                                            tree.math("DIVIDE", tree.math("ADD", tree.math("SUBTRACT", cy, seeds["v0"]), 0.5), seeds["height"])))
    seed = tree.split(seed_node.outputs["Color"])[0]

    def pick(choices):
        nonlocal seed
        scaled = tree.math("MULTIPLY", seed, choices)
        choice = tree.math("FLOOR", scaled)
        seed = tree.math("SUBTRACT", scaled, choice)
        return choice

    def level_of_detail(lengths):
        return tree.math("LOGARITHM", tree.math("MAXIMUM", lengths[0], lengths[1]), 2.0)

    if room_kind == "textured":
        faces, repeat = levels_of(form, "roomMap")
        width, height = picture_size(faces[0])
        # The steps on the plane the ray leaves by, in the room picture's texels (textureGrad's).
        lengths = []
        for along, ray_step in steps:
            moved = tree.vector("ADD", along, tree.scale(ray_step, exit_distance))
            on_plane = tree.vector("SUBTRACT", moved, tree.scale(ray, tree.math("DIVIDE", tree.vector(
                "DOT_PRODUCT", tree.join(*on_axis), moved), tree.vector("DOT_PRODUCT", tree.join(*on_axis), ray))))
            mx, my, mz = tree.split(on_plane)
            side_step = tree.math("ADD", tree.math("MULTIPLY", on_axis[0], mz),
                                  tree.math("MULTIPLY", tree.math("SUBTRACT", 1.0, on_axis[0]), mx))
            step_u = tree.math("ADD", tree.math("MULTIPLY", on_axis[1], mx),
                               tree.math("MULTIPLY", tree.math("SUBTRACT", 1.0, on_axis[1]), side_step))
            step_v = tree.math("ADD", tree.math("MULTIPLY", on_axis[1], mz),
                               tree.math("MULTIPLY", tree.math("SUBTRACT", 1.0, on_axis[1]), tree.math("MULTIPLY", my, -1.0)))
            lengths.append(tree.vector("LENGTH", tree.join(tree.math("MULTIPLY", step_u, width / 3.0),
                                                           tree.math("MULTIPLY", step_v, float(height)))))
        floor_or_ceiling = on_axis[1]
        looking_up = tree.math("GREATER_THAN", ry, 0.0)
        side = tree.math("MULTIPLY", tree.math("SUBTRACT", 1.0, floor_or_ceiling), on_axis[0])
        surface = tree.math("MULTIPLY", floor_or_ceiling, tree.math("ADD", 1.0, looking_up))
        kind_light = tree.math("ADD", tree.math("MULTIPLY", floor_or_ceiling, tree.math("MULTIPLY_ADD", looking_up, 0.15, 0.85)),
                               tree.math("MULTIPLY", tree.math("SUBTRACT", 1.0, floor_or_ceiling),
                                         tree.math("MULTIPLY_ADD", side, 0.12, 0.78)))
        wall_u = tree.math("ADD", tree.math("MULTIPLY", side, lz), tree.math("MULTIPLY", tree.math("SUBTRACT", 1.0, side), lx))
        uv_u = tree.math("ADD", tree.math("MULTIPLY", floor_or_ceiling, lx),
                         tree.math("MULTIPLY", tree.math("SUBTRACT", 1.0, floor_or_ceiling), wall_u))
        uv_v = tree.math("ADD", tree.math("MULTIPLY", floor_or_ceiling, lz),
                         tree.math("MULTIPLY", tree.math("SUBTRACT", 1.0, floor_or_ceiling), tree.math("SUBTRACT", 1.0, ly)))
        uv_u = tree.math("MINIMUM", tree.math("MAXIMUM", uv_u, 0.004), 0.996)
        uv_v = tree.math("MINIMUM", tree.math("MAXIMUM", uv_v, 0.004), 0.996)
        texel, _ = tree.image(faces, repeat, tree.join(tree.math("DIVIDE", tree.math("ADD", uv_u, surface), 3.0), uv_v),
                              level_of_detail(lengths))
        depth = tree.math("MULTIPLY", exit_distance, tree.math("MAXIMUM", tree.math("MULTIPLY", rz, -1.0), 0.0))
        shade = tree.math("MULTIPLY", kind_light, tree.math("MULTIPLY_ADD", tree.math("MINIMUM", tree.math("MAXIMUM", depth, 0.0), 1.0), -0.35, 1.0))
        interior = tree.scale(texel, shade)
    else:
        faces, _ = levels_of(form, "roomMap")
        count = form["parameters"]["roomCount"][0]
        across = math.ceil(math.sqrt(count) - 0.001)
        kind = pick(count)
        flip_x = tree.math("MULTIPLY_ADD", pick(2.0), 2.0, -1.0)
        flip_z = tree.math("MULTIPLY_ADD", pick(2.0), 2.0, -1.0)
        dx, dy, dz = (tree.math("MULTIPLY_ADD", c, 2.0, -1.0) for c in (lx, ly, lz))
        dx = tree.math("MULTIPLY", dx, flip_x)
        dz = tree.math("MULTIPLY", dz, flip_z)
        i = tree.math("MODULO", kind, across)
        j = tree.math("FLOOR", tree.math("DIVIDE", kind, across))
        k = tree.math("MODULO", tree.math("ADD", i, j), across)
        in_cell = []
        for d, c, axis in ((dx, i, 0), (dy, j, 1), (dz, k, 2)):
            shrunk = tree.math("SUBTRACT", tree.math("DIVIDE", tree.math("ADD", tree.math("ADD", tree.math(
                "MINIMUM", tree.math("MAXIMUM", d, -0.99), 0.99), 1.0), tree.math("MULTIPLY", c, 2.0)), across), 1.0)
            sign = tree.math("SIGN", d)
            in_cell.append(tree.math("ADD", shrunk, tree.math("MULTIPLY", on_axis[axis], tree.math("SUBTRACT", sign, shrunk))))
        texels = picture_size(faces[0])[0] / 3 / across
        lod = level_of_detail([tree.math("MULTIPLY", tree.vector("LENGTH", along), texels) for along, _ in steps])
        interior = tree.cube(faces, tree.join(*in_cell), lod)
    if light_kind == "night":
        lit = tree.math("LESS_THAN", tree.math("DIVIDE", tree.math("ADD", pick(64.0), 0.5), 64.0),
                        form["parameters"]["lightThreshold"][0])
        warm = tree.math("LESS_THAN", pick(3.0), 2.0)
        tint = tree.mix(warm, NIGHT_COLD, NIGHT_WARM)
        light = tree.mix(lit, NIGHT_DARK, tint)
        interior = tree.vector("MULTIPLY", interior, light)
    # The sky in the glass, and the facade's wall over it.
    world_view = tree.vector("NORMALIZE", view)
    world_normal = tree.node("ShaderNodeNewGeometry").outputs["Normal"]
    reflected = tree.vector("REFLECT", world_view, world_normal)
    rbx, rby, rbz = tree.split(reflected)
    faces, _ = levels_of(form, "reflectionMap")
    sky = tree.cube(faces, tree.join(rbx, rbz, tree.math("MULTIPLY", rby, -1.0)))
    facing = tree.math("MINIMUM", tree.math("MAXIMUM", tree.vector("DOT_PRODUCT", tree.scale(world_view, -1.0), world_normal), 0.0), 1.0)
    grazing = tree.math("POWER", tree.math("SUBTRACT", 1.0, facing), 4.0)
    glass = tree.mix(tree.math("MULTIPLY_ADD", grazing, 0.6, sky_share), interior, sky)
    faces, repeat = levels_of(form, "facadeMap")
    width, height = picture_size(faces[0])
    lod = level_of_detail([tree.vector("LENGTH", tree.vector("MULTIPLY", along, (float(width), float(height), 0.0)))
                           for along, _ in steps])
    brick, cover = tree.image(faces, repeat, tree.join(tree.math("MULTIPLY", u, frequencies[0]),
                                                          tree.math("MULTIPLY", v, -frequencies[1])), lod)
    if wall_kind == "night":
        wall = tree.vector("MULTIPLY", brick, tree.vector("ADD", (0.05, 0.055, 0.085), tree.scale(light, 0.07)))
    else:
        sun = TO_GLTF.inverted() @ SUN
        facade_light = tree.math("MULTIPLY_ADD", tree.math("MAXIMUM", tree.vector("DOT_PRODUCT", world_normal, tuple(sun)), 0.0), 0.38, 0.62)
        wall = tree.scale(brick, facade_light)
    colour = tree.mix(cover, glass, wall)
    emission = tree.node("ShaderNodeEmission")
    tree.put(emission.inputs["Color"], colour)
    output = tree.node("ShaderNodeOutputMaterial")
    tree.links.new(emission.outputs[0], output.inputs["Surface"])
    return material


def facade_frames(mesh):
    """The facade's frame on each face corner: the tangent along +u of UVMap.001, the bitangent up
    v times the facade's scale (UVMap.002 holds scale.x and 1 - scale.y), and the face's normal."""
    facade = mesh.uv_layers["UVMap.001"].data
    scale = mesh.uv_layers["UVMap.002"].data
    frames = {name: mesh.attributes.new(name, "FLOAT_VECTOR", "CORNER")
              for name in ("facadeTangent", "facadeBitangent", "facadeNormal")}
    for polygon in mesh.polygons:
        corners = list(polygon.loop_indices)[:3]
        p = [mesh.vertices[mesh.loops[c].vertex_index].co for c in corners]
        uv = [facade[c].uv for c in corners]
        e1, e2 = p[1] - p[0], p[2] - p[0]
        du1, dv1 = uv[1].x - uv[0].x, uv[1].y - uv[0].y
        du2, dv2 = uv[2].x - uv[0].x, uv[2].y - uv[0].y
        area = du1 * dv2 - du2 * dv1
        normal = polygon.normal
        if abs(area) < 1e-12:
            tangent, bitangent = mathutils.Vector((0, 0, 0)), mathutils.Vector((0, 0, 0))
        else:
            along_u = (e1 * dv2 - e2 * dv1) / area
            up_v = (e2 * du1 - e1 * du2) / area
            tangent = along_u.normalized()
            handedness = 1.0 if normal.cross(tangent).dot(up_v) >= 0 else -1.0
            bitangent = normal.cross(tangent) * handedness
        for c in polygon.loop_indices:
            sx, sy = scale[c].uv.x, 1.0 - scale[c].uv.y
            frames["facadeTangent"].data[c].vector = tangent
            frames["facadeBitangent"].data[c].vector = bitangent * (sy / max(sx, 1e-20))
            frames["facadeNormal"].data[c].vector = normal


def seed_picture(mesh, frequencies):
    """Each room's random number, by its cell along u and up v, in a float picture."""
    facade = mesh.uv_layers["UVMap.001"].data
    us = [facade[c].uv.x * frequencies[0] for c in range(len(facade))]
    vs = [facade[c].uv.y * frequencies[1] for c in range(len(facade))]
    u0, v0 = math.floor(min(us)) - 1, math.floor(min(vs)) - 1
    width, height = math.floor(max(us)) - u0 + 2, math.floor(max(vs)) - v0 + 2
    image = bpy.data.images.new("room seeds", width, height, alpha=False, float_buffer=True)
    image.colorspace_settings.name = "Non-Color"
    # EEVEE would keep the picture in half floats, which round the seeds' 24 bits.
    image.use_half_precision = False
    pixels = numpy.zeros((height, width, 4), dtype=numpy.float32)
    for y in range(height):
        for x in range(width):
            pixels[y, x] = room_random(x + u0, y + v0, -1)
    image.pixels.foreach_set(pixels.ravel())
    # Not packed: packing rounds a float picture for EEVEE (8 bits as PNG, half floats as EXR).
    return {"image": image, "u0": float(u0), "v0": float(v0), "width": float(width), "height": float(height)}


def program_camera(camera_facts, width, height):
    data = bpy.data.cameras.new("program camera")
    data.sensor_fit = "VERTICAL"
    data.angle_y = math.radians(camera_facts["fieldOfViewYDegrees"])
    data.clip_start, data.clip_end = camera_facts["near"], camera_facts["far"]
    camera = bpy.data.objects.new("program camera", data)
    bpy.context.scene.collection.objects.link(camera)
    eye = mathutils.Vector(camera_facts["eye"])
    direction = (mathutils.Vector(camera_facts["target"]) - eye).normalized()
    # The shortest arc from -z to the view, in glTF's axes, as the program turns its camera.
    turn = mathutils.Vector((0, 0, -1)).rotation_difference(direction).to_matrix()
    to_blender = TO_GLTF.inverted()
    camera.matrix_world = mathutils.Matrix.Translation(to_blender @ eye) @ (to_blender @ turn).to_4x4()
    bpy.context.scene.camera = camera
    render = bpy.context.scene.render
    render.resolution_x, render.resolution_y, render.resolution_percentage = width, height, 100
    return camera


def arguments():
    given = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    options = {"--form": None, "--render": None, "--engine": "CYCLES", "--width": "400", "--height": "300", "--save": None}
    for key, value in zip(given[::2], given[1::2]):
        if key not in options:
            raise SystemExit(f"rooms.py: unknown option {key}; options: {', '.join(options)}")
        options[key] = value
    return options


def main():
    options = arguments()
    description = json.loads((EXPORT / "description.json").read_text())
    forms = {f["name"]: f for f in description["forms"]}
    carried = [row for row in FORMS if row[0] in forms]
    chosen = options["--form"] or next((r[0] for r in carried if r[0] == description["form"]), carried[0][0])
    if chosen not in [r[0] for r in carried]:
        raise SystemExit(f"rooms.py: {chosen} is not a form this script carries: {', '.join(r[0] for r in carried)}")
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.ops.import_scene.gltf(filepath=str(EXPORT / "building.glb"))
    buildings = [o for o in bpy.context.scene.objects if o.type == "MESH"]
    scene = bpy.context.scene
    for building in buildings:
        facade_frames(building.data)
    seeds = seed_picture(buildings[0].data, forms[chosen]["parameters"]["wallFrequencies"])
    width, height = int(options["--width"]), int(options["--height"])
    camera = program_camera(description["programCamera"], width, height)
    # The camera's right and up and the size of a pixel one metre ahead, for the levels of detail.
    turn = camera.matrix_world.to_3x3()
    camera_axes = {"right": tuple(turn.col[0]), "up": tuple(turn.col[1]),
                   "pixel": 2.0 * math.tan(camera.data.angle_y / 2.0) / height}
    materials = {row[0]: build_material(forms[row[0]], row, seeds, camera_axes) for row in carried}
    for building in buildings:
        building.data.materials.clear()
        building.data.materials.append(materials[chosen])
    world = bpy.data.worlds.new("program background")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (*description["programCamera"]["background"], 1.0)
    scene.world = world
    # Plain numbers out: no view transform, no dither, one ray through each pixel's middle.
    scene.view_settings.view_transform = "Raw"
    scene.view_settings.look = "None"
    scene.render.dither_intensity = 0.0
    scene.render.engine = options["--engine"]
    if scene.render.engine == "CYCLES":
        scene.cycles.device = "CPU"
        scene.cycles.samples = 1
        scene.cycles.use_adaptive_sampling = False
        scene.cycles.use_denoising = False
        scene.cycles.filter_width = 0.01
        scene.cycles.max_bounces = 0
    else:
        scene.eevee.taa_render_samples = 1
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGB"
    if options["--render"]:
        # Each form asked for (all it carries without --form), one picture each: DIR/<form>.png.
        for name in [chosen] if options["--form"] else list(materials):
            for building in buildings:
                building.data.materials[0] = materials[name]
            scene.render.filepath = str(Path(options["--render"]) / f"{name}.png")
            bpy.ops.render.render(write_still=True)
        for building in buildings:
            building.data.materials[0] = materials[chosen]
    if options["--save"]:
        bpy.ops.wm.save_as_mainfile(filepath=options["--save"])


main()
