#!/usr/bin/env bash
# Renders every reference image of the picture tests again into tests/pictures/reference/,
# and the panel's into tests/panel/reference/.
# Run it only when a change to the look is meant (a program, texture, material script or
# engine set-up), look at the new pictures, and commit them with that change.
# Usage: scripts/update_reference_images.sh [build directory]    (default: ./build)
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
cmake --build "$build" -j2 --target render_pictures panel_tests generate_media run_media

references="$root/tests/pictures/reference"
rendered="$(mktemp -d)"
on_exit 'rm -rf "$rendered"'

(cd "$build/run" && on_a_display ./render_pictures references "$rendered")

rm -f "$references"/*.png
mkdir -p "$references"
cp "$rendered"/*.png "$references"/
echo "$(ls "$references"/*.png | wc -l) reference images in $references"

# The panel's own picture (tests/panel), written by its test instead of compared.
panel="$root/tests/panel/reference/panel.png"
(cd "$build/run" && VANTOREL_PANEL_REFERENCE="$panel" on_a_display "$build/tests/panel/panel_tests" \
  --gtest_filter='PanelPicture.*' >/dev/null)
echo "the panel's reference image in $panel"
