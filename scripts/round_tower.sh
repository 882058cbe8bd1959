#!/usr/bin/env bash
# Renders docs/round-tower.png: the round tower from one camera, three ways side by side:
# rooms on the object's own grid, rooms that follow the facade, and the tower of real
# polygon rooms they are checked against.
# Usage: scripts/round_tower.sh [build directory]    (default: ./build)
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
cmake --build "$build" -j2 --target render_pictures generate_media run_media

panels="$(mktemp -d)"
on_exit 'rm -rf "$panels"'

(cd "$build/run" && on_a_display ./render_pictures round-tower "$panels")

montage -background '#202226' -fill '#e8e8e8' -font DejaVu-Sans -pointsize 14 \
  -label "object-space rooms" "$panels/object-space.png" \
  -label "rooms following the facade" "$panels/following.png" \
  -label "real polygon rooms" "$panels/polygons.png" \
  -tile 3x -geometry 400x300+6+6 -depth 8 "$root/docs/round-tower.png"
echo "$root/docs/round-tower.png"
