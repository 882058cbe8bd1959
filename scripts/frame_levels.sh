#!/usr/bin/env bash
# On the idle machine a phase's frame time jumps between two levels for seconds at a time
# (the untextured walls: about 5.5 and 8.5 ms). This measures those levels against what
# might set them: the rasterizer's thread count (LP_NUM_THREADS), the program's CPU
# affinity, and the camera (moving along its path, or held at one place), one program
# run each, one after another, and writes LEVELS_DIR/frame_levels.txt.
#
#   bash scripts/frame_levels.sh [--phase N] [--seconds S] [LEVELS_DIR]
#
# Defaults: phase 70 (the untextured walls), 18 s of it in each case, LEVELS_DIR
# build/frame-levels. Run it when nothing else runs.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_support.sh"
REPORT="$ROOT/tools/benchmark/benchmark_report.py"

phase=70
seconds=18
levels=""
while [ $# -gt 0 ]; do
    case "$1" in
        --phase) need_value "$1" $#; phase="$2"; shift 2 ;;
        --seconds) need_value "$1" $#; whole_number "$1" "$2"; seconds="$2"; shift 2 ;;
        -h|--help) show_usage; exit 0 ;;
        -*) fail "unknown option $1" ;;
        *) levels="$1"; shift ;;
    esac
done
LEVELS_DIR="$(mkdir -p "${levels:-$ROOT/build/frame-levels}" && cd "${levels:-$ROOT/build/frame-levels}" && pwd)"
rounds=$(((seconds + 5) / 6))

# case NAME COMMAND...: one program run of the phase, its frames in LEVELS_DIR/NAME.
case_run() {
    local name="$1"
    shift
    say "frame_levels: $name"
    rm -rf "${LEVELS_DIR:?}/$name"
    "$@" >"$LEVELS_DIR/$name.log" 2>&1 || say "frame_levels: $name failed, see $LEVELS_DIR/$name.log"
}
benchmark=(bash "$ROOT/scripts/benchmark.sh" --phases "$phase" --rounds "$rounds")
case_run default "${benchmark[@]}" "$LEVELS_DIR/default"
for threads in 1 2 4; do
    case_run "threads-$threads" env LP_NUM_THREADS="$threads" "${benchmark[@]}" "$LEVELS_DIR/threads-$threads"
done
case_run one-core taskset -c 0 "${benchmark[@]}" "$LEVELS_DIR/one-core"
case_run one-core-one-thread env LP_NUM_THREADS=1 taskset -c 0 "${benchmark[@]}" "$LEVELS_DIR/one-core-one-thread"
# The camera held still: a paired run of the phase against itself holds it at one place a block.
case_run still-camera "${benchmark[@]:0:3}" "$phase,$((phase + 19))" --precision 0.001 --max-minutes 1 \
    --block-seconds "$seconds" "$LEVELS_DIR/still-camera"
"$PYTHON" "$REPORT" frame-levels --phase "$phase" "$LEVELS_DIR"
