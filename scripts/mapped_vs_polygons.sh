#!/usr/bin/env bash
# Renders docs/mapped-vs-polygons.png: the polygon building, the Vantorelled building
# (BoxHigh.mesh with its own material) and their difference, from two cameras.
# Usage: scripts/mapped_vs_polygons.sh [build directory]    (default: ./build)
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
cmake --build "$build" -j2 --target render_pictures generate_media run_media

panels="$(mktemp -d)"
on_exit 'rm -rf "$panels"'

(cd "$build/run" && on_a_display ./render_pictures comparison "$panels")

# Cameras 01 (corner) and 04 (close), as the edge agreement test lists them.
arguments=()
for camera in 01:corner 04:close; do
  index="${camera%%:*}"
  name="${camera#*:}"
  arguments+=(-label "$name: polygons" "$panels/${index}_polygoned.png"
              -label "$name: Vantorelled" "$panels/${index}_mapped.png"
              -label "$name: difference x 2" "$panels/${index}_difference.png")
done
montage -background '#202226' -fill '#e8e8e8' -font DejaVu-Sans -pointsize 14 \
  "${arguments[@]}" -tile 3x -geometry 400x300+6+6 -depth 8 "$root/docs/mapped-vs-polygons.png"
echo "$root/docs/mapped-vs-polygons.png"
