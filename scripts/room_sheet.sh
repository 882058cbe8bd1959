#!/usr/bin/env bash
# Kept for scripts/run.sh: bash scripts/picture.sh rooms DIR [FILE] [--output OUTPUT_PNG].
# Usage: scripts/room_sheet.sh DIR [FILE] [OUTPUT_PNG]
set -euo pipefail
[ $# -ge 1 ] && [ $# -le 3 ] || { echo "usage: scripts/room_sheet.sh DIR [FILE] [OUTPUT_PNG]" >&2; exit 2; }
exec bash "$(dirname "$0")/picture.sh" rooms "$1" "${2:-}" ${3:+--output "$3"}
