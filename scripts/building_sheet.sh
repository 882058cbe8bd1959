#!/usr/bin/env bash
# Renders your own building (any file --mesh reads) with the fully textured rooms, with
# each material of the extended catalogue and with each form that follows the rooms laid
# along its facades, from one camera on its orbit, and writes a contact sheet of one tile
# each, labelled with the form and "object space" or "along the facade"; prints
# its path.
# Usage: scripts/building_sheet.sh FILE [OUTPUT_PNG]
#        (default OUTPUT_PNG: build/building-sheets/<file name>.png; BUILD_DIR picks another build)
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"

[ $# -ge 1 ] || { echo "usage: scripts/building_sheet.sh FILE [OUTPUT_PNG]" >&2; exit 2; }
file="$(realpath -m -- "$1")"
build="${BUILD_DIR:-$ROOT/build}"
output="${2:-$build/building-sheets/$(basename "$file").png}"
mkdir -p "$(dirname "$output")"
output="$(cd "$(dirname "$output")" && pwd)/$(basename "$output")"
cmake --build "$build" -j2 --target render_building generate_media run_media >/dev/null

tiles="$(mktemp -d)"
on_exit 'rm -rf "$tiles"'
(cd "$build/run" && on_a_display ./render_building "$file" "$tiles") >/dev/null

labelled_tile_sheet "Vantorel Demo: $(basename "$file"), the rooms in object space and along the facade" \
  "$tiles" "$output"
echo "$output"
