#!/usr/bin/env bash
# Renders docs/own-rooms.png: a room made by code (the check's fixture) baked with the
# program's bake, seen through one window of the box from one camera: the room as real
# polygons beside the baked cube-map room, and beside the baked pre-projected room (the two
# forms turn the room of this window over differently, the polygons with each).
# Usage: scripts/own_rooms.sh [build directory]    (default: ./build)
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
cmake --build "$build" -j2 --target render_own_rooms generate_media run_media

panels="$(mktemp -d)"
on_exit 'rm -rf "$panels"'

(cd "$build/run" && on_a_display ./render_own_rooms "$panels")

montage -background '#202226' -fill '#e8e8e8' -font DejaVu-Sans -pointsize 14 \
  -label "real polygons, turned as the cube map turns this room" "$panels/cube-map-polygons.png" \
  -label "baked: cube-map room" "$panels/cube-map.png" \
  -label "real polygons, turned as the picture turns this room" "$panels/projected-polygons.png" \
  -label "baked: pre-projected room" "$panels/projected.png" \
  -tile 2x -geometry 400x300+6+6 -depth 8 "$root/docs/own-rooms.png"
echo "$root/docs/own-rooms.png"
