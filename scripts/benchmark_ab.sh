#!/usr/bin/env bash
# Compares two builds of the program by measuring them in turns, one round at a time:
# A then B in odd rounds, B then A in even ones, so a machine that drifts over the minutes
# weighs on both alike. Two runs measured one after the other cannot tell that drift
# from a change: the same build, run twice, came out 10 to 16 % "faster" on some phases.
#
#   bash scripts/benchmark_ab.sh [--phases LIST] [--rounds K] BUILD_A BUILD_B [OUTPUT_DIR]
#
# BUILD_A and BUILD_B are build directories holding run/VantorelDemo (as scripts/build.sh
# makes build/). Defaults: --phases headline --rounds 5; OUTPUT_DIR build/benchmark-ab.
# Writes OUTPUT_DIR/A and OUTPUT_DIR/B (each build's rounds joined into one run, with its
# report) and the comparison: compare.csv, compare.txt (also printed), compare.png.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_support.sh"
REPORT="$ROOT/tools/benchmark/benchmark_report.py"

phases="headline"
rounds=5
builds=()
while [ $# -gt 0 ]; do
    case "$1" in
        --phases) need_value "$1" $#; phases="$2"; shift 2 ;;
        --rounds) need_value "$1" $#; whole_number "$1" "$2"; rounds="$2"; shift 2 ;;
        -h|--help) show_usage; exit 0 ;;
        -*) fail "unknown option $1" ;;
        *) builds+=("$1"); shift ;;
    esac
done
[ "${#builds[@]}" -ge 2 ] && [ "${#builds[@]}" -le 3 ] || fail "usage: [--phases LIST] [--rounds K] BUILD_A BUILD_B [OUTPUT_DIR]"
declare -A build_of
sides=(A B)
for index in 0 1; do
    dir="$(cd "${builds[$index]}" 2>/dev/null && pwd)" || fail "no build directory ${builds[$index]}"
    [ -x "$dir/run/VantorelDemo" ] || fail "no program at $dir/run/VantorelDemo (build it first)"
    build_of[${sides[$index]}]="$dir"
done
output="${builds[2]:-$ROOT/build/benchmark-ab}"
OUTPUT_DIR="$(mkdir -p "$output" && cd "$output" && pwd)"
rm -rf "$OUTPUT_DIR/A" "$OUTPUT_DIR/B" "$OUTPUT_DIR/rounds"

measure() {
    local side="$1" round="$2"
    say "benchmark_ab: round $round of $rounds, $side (${build_of[$side]})"
    BUILD_DIR="${build_of[$side]}" bash "$ROOT/scripts/benchmark.sh" --phases "$phases" --rounds 1 \
        "$OUTPUT_DIR/rounds/$side-$round" >/dev/null || fail "round $round of $side failed"
}

for round in $(seq "$rounds"); do
    if [ $((round % 2)) -eq 1 ]; then
        measure A "$round"
        measure B "$round"
    else
        measure B "$round"
        measure A "$round"
    fi
done

for side in A B; do
    runs=()
    for round in $(seq "$rounds"); do
        runs+=("$OUTPUT_DIR/rounds/$side-$round")
    done
    "$PYTHON" "$REPORT" join "$OUTPUT_DIR/$side" "${runs[@]}"
    "$PYTHON" "$REPORT" report "$OUTPUT_DIR/$side" "$OUTPUT_DIR/$side" >/dev/null
done
"$PYTHON" "$REPORT" compare --paired "$OUTPUT_DIR/A" "$OUTPUT_DIR/B" "$OUTPUT_DIR"
say "benchmark_ab: $OUTPUT_DIR/compare.csv, compare.txt, compare.png; each build's report in A/ and B/"
