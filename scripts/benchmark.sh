#!/usr/bin/env bash
# Runs the benchmark on the built program and turns its results into results.csv,
# ratios.csv, benchmark.png and summary.txt.
#
#   bash scripts/benchmark.sh [--phases LIST] [--rounds K] [--extended] [--mesh FILE ...] [--rooms DIR]
#                             [--precision P | --until settled] [--max-minutes M] [OUTPUT_DIR]
#
# Without --phases: every phase once, as F5 runs them. With it: only the listed phases
# (numbers, ranges, named sets such as "headline"; see the README), round by round K
# times. --extended adds the extended materials. --mesh FILE (repeatable) adds your own
# building and --extended with it; its phases are the set "building". --rooms DIR shows your own
# room set and --extended with it; its phases against the program's rooms are the set "rooms". --precision P measures the ratios of the
# chosen phases in paired blocks, in several short program runs (each run one draw),
# until every ratio has a 95 % interval over the runs within +-P %, or M minutes
# (default 60) are up; --until settled until every ratio's interval lies on one side of
# its goal. The summary says which stopped it. Every measuring run is launched by the
# Python package (tools/benchmark/vantorel_benchmark: "rounds", "measure"), with its loop,
# stopping rule and progress bar; --block-seconds S and --settle-seconds S are passed to it.
# OUTPUT_DIR (default build/benchmark-results) also gets the program's phase_table.csv,
# ratio_table.csv and chosen_phases.csv. With no usable $DISPLAY it starts its own Xvfb. BUILD_DIR picks
# another build (default: build, made by scripts/build.sh when the program is missing).
# The program's own exit status (3: results could not be written) is passed on.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
RUN_DIR="$BUILD_DIR/run"
PROGRAM="$RUN_DIR/VantorelDemo"
REPORT="$ROOT/tools/benchmark/benchmark_report.py"

phases="all"
rounds=""
precision=""
until=""
max_minutes=60
block_options=()
passed_on=()
output=""
while [ $# -gt 0 ]; do
    case "$1" in
        --phases) need_value "$1" $#; phases="$2"; shift 2 ;;
        --rounds) need_value "$1" $#; whole_number "$1" "$2"; rounds="$2"; shift 2 ;;
        --precision) need_value "$1" $#; positive_number "$1" "$2"; precision="$2"; shift 2 ;;
        --until) need_value "$1" $#; [ "$2" = settled ] || fail "--until takes 'settled', not '$2'"; until="$2"; shift 2 ;;
        --max-minutes) need_value "$1" $#; positive_number "$1" "$2"; max_minutes="$2"; shift 2 ;;
        --block-seconds|--settle-seconds) need_value "$1" $#; block_options+=("$1" "$2"); shift 2 ;;
        --extended) passed_on+=(--extended); shift ;;
        # The program runs in a folder of its own: the file goes by its full path. It adds
        # the extended forms for a building or rooms of your own by itself.
        --mesh) need_value "$1" $#; passed_on+=(--mesh "$(realpath -m -- "$2")"); shift 2 ;;
        --rooms) need_value "$1" $#; passed_on+=(--rooms "$(realpath -m -- "$2")"); shift 2 ;;
        -h|--help) show_usage; exit 0 ;;
        -*) fail "unknown option $1" ;;
        *) [ -z "$output" ] || fail "more than one OUTPUT_DIR"; output="$1"; shift ;;
    esac
done
[ -z "$precision" ] || [ -z "$until" ] || fail "give one of --precision and --until"
[ -z "$precision$until" ] || [ -z "$rounds" ] || fail "--rounds counts rounds; a precision run measures until done"
output="${output:-$BUILD_DIR/benchmark-results}"
OUTPUT_DIR="$(mkdir -p "$output" && cd "$output" && pwd)"
started=$(date +%s)

if [ ! -x "$PROGRAM" ]; then
    [ -f "$ROOT/scripts/build.sh" ] || fail "no program at $PROGRAM and no scripts/build.sh"
    bash "$ROOT/scripts/build.sh"
fi
[ -x "$PROGRAM" ] || fail "no program at $PROGRAM"

rm -rf "$OUTPUT_DIR"/{Application.log,Frames.csv,Results.csv,Blocks.csv,block_options.csv,phase_table.csv,ratio_table.csv,chosen_phases.csv,runs.txt,run,run-*}

if ! display_works; then
    start_xvfb
fi

say "$SCRIPT_NAME: program on display $DISPLAY, results into $OUTPUT_DIR"
# Every measuring run is launched by the Python package: the program writes its tables
# beside its results as it starts, so a building of your own is read once a program run.
program=(--program "$PROGRAM" --run-dir "$RUN_DIR" --ogre-cfg "$ROOT/media/ogre.cfg.default" --phases "$phases"
         "${passed_on[@]}")
if [ -z "$precision$until" ]; then
    "$PYTHON" "$REPORT" rounds "${program[@]}" --rounds "${rounds:-1}" "$OUTPUT_DIR"
    say "$SCRIPT_NAME: $OUTPUT_DIR/results.csv, ratios.csv, benchmark.png, summary.txt"
    exit 0
fi

# A precision run: short program runs of paired blocks, each a draw, until every ratio is answered.
goal=(--precision "$precision")
[ -z "$until" ] || goal=(--until "$until")
"$PYTHON" "$REPORT" measure "${program[@]}" --max-minutes "$max_minutes" --started "$started" "${goal[@]}" \
    "${block_options[@]}" "$OUTPUT_DIR"
# Its last lines are the answer, with where the chart and every file are.
