#!/usr/bin/env bash
# Renders your own room set (any folder --rooms reads) in each form that reads room
# pictures, each beside the same form with the program's own rooms, on the box or on your
# building FILE (any file --mesh reads; there also with the rooms following its facades),
# and writes a contact sheet of labelled tiles; prints its path.
# Usage: scripts/room_sheet.sh DIR [FILE] [OUTPUT_PNG]
#        (default OUTPUT_PNG: build/room-sheets/<folder name>.png; BUILD_DIR picks another build)
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"

[ $# -ge 1 ] && [ $# -le 3 ] || { echo "usage: scripts/room_sheet.sh DIR [FILE] [OUTPUT_PNG]" >&2; exit 2; }
rooms="$(realpath -m -- "$1")"
building=()
[ $# -lt 2 ] || [ -z "$2" ] || building=("$(realpath -m -- "$2")")
build="${BUILD_DIR:-$ROOT/build}"
output="${3:-$build/room-sheets/$(basename "$rooms").png}"
mkdir -p "$(dirname "$output")"
output="$(cd "$(dirname "$output")" && pwd)/$(basename "$output")"
cmake --build "$build" -j2 --target render_rooms generate_media run_media >/dev/null

tiles="$(mktemp -d)"
on_exit 'rm -rf "$tiles"'
(cd "$build/run" && on_a_display ./render_rooms "$rooms" "$tiles" "${building[@]}") >/dev/null

where="the box"
[ ${#building[@]} -eq 0 ] || where="$(basename "${building[0]}")"
labelled_tile_sheet "$(basename "$rooms") on $where | the program's own rooms" \
  "$tiles" "$output" 2
echo "$output"
