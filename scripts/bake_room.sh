#!/usr/bin/env bash
# Bakes a 3D room (.gltf, .glb, .obj, .fbx, .dae) into a room set for --rooms: its six
# cube-map faces, its pre-projected picture and rooms.json, written into OUTDIR. Runs
# VantorelDemo --bake-room from the run directory, on a virtual X server when there is no
# display.
# Usage: scripts/bake_room.sh FILE OUTDIR [--room-box x0,y0,z0,x1,y1,z1]
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"

[ $# -eq 2 ] || [ $# -eq 4 ] || { echo "usage: bash scripts/bake_room.sh FILE OUTDIR [--room-box x0,y0,z0,x1,y1,z1]" >&2; exit 2; }
file="$(realpath -m -- "$1")"
folder="$(realpath -m -- "$2")"
shift 2

build="$ROOT/build"
[ -x "$build/run/VantorelDemo" ] || bash "$ROOT/scripts/build.sh"
cd "$build/run"
on_a_display ./VantorelDemo --bake-room "$file" "$folder" "$@"
