#!/usr/bin/env python3
"""Renders one of the program's pictures: builds the renderer it needs, renders its tiles
into a temporary folder on a display (a virtual one when there is none) and lays them out
with ImageMagick's montage, light on dark as every picture is; prints the picture's path.
scripts/picture.sh starts it.

  picture.py KIND [INPUT ...] [--output PNG] [--build DIR]

  materials              every catalogue material on the box          (docs/materials.png)
  extended               the fully textured rooms and the extended materials (docs/extended.png)
  round-tower            the round tower: object-space rooms, rooms following the facade,
                         real polygon rooms                           (docs/round-tower.png)
  own-rooms              a baked room beside the same room of real polygons (docs/own-rooms.png)
  mapped-vs-polygons     the polygon building, the Vantorelled one, their difference
                                                                      (docs/mapped-vs-polygons.png)
  building FILE          your own building with every room form  (build/building-sheets/NAME.png)
  rooms DIR [FILE]       your own room set in each form that reads room pictures, beside the
                         program's own rooms, on the box or on FILE  (build/room-sheets/NAME.png)
  rooms-vs-polygons FILE your building's mapped rooms against real polygon rooms; prints the
                         agreement per form, and writes every camera's figures beside the
                         picture (.csv)                          (build/rooms-vs-polygons/NAME.png)

--build DIR picks another build (default: $BUILD_DIR, else build).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
DOCS = ROOT / "docs"
TILE = "400x300+6+6"
# The build and run of the renderers that always come with one.
MEDIA_TARGETS = ["generate_media", "run_media"]


def numbered(tiles, suffix=".png"):
    """The renderer's tiles NN_name<suffix> in their order, with their names."""
    found = sorted(path for path in tiles.glob(f"[0-9][0-9]_*{suffix}"))
    return [(path.name[3:-len(suffix)], path) for path in found]


