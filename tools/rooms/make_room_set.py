#!/usr/bin/env python3
"""Writes a room set as --rooms reads it, made by code: ROOMS cube-map rooms of SIZE x SIZE faces
(each surface its own colour with a pattern of panels, lighter towards the ceiling), as many
pre-projected pictures, a curtain, a blind and two cut-outs. For the benchmark's set "rooms"
and the tests; every number comes from --seed.

    python3 tools/rooms/make_room_set.py OUTDIR [--rooms N] [--size S] [--seed K]
"""

import argparse
import json
import pathlib

import numpy as np
from matplotlib import image as mpimg

FACES = ["posx", "negx", "posy", "negy", "posz", "negz"]


def surface(rng, size, base):
    """A face: its colour, panels of a few tones and a little noise."""
    y, x = np.mgrid[0:size, 0:size] / size
    panels = ((np.floor(x * rng.integers(2, 6)) + np.floor(y * rng.integers(2, 6))) % 2) * 0.12
    noise = rng.normal(0, 0.03, (size, size))
    shade = 0.75 + 0.25 * (1 - y)
    picture = np.clip(base[None, None, :] * (shade + panels + noise)[:, :, None], 0, 1)
    return picture


def projected(rng, width, height, colours):
    """A head-on picture: back wall in the middle half, walls, floor and ceiling round it."""
    y, x = (np.mgrid[0:height, 0:width] + 0.5) / np.array([height, width])[:, None, None]
    from_middle_x, from_middle_y = np.abs(x - 0.5), np.abs(y - 0.5)
    picture = np.empty((height, width, 3))
    back = np.maximum(from_middle_x, from_middle_y) < 0.25
    side = from_middle_x >= from_middle_y
    picture[:] = colours[4]
    picture[side & ~back] = colours[0]
    picture[~side & (y > 0.5) & ~back] = colours[3]
    picture[~side & (y <= 0.5) & ~back] = colours[2]
    return np.clip(picture * (0.8 + rng.normal(0, 0.03, (height, width, 1))), 0, 1)


def layer(size, kind):
    """RGBA: a curtain's folds, a blind's slats or a round cut-out."""
    y, x = (np.mgrid[0:size, 0:size] + 0.5) / size
    picture = np.zeros((size, size, 4))
    if kind == "curtain":
        picture[..., :3] = np.array([0.7, 0.2, 0.2]) * (0.8 + 0.2 * np.sin(x * 40))[..., None]
        picture[..., 3] = 1
    elif kind == "blind":
        picture[..., :3] = 0.85
        picture[..., 3] = (np.sin(y * 60) > -0.6).astype(float)
    else:
        picture[..., :3] = [0.2, 0.5, 0.2] if kind == "cutout_plant" else [0.4, 0.3, 0.2]
        picture[..., 3] = ((x - 0.5) ** 2 + (y - 0.6) ** 2 < 0.09).astype(float)
    return picture


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("output")
    parser.add_argument("--rooms", type=int, default=16)
    parser.add_argument("--size", type=int, default=512)
    parser.add_argument("--seed", type=int, default=7)
    options = parser.parse_args()
    out = pathlib.Path(options.output)
    out.mkdir(parents=True, exist_ok=True)
    rng = np.random.default_rng(options.seed)
    depths = {}
    for room in range(options.rooms):
        name = f"room{room:02d}"
        colours = rng.uniform(0.2, 0.9, (6, 3))
        for face, colour in zip(FACES, colours):
            mpimg.imsave(out / f"{name}_{face}.png", surface(rng, options.size, colour))
        mpimg.imsave(out / f"{name}_projected.png",
                     projected(rng, options.size, options.size * 3 // 4, colours[[0, 1, 2, 3, 5, 4]]))
        depths[name] = {"depth": 1.0}
    for kind in ["curtain", "blind", "cutout_plant", "cutout_chair"]:
        mpimg.imsave(out / f"{kind}.png", layer(min(options.size, 512), kind))
    description = {"rooms": depths, "source": f"tools/rooms/make_room_set.py --rooms {options.rooms} "
                                              f"--size {options.size} --seed {options.seed}"}
    (out / "rooms.json").write_text(json.dumps(description, indent=2) + "\n")
    print(out)


if __name__ == "__main__":
    main()
