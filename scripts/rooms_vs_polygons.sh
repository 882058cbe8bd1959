#!/usr/bin/env bash
# Proves the rooms on your own building (any file --mesh reads, read as the program reads
# it): builds real polygon rooms behind its facades by the rules its rooms were laid by at
# import, renders both from five cameras and prints one line per form that follows the
# facade, "FORM: planes P, edges E" (0 to 1: the share of the polygon rooms' plane edges and
# of the luminance edges found in the mapped picture, the mean of the cameras), then the
# worst of each and where. Only the fully textured rooms draw the polygon rooms' own
# pictures; the other forms draw other pictures of rooms, so their edges agree less
# (docs/facade-rooms.md). Writes a picture of both side by side, one row per camera, and prints its path.
# Usage: scripts/rooms_vs_polygons.sh FILE [OUTPUT_PNG]
#        (default OUTPUT_PNG: build/rooms-vs-polygons/<file name>.png; BUILD_DIR picks another
#        build; every camera's figures go to agreement.csv beside it)
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"

[ $# -ge 1 ] || { echo "usage: scripts/rooms_vs_polygons.sh FILE [OUTPUT_PNG]" >&2; exit 2; }
file="$(realpath -m -- "$1")"
build="${BUILD_DIR:-$ROOT/build}"
output="${2:-$build/rooms-vs-polygons/$(basename "$file").png}"
mkdir -p "$(dirname "$output")"
output="$(cd "$(dirname "$output")" && pwd)/$(basename "$output")"
cmake --build "$build" -j2 --target rooms_vs_polygons generate_media run_media >/dev/null

tiles="$(mktemp -d)"
on_exit 'rm -rf "$tiles"'
(cd "$build/run" && on_a_display ./rooms_vs_polygons "$file" "$tiles")
cp "$tiles/agreement.csv" "${output%.png}.csv"

arguments=()
for polygon in "$tiles"/[0-9][0-9]_*.polygon.png; do
  camera="$(basename "$polygon" .polygon.png)"
  arguments+=(-label "${camera#*_}: real polygon rooms" "$polygon"
              -label "${camera#*_}: rooms following the facade" "$tiles/$camera.mapped.png")
done
montage -background '#202226' -fill '#e8e8e8' -font DejaVu-Sans -pointsize 14 \
  -title "$(basename "$file"): real rooms and mapped rooms" \
  "${arguments[@]}" -tile 2x -geometry 400x300+6+6 -depth 8 "$output"
echo "$output"
