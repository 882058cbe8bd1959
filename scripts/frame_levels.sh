#!/usr/bin/env bash
# On the idle machine a phase's frame time jumps between two levels for seconds at a time
# (the untextured walls: about 5.5 and 8.5 ms). This measures those levels against what
# might set them: the rasterizer's thread count (LP_NUM_THREADS), the program's CPU
# affinity, and the camera (moving along its path, or held at one place), one program
# run each, one after another, and writes LEVELS_DIR/frame_levels.txt.
#
#   bash scripts/frame_levels.sh [--phase N] [--partner N] [--seconds S] [--repeats K] [LEVELS_DIR]
#
# Defaults: phase 70 (the untextured walls) and its partner in a ratio 89 (the camera is
# held still in paired blocks of the two), 18 s of it in each case, each case once (K
# times: the cases take turns, K rounds of them), LEVELS_DIR build/frame-levels. Run it
# when nothing else runs.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_support.sh"
REPORT="$ROOT/tools/benchmark/benchmark_report.py"

phase=70
partner=89
seconds=18
repeats=1
levels=""
while [ $# -gt 0 ]; do
    case "$1" in
        --phase) need_value "$1" $#; phase="$2"; shift 2 ;;
        --partner) need_value "$1" $#; partner="$2"; shift 2 ;;
        --repeats) need_value "$1" $#; whole_number "$1" "$2"; repeats="$2"; shift 2 ;;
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
for ((repeat = 1; repeat <= repeats; repeat++)); do
    suffix=""
    [ "$repeats" -eq 1 ] || suffix="-$repeat"
    case_run "default$suffix" "${benchmark[@]}" "$LEVELS_DIR/default$suffix"
    for threads in 1 2 4; do
        case_run "threads-$threads$suffix" env LP_NUM_THREADS="$threads" "${benchmark[@]}" \
            "$LEVELS_DIR/threads-$threads$suffix"
    done
    case_run "one-core$suffix" taskset -c 0 "${benchmark[@]}" "$LEVELS_DIR/one-core$suffix"
    # The camera held still: paired blocks of the phase and its partner hold it at one place a block.
    case_run "still-camera$suffix" "${benchmark[@]:0:3}" "$phase,$partner" --precision 0.001 --max-minutes 1 \
        --block-seconds "$seconds" "$LEVELS_DIR/still-camera$suffix"
done
"$PYTHON" "$REPORT" frame-levels --phase "$phase" "$LEVELS_DIR"
