#!/usr/bin/env bash
# Runs the benchmark on the built program and turns its results into results.csv,
# ratios.csv, benchmark.png and summary.txt.
#
#   bash scripts/benchmark.sh [--phases LIST] [--rounds K] [OUTPUT_DIR]
#
# Without --phases: every phase once, as F5 runs them (121 phases of 6 s, about 13
# minutes). With it: only the listed phases (numbers, ranges, named sets such as
# "headline"; see the README), round by round K times. OUTPUT_DIR defaults to
# build/benchmark-results. With no usable $DISPLAY it starts its own Xvfb. BUILD_DIR
# picks another build (default: build, made by scripts/build.sh when the program is missing).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
RUN_DIR="$BUILD_DIR/run"

say() { printf '%s\n' "$*" >&2; }
fail() { say "benchmark: $*"; exit 1; }

phases="all"
rounds=1
output=""
while [ $# -gt 0 ]; do
    case "$1" in
        --phases) [ $# -ge 2 ] || fail "--phases needs a list"; phases="$2"; shift 2 ;;
        --rounds) [ $# -ge 2 ] || fail "--rounds needs a number"; rounds="$2"; shift 2 ;;
        -h|--help) sed -n '2,11p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) fail "unknown option $1" ;;
        *) [ -z "$output" ] || fail "more than one OUTPUT_DIR"; output="$1"; shift ;;
    esac
done
output="${output:-$BUILD_DIR/benchmark-results}"
OUTPUT_DIR="$(mkdir -p "$output" && cd "$output" && pwd)"
WORK_DIR="$OUTPUT_DIR/run"

PHASE_SECONDS=6
# Debian's interpreter, which has python3-numpy, python3-scipy and python3-matplotlib.
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3
source "$ROOT/scripts/program_window.sh"
source "$ROOT/scripts/xvfb.sh"

program_pid=""
finished=""
last_reported_minute=-1

keep_what_was_measured() {
    # A run cut short still leaves its log and frame times beside the results.
    [ -n "$finished" ] && return 0
    for file in Application.log Frames.csv; do
        [ -f "$WORK_DIR/$file" ] && cp "$WORK_DIR/$file" "$OUTPUT_DIR/$file"
    done
    return 0
}

cleanup() {
    [ -z "$program_pid" ] || stop_program "$program_pid"
    keep_what_was_measured
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

format_time() {
    printf '%d:%02d' $(($1 / 60)) $(($1 % 60))
}

show_progress() {
    local elapsed="$1" phase=$(($1 / PHASE_SECONDS + 1))
    [ "$phase" -le "$RUNS" ] || phase=$RUNS
    local remaining=$((TOTAL_SECONDS - elapsed))
    [ "$remaining" -ge 0 ] || remaining=0
    if [ -t 1 ]; then
        local width=40 filled=$((elapsed * 40 / TOTAL_SECONDS))
        [ "$filled" -le "$width" ] || filled=$width
        local bar
        bar="$(printf '%*s' "$filled" '' | tr ' ' '#')$(printf '%*s' $((width - filled)) '' | tr ' ' '-')"
        printf '\r[%s] phase %3d of %d  elapsed %s  remaining %s ' "$bar" "$phase" "$RUNS" \
            "$(format_time "$elapsed")" "$(format_time "$remaining")"
    elif [ $((elapsed / 60)) -ne "$last_reported_minute" ]; then
        # Not a terminal (a log file): one line a minute.
        last_reported_minute=$((elapsed / 60))
        printf 'phase %d of %d, elapsed %s, remaining %s\n' "$phase" "$RUNS" \
            "$(format_time "$elapsed")" "$(format_time "$remaining")"
    fi
}

if [ ! -x "$RUN_DIR/VantorelDemo" ]; then
    [ -f "$ROOT/scripts/build.sh" ] || fail "no program at $RUN_DIR/VantorelDemo and no scripts/build.sh"
    bash "$ROOT/scripts/build.sh"
fi
[ -x "$RUN_DIR/VantorelDemo" ] || fail "no program at $RUN_DIR/VantorelDemo"

# A working directory of its own: a fresh Application.log and Frames.csv, the run
# directory's media, and the committed default ogre.cfg (1280 x 720, no vsync) rather
# than whatever the configuration dialog last saved, so every run measures the same window.
rm -f "$OUTPUT_DIR/Application.log" "$OUTPUT_DIR/Frames.csv"
prepare_work_dir "$RUN_DIR" "$WORK_DIR" "$ROOT/media/ogre.cfg.default"
LOG="$WORK_DIR/Application.log"

if ! display_works; then
    start_xvfb
    trap cleanup EXIT # start_xvfb sets its own; ours stops the server too
fi
say "benchmark: program on display $DISPLAY, results into $OUTPUT_DIR"

(cd "$WORK_DIR" && exec "$RUN_DIR/VantorelDemo" --phases "$phases" --rounds "$rounds" \
    >"$WORK_DIR/stdout.txt" 2>"$WORK_DIR/stderr.txt" </dev/null) &
program_pid=$!

# The program says how many phases it will run before it opens its dialog.
for _ in $(seq 100); do
    grep -q '^Benchmark: ' "$WORK_DIR/stdout.txt" 2>/dev/null && break
    if ! kill -0 "$program_pid" 2>/dev/null; then
        cat "$WORK_DIR/stderr.txt" >&2
        fail "the program refused --phases '$phases' --rounds '$rounds'"
    fi
    sleep 0.1
done
read -r _ phase_count _ _ round_count _ < <(grep '^Benchmark: ' "$WORK_DIR/stdout.txt")
RUNS=$((phase_count * round_count))
TOTAL_SECONDS=$((RUNS * PHASE_SECONDS))
say "benchmark: $phase_count phases x $round_count rounds, $(format_time "$TOTAL_SECONDS") of phases"

accept_dialog "$program_pid" || fail "no configuration dialog to accept"
wait_for_window "$WINDOW_TITLE" 60 "$program_pid" >/dev/null || fail "no program window"
sleep 3 # the program lets its first frames settle before the first phase

started=$(date +%s)
deadline=$((started + TOTAL_SECONDS + 120))
# The program ends by itself once the last phase is done.
while kill -0 "$program_pid" 2>/dev/null; do
    now=$(date +%s)
    [ "$now" -lt "$deadline" ] || { [ -t 1 ] && echo; fail "the program still runs after $((now - started)) s"; }
    show_progress $((now - started))
    sleep 1
done
[ -t 1 ] && echo
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "the program exited with status $status"
grep -q "Finished benchmarking!" "$LOG" 2>/dev/null || fail "the program ended before the benchmark finished"
say "benchmark: finished after $(format_time $(($(date +%s) - started)))"

cp "$LOG" "$OUTPUT_DIR/Application.log"
cp "$WORK_DIR/Frames.csv" "$OUTPUT_DIR/Frames.csv"
finished=1
"$PYTHON" "$ROOT/tools/benchmark/benchmark_report.py" "$OUTPUT_DIR" "$OUTPUT_DIR"
say "benchmark: $OUTPUT_DIR/results.csv, ratios.csv, benchmark.png, summary.txt"
