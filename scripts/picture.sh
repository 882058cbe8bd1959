#!/usr/bin/env bash
# Renders one of the program's pictures, the kind as the first argument, and prints its path:
#   bash scripts/picture.sh materials | extended | round-tower | own-rooms | mapped-vs-polygons
#   bash scripts/picture.sh building FILE | rooms DIR [FILE] | rooms-vs-polygons FILE
# --output PNG writes it elsewhere, --build DIR uses another build; --help says what each
# kind shows and where it goes (tools/pictures/picture.py).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_support.sh"
exec "$PYTHON" "$ROOT/tools/pictures/picture.py" "$@"
