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
# chosen phases in paired blocks, in one program run, until every ratio has a 95 %
# interval within +-P %, or M minutes (default 60) are up; --until settled until every
# ratio's interval lies on one side of its goal. The summary says which stopped it.
# The loop, its stopping rule and its progress bar are the Python package's
# (tools/benchmark/vantorel_benchmark, "measure"); --block-seconds S and
# --settle-seconds S are passed to it.
# OUTPUT_DIR (default build/benchmark-results) also gets the program's phase_table.csv
# and ratio_table.csv. With no usable $DISPLAY it starts its own Xvfb. BUILD_DIR picks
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
extended=()
output=""
while [ $# -gt 0 ]; do
    case "$1" in
        --phases) need_value "$1" $#; phases="$2"; shift 2 ;;
        --rounds) need_value "$1" $#; whole_number "$1" "$2"; rounds="$2"; shift 2 ;;
        --precision) need_value "$1" $#; positive_number "$1" "$2"; precision="$2"; shift 2 ;;
        --until) need_value "$1" $#; [ "$2" = settled ] || fail "--until takes 'settled', not '$2'"; until="$2"; shift 2 ;;
        --max-minutes) need_value "$1" $#; positive_number "$1" "$2"; max_minutes="$2"; shift 2 ;;
        --block-seconds|--settle-seconds) need_value "$1" $#; block_options+=("$1" "$2"); shift 2 ;;
        --extended) extended+=(--extended); shift ;;
        # The program runs in a folder of its own: the file goes by its full path.
        --mesh) need_value "$1" $#; extended+=(--extended --mesh "$(realpath -m -- "$2")"); shift 2 ;;
        --rooms) need_value "$1" $#; extended+=(--extended --rooms "$(realpath -m -- "$2")"); shift 2 ;;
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

# The program says what it measures: the phase count and durations come from its table.
CHOSEN="$(phase_listing "$PROGRAM" "$phases" "${extended[@]}")" || exit $?
PHASE_COUNT="$(listing_count "$CHOSEN")"
ROUND_SECONDS="$(listing_seconds "$CHOSEN")"
rm -f "$OUTPUT_DIR"/{Application.log,Frames.csv,Results.csv,phase_table.csv,ratio_table.csv}
phase_listing "$PROGRAM" "${extended[@]}" >"$OUTPUT_DIR/phase_table.csv"
"$PROGRAM" --list-ratios "${extended[@]}" >"$OUTPUT_DIR/ratio_table.csv"

if ! display_works; then
    start_xvfb
fi

last_reported_minute=-1
show_progress() {
    local elapsed="$1" total="$2" runs="$3" phase
    phase=$((elapsed * runs / total + 1))
    [ "$phase" -le "$runs" ] || phase=$runs
    local remaining=$((total - elapsed))
    [ "$remaining" -ge 0 ] || remaining=0
    if [ -t 1 ]; then
        local width=40 filled=$((elapsed * 40 / total))
        [ "$filled" -le "$width" ] || filled=$width
        local bar
        bar="$(printf '%*s' "$filled" '' | tr ' ' '#')$(printf '%*s' $((width - filled)) '' | tr ' ' '-')"
        printf '\r[%s] phase %3d of %d  elapsed %s  remaining %s ' "$bar" "$phase" "$runs" \
            "$(format_time "$elapsed")" "$(format_time "$remaining")"
    elif [ $((elapsed / 60)) -ne "$last_reported_minute" ]; then
        # Not a terminal (a log file): one line a minute.
        last_reported_minute=$((elapsed / 60))
        printf 'phase %d of %d, elapsed %s, remaining %s\n' "$phase" "$runs" \
            "$(format_time "$elapsed")" "$(format_time "$remaining")"
    fi
}

# Still running: a child that ended stays a zombie until it is waited for.
driver_running() { kill -0 "$1" 2>/dev/null && ! grep -q '^State:.*zombie' "/proc/$1/status" 2>/dev/null; }