def material_label(index, name):
    """'index  name'; a long name breaks after an underscore near its middle."""
    if len(name) > 46:
        cut = name[:len(name) // 2].rsplit("_", 1)[0]
        name = cut + "_\n" + name[len(cut) + 1:]
    return f"{index}  {name}"


class Picture:
    """One kind of picture: its renderer, its default path, and its layout, all read from
    the tiles the renderer wrote."""
    target = ""
    takes = []           # names of the positional inputs, optional ones in brackets
    across = 3
    pointsize = 14
    depth8 = False       # the comparison pictures are written 8 bits a channel
    quiet = False        # the renderer's own lines are not shown

    def __init__(self, inputs):
        self.inputs = inputs  # paths, as takes names them

    def render(self, tiles):
        raise NotImplementedError

    def default_output(self, build):
        raise NotImplementedError

    def title(self, tiles):
        return None

    def labelled(self, tiles):
        """The (label, tile) pairs in their order."""
        return numbered(tiles)

    def finish(self, tiles, output):
        pass


def user_file(text):
    return Path(text).expanduser().resolve()


class Materials(Picture):
    target = "render_materials"
    across = 6
    pointsize = 13

    def render(self, tiles):
        return ["./render_materials", tiles, "400", "300"]

    def default_output(self, build):
        return DOCS / "materials.png"

    def title(self, tiles):
        return f"Vantorel Demo: the {len(numbered(tiles))} catalogue materials"

    def labelled(self, tiles):
        return [(material_label(int(path.name[:2]), name), path) for name, path in numbered(tiles)]


class Extended(Picture):
    target = "render_pictures"

    def render(self, tiles):
        return ["./render_pictures", "extended", tiles]

    def default_output(self, build):
        return DOCS / "extended.png"

    def title(self, tiles):
        return "Vantorel Demo: the fully textured rooms and the extended materials"


class Panels(Picture):
    """A fixed set of panels, each under its label."""
    panels = []
    depth8 = True

    def labelled(self, tiles):
        return [(label, tiles / name) for name, label in self.panels]


class RoundTower(Panels):
    target = "render_pictures"
    panels = [("object-space.png", "object-space rooms"), ("following.png", "rooms following the facade"),
              ("polygons.png", "real polygon rooms")]

    def render(self, tiles):
        return ["./render_pictures", "round-tower", tiles]

    def default_output(self, build):
        return DOCS / "round-tower.png"


class OwnRooms(Panels):
    target = "render_own_rooms"
    across = 2
    panels = [("cube-map-polygons.png", "real polygons, turned as the cube map turns this room"),
              ("cube-map.png", "baked: cube-map room"),
              ("projected-polygons.png", "real polygons, turned as the picture turns this room"),
              ("projected.png", "baked: pre-projected room")]

    def render(self, tiles):
        return ["./render_own_rooms", tiles]

    def default_output(self, build):
        return DOCS / "own-rooms.png"


class MappedVsPolygons(Panels):
    target = "render_pictures"
    # Cameras 01 (corner) and 04 (close), as the edge agreement test lists them.
    panels = [(f"{index}_{side}.png", f"{camera}: {label}") for index, camera in (("01", "corner"), ("04", "close"))
              for side, label in (("polygoned", "polygons"), ("mapped", "Vantorelled"),
                                  ("difference", "difference x 2"))]

    def render(self, tiles):
        return ["./render_pictures", "comparison", tiles]

    def default_output(self, build):
        return DOCS / "mapped-vs-polygons.png"


class Building(Picture):
    target = "render_building"
    takes = ["FILE"]
    quiet = True

    def render(self, tiles):
        return ["./render_building", self.inputs[0], tiles]

    def default_output(self, build):
        return build / "building-sheets" / f"{self.inputs[0].name}.png"

    def title(self, tiles):
        return f"Vantorel Demo: {self.inputs[0].name}, the rooms in object space and along the facade"


class Rooms(Picture):
    target = "render_rooms"
    takes = ["DIR", "[FILE]"]
    across = 2
    quiet = True

    def render(self, tiles):
        return ["./render_rooms", self.inputs[0], tiles, *self.inputs[1:]]

    def default_output(self, build):
        return build / "room-sheets" / f"{self.inputs[0].name}.png"

    def title(self, tiles):
        where = self.inputs[1].name if len(self.inputs) > 1 else "the box"
        return f"{self.inputs[0].name} on {where} | the program's own rooms"


class RoomsVsPolygons(Picture):
    target = "rooms_vs_polygons"
    takes = ["FILE"]
    across = 2
    depth8 = True

    def render(self, tiles):
        return ["./rooms_vs_polygons", self.inputs[0], tiles]

    def default_output(self, build):
        return build / "rooms-vs-polygons" / f"{self.inputs[0].name}.png"

    def title(self, tiles):
        return f"{self.inputs[0].name}: real rooms and mapped rooms"

    def labelled(self, tiles):
        pairs = []
        for camera, polygons in numbered(tiles, ".polygon.png"):
            pairs += [(f"{camera}: real polygon rooms", polygons),
                      (f"{camera}: rooms following the facade", polygons.with_name(
                          polygons.name.replace(".polygon.png", ".mapped.png")))]
        return pairs

    def finish(self, tiles, output):
        shutil.copy(tiles / "agreement.csv", output.with_suffix(".csv"))


KINDS = {"materials": Materials, "extended": Extended, "round-tower": RoundTower, "own-rooms": OwnRooms,
         "mapped-vs-polygons": MappedVsPolygons, "building": Building, "rooms": Rooms,
         "rooms-vs-polygons": RoomsVsPolygons}


def on_a_display(command):
    """The command on the reachable display, or on a virtual one started for it alone."""
    if os.environ.get("DISPLAY") and subprocess.run(["xdpyinfo"], capture_output=True).returncode == 0:
        return command
    return ["xvfb-run", "-a", "-s", "-screen 0 1600x1000x24", *command]


def run(command, quiet=False, **options):
    """Runs the command; a quiet one's stdout is not shown."""
    subprocess.run([str(part) for part in command], check=True, stdout=subprocess.DEVNULL if quiet else None,
                   **options)


def build(directory, target):
    """The renderer and the media it draws with; the build's lines only when it fails."""
    result = subprocess.run(["cmake", "--build", str(directory), "-j2", "--target", target, *MEDIA_TARGETS],
                            capture_output=True, text=True)
    if result.returncode != 0:
        sys.stderr.write(result.stdout + result.stderr)
        raise subprocess.CalledProcessError(result.returncode, ["cmake"])


def montage(picture, tiles, output):
    arguments = ["montage", "-background", "#202226", "-fill", "#e8e8e8", "-font", "DejaVu-Sans",
                 "-pointsize", str(picture.pointsize)]
    title = picture.title(tiles)
    if title:
        arguments += ["-title", title]
    for label, tile in picture.labelled(tiles):
        arguments += ["-label", label, tile]
    arguments += ["-tile", f"{picture.across}x", "-geometry", TILE]
    if picture.depth8:
        arguments += ["-depth", "8"]
    run([*arguments, output])


def parse(arguments):
    parser = argparse.ArgumentParser(prog="picture", description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter,
                                     epilog="\n".join(__doc__.split("\n")[7:]))
    parser.add_argument("kind", choices=KINDS)
    parser.add_argument("inputs", nargs="*", metavar="INPUT")
    parser.add_argument("--output", type=user_file, help="the picture's path")
    parser.add_argument("--build", type=user_file, default=Path(os.environ.get("BUILD_DIR") or ROOT / "build"),
                        help="the build directory")
    options = parser.parse_intermixed_args(arguments)
    kind = KINDS[options.kind]
    required = [name for name in kind.takes if not name.startswith("[")]
    inputs = [text for text in options.inputs if text]  # an empty optional input is none
    if not len(required) <= len(inputs) <= len(kind.takes):
        parser.error(f"{options.kind} takes {' '.join(kind.takes) or 'no inputs'}")
    return kind([user_file(text) for text in inputs]), options


def main(arguments):
    picture, options = parse(arguments)
    output = options.output or picture.default_output(options.build)
    output.parent.mkdir(parents=True, exist_ok=True)
    try:
        build(options.build, picture.target)
        with tempfile.TemporaryDirectory(prefix="vantorel_picture_") as folder:
            tiles = Path(folder)
            run(on_a_display(picture.render(tiles)), picture.quiet, cwd=options.build / "run")
            montage(picture, tiles, output)
            picture.finish(tiles, output)
    except subprocess.CalledProcessError as failure:
        print(f"picture: {Path(str(failure.cmd[0])).name} failed with status {failure.returncode}", file=sys.stderr)
        return 1
    print(output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
