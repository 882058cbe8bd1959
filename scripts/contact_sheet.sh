#!/usr/bin/env bash
# Renders every catalogue material on the box and writes docs/materials.png, one labelled
# tile per material.
# Usage: scripts/contact_sheet.sh [build directory]    (default: ./build, as scripts/build.sh makes)
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
cmake --build "$build" -j2 --target render_materials generate_media run_media

tiles="$(mktemp -d)"
on_exit 'rm -rf "$tiles"'

(cd "$build/run" && on_a_display ./render_materials "$tiles" 400 300)

# Label "index  name"; long names break after an underscore near the middle.
arguments=()
for tile in "$tiles"/[0-9][0-9]_*.png; do
  file="$(basename "$tile" .png)"
  index="$((10#${file%%_*}))"
  name="${file#*_}"
  if [ "${#name}" -gt 46 ]; then
    half=$(( ${#name} / 2 ))
    head="${name:0:$half}"
    cut="${head%_*}"
    name="${cut}_"$'\n'"${name:$(( ${#cut} + 1 ))}"
  fi
  arguments+=(-label "$index  $name" "$tile")
done

montage -background '#202226' -fill '#e8e8e8' -font DejaVu-Sans -pointsize 13 \
  -title "Vantorel Demo: the $(( ${#arguments[@]} / 3 )) catalogue materials" \
  "${arguments[@]}" -tile 6x -geometry 400x300+6+6 "$root/docs/materials.png"
echo "$root/docs/materials.png"