program_pid=""
stop_running_program() { [ -z "$program_pid" ] || driver stop "$program_pid"; }
on_exit stop_running_program

# measure ROUNDS DIR: one program run of the chosen phases, ROUNDS rounds; DIR gets its
# Application.log, Frames.csv and Results.csv, also when it is cut short.
measure() {
    local rounds="$1" dir="$2" work="$2/run"
    mkdir -p "$dir"
    # A working directory of its own: fresh results, the run directory's media, and the
    # committed default ogre.cfg (1280 x 720, no vsync) rather than whatever the
    # configuration dialog last saved, so every run measures the same window.
    driver work-dir "$RUN_DIR" "$work" "$ROOT/media/ogre.cfg.default"
    on_exit "for file in Application.log Frames.csv Results.csv; do [ ! -f '$work/'\$file ] || cp '$work/'\$file '$dir/'; done"
    (cd "$work" && exec "$PROGRAM" --phases "$phases" --rounds "$rounds" "${extended[@]}" \
        >"$work/stdout.txt" 2>"$work/stderr.txt" </dev/null) &
    program_pid=$!
    local runs=$((PHASE_COUNT * rounds)) total=$((ROUND_SECONDS * rounds))
    say "$SCRIPT_NAME: $PHASE_COUNT phases x $rounds rounds, $(format_time "$total") of phases"
    driver accept-dialog "$program_pid" || fail "no configuration dialog to accept"
    driver wait-program-window "$program_pid" >/dev/null || fail "no program window"
    sleep 3 # the program lets its first frames settle before the first phase

    local begun now
    begun=$(date +%s)
    # The program ends by itself once the last phase is done.
    while driver_running "$program_pid"; do
        now=$(date +%s)
        if [ $((now - begun)) -gt $((total + 120)) ]; then
            [ -t 1 ] && echo
            fail "the program still runs after $((now - begun)) s"
        fi
        show_progress $((now - begun)) "$total" "$runs"
        sleep 1
    done
    [ -t 1 ] && echo
    local status=0
    wait "$program_pid" || status=$?
    program_pid=""
    if [ "$status" -ne 0 ]; then
        cat "$work/stderr.txt" >&2
        say "$SCRIPT_NAME: the program exited with status $status"
        exit "$status"
    fi
    [ -f "$work/Results.csv" ] || fail "the program wrote no Results.csv"
    cp "$work"/{Application.log,Frames.csv,Results.csv} "$dir/"
    [ "$dir" = "$OUTPUT_DIR" ] || cp "$OUTPUT_DIR"/{phase_table.csv,ratio_table.csv} "$dir/"
    say "$SCRIPT_NAME: measured in $(format_time $(($(date +%s) - begun)))"
}

say "$SCRIPT_NAME: program on display $DISPLAY, results into $OUTPUT_DIR"
if [ -z "$precision$until" ]; then
    measure "${rounds:-1}" "$OUTPUT_DIR"
    "$PYTHON" "$REPORT" report "$OUTPUT_DIR" "$OUTPUT_DIR"
    say "$SCRIPT_NAME: $OUTPUT_DIR/results.csv, ratios.csv, benchmark.png, summary.txt"
    exit 0
fi

# A precision run: one program run of paired blocks, its loop in the Python package.
rm -f "$OUTPUT_DIR"/Blocks.csv
goal=(--precision "$precision")
[ -z "$until" ] || goal=(--until "$until")
# --extended, each --mesh FILE and --rooms DIR, as the program takes them.
goal+=("${extended[@]}")
"$PYTHON" "$REPORT" measure --program "$PROGRAM" --run-dir "$RUN_DIR" --ogre-cfg "$ROOT/media/ogre.cfg.default" \
    --phases "$phases" --max-minutes "$max_minutes" --started "$started" "${goal[@]}" "${block_options[@]}" \
    "$OUTPUT_DIR"
say "$SCRIPT_NAME: $OUTPUT_DIR/results.csv, ratios.csv, benchmark.png, summary.txt (the program's own files beside them)"
