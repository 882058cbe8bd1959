#!/usr/bin/env bash
# Writes the fuzz target's seed corpus into DIRECTORY: a small building (an L of two boxes
# with a roof) in every format the import reads, each prefixed by the byte that picks its
# format (the order of BuildingFuzzer.cpp). OGRE_MESH, when given, adds an OGRE .mesh.
# Usage: model/fuzz/make_seeds.sh DIRECTORY [OGRE_MESH]
set -euo pipefail
out="$1"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Two boxes, 12 m x 9 m x 6 m and 6 m x 6 m x 12 m, in metres, with normals and UVs.
python3 - "$work/building.obj" <<'PY'
import sys
boxes = [((0, 0, 0), (12, 6, 9)), ((12, 0, 0), (18, 12, 6))]
lines = []
count = 0
for (x0, y0, z0), (x1, y1, z1) in boxes:
    corners = [(x, y, z) for x in (x0, x1) for y in (y0, y1) for z in (z0, z1)]
    for c in corners:
        lines.append("v %g %g %g" % c)
    lines.append("vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1")
    b = count + 1
    # faces by corner index: x*4 + y*2 + z, counter-clockwise from outside
    quads = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    t = 4 * (count // 8) + 1
    for q in quads:
        lines.append("f " + " ".join("%d/%d" % (b + i, t + k) for k, i in enumerate(q)))
    count += 8
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
PY
printf '\x00' > "$out/building.obj.seed"; cat "$work/building.obj" >> "$out/building.obj.seed"
for format in glb2:1:glb gltf2:2:gltf collada:3:dae fbx:4:fbx; do
  IFS=: read -r name byte extension <<<"$format"
  assimp export "$work/building.obj" "$work/building.$extension" -f"$name" >/dev/null
  printf "\\x0$byte" > "$out/building.$extension.seed"
  cat "$work/building.$extension" >> "$out/building.$extension.seed"
done
# Debian's library cannot read back the binary FBX it writes ("block offset is out of
# range"), so that seed stops in the tokenizer: an ASCII FBX reaches the reader's body.
assimp export "$work/building.obj" "$work/building.ascii.fbx" -ffbxa >/dev/null
printf '\x04' > "$out/building.ascii.fbx.seed"; cat "$work/building.ascii.fbx" >> "$out/building.ascii.fbx.seed"
# From memory a .gltf cannot reach a .bin beside it: its buffer goes inline.
python3 - "$work" "$out/building.gltf.seed" <<'PY'
import base64, json, os, sys
work, seed = sys.argv[1], sys.argv[2]
gltf = json.load(open(os.path.join(work, "building.gltf")))
for buffer in gltf["buffers"]:
    data = open(os.path.join(work, buffer["uri"]), "rb").read()
    buffer["uri"] = "data:application/octet-stream;base64," + base64.b64encode(data).decode()
open(seed, "wb").write(b"\x02" + json.dumps(gltf).encode())
PY
if [ $# -ge 2 ]; then
  printf '\x05' > "$out/building.mesh.seed"; cat "$2" >> "$out/building.mesh.seed"
fi
ls "$out"
