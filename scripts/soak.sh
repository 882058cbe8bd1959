#!/usr/bin/env bash
# Soak: two complete F5 benchmark runs back to back in one process (about 25 minutes),
# with the program's resident memory sampled every 10 s. Not part of the tests.
#
#   bash scripts/soak.sh [OUTPUT_DIR]      (default: build/soak-results)
#
# Writes rss.csv (seconds since start, RSS in kB, event) and prints the RSS at the
# start of each run and at the end (SOAK_RUNS=3 for three runs). With no usable
# $DISPLAY it starts its own Xvfb.
# BUILD_DIR picks another build (default: build).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
RUN_DIR="$BUILD_DIR/run"
OUTPUT_DIR="$(mkdir -p "${1:-$BUILD_DIR/soak-results}" && cd "${1:-$BUILD_DIR/soak-results}" && pwd)"

[ -x "$RUN_DIR/VantorelDemo" ] || fail "no program at $RUN_DIR/VantorelDemo (build first: bash scripts/build.sh)"
display_works || start_xvfb
say "soak: program on display $DISPLAY"
"$PYTHON" "$ROOT/tools/driver/soak.py" "$RUN_DIR" "$OUTPUT_DIR" "${SOAK_RUNS:-2}"
