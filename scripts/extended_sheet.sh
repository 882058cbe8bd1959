#!/usr/bin/env bash
# Renders the Vantorelled building with today's fully textured rooms and with each material
# of the extended catalogue, from one camera, and writes docs/extended.png, one labelled
# tile each.
# Usage: scripts/extended_sheet.sh [build directory]    (default: ./build, as scripts/build.sh makes)
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
cmake --build "$build" -j2 --target render_pictures generate_media run_media

tiles="$(mktemp -d)"
on_exit 'rm -rf "$tiles"'

(cd "$build/run" && on_a_display ./render_pictures extended "$tiles")

labelled_tile_sheet "Vantorel Demo: the fully textured rooms and the extended materials" "$tiles" \
  "$root/docs/extended.png"
echo "$root/docs/extended.png"
