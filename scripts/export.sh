#!/usr/bin/env bash
# Writes a building and everything needed to draw its rooms in another engine into the new
# or empty folder DIR: building.glb, the room pictures, every room form's shaders in GLSL,
# HLSL and Metal, description.json and a README. Builds first; runs the program on a
# virtual display when there is none. The building is your file (--mesh FILE) or a built-in
# mesh (--export-mesh NAME, e.g. RoundTower.mesh); --export-form names the form the
# description and README lead with.
#
#   bash scripts/export.sh DIR (--mesh FILE | --export-mesh NAME) [--export-form NAME]
set -euo pipefail
source "$(dirname "$0")/script_support.sh"
source "$(dirname "$0")/xvfb.sh"

[ $# -ge 1 ] && [[ "$1" != -* ]] || { show_usage; exit 2; }
target="$(realpath -m -- "$1")"
shift
arguments=()
while [ $# -gt 0 ]; do
  case "$1" in
    --mesh) need_value "$1" $#; arguments+=(--mesh "$(realpath -m -- "$2")"); shift ;;
    --export-mesh | --export-form) need_value "$1" $#; arguments+=("$1" "$2"); shift ;;
    *) show_usage; exit 2 ;;
  esac
  shift
done

bash "$ROOT/scripts/install-deps.sh"
[ -f "$ROOT/build/CMakeCache.txt" ] || cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$ROOT/build" -j2 --target VantorelDemo generate_media run_media >/dev/null
cd "$ROOT/build/run"
on_a_display ./VantorelDemo --export "$target" "${arguments[@]}"
