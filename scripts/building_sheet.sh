#!/usr/bin/env bash
# Kept for scripts/run.sh: bash scripts/picture.sh building FILE [--output OUTPUT_PNG].
# Usage: scripts/building_sheet.sh FILE [OUTPUT_PNG]
set -euo pipefail
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: scripts/building_sheet.sh FILE [OUTPUT_PNG]" >&2; exit 2; }
exec bash "$(dirname "$0")/picture.sh" building "$1" ${2:+--output "$2"}
