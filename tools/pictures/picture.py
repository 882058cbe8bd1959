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
  rooms-vs-polygons FILE [MATERIAL]
                         your building's mapped rooms against real polygon rooms in each form's
                         own pictures, in every facade-following form or in MATERIAL alone (a
                         facade-following form, or its object-space form); prints the agreement
                         per form and whether it holds, and writes every camera's figures beside
                         the picture (.csv)
                                                                 (build/rooms-vs-polygons/NAME.png)
                         status 0: every form holds; 3: one does not (the picture is written)

--build DIR picks another build (default: $BUILD_DIR, else build).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path
from typing import Callable

ROOT = Path(__file__).resolve().parents[2]
DOCS = ROOT / "docs"
TILE = "400x300+6+6"
# The build and run of the renderers that always come with one.
MEDIA_TARGETS = ["generate_media", "run_media"]


def user_file(text):
    return Path(text).expanduser().resolve()


def numbered(tiles, suffix=".png"):
    """The renderer's tiles NN_name<suffix> in their order, each under its name."""
    return [(path.name[3:-len(suffix)], path) for path in sorted(tiles.glob(f"[0-9][0-9]_*{suffix}"))]


def by_name(inputs, tiles):
    return numbered(tiles)


def material_labels(inputs, tiles):
    """'index  name'; a long name breaks after an underscore near its middle."""
    labelled = []
    for name, path in numbered(tiles):
        if len(name) > 46:
            cut = name[:len(name) // 2].rsplit("_", 1)[0]
            name = cut + "_\n" + name[len(cut) + 1:]
        labelled.append((f"{int(path.name[:2])}  {name}", path))
    return labelled


def panels(*named):
    """A fixed set of panels (file, label) in their order."""
    return lambda inputs, tiles: [(label, tiles / name) for name, label in named]


def camera_pairs(inputs, tiles):
    """Each camera's real polygon rooms beside its mapped rooms (in the material named, if one is)."""
    mapped = inputs[1] if len(inputs) > 1 else "rooms following the facade"
    pairs = []
    for camera, polygons in numbered(tiles, ".polygon.png"):
        pairs += [(f"{camera}: real polygon rooms", polygons),
                  (f"{camera}: {mapped}", tiles / polygons.name.replace(".polygon", ".mapped"))]
    return pairs


def in_docs(name):
    return lambda inputs, build: DOCS / name


def in_build(folder):
    return lambda inputs, build: build / folder / f"{inputs[0].name}.png"


@dataclass
class Kind:
    """One kind of picture: its renderer (run in the run directory, tiles into a folder),
    where it goes by default, and its layout, read from the tiles the renderer wrote."""
    target: str
    render: Callable   # (inputs, tiles) -> the renderer's command
    output: Callable   # (inputs, build directory) -> the picture's default path
    labelled: Callable = by_name   # (inputs, tiles) -> [(label, tile)]
    title: Callable = lambda inputs, tiles: None
    takes: tuple = ()  # the positional inputs by name, an optional one in brackets
    paths: int = 9     # how many of them name files or folders; the rest are words
    across: int = 3
    pointsize: int = 14
    depth8: bool = False   # the comparisons are written 8 bits a channel
    quiet: bool = False    # the renderer's stdout is not shown
    beside: Callable = lambda tiles, output: None  # what is written beside the picture
    verdicts: tuple = ()   # the renderer's statuses besides 0 that still make the picture, passed on


KINDS = {
    "materials": Kind(
        "render_materials", lambda inputs, tiles: ["./render_materials", tiles, "400", "300"],
        in_docs("materials.png"), material_labels, across=6, pointsize=13,
        title=lambda inputs, tiles: f"Vantorel Demo: the {len(numbered(tiles))} catalogue materials"),
    "extended": Kind(
        "render_pictures", lambda inputs, tiles: ["./render_pictures", "extended", tiles], in_docs("extended.png"),
        title=lambda inputs, tiles: "Vantorel Demo: the fully textured rooms and the extended materials"),
    "round-tower": Kind(
        "render_pictures", lambda inputs, tiles: ["./render_pictures", "round-tower", tiles],
        in_docs("round-tower.png"),
        panels(("object-space.png", "object-space rooms"), ("following.png", "rooms following the facade"),
               ("polygons.png", "real polygon rooms")), depth8=True),
    "own-rooms": Kind(
        "render_own_rooms", lambda inputs, tiles: ["./render_own_rooms", tiles], in_docs("own-rooms.png"),
        panels(("cube-map-polygons.png", "real polygons, turned as the cube map turns this room"),
               ("cube-map.png", "baked: cube-map room"),
               ("projected-polygons.png", "real polygons, turned as the picture turns this room"),
               ("projected.png", "baked: pre-projected room")), across=2, depth8=True),
    # Cameras 01 (corner) and 04 (close), as the edge agreement test lists them.
    "mapped-vs-polygons": Kind(
        "render_pictures", lambda inputs, tiles: ["./render_pictures", "comparison", tiles],
        in_docs("mapped-vs-polygons.png"),
        panels(*[(f"{index}_{side}.png", f"{camera}: {label}") for index, camera in (("01", "corner"), ("04", "close"))
                 for side, label in (("polygoned", "polygons"), ("mapped", "Vantorelled"),
                                     ("difference", "difference x 2"))]), depth8=True),
    "building": Kind(
        "render_building", lambda inputs, tiles: ["./render_building", inputs[0], tiles], in_build("building-sheets"),
        title=lambda inputs, tiles: f"Vantorel Demo: {inputs[0].name}, the rooms in object space and along the facade",
        takes=("FILE",), quiet=True),
    "rooms": Kind(
        "render_rooms", lambda inputs, tiles: ["./render_rooms", inputs[0], tiles, *inputs[1:]], in_build("room-sheets"),
        title=lambda inputs, tiles: f"{inputs[0].name} on {inputs[1].name if len(inputs) > 1 else 'the box'} | "
                                    "the program's own rooms",
        takes=("DIR", "[FILE]"), across=2, quiet=True),
    "rooms-vs-polygons": Kind(
        "rooms_vs_polygons", lambda inputs, tiles: ["./rooms_vs_polygons", inputs[0], tiles, *inputs[1:]],
        in_build("rooms-vs-polygons"), camera_pairs,
        title=lambda inputs, tiles: f"{inputs[0].name}: real rooms and mapped rooms",
        takes=("FILE", "[MATERIAL]"), paths=1, across=2, depth8=True,
        beside=lambda tiles, output: shutil.copy(tiles / "agreement.csv", output.with_suffix(".csv")),
        verdicts=(3,)),
}


def on_a_display(command):
    """The command on the reachable display, or on a virtual one started for it alone."""
    if os.environ.get("DISPLAY") and subprocess.run(["xdpyinfo"], capture_output=True).returncode == 0:
        return command
    return ["xvfb-run", "-a", "-s", "-screen 0 1600x1000x24", *command]


def run(command, quiet=False, verdicts=(), **options):
    """Runs the command and returns its status, 0 or one of the verdicts; a quiet one's
    stdout is not shown."""
    command = [str(part) for part in command]
    status = subprocess.run(command, stdout=subprocess.DEVNULL if quiet else None, **options).returncode
    if status != 0 and status not in verdicts:
        raise subprocess.CalledProcessError(status, command)
    return status


def build(directory, target):
    """The renderer and the media it draws with; the build's lines only when it fails."""
    result = subprocess.run(["cmake", "--build", str(directory), "-j2", "--target", target, *MEDIA_TARGETS],
                            capture_output=True, text=True)
    if result.returncode != 0:
        sys.stderr.write(result.stdout + result.stderr)
        raise subprocess.CalledProcessError(result.returncode, ["cmake"])


def montage(kind, inputs, tiles, output):
    arguments = ["montage", "-background", "#202226", "-fill", "#e8e8e8", "-font", "DejaVu-Sans",
                 "-pointsize", str(kind.pointsize)]
    title = kind.title(inputs, tiles)
    if title:
        arguments += ["-title", title]
    for label, tile in kind.labelled(inputs, tiles):
        arguments += ["-label", label, tile]
    arguments += ["-tile", f"{kind.across}x", "-geometry", TILE] + (["-depth", "8"] if kind.depth8 else [])
    run([*arguments, output])


def parse(arguments):
    parser = argparse.ArgumentParser(prog="picture", description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter,
                                     epilog="\n".join(__doc__.split("\n")[7:]))
    parser.add_argument("kind", choices=KINDS)
    parser.add_argument("inputs", nargs="*", metavar="INPUT")
    parser.add_argument("--output", type=user_file, help="the picture's path")
    parser.add_argument("--build", type=user_file, default=os.environ.get("BUILD_DIR") or str(ROOT / "build"),
                        help="the build directory")
    options = parser.parse_intermixed_args(arguments)
    kind = KINDS[options.kind]
    required = [name for name in kind.takes if not name.startswith("[")]
    inputs = [text for text in options.inputs if text]  # an empty optional input is none
    if not len(required) <= len(inputs) <= len(kind.takes):
        parser.error(f"{options.kind} takes {' '.join(kind.takes) or 'no inputs'}")
    return kind, [user_file(text) if i < kind.paths else text for i, text in enumerate(inputs)], options


def main(arguments):
    kind, inputs, options = parse(arguments)
    output = options.output or kind.output(inputs, options.build)
    output.parent.mkdir(parents=True, exist_ok=True)
    try:
        build(options.build, kind.target)
        with tempfile.TemporaryDirectory(prefix="vantorel_picture_") as folder:
            tiles = Path(folder)
            status = run(on_a_display(kind.render(inputs, tiles)), kind.quiet, kind.verdicts,
                         cwd=options.build / "run")
            montage(kind, inputs, tiles, output)
            kind.beside(tiles, output)
    except subprocess.CalledProcessError as failure:
        print(f"picture: {Path(str(failure.cmd[0])).name} failed with status {failure.returncode}", file=sys.stderr)
        return 1
    print(output)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
